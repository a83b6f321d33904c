"""Times scipy.ndimage.gaussian_filter on a raw 8-bit volume, with the sigma
and radius of our integer kernel of the same scale, so both filters do the
same work. Prints the best of a few runs in seconds.

usage: scipy_gaussian.py RAW X Y Z SCALE"""
import os
import sys
import time

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures"))
from gaussian_volumes import KERNELS  # noqa: E402


def main():
    path, x, y, z, scale = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    volume = np.fromfile(path, dtype=np.uint8).reshape(z, y, x)
    taps = np.array(KERNELS[scale][0], dtype=np.float64)
    half = len(taps) // 2
    offsets = np.arange(len(taps)) - half
    sigma = float(np.sqrt((taps * offsets ** 2).sum() / taps.sum()))
    best = None
    for _ in range(2):
        start = time.perf_counter()
        ndimage.gaussian_filter(volume, sigma, truncate=half / sigma)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(best)


main()
