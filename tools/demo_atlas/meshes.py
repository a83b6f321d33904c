"""Structure surfaces from marching cubes, and the two mesh file formats.

A structure's surface encloses the voxels of its whole subtree. Positions are
in units of the mesh grid (every mesh_step-th tissue voxel), which is the
space's mesh resolution; x, y, z follow the volume axes. Triangles are wound
counter-clockwise seen from outside, and normals point outwards.
"""

import struct
from dataclasses import dataclass

import numpy as np
from skimage.filters import gaussian
from skimage.measure import marching_cubes

_SMOOTHING_SIGMA = 1.0
_MARGIN = 3
AMSH_MAGIC = 0xF00DF00D
AMSH_VERSION = 1
# An index group counts its indices in 16 bits and holds whole triangles.
_GROUP_TRIANGLES = 0xFFFF // 3

_MSH_STRIP = np.dtype([("count", "<u2"), ("indices", "<u4", (3,))])
_AMSH_VERTEX = np.dtype([("normal", "<f4", (3,)), ("position", "<f4", (3,)),
                         ("structure", "<u4"), ("sample", "<u4"), ("shade", "<f4")])


@dataclass
class Mesh:
    positions: np.ndarray  # (N, 3) float32, x y z
    normals: np.ndarray  # (N, 3) float32
    triangles: np.ndarray  # (M, 3) uint32


def surface(mesh_labels, codes):
    """The smoothed surface around the voxels whose label is in codes, or None
    when there is none."""
    inside = np.zeros(256, bool)
    inside[list(codes)] = True
    mask = inside[mesh_labels]
    if not mask.any():
        return None
    low, high = [], []
    for axis in range(3):
        other = tuple(a for a in range(3) if a != axis)
        present = np.flatnonzero(mask.any(axis=other))
        low.append(present[0])
        high.append(present[-1] + 1)
    crop = mask[low[0]:high[0], low[1]:high[1], low[2]:high[2]]
    field = gaussian(np.pad(crop, _MARGIN).astype(np.float32), sigma=_SMOOTHING_SIGMA, preserve_range=True)
    # Thin structures never reach one half after smoothing; they keep a
    # surface at half their peak instead.
    level = min(0.5, 0.5 * float(field.max()))
    vertices, faces, normals, _ = marching_cubes(field, level, allow_degenerate=False)
    vertices += np.array(low, np.float32) - _MARGIN
    positions = np.ascontiguousarray(vertices[:, ::-1], np.float32)
    normals = np.ascontiguousarray(normals[:, ::-1], np.float32)
    triangles = faces.astype(np.uint32)
    if _signed_volume(positions, triangles) < 0:
        triangles = np.ascontiguousarray(triangles[:, [0, 2, 1]])
    return Mesh(positions, normals, triangles)


def _signed_volume(positions, triangles):
    p = positions.astype(np.float64)
    a, b, c = p[triangles[:, 0]], p[triangles[:, 1]], p[triangles[:, 2]]
    return float(np.einsum("ij,ij->i", a, np.cross(b, c)).sum() / 6.0)


def triangle_neighbours(triangles):
    """For every triangle and each of its edges (corner 0 to 1, 1 to 2, 2 to
    0), the triangle on the other side of that edge, -1 where there is none.
    Neighbours wound the same way hold the edge in the opposite direction."""
    count = len(triangles)
    t = triangles.astype(np.int64)
    base = int(t.max()) + 1
    a, b, c = t[:, 0], t[:, 1], t[:, 2]
    forward = np.concatenate([a * base + b, b * base + c, c * base + a])
    backward = np.concatenate([b * base + a, c * base + b, a * base + c])
    order = np.argsort(forward, kind="stable")
    keys = forward[order]
    found = np.minimum(np.searchsorted(keys, backward), len(keys) - 1)
    neighbours = np.where(keys[found] == backward, order[found] % count, -1)
    return neighbours.reshape(3, count).T


