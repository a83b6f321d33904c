"""The demo brain as a label volume.

A smooth union of ellipsoids gives the outline (cerebrum, olfactory bulbs,
brainstem, a foliated cerebellum) with a midline fissure between the
hemispheres; nested structures are painted into it in a fixed order, later
ones over earlier ones. Coordinates are millimetres from the grid centre:
a anterior to posterior, d dorsal to ventral, l left to right.
"""

import numpy as np

from . import shapes

OUTSIDE, BULB, CEREBRUM, BRAINSTEM, CEREBELLUM = range(5)

_CEREBRUM = ((-1.2, -0.4, 0.0), (4.5, 3.3, 4.9))
_BULB = ((-5.1, 0.2, 0.75), (1.2, 0.95, 0.72))
_BRAINSTEM = ((2.8, 1.6, 0.0), (3.2, 1.7, 2.0))
_CEREBELLUM = ((4.3, -0.8, 0.0), (1.7, 1.7, 3.7))
_CORTEX_DEPTH = 1.25
_UPPER_LAYER_DEPTH = 0.55
_CALLOSUM_DEPTH = 1.6
_SLAB_VOXELS = 1 << 21


def _span(coordinates, low, high):
    return slice(int(np.searchsorted(coordinates, low, "left")),
                 int(np.searchsorted(coordinates, high, "right")))


class _Slab:
    """A run of z planes with its labels, body parts and cortical depth."""

    def __init__(self, a, d, l, codes, min_radius):
        self.a, self.d, self.l = a, d, l
        self.codes = codes
        self.min_radius = min_radius
        self.labels = None
        self.part = None
        self.depth = None

    def window(self, low, high):
        index = (_span(self.l, low[2], high[2]), _span(self.d, low[1], high[1]),
                 _span(self.a, low[0], high[0]))
        if any(s.start >= s.stop for s in index):
            return None
        return (index, self.a[index[2]][None, None, :], self.d[index[1]][None, :, None],
                self.l[index[0]][:, None, None])

    def radii(self, radii):
        return tuple(max(r, self.min_radius) for r in radii)

    def paint(self, choose, low, high, parts):
        """Labels the voxels of the box whose part is one of parts with what
        choose(a, d, l) returns: a code per voxel, 0 leaving a voxel as it is."""
        found = self.window(low, high)
        if found is None:
            return
        index, a, d, l = found
        codes = np.broadcast_to(choose(a, d, l), self.labels[index].shape)
        target = (codes != 0) & np.isin(self.part[index], parts)
        self.labels[index][target] = codes[target]

    def ellipsoid(self, acronym, centre, radii, parts=(CEREBRUM,), split=None):
        radii = self.radii(radii)
        low = tuple(c - r for c, r in zip(centre, radii))
        high = tuple(c + r for c, r in zip(centre, radii))

        def choose(a, d, l):
            inside = shapes.ellipsoid(a, d, l, centre, radii) < 0
            code = split(a, d, l) if split else self.codes[acronym]
            return np.where(inside, code, 0)

        self.paint(choose, low, high, parts)

    def bilateral_ellipsoid(self, acronym, centre, radii, parts=(CEREBRUM,)):
        for side in (1.0, -1.0):
            self.ellipsoid(acronym, (centre[0], centre[1], side * centre[2]), radii, parts)

    def tube(self, points, radius, choose_by_distance, parts=(CEREBRUM,)):
        radius = max(radius, self.min_radius)
        low = points.min(axis=0) - radius
        high = points.max(axis=0) + radius

        def choose(a, d, l):
            distance, nearest = shapes.tube(a, d, l, points)
            return np.where(distance < radius, choose_by_distance(distance, nearest, d), 0)

        self.paint(choose, low, high, parts)


