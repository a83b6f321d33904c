"""Times scipy.ndimage.map_coordinates (order 1, zero outside) resampling the
resampling check's input volume at the input coordinates of every output
voxel, computed beforehand through the same transforms as the library's
(tests/fixtures/make_resampling_check.py). "interpolation" times the
interpolation alone, into an output allocated beforehand; "transforms"
times the coordinates through the transforms (numpy, and map_coordinates of
order 3 for the displacement) as well. One untimed call comes first:
scipy's steady state. Prints the median of a few timed calls in seconds.

usage: scipy_map_coordinates.py FOLDER warped|linear interpolation|transforms
FOLDER holds what make_resampling_check.py wrote."""
import os
import statistics
import sys
import time

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures"))
import make_resampling_check as check  # noqa: E402

TIMED_CALLS = 5


def main():
    folder, chain, timed = sys.argv[1], sys.argv[2], sys.argv[3]
    volume = np.fromfile(os.path.join(folder, "input.raw"), dtype="<f4").reshape(check.IN_SIZE, order="F")
    random = np.random.default_rng(26)
    random.random(check.IN_SIZE)
    warp = check.warp_coefficients(random)
    coefficients = warp if chain == "warped" else np.zeros_like(warp)
    coordinates = check.input_coordinates(coefficients)
    output = np.empty(check.OUT_SIZE, np.float32)

    def run():
        check.resample(volume, check.input_coordinates(coefficients) if timed == "transforms" else coordinates,
                       output)

    run()
    times = []
    for _ in range(TIMED_CALLS):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    expected = np.fromfile(os.path.join(folder, chain + ".raw"), dtype="<f4").reshape(check.OUT_SIZE, order="F")
    if not np.allclose(output, expected, atol=1e-5):
        sys.exit("scipy_map_coordinates.py: the coordinates do not reproduce the check's volume")
    print(statistics.median(times))


main()
