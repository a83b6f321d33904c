"""Writes one complete installed atlas folder."""

import os
import shutil
import sys
import tempfile
from dataclasses import dataclass

import numpy as np

from . import grid as grids_module
from .anatomy import DEPTH_LEVELS, Ontology
from .colormaps import write_colormaps
from .description import DEFAULT_ONTOLOGY_LEVEL, AtlasDescription, SpaceDescription, write_description
from .geometry import label_volume
from .meshes import surface, write_amsh, write_msh
from .ontology_file import LAYER_RECORDS, mesh_name, write_ontology
from .reference import reference_volume
from .search_domains import write_search_domains
from .section_images import PLANES, series_xml
from .standard_space import write_transforms
from .tractography import write_tractography
from .url_sets import url_set_lines

_REFERENCE_SEED = 1729
# Atlases whose windows switch layers with pseudo-structures of the ontology.
_LAYER_RECORD_ATLASES = (310, 350, 378)
# The levels of the mouse atlases' ontologies, whose windows show the root's
# children as the outer structures and theirs as the inner ones by level:
# the adult atlases number their levels in hundreds, and the developing
# atlas's regions below the outer structures lie at level 5, its full
# ontology having stages between that this smaller tree leaves out.
_DEPTH_LEVELS = {
    310: (0, 100, 200, 300, 400),
    378: (0, 100, 200, 300, 400),
    350: (0, 1, 5, 6, 7),
}


@dataclass
class AtlasOptions:
    root: str
    name: str
    project: str
    id: int
    version: int
    space_count: int
    large: bool
    mesh_format: str  # "msh" or "amsh"
    annotation_bits: int  # 8 or 16
    replace: bool
    space_name: str = "Reference"
    view_factor: int = 0  # 0: the size's own factor
    service_base: str = ""  # URL sets and section images of the stand-in service
    space_names: tuple = ()  # names in place of space_name, 2, 3, ...
    space_ids: tuple = ()  # space ids in place of 1, 2, 3, ...
    gene_project: str = ""  # project of the atlas's own URL set when it is not the atlas's
    grids: object = None  # SpaceGrids in place of the size's own
    anatomy_scale: tuple = (1.0, 1.0, 1.0)  # above 1 shrinks the brain on that axis
    layer_ids: tuple = ()  # layer records of the ontology, whatever the service base
    standard_space: bool = False  # transform files and seed mapping to the service's grid
    tractography: bool = False  # per-seed tractography volumes


class AtlasError(Exception):
    pass


def _space_name(base, k):
    return base if k == 0 else f"{base}{k + 1}"


def _space_scale(k, anatomy_scale):
    # Further spaces hold slightly smaller brains, like other individuals.
    return tuple(s * f for s, f in zip(anatomy_scale, (1.0 + 0.04 * k, 1.0 + 0.02 * k, 1.0 + 0.03 * k)))


def _write_section_series(folder, space):
    for plane in PLANES:
        with open(os.path.join(folder, f"{plane}_images.xml"), "w", encoding="utf-8", newline="\n") as out:
            out.write(series_xml(space.grids.tissue, space.id, plane))


def _write_space(folder, k, grids, ontology, options):
    os.makedirs(os.path.join(folder, "Meshes"))
    labels = label_volume(grids.tissue, ontology, _space_scale(k, options.anatomy_scale))

    annotation = np.zeros(256, np.uint16)
    for s in ontology.structures:
        annotation[s.index] = s.annotation
    voxel_type = "<u2" if options.annotation_bits == 16 else "u1"
    annotation[labels].astype(voxel_type).tofile(os.path.join(folder, "Annotation"))
    reference_volume(labels, ontology, grids.tissue, _REFERENCE_SEED + k).tofile(os.path.join(folder, "Atlas"))

    step = grids.mesh_step
    mesh_labels = np.ascontiguousarray(labels[::step, ::step, ::step])
    for s in ontology.structures:
        mesh = surface(mesh_labels, [t.index for t in ontology.subtree(s)])
        if mesh is None:
            print(f"make-demo-atlas: {s.acronym} has no voxels in space {k + 1}; no mesh written", file=sys.stderr)
            continue
        path = os.path.join(folder, "Meshes", f"{mesh_name(s)}.{options.mesh_format}")
        if options.mesh_format == "amsh":
            write_amsh(path, mesh, s.annotation)
        else:
            write_msh(path, mesh)

    factor = round(grids.view.spacing[0] / grids.tissue.spacing[0])
    view_labels = labels[::factor, ::factor, ::factor][:grids.view.size[2], :grids.view.size[1], :grids.view.size[0]]
    if options.standard_space:
        write_transforms(folder, grids.view, view_labels)
    if options.tractography:
        write_tractography(folder, view_labels)


def _check_target(target, replace):
    if not os.path.lexists(target):
        return
    if not replace:
        raise AtlasError(f'"{target}" exists already (use --replace to overwrite it)')
    if not os.path.isdir(target) or os.path.islink(target) or not (
            os.path.isfile(os.path.join(target, "Info.xml")) or not os.listdir(target)):
        raise AtlasError(f'"{target}" is not an atlas folder; not replacing it')


def make_atlas(options):
    """Writes the atlas into options.root/Atlases/<name> and returns that path.
    The folder appears complete or not at all."""
    grids = options.grids or grids_module.space_grids(options.large, options.view_factor)
    depth_levels = _DEPTH_LEVELS.get(options.id, DEPTH_LEVELS)
    ontology = Ontology(sixteen_bit=options.annotation_bits == 16, depth_levels=depth_levels)
    names = options.space_names or [_space_name(options.space_name, k) for k in range(options.space_count)]
    ids = options.space_ids or [k + 1 for k in range(len(names))]
    spaces = [SpaceDescription(name, space_id, grids) for name, space_id in zip(names, ids)]
    # Whatever its levels, the structure tree opens as deep in every atlas.
    atlas = AtlasDescription(options.name, options.project, options.id, options.version, 1,
                             "Synthetic demonstration data", spaces, depth_levels[DEFAULT_ONTOLOGY_LEVEL])

    atlases = os.path.join(options.root, "Atlases")
    target = os.path.join(atlases, options.name)
    _check_target(target, options.replace)
    os.makedirs(atlases, exist_ok=True)
    work = tempfile.mkdtemp(prefix=".make-demo-atlas-", dir=options.root)
    try:
        layer_ids = options.layer_ids
        if options.service_base and options.id in _LAYER_RECORD_ATLASES:
            layer_ids = tuple(record[0] for record in LAYER_RECORDS)
        write_ontology(os.path.join(work, "ontology_v2.csv"), ontology, layer_ids)
        write_search_domains(os.path.join(work, "SearchDomains.xml"), ontology)
        write_colormaps(os.path.join(work, "Colormaps"))
        for k, space in enumerate(spaces):
            _write_space(os.path.join(work, "Spaces", space.name), k, grids, ontology, options)
            if options.service_base:
                _write_section_series(os.path.join(work, "Spaces", space.name), space)
        url_lines = url_set_lines(options.gene_project or options.project, options.id, options.service_base) if options.service_base else None
        write_description(os.path.join(work, "Info.xml"), atlas, url_lines)
        os.chmod(work, 0o755)
        if os.path.lexists(target):
            shutil.rmtree(target)
        os.rename(work, target)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise
    return target