def _body(slab):
    a, d, l = slab.a[None, None, :], slab.d[None, :, None], slab.l[:, None, None]
    cerebrum = shapes.ellipsoid(a, d, l, *_CEREBRUM)
    bulb = np.minimum(
        shapes.ellipsoid(a, d, l, (_BULB[0][0], _BULB[0][1], _BULB[0][2]), _BULB[1]),
        shapes.ellipsoid(a, d, l, (_BULB[0][0], _BULB[0][1], -_BULB[0][2]), _BULB[1]))
    brainstem = shapes.ellipsoid(a, d, l, *_BRAINSTEM)
    cerebellum = shapes.ellipsoid(a, d, l, *_CEREBELLUM)
    theta = np.arctan2(d - _CEREBELLUM[0][1], a - _CEREBELLUM[0][0])
    cerebellum = cerebellum + 0.06 * np.sin(14.0 * theta)  # folia
    blend = 0.6
    brain = shapes.smooth_min(cerebrum, bulb, blend)
    brain = shapes.smooth_min(brain, brainstem, blend)
    brain = shapes.smooth_min(brain, cerebellum, blend)
    inside = brain < 0

    nearest = np.argmin(np.stack(np.broadcast_arrays(bulb, cerebrum, brainstem, cerebellum)), axis=0) + 1
    part = np.where(inside, nearest, OUTSIDE).astype(np.uint8)
    part[(cerebrum < 0) & inside] = CEREBRUM
    part[(bulb < 0) & (a < -4.0) & inside] = BULB
    part[(brainstem < 0) & (a > 0.9) & inside] = BRAINSTEM
    part[(cerebellum < 0) & inside] = CEREBELLUM
    # A transverse fissure keeps the hemispheres off the cerebellum.
    part[(part == CEREBRUM) & (cerebellum < 0.15) & (d < -0.3)] = OUTSIDE
    slab.part = part
    slab.depth = np.broadcast_to(-cerebrum, part.shape)


def _initial_labels(slab):
    c = slab.codes
    a, d, l = slab.a[None, None, :], slab.d[None, :, None], slab.l[:, None, None]
    part = slab.part
    midbrain = np.where((d < 0.45) & (a < 1.6), c["SC"],
                        np.where((d < 0.6) & (a >= 1.6), c["IC"], c["MBT"]))
    hindbrain = np.where((d > 1.4) & (a < 4.0), c["P"], c["MY"])
    labels = np.select(
        [part == BULB, part == CEREBRUM, part == BRAINSTEM, part == CEREBELLUM],
        [np.broadcast_to(c["MOB"], part.shape),
         np.broadcast_to(np.where(a < -0.3, c["CNU"], c["IB"]), part.shape),
         np.broadcast_to(np.where(a < 2.4, midbrain, hindbrain), part.shape),
         np.broadcast_to(np.where(np.abs(l) < 1.1, c["VERM"], c["HEM"]), part.shape)],
        0)
    slab.labels = labels.astype(np.uint8)


def _nuclei_tracts_and_ventricles(slab):
    c = slab.codes
    slab.bilateral_ellipsoid("CBN", (4.1, -0.5, 1.1), (0.5, 0.4, 0.45), parts=(CEREBELLUM,))
    slab.ellipsoid("V4", (3.6, 0.55, 0.0), (0.8, 0.25, 0.45), parts=(BRAINSTEM, CEREBELLUM))
    slab.bilateral_ellipsoid("CP", (-1.9, -0.1, 2.0), (1.7, 1.5, 1.4))
    slab.bilateral_ellipsoid("ACB", (-2.9, 1.3, 1.0), (0.8, 0.6, 0.65))
    slab.bilateral_ellipsoid("INT", (-0.6, 0.3, 2.3), (1.4, 1.5, 0.28))
    slab.bilateral_ellipsoid("GP", (-0.5, 0.6, 2.8), (0.6, 0.6, 0.4))
    slab.ellipsoid("TH", (0.6, -0.1, 0.0), (1.5, 1.2, 2.1),
                   split=lambda a, d, l: np.where(np.abs(l) > 0.9, c["THsm"], c["THpm"]))
    slab.ellipsoid("HY", (0.0, 1.9, 0.0), (1.3, 0.75, 0.95),
                   split=lambda a, d, l: np.where(np.abs(l) < 0.4, c["HYm"], c["HYl"]))
    commissure = np.array([(-1.6, 1.0, x) for x in np.linspace(-2.2, 2.2, 23)])
    slab.tube(commissure, 0.22, lambda distance, nearest, d: c["AC"])
    for side in (1.0, -1.0):
        fornix = shapes.bezier((0.6, -1.0, 0.9 * side), (-1.2, -1.3, 0.35 * side), (-0.5, 1.3, 0.3 * side))
        slab.tube(fornix, 0.18, lambda distance, nearest, d: c["FX"])
    slab.bilateral_ellipsoid("VL", (-1.4, -1.3, 1.3), (1.8, 0.3, 0.5))
    slab.ellipsoid("V3", (0.3, 1.0, 0.0), (1.0, 1.1, 0.18))


