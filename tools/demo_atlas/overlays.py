"""Seed overlays: correlation volumes around a seed point and projection
paths from a seed to injection sites.

A correlation volume is float32 little-endian, x fastest, on the view grid
of the space it is shown in, 0..1: high near the seed and throughout the
structure that holds the seed. Projection paths run in view-space physical
units from the seed to the injection sites of the experiments that project
most strongly to the seed; the last point of a path is the site.
"""

import json

import numpy as np

from .data_set_files import zip_bytes
from .volumes import injection_site

WAXHOLM_GRID = ((67, 41, 58), 200.0)


def _seed_fraction(seed, size, spacing):
    return [min(max(seed[a] / (size[a] * spacing[a]), 0.0), 1.0) for a in range(3)]


def correlation_volume(labels, size, spacing, seed_fraction):
    """labels: ontology positions on the grid [z, y, x], or None."""
    voxel = [min(int(seed_fraction[a] * size[a]), size[a] - 1) for a in range(3)]
    z, y, x = np.indices((size[2], size[1], size[0]), dtype=np.float32)
    d2 = (x - voxel[0]) ** 2 + (y - voxel[1]) ** 2 + (z - voxel[2]) ** 2
    value = 0.65 * np.exp(-d2 / (2 * 5.0 ** 2))
    if labels is not None:
        seed_label = labels[voxel[2], voxel[1], voxel[0]]
        if seed_label:
            value = value + 0.35 * (labels == seed_label)
        value = value * (labels > 0)
    return np.clip(value, 0.0, 1.0).astype("<f4")


def correlation_archive(seed_space, view_space, seed):
    fraction = _seed_fraction(seed, seed_space.view.size, seed_space.view.spacing)
    volume = correlation_volume(view_space.view_labels, view_space.view.size, view_space.view.spacing, fraction)
    return zip_bytes([("correlation.raw", volume.tobytes())])


def waxholm_archive(seed):
    size, spacing = WAXHOLM_GRID
    volume = correlation_volume(None, size, (spacing,) * 3, _seed_fraction(seed, size, (spacing,) * 3))
    return zip_bytes([("correlation.raw", volume.tobytes())])


def projection_map(data, seed_space, view_space, seed, count=5):
    """The "msg" document of the experiments that project most to the seed."""
    fraction = _seed_fraction(seed, seed_space.view.size, seed_space.view.spacing)
    size, spacing = view_space.view.size, view_space.view.spacing
    voxel = [min(int(fraction[a] * size[a]), size[a] - 1) for a in range(3)]
    ranked = sorted(data.experiments, key=lambda d: (-float(data.profile(d)[voxel[2], voxel[1], voxel[0]]), d.id))
    messages = []
    for experiment in ranked[:count]:
        strength = float(data.profile(experiment)[voxel[2], voxel[1], voxel[0]])
        site = injection_site(view_space, experiment.injection)
        structure = view_space.ontology[experiment.injection]
        path = []
        for t in np.linspace(0.0, 1.0, 6):
            point = [voxel[a] + t * (site[a] - voxel[a]) for a in range(3)]
            point[1] -= 1.5 * t * (1 - t)
            coord = [int(round(point[a] * spacing[a])) for a in range(3)]
            path.append({"coord": coord, "density": round(strength * (1 - t), 4), "intensity": round(100 * t, 2)})
        path[-1]["coord"] = [int(site[a] * spacing[a]) for a in range(3)]
        messages.append({"id": experiment.id, "density": round(max(strength, 0.01) / 10, 4),
                         "injection-structures": [{"id": structure.database_id}], "path": path})
    return (json.dumps({"msg": messages}, separators=(",", ":")) + "\n").encode()
