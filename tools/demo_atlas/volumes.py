"""Expression volumes of the service's data sets and the archives that carry
them.

A gene's expression follows three structures chosen by its index; each data
set adds noise of its own. Gene volumes lie on the view grid of their space:
"energy.raw" and "intensity.raw" 8-bit, "density.raw" 16-bit. A projection
experiment lies on the same grid, described by MetaImage headers: the
injection mask (float32) around a site deep inside the injection structure,
the projection density (16-bit) and intensity (float32) falling off from the
site and filling two target structures, and stream lines from the site
towards the targets, in view voxels.
"""

from xml.sax.saxutils import escape

import numpy as np
from scipy.ndimage import distance_transform_edt

from .data_set_files import mhd, stream_lines, zip_bytes
from .section_images import series_lines

_ANATOMY = range(2, 59)  # ontology positions below the root
_THRESHOLD = 30
# Density is the share of a voxel's cells that express, in units of 2^-16:
# measured shares stay below a tenth, where the threshold plot ends.
_DENSITY_PER_ENERGY = 25


def gene_profile(space, gene_index):
    rng = np.random.default_rng([gene_index, 17])
    chosen = rng.choice(list(_ANATOMY), 3, replace=False)
    levels = rng.uniform(0.45, 1.0, 3)
    profile = np.zeros(space.view_labels.shape, np.float32)
    for index, level in zip(chosen, levels):
        profile += level * space.subtree_mask(space.ontology.structures[index - 1])
    return np.minimum(profile, 1.0)


def energy(space, data_set):
    """The 8-bit expression energy of a gene data set, [z, y, x]."""
    rng = np.random.default_rng([data_set.id, 5])
    profile = gene_profile(space, data_set.gene.index) * rng.uniform(0.85, 1.0)
    noise = rng.normal(0.0, 0.08, profile.shape).astype(np.float32)
    values = np.clip((profile * 0.9 + noise) * 255.0, 0, 255) * (space.view_labels > 0)
    return values.astype(np.uint8)


def gene_volumes(space, data_set):
    e = energy(space, data_set)
    counted = e > _THRESHOLD
    density = np.where(counted, e.astype(np.uint32) * _DENSITY_PER_ENERGY, 0).astype("<u2")
    intensity = np.where(counted, e, 0).astype(np.uint8)
    return e, density, intensity


def _series_xml(fields, gene_element, gene_fields, sections):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<image-series>"]
    lines += [f"  <{k}>{escape(str(v))}</{k}>" for k, v in fields]
    lines.append(f"  <{gene_element}>" + "".join(f"<{k}>{escape(str(v))}</{k}>" for k, v in gene_fields)
                 + f"</{gene_element}>")
    lines += sections
    lines.append("</image-series>")
    return "\n".join(lines).encode()


def metadata(atlas, space, data_set, info_url):
    """The data set's "image_series.xml"; its sections are the space's
    reference sections of its plane."""
    fields = [("id", data_set.id), ("atlas-id", atlas.id), ("age", data_set.space),
              ("reference-space", data_set.space), ("experiment-info-url", info_url)]
    sections = series_lines(space.tissue, space.id, data_set.plane)
    if data_set.is_projection:
        structure = space.ontology[data_set.injection]
        fields = [("project-code", "0378")] + fields + [("transgenic-line", data_set.line),
                                                        ("default-image-intensity-range", "0,300,0,300,0,300")]
        return _series_xml(fields, "primary-injection-structure",
                           [("name", structure.name), ("abbreviation", structure.acronym)], sections)
    fields = [("project-code", atlas.gene_data_project)] + fields + [("default-image-intensity-range", "0,255,0,255,0,255")]
    gene = data_set.gene
    return _series_xml(fields, "gene", [("name", gene.name), ("gene-symbol", gene.symbol),
                                        ("entrez-id", gene.entrez_id)], sections)


def injection_site(space, acronym):
    """The view voxel (x, y, z) deepest inside a structure's own voxels."""
    structure = space.ontology[acronym]
    inside = space.view_labels == structure.index
    if not inside.any():
        inside = space.subtree_mask(structure)
    depth = distance_transform_edt(np.pad(inside, 1))[1:-1, 1:-1, 1:-1]
    z, y, x = np.unravel_index(int(np.argmax(depth)), depth.shape)
    return int(x), int(y), int(z)


def _targets(space, data_set):
    rng = np.random.default_rng([data_set.id, 11])
    return [space.ontology.structures[i - 1] for i in rng.choice(list(_ANATOMY), 2, replace=False)]


def _distance_squared(shape, site):
    z, y, x = np.indices(shape, dtype=np.float32)
    return (x - site[0]) ** 2 + (y - site[1]) ** 2 + (z - site[2]) ** 2


def projection_fraction(space, data_set):
    """The projection density of an experiment as a fraction 0..1, [z, y, x]."""
    site = injection_site(space, data_set.injection)
    fraction = np.exp(-_distance_squared(space.view_labels.shape, site) / (2 * 4.0 ** 2))
    for target in _targets(space, data_set):
        fraction = np.maximum(fraction, 0.5 * space.subtree_mask(target))
    return (fraction * (space.view_labels > 0)).astype(np.float32)


def _stream_lines(space, data_set, site):
    lines = []
    for target in _targets(space, data_set):
        z, y, x = np.argwhere(space.subtree_mask(target)).mean(axis=0)
        points = []
        for t in np.linspace(0.0, 1.0, 8):
            points.append((site[0] + t * (x - site[0]), site[1] + t * (y - site[1]) - 2.0 * t * (1 - t),
                           site[2] + t * (z - site[2]), 0.5 * (1 - t), 100.0 * (1 - t)))
        lines.append(points)
    return stream_lines(lines)


def projection_entries(space, data_set, density_only=False):
    fraction = projection_fraction(space, data_set)
    size, spacing = space.view.size, space.view.spacing
    density = np.rint(fraction * 65535).astype("<u2")
    entries = [("density.mhd", mhd(size, spacing, "MET_USHORT", "density.raw")), ("density.raw", density.tobytes())]
    if density_only:
        return entries
    site = injection_site(space, data_set.injection)
    structure = space.ontology[data_set.injection]
    near = _distance_squared(fraction.shape, site) <= 2.25
    mask = np.where(near & (space.view_labels == structure.index), 1.0, 0.0).astype("<f4")
    intensity = (fraction * 250.0).astype("<f4")
    return [("injection_mask.mhd", mhd(size, spacing, "MET_FLOAT", "injection_mask.raw")),
            ("injection_mask.raw", mask.tobytes())] + entries + [
        ("intensity.mhd", mhd(size, spacing, "MET_FLOAT", "intensity.raw")), ("intensity.raw", intensity.tobytes()),
        ("streamlines.sl", _stream_lines(space, data_set, site))]


def archive(atlas, space, data_set, info_url):
    """The full data-set archive."""
    entries = [("image_series.xml", metadata(atlas, space, data_set, info_url))]
    if data_set.is_projection:
        entries += projection_entries(space, data_set)
    else:
        e, density, intensity = gene_volumes(space, data_set)
        entries += [("density.raw", density.tobytes()), ("intensity.raw", intensity.tobytes()),
                    ("energy.raw", e.tobytes())]
    return zip_bytes(entries)


def thumbnail(space, data_set):
    """The light archive of a gallery cell: the energy of a gene data set, the
    density of a projection experiment."""
    if data_set.is_projection:
        return zip_bytes(projection_entries(space, data_set, density_only=True))
    return zip_bytes([("energy.raw", energy(space, data_set).tobytes())])
