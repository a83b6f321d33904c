"""Times numpy computing the texels of one orthogonal section of an installed
atlas, with the rule of tests/fixtures/slice_texels.py, on volumes already in
memory; one untimed call first. Prints the median of a few timed calls in
seconds.

usage: numpy_slice_texels.py ATLAS_FOLDER AXIS ALPHA HIGHLIGHT"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures"))
from slice_texels import read_atlas, texels  # noqa: E402

TIMED_CALLS = 5


def main():
    atlas_folder, axis, alpha, highlight = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    space, annotation, reference, records, table = read_atlas(atlas_folder)
    k = space[0][axis] // 2

    def build():
        texels(space, annotation, reference, records, table, axis, k, alpha, highlight)

    build()
    times = []
    for _ in range(TIMED_CALLS):
        start = time.perf_counter()
        build()
        times.append(time.perf_counter() - start)
    print(statistics.median(times))


main()
