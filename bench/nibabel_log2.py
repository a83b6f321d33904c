"""Times nibabel's load of a .nii.gz plus numpy's log2 into the reader's float
form (0 stays 0; divided by 0.75 times the largest log), written into an
array allocated beforehand. One untimed call comes first, so the figure is
the steady state without python's start-up. Prints the median of a few timed
calls in seconds.

usage: nibabel_log2.py PATH"""
import statistics
import sys
import time

import nibabel as nib
import numpy as np

TIMED_CALLS = 5


def main():
    path = sys.argv[1]
    shape = nib.load(path).shape
    output = np.empty(shape, dtype=np.float32, order="F")

    def read():
        voxels = np.asarray(nib.load(path).dataobj)
        np.log2(voxels, out=output, where=voxels != 0, dtype=np.float32)
        output[voxels == 0] = 0.0
        largest = output.max()
        if largest > 0:
            np.divide(output, np.float32(0.75) * largest, out=output)

    read()
    times = []
    for _ in range(TIMED_CALLS):
        start = time.perf_counter()
        read()
        times.append(time.perf_counter() - start)
    print(statistics.median(times))


main()
