"""Times scipy.ndimage on a raw 8-bit volume in two forms, in turns:

- "every voxel": gaussian_filter with the sigma and radius of our integer
  kernel of the same scale, what smoothing before picking costs there;
- "kept voxels": the voxels that subsampling by the scale keeps (scale // 2 +
  i * scale along each axis), the work our subsampling does. correlate1d
  with our integer taps as exact binary fractions, zero outside the volume,
  one pass per axis X, Y, Z into 8 bits, gives the same bytes as ours. No
  scipy.ndimage filter writes only every scale-th output along the axis it
  filters, so the X pass smooths every voxel and is thinned to the kept
  columns at once; the Y pass runs only on those and is thinned to the kept
  rows, the Z pass only on those. X first is scipy's fastest order (Z first
  costs 1.1-1.5x); summing strided numpy slices tap by tap, which computes
  only the kept columns in the X pass too, costs 1.0-3x.

The results go into arrays allocated beforehand, and one untimed call of
each form comes first, so the figures are the steady state, without
python's start-up, reading the file or first-touched memory. The calls run
on one thread and are timed in processor time, which a machine shared with
other work inflates far less than wall-clock time. Prints the median
seconds of the timed calls of each form: "EVERY KEPT".

usage: scipy_gaussian.py RAW X Y Z SCALE"""
import os
import statistics
import sys
import time

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures"))
from gaussian_volumes import KERNELS  # noqa: E402

TIMED_CALLS = 5


def main():
    path, x, y, z, scale = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    volume = np.fromfile(path, dtype=np.uint8).reshape(z, y, x)
    taps, shift = KERNELS[scale]
    weights = np.array(taps, dtype=np.float64)
    half = len(weights) // 2
    offsets = np.arange(len(weights)) - half
    sigma = float(np.sqrt((weights * offsets ** 2).sum() / weights.sum()))
    weights /= 2 ** shift

    every = np.empty_like(volume)
    first = scale // 2
    kept = (z // scale, y // scale, x // scale)
    along_x = np.empty_like(volume)
    along_y = np.empty((z, y, kept[2]), np.uint8)
    along_z = np.empty((z, kept[1], kept[2]), np.uint8)

    def smooth_every_voxel():
        ndimage.gaussian_filter(volume, sigma, output=every, truncate=half / sigma)

    def smooth_kept_voxels():
        ndimage.correlate1d(volume, weights, axis=2, output=along_x, mode="constant")
        columns = along_x[:, :, first::scale][:, :, :kept[2]]
        ndimage.correlate1d(columns, weights, axis=1, output=along_y, mode="constant")
        rows = along_y[:, first::scale][:, :kept[1]]
        ndimage.correlate1d(rows, weights, axis=0, output=along_z, mode="constant")
        return along_z[first::scale][:kept[0]]

    forms = (smooth_every_voxel, smooth_kept_voxels)
    times = {form: [] for form in forms}
    for form in forms:
        form()
    for _ in range(TIMED_CALLS):
        for form in forms:
            start = time.process_time()
            form()
            times[form].append(time.process_time() - start)
    print(" ".join(str(statistics.median(times[form])) for form in forms))


main()
