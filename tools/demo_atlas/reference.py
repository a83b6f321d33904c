"""The reference volume: a Nissl-like stain with tissue contrast and noise.

Dense cell layers are bright, fibre tracts dark and ventricles nearly black;
a gentle staining gradient, fixed-seed noise and a slight blur make it look
like a scanned section stack. The noise of plane z depends only on the seed
and z, so the volume does not depend on how it is computed in slabs.
"""

import numpy as np
from skimage.filters import gaussian

_STAIN = {  # mean grey value, noise amplitude
    "MO1-3": (150, 14), "MO4-6": (172, 14), "SS1-3": (152, 14), "SS4-6": (176, 14),
    "AUD1-3": (148, 14), "AUD4-6": (170, 14), "VIS1-3": (155, 14), "VIS4-6": (180, 14),
    "MOB": (200, 16), "PIR": (186, 14), "ENT": (168, 14),
    "CA1": (215, 10), "CA3": (205, 10), "DG": (232, 8),
    "CP": (128, 22), "ACB": (138, 18), "GP": (96, 12),
    "THsm": (150, 12), "THpm": (140, 12), "HYm": (166, 12), "HYl": (150, 12),
    "SC": (136, 12), "IC": (144, 12), "MBT": (120, 14), "P": (112, 14), "MY": (108, 14),
    "VERM": (212, 12), "HEM": (206, 12), "CBN": (140, 12),
    "CC": (58, 6), "INT": (66, 8), "AC": (60, 6), "FX": (64, 6),
    "VL": (16, 4), "V3": (16, 4), "V4": (18, 4),
    "CNU": (112, 14), "IB": (118, 14),
}
_BACKGROUND = (6, 3)
_BLUR_SIGMA = 0.7
_PAD = 3
_SLAB_VOXELS = 1 << 21


def _tables(ontology):
    mean = np.full(256, _BACKGROUND[0], np.float32)
    noise = np.full(256, _BACKGROUND[1], np.float32)
    for s in ontology.structures:
        stain = _STAIN.get(s.acronym)
        if stain:
            mean[s.index], noise[s.index] = stain
    return mean, noise


def _staining_gradient(grid, start, stop):
    a = grid.axis_mm(0)[None, None, :]
    d = grid.axis_mm(1)[None, :, None]
    l = grid.axis_mm(2)[start:stop, None, None]
    return 1.0 + 0.06 * np.sin(0.7 * a + 0.4) + 0.04 * np.cos(0.9 * d + 0.5 * l)


def reference_volume(labels, ontology, grid, seed):
    """An 8-bit reference volume for the label volume, indexed [z, y, x]."""
    mean, noise = _tables(ontology)
    depth, rows, columns = labels.shape
    result = np.empty(labels.shape, np.uint8)
    planes = max(1, _SLAB_VOXELS // (rows * columns))
    for start in range(0, depth, planes):
        stop = min(start + planes, depth)
        low, high = max(0, start - _PAD), min(depth, stop + _PAD)
        block = labels[low:high]
        grain = np.stack([np.random.default_rng([seed, z]).standard_normal((rows, columns), np.float32)
                          for z in range(low, high)])
        grey = mean[block] * _staining_gradient(grid, low, high) + noise[block] * grain
        grey = gaussian(grey.astype(np.float32), sigma=_BLUR_SIGMA, preserve_range=True)
        result[start:stop] = np.clip(np.rint(grey[start - low:stop - low]), 0, 255).astype(np.uint8)
    return result
