"""Times scipy.ndimage.gaussian_filter on a raw 8-bit volume, with the sigma
and radius of our integer kernel of the same scale, so both filters do the
same work. The result goes into an array allocated beforehand, and one
untimed call comes first, so the figure is the filter's steady state, without
python's start-up, reading the file or first-touched memory. Prints the
median of a few timed calls in seconds.

usage: scipy_gaussian.py RAW X Y Z SCALE"""
import os
import statistics
import sys
import time

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures"))
from gaussian_volumes import KERNELS  # noqa: E402

TIMED_CALLS = 3


def main():
    path, x, y, z, scale = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    volume = np.fromfile(path, dtype=np.uint8).reshape(z, y, x)
    output = np.empty_like(volume)
    taps = np.array(KERNELS[scale][0], dtype=np.float64)
    half = len(taps) // 2
    offsets = np.arange(len(taps)) - half
    sigma = float(np.sqrt((taps * offsets ** 2).sum() / taps.sum()))

    def smooth():
        ndimage.gaussian_filter(volume, sigma, output=output, truncate=half / sigma)

    smooth()
    times = []
    for _ in range(TIMED_CALLS):
        start = time.perf_counter()
        smooth()
        times.append(time.perf_counter() - start)
    print(statistics.median(times))


main()
