"""Writes a gallery thumbnail archive for the gallery frame benchmark: one
"energy.raw" entry of one byte per view voxel, x fastest, holding the
outer shell of an ellipsoid, banded by a wave, with smoothly varying energy:
about a tenth of the voxels express, as a strongly expressed gene does.

Usage: gallery_thumbnail.py OUT_FILE DX DY DZ
"""
import sys
import zipfile

import numpy


def main(path, dx, dy, dz):
    z, y, x = numpy.mgrid[0:dz, 0:dy, 0:dx].astype(numpy.float32)
    r = ((x - dx / 2) / (dx / 2)) ** 2 + ((y - dy / 2) / (dy / 2)) ** 2 + ((z - dz / 2) / (dz / 2)) ** 2
    wave = 0.5 + 0.5 * numpy.sin(x / 5.0) * numpy.cos(z / 7.0)
    shell = (r > 0.7) & (r < 1.0) & (wave > 0.5)
    energy = numpy.where(shell, 40 + 215 * wave * (1.0 - r) / 0.3, 0).astype(numpy.uint8)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("energy.raw", energy.tobytes())


if __name__ == "__main__":
    main(sys.argv[1], *[int(value) for value in sys.argv[2:5]])
