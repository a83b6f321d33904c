"""Implicit shapes in millimetres: negative inside, positive outside."""

import numpy as np


def ellipsoid(a, d, l, centre, radii):
    """Approximate signed distance to an ellipsoid; close to exact near its surface."""
    pa = (a - centre[0]) / radii[0]
    pd = (d - centre[1]) / radii[1]
    pl = (l - centre[2]) / radii[2]
    k0 = np.sqrt(pa * pa + pd * pd + pl * pl)
    k1 = np.sqrt((pa / radii[0]) ** 2 + (pd / radii[1]) ** 2 + (pl / radii[2]) ** 2)
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-6)


def smooth_min(x, y, k):
    """Union of two shapes that blends them over a seam of width k."""
    h = np.maximum(k - np.abs(x - y), 0.0) / k
    return np.minimum(x, y) - h * h * k * 0.25


def bezier(p0, control, p1, count=48):
    """Points along a quadratic Bezier curve, as an array of (a, d, l) rows."""
    t = np.linspace(0.0, 1.0, count)[:, None]
    p0, control, p1 = (np.asarray(p, dtype=np.float64) for p in (p0, control, p1))
    return (1 - t) ** 2 * p0 + 2 * (1 - t) * t * control + t * t * p1


def tube(a, d, l, points):
    """Distance to a polyline given as points, and the index of the nearest point."""
    best = None
    nearest = None
    for i, (pa, pd, pl) in enumerate(points):
        dist = (a - pa) ** 2 + (d - pd) ** 2 + (l - pl) ** 2
        if best is None:
            best = dist
            nearest = np.zeros(dist.shape, np.int16)
        else:
            closer = dist < best
            best = np.where(closer, dist, best)
            nearest = np.where(closer, np.int16(i), nearest)
    return np.sqrt(best), nearest
