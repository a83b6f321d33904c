"""Coronal and sagittal section images of a space, cut from its reference
volume, and the image-series documents that describe them.

Coronal sections cut the x axis (image columns run along z), sagittal
sections the z axis (columns along x); rows run along y. An image has
PIXEL_SIZE micrometres per pixel. Section k lies at tissue voxel
FIRST + STEP * k of the cutting axis. A series maps a volume point (x, y, z)
to (p, q, s) with its "trv" (s along the cutting axis) and an image pixel is
(p, q) times the scale of "tvs".

Image names are "<space id>-<plane>-<section>", the same text as the
section's image path.
"""

import re
from dataclasses import dataclass

import numpy as np
from PIL import Image

PIXEL_SIZE = 12.5
FIRST = 2
STEP = 4
PLANES = {"coronal": 0, "sagittal": 2}
_COLUMN_AXIS = {"coronal": 2, "sagittal": 0}
_TRV = {"coronal": (0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0), "sagittal": (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)}
_NAME = re.compile(r"^([0-9]{1,9})-(coronal|sagittal)-([0-9]{1,4})$")


@dataclass(frozen=True)
class Section:
    space_id: int
    plane: str
    number: int
    voxel: int  # tissue voxel index along the cutting axis
    width: int
    height: int
    position: int  # along the cutting axis, micrometres

    @property
    def name(self):
        return f"{self.space_id}-{self.plane}-{self.number}"

    @property
    def id(self):
        return self.space_id * 1000 + (500 if self.plane == "sagittal" else 0) + self.number


def sections(grid, space_id, plane):
    """The sections of one plane of a space whose tissue grid is grid."""
    axis = PLANES[plane]
    spacing = grid.spacing[axis]
    scale = grid.spacing[_COLUMN_AXIS[plane]] / PIXEL_SIZE
    width = int(round(grid.size[_COLUMN_AXIS[plane]] * scale))
    height = int(round(grid.size[1] * grid.spacing[1] / PIXEL_SIZE))
    return [Section(space_id, plane, k, voxel, width, height, int(voxel * spacing))
            for k, voxel in enumerate(range(FIRST, grid.size[axis], STEP))]


def parse_name(name):
    """(space id, plane, section number) of an image name, or None."""
    match = _NAME.match(name)
    if not match:
        return None
    return int(match.group(1)), match.group(2), int(match.group(3))


def _numbers(values):
    return ",".join(f"{v:.9g}" for v in values)


def series_lines(grid, space_id, plane):
    """The lines of an image-series document that describe the sections of
    one plane of a space: plane, alignments and the image list."""
    scale = 1.0 / PIXEL_SIZE
    tvs = _numbers((scale, 0, 0, scale, 0, 0))
    lines = [f"  <plane-of-section>{plane}</plane-of-section>",
             f"  <trv>{_numbers(_TRV[plane])}</trv>", f"  <tvr>{_numbers(_TRV[plane])}</tvr>", "  <images>"]
    for s in sections(grid, space_id, plane):
        lines.append(f"    <image><id>{s.id}</id><section-index>{s.number}</section-index>"
                     f"<imagepath>{s.name}</imagepath><width>{s.width}</width><height>{s.height}</height>"
                     f"<left>0</left><top>0</top><parentimagewidth>{s.width}</parentimagewidth>"
                     f"<parentimageheight>{s.height}</parentimageheight><z-value>{s.position}</z-value>"
                     f"<tvs>{tvs}</tvs></image>")
    lines.append("  </images>")
    return lines


def series_xml(grid, space_id, plane):
    """The image-series document of one plane of a space."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<image-series>"]
    lines += series_lines(grid, space_id, plane)
    lines.append("</image-series>")
    return "\n".join(lines) + "\n"


def render(reference, section):
    """The full-resolution RGB image of a section; reference is the tissue
    volume indexed [z, y, x]."""
    if section.plane == "coronal":
        plane = reference[:, :, section.voxel].T  # rows y, columns z
    else:
        plane = reference[section.voxel, :, :]  # rows y, columns x
    grey = Image.fromarray(np.ascontiguousarray(plane), "L").resize((section.width, section.height), Image.BILINEAR)
    return grey.convert("RGB")