def _grow_strip(corners, neighbours, used, start, rotation):
    """The strip that starts at triangle start, read from its corner
    rotation, and the triangles it takes."""
    p = corners[start]
    strip = [p[rotation], p[(rotation + 1) % 3], p[(rotation + 2) % 3]]
    taken = [start]
    seen = {start}
    current = start
    while len(strip) < 0xFFFF:
        x, y = strip[-2], strip[-1]
        # The next triangle is number len(strip) - 2 of the strip; the
        # current one holds the shared edge y to x before an even one, x to
        # y before an odd one.
        edge = (y, x) if len(strip) % 2 == 0 else (x, y)
        p = corners[current]
        if (p[0], p[1]) == edge:
            side = 0
        elif (p[1], p[2]) == edge:
            side = 1
        elif (p[2], p[0]) == edge:
            side = 2
        else:
            break
        following = neighbours[current][side]
        if following < 0 or used[following] or following in seen:
            break
        taken.append(following)
        seen.add(following)
        q = corners[following]
        strip.append(q[0] + q[1] + q[2] - x - y)
        current = following
    return strip, taken


def stripify(triangles):
    """Joins counter-clockwise triangles into triangle strips, greedily: each
    strip starts at the first triangle not yet used, from whichever of its
    three corners gives the longest strip, and grows across the edge of its
    last two vertices while the neighbour there is unused. A strip's odd
    triangles are read with their first two vertices swapped, as OpenGL
    does, so every triangle keeps its winding. Strips hold at most 65535
    indices, their count being 16 bits."""
    if len(triangles) == 0:
        return []
    corners = triangles.tolist()
    neighbours = triangle_neighbours(triangles).tolist()
    used = bytearray(len(corners))
    strips = []
    for start in range(len(corners)):
        if used[start]:
            continue
        strip, taken = max((_grow_strip(corners, neighbours, used, start, r) for r in range(3)),
                           key=lambda grown: len(grown[0]))
        for triangle in taken:
            used[triangle] = 1
        strips.append(strip)
    return strips


def strip_triangles(strips):
    """The triangles that strips stand for, each with the winding OpenGL
    gives it."""
    triangles = []
    for strip in strips:
        for i in range(len(strip) - 2):
            a, b, c = strip[i], strip[i + 1], strip[i + 2]
            triangles.append((b, a, c) if i % 2 else (a, b, c))
    return triangles


def write_msh(path, mesh, one_triangle_strips=False):
    """Triangle-strip mesh: vertex count, (normal, position) records, strip
    count, then each strip as a 16-bit index count and 32-bit indices. The
    triangles are joined into long strips, as real atlas meshes come; with
    one_triangle_strips every triangle is a strip of its own."""
    if one_triangle_strips:
        strips = mesh.triangles.tolist()
    else:
        strips = stripify(mesh.triangles)
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(mesh.positions)))
        out.write(np.hstack([mesh.normals, mesh.positions]).astype("<f4").tobytes())
        out.write(struct.pack("<I", len(strips)))
        for strip in strips:
            out.write(struct.pack("<H", len(strip)))
            out.write(np.asarray(strip, "<u4").tobytes())


def write_amsh(path, mesh, annotation):
    """Vertex-coloured mesh: magic, version, vertex records with the
    structure's annotation value, no sample and shade 1, then triangle lists in
    groups of at most 65535 indices."""
    records = np.zeros(len(mesh.positions), _AMSH_VERTEX)
    records["normal"] = mesh.normals
    records["position"] = mesh.positions
    records["structure"] = annotation
    records["shade"] = 1.0
    groups = [mesh.triangles[i:i + _GROUP_TRIANGLES] for i in range(0, len(mesh.triangles), _GROUP_TRIANGLES)]
    with open(path, "wb") as out:
        out.write(struct.pack("<III", AMSH_MAGIC, AMSH_VERSION, len(records)))
        out.write(records.tobytes())
        out.write(struct.pack("<I", len(groups)))
        for group in groups:
            out.write(struct.pack("<H", group.size))
            out.write(group.astype("<u4").tobytes())
