"""Info.xml: the atlas, its display defaults, its spaces and one URL set.

Sizes are in voxels and spacings in micrometres, the atlas's physical unit.
The space transform is the identity. The MNI transform is row-major and
takes a view-grid voxel (x, y, z, 1) to millimetres from the centre of the
tissue grid. The plane mapping sends coronal sections (plane 0) to the x axis
and sagittal sections (plane 1) to the z axis. Without service URL sets the
atlas has one set with an unreachable base and no templates.
"""

from dataclasses import dataclass
from xml.sax.saxutils import quoteattr

from .grid import SpaceGrids

SERVICE_BASE = "http://demo.invalid"
DEFAULT_COLORMAP = "expression"
DEFAULT_ONTOLOGY_LEVEL = 3
IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


@dataclass
class SpaceDescription:
    name: str
    id: int
    grids: SpaceGrids


@dataclass
class AtlasDescription:
    name: str
    project: str
    id: int
    version: int
    min_app_version: int
    attribution: str
    spaces: list
    ontology_display_level: int = DEFAULT_ONTOLOGY_LEVEL


def _number(value):
    return f"{value:.9g}"


def _matrix(values):
    return " ".join(_number(v) for v in values)


def mni_transform(grids):
    tissue, view = grids.tissue, grids.view
    m = [0.0] * 16
    for axis in range(3):
        m[5 * axis] = view.spacing[axis] / 1000.0
        m[4 * axis + 3] = -(tissue.size[axis] - 1) * tissue.spacing[axis] / 2000.0
    m[15] = 1.0
    return m


def _size(grid):
    return f'<size width="{grid.size[0]}" height="{grid.size[1]}" depth="{grid.size[2]}"/>'


def _spacing(grid):
    x, y, z = (_number(s) for s in grid.spacing)
    return f'<pixel-spacing width="{x}" height="{y}" depth="{z}"/>'


def _space(space):
    g = space.grids
    mx, my, mz = (_number(r) for r in g.mesh_resolution)
    return [
        f"  <space name={quoteattr(space.name)} id=\"{space.id}\">",
        "    <view-volume>",
        f"      {_size(g.view)}",
        f"      {_spacing(g.view)}",
        '      <offset x="0" y="0" z="0"/>',
        "    </view-volume>",
        '    <tissue-volume invert="false">',
        f"      {_size(g.tissue)}",
        f"      {_spacing(g.tissue)}",
        '      <origin x="0" y="0" z="0"/>',
        '      <offset x="0" y="0" z="0"/>',
        f'      <mesh-resolution x="{mx}" y="{my}" z="{mz}"/>',
        f"      <transform>{_matrix(IDENTITY)}</transform>",
        f"      <mni-transform>{_matrix(mni_transform(g))}</mni-transform>",
        "    </tissue-volume>",
        "  </space>",
    ]


def write_description(path, atlas, url_lines=None):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f"<atlas name={quoteattr(atlas.name)} project={quoteattr(atlas.project)} id=\"{atlas.id}\""
        f" version=\"{atlas.version}\" min-app-version=\"{atlas.min_app_version}\""
        f" attribution={quoteattr(atlas.attribution)}>",
        '  <plane-mapping x="0" y="2" z="1"/>',
        "  <default-rotation>0 0 0 1</default-rotation>",
        f"  <default-colormap>{DEFAULT_COLORMAP}</default-colormap>",
        f"  <default-ontology-display-level>{atlas.ontology_display_level}</default-ontology-display-level>",
    ]
    for space in atlas.spaces:
        lines += _space(space)
    if url_lines:
        lines += url_lines
    else:
        lines.append(f"  <urls project={quoteattr(atlas.project)} base=\"{SERVICE_BASE}\"/>")
    lines.append("</atlas>")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
