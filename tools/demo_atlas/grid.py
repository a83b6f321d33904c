"""Voxel grids of a demo space.

Voxel i of an axis sits at i * spacing; anatomy is placed relative to the
centre of the tissue grid, in millimetres. Arrays are indexed [z, y, x] so
that their C order is the file order (x fastest). Axes: x runs from anterior
to posterior, y from dorsal to ventral, z from left to right.
"""

from dataclasses import dataclass

import numpy as np


@dataclass(frozen=True)
class Grid:
    size: tuple  # voxels along x, y, z
    spacing: tuple  # micrometres along x, y, z

    @property
    def shape(self):
        return (self.size[2], self.size[1], self.size[0])

    def axis_mm(self, axis):
        """Positions of the voxels along one axis, in mm from the grid centre."""
        n, step = self.size[axis], self.spacing[axis] / 1000.0
        return ((np.arange(n) - (n - 1) / 2.0) * step).astype(np.float32)


@dataclass(frozen=True)
class SpaceGrids:
    tissue: Grid  # annotation and reference volumes
    view: Grid  # the coarser grid the program draws and samples in
    mesh_step: int  # meshes are built on every mesh_step-th tissue voxel

    @property
    def mesh_resolution(self):
        return tuple(s * self.mesh_step for s in self.tissue.spacing)


def _grids(tissue_size, tissue_spacing, view_factor, mesh_step):
    view_size = tuple(n // view_factor for n in tissue_size)
    view_spacing = tuple(float(tissue_spacing * view_factor) for _ in range(3))
    return SpaceGrids(Grid(tuple(tissue_size), (float(tissue_spacing),) * 3),
                      Grid(view_size, view_spacing), mesh_step)


SMALL = _grids((66, 40, 56), 200, 2, 1)
LARGE = _grids((528, 320, 456), 25, 4, 2)
# The grids that the standard-space and tractography overlays fix: the view
# grid is the tissue grid.
STANDARD_SPACE = _grids((56, 111, 56), 200, 1, 1)
TRACTOGRAPHY = _grids((128, 128, 68), 1000, 1, 2)


def space_grids(large, view_factor=0):
    """The grids of one size; a view factor other than 0 replaces the size's
    own ratio of view voxels to tissue voxels."""
    grids = LARGE if large else SMALL
    if not view_factor:
        return grids
    return _grids(grids.tissue.size, int(grids.tissue.spacing[0]), view_factor, grids.mesh_step)
