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


def write_msh(path, mesh):
    """Triangle-strip mesh: vertex count, (normal, position) records, strip
    count, then each strip as a 16-bit index count and 32-bit indices. Every
    triangle is a strip of its own, so each strip keeps its winding however
    strips are joined for drawing."""
    strips = np.empty(len(mesh.triangles), _MSH_STRIP)
    strips["count"] = 3
    strips["indices"] = mesh.triangles
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(mesh.positions)))
        out.write(np.hstack([mesh.normals, mesh.positions]).astype("<f4").tobytes())
        out.write(struct.pack("<I", len(strips)))
        out.write(strips.tobytes())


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