def _hippocampus(slab):
    c = slab.codes
    for side in (1.0, -1.0):
        points = shapes.bezier((0.2, -1.2, 1.0 * side), (1.6, -1.2, 2.4 * side), (1.5, 0.6, 2.9 * side))

        def field(distance, nearest, d, points=points):
            dorsal = d < points[nearest, 1]
            return np.where(distance < 0.28, c["DG"], np.where(dorsal, c["CA1"], c["CA3"]))

        slab.tube(points, 0.65, field)


def _cortex(slab):
    c = slab.codes
    a, d, l = slab.a[None, None, :], slab.d[None, :, None], slab.l[:, None, None]
    depth = slab.depth
    cerebrum = slab.part == CEREBRUM

    callosum = (cerebrum & (depth >= _CORTEX_DEPTH) & (depth < _CALLOSUM_DEPTH) & (np.abs(l) < 3.0)
                & (a > -3.2) & (a < 1.8) & (d < 0.0))
    slab.labels[callosum] = c["CC"]

    upper = depth < _UPPER_LAYER_DEPTH

    def layered(area):
        return np.where(upper, c[area + "1-3"], c[area + "4-6"])

    area = np.select(
        [(d > 0.8) & (a <= 1.5), (a > 1.5) & (d > -0.8), a < -2.2, a < 0.6, np.abs(l) > 3.3],
        [np.broadcast_to(c["PIR"], depth.shape), np.broadcast_to(c["ENT"], depth.shape),
         layered("MO"), layered("SS"), layered("AUD")],
        layered("VIS"))
    # The ventral midline (hypothalamus, ventral striatum) lies bare of cortex.
    bare = (l / 2.6) ** 2 + ((d - 3.0) / 2.0) ** 2 < 1.0
    cortex = cerebrum & (depth < _CORTEX_DEPTH) & ~bare
    slab.labels[cortex] = area[cortex]


def _fissure(slab, half_width):
    d, l = slab.d[None, :, None], slab.l[:, None, None]
    cut = (slab.part == CEREBRUM) & (np.abs(l) < half_width) & (slab.depth < 1.3) & (d < -0.3)
    slab.labels[cut] = 0
    slab.part[cut] = OUTSIDE


def label_volume(grid, ontology, scale=(1.0, 1.0, 1.0)):
    """Structure indices (ontology file positions, 0 outside) on the grid, as
    a uint8 array indexed [z, y, x]. scale > 1 shrinks the brain on that axis."""
    codes = {s.acronym: s.index for s in ontology.structures}
    a, d, l = (grid.axis_mm(axis) * scale[axis] for axis in range(3))
    voxel = max(grid.spacing) / 1000.0
    labels = np.zeros(grid.shape, np.uint8)
    planes = max(1, _SLAB_VOXELS // (grid.size[0] * grid.size[1]))
    for start in range(0, grid.size[2], planes):
        stop = min(start + planes, grid.size[2])
        slab = _Slab(a, d, l[start:stop], codes, 0.75 * voxel)
        _body(slab)
        _initial_labels(slab)
        _nuclei_tracts_and_ventricles(slab)
        _hippocampus(slab)
        _cortex(slab)
        _fissure(slab, max(0.15, 0.75 * voxel))
        labels[start:stop] = slab.labels
    return labels
