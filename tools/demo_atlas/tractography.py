"""Per-seed tractography volumes of a space, written with nibabel:

    Tractography/<i>/scm_<i>_<j>_<k>.nii.gz
        NIfTI-1, gzip-compressed, 128 x 128 x 68 unsigned 32-bit voxels on
        the view grid: for the seed voxel (i, j, k), how many of 10000
        simulated fibres from it pass each voxel. They run from the seed
        towards the far end of the brain, spreading and thinning, and stop at
        the brain's edge.

Seeds form a small lattice: i and j in 32, 64, 96 and k in 17, 34, 51, so
that the centre of the grid, (64, 64, 34), is one of them.
"""

import os

import nibabel as nib
import numpy as np

SHAPE = (128, 128, 68)
LATTICE = ((32, 64, 96), (32, 64, 96), (17, 34, 51))
FIBRES = 10000


def _volume(seed, mask):
    """mask: brain voxels, [x, y, z]."""
    x, y, z = np.indices(SHAPE, dtype=np.float32)
    seed = np.array(seed, np.float32)
    target = np.array([SHAPE[0] - 1 - seed[0], seed[1], SHAPE[2] - 1 - seed[2]], np.float32)
    direction = target - seed
    length2 = float(direction @ direction) or 1.0
    t = np.clip(((x - seed[0]) * direction[0] + (y - seed[1]) * direction[1] + (z - seed[2]) * direction[2])
                / length2, 0.0, 1.0)
    dx, dy, dz = (c - (seed[a] + t * direction[a]) for a, c in enumerate((x, y, z)))
    width = 2.0 + 6.0 * t
    counts = FIBRES * (1.0 - 0.8 * t) * np.exp(-(dx * dx + dy * dy + dz * dz) / (2 * width * width))
    return np.where(mask, np.floor(counts), 0).astype(np.uint32)


def write_tractography(space_folder, view_labels):
    """view_labels: structure labels on the 128 x 128 x 68 view grid, [z, y, x]."""
    mask = np.transpose(view_labels > 0)
    assert mask.shape == SHAPE
    affine = np.diag([1.0, 1.0, 1.0, 1.0])
    for i in LATTICE[0]:
        folder = os.path.join(space_folder, "Tractography", str(i))
        os.makedirs(folder)
        for j in LATTICE[1]:
            for k in LATTICE[2]:
                image = nib.Nifti1Image(_volume((i, j, k), mask), affine)
                image.header.set_data_dtype(np.uint32)
                nib.save(image, os.path.join(folder, f"scm_{i}_{j}_{k}.nii.gz"))
