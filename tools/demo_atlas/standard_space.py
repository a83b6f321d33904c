"""The files of a standard-space atlas's space that tie it to the
correlation service's own grid (67 x 41 x 58 voxels of 200 um, the grid of
overlays.WAXHOLM_GRID):

    Transforms/PermuteAndFlipTransform.meta, AffineTransform.meta,
               BSplineTransform.meta
        "Key = values" text, values separated by blanks. Together they take a
        point of the space (mm, voxel i at i x spacing) to the service grid:
        q_i = p[Permutation[i]], negated where Flip[i] is 1; a = Matrix q +
        Offset (Matrix row by row); then a + d(a), d the cubic B-spline
        displacement of the control grid (GridSize, GridOrigin, GridSpacing,
        DisplacementX/Y/Z one coefficient per control point, x fastest;
        coefficients beyond the grid count as zero). The demo's displacement
        is zero.
    Transforms/Mapping
        The seed mapping: per view voxel (x fastest) three little-endian int16,
        the service-grid voxel nearest to the voxel's point under the same
        transforms, or -1, -1, -1 outside the brain or the service grid.
"""

import os

import numpy as np

from .overlays import WAXHOLM_GRID

PERMUTATION = (0, 1, 2)
FLIP = (0, 0, 1)
MATRIX = ((1.15, 0.0, 0.0), (0.0, 0.355, 0.0), (0.0, 0.0, 1.0))
OFFSET = (0.3, 0.1, 11.2)
CONTROL_GRID = ((4, 4, 4), (-1.0, -1.0, -1.0), (5.0, 8.0, 5.0))


def _numbers(values):
    return " ".join(f"{float(v):.9g}" for v in values)


def _write(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def _to_service_grid(points_mm):
    """points_mm: (3, ...) array of space points -> service-grid points in mm."""
    q = np.stack([(-1.0 if FLIP[i] else 1.0) * points_mm[PERMUTATION[i]] for i in range(3)])
    return np.tensordot(np.array(MATRIX), q, axes=1) + np.array(OFFSET).reshape((3,) + (1,) * (q.ndim - 1))


def write_transforms(space_folder, view_grid, view_labels):
    """view_labels: structure labels on the view grid, [z, y, x]."""
    folder = os.path.join(space_folder, "Transforms")
    os.makedirs(folder)
    _write(os.path.join(folder, "PermuteAndFlipTransform.meta"),
           ["Transform = PermuteAndFlip", "Permutation = " + " ".join(str(a) for a in PERMUTATION),
            "Flip = " + " ".join(str(f) for f in FLIP)])
    _write(os.path.join(folder, "AffineTransform.meta"),
           ["Transform = Affine", "Matrix = " + _numbers(np.array(MATRIX).reshape(-1)), "Offset = " + _numbers(OFFSET)])
    size, origin, spacing = CONTROL_GRID
    zeros = _numbers([0.0] * (size[0] * size[1] * size[2]))
    _write(os.path.join(folder, "BSplineTransform.meta"),
           ["Transform = BSpline", "GridSize = " + " ".join(str(n) for n in size), "GridOrigin = " + _numbers(origin),
            "GridSpacing = " + _numbers(spacing), "DisplacementX = " + zeros, "DisplacementY = " + zeros,
            "DisplacementZ = " + zeros])

    z, y, x = np.indices(view_grid.shape, dtype=np.float64)
    points = np.stack([x * view_grid.spacing[0], y * view_grid.spacing[1], z * view_grid.spacing[2]]) / 1000.0
    service_size, service_spacing = WAXHOLM_GRID
    cells = np.rint(_to_service_grid(points) / (service_spacing / 1000.0)).astype(np.int64)
    inside = view_labels > 0
    for axis in range(3):
        inside &= (cells[axis] >= 0) & (cells[axis] < service_size[axis])
    mapping = np.where(inside[None], cells, -1).astype("<i2")
    np.moveaxis(mapping, 0, -1).tofile(os.path.join(folder, "Mapping"))
