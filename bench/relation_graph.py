"""The graph of the layout benchmark and the measure that compares layouts.

usage: relation_graph.py make FOLDER
           writes a fixed-seed stochastic block model (20 blocks of 100
           genes, about 15,000 edges of which 80% inside blocks, weights
           uniform in [0.5, 1]) as "relations.csv" (a relation file) and as
           "relations.dot" (for sfdp), and prints "NODES EDGES".
       relation_graph.py stress FOLDER LAYOUT FORMAT
           prints the stress of a layout of that graph. FORMAT "ids" is one
           "id x y" line a node; "plain" is sfdp's -Tplain output.

Stress is taken over all pairs i < j of the largest connected component:
d the hop distance, e the distance in the layout, w = d^-2, the layout
scaled by s = sum(w d e) / sum(w e^2), the scale that minimises it, and
stress = sum(w (s e - d)^2) / pairs."""
import os
import sys

import numpy as np
from scipy.sparse import coo_matrix
from scipy.sparse.csgraph import connected_components, shortest_path

BLOCKS = 20
BLOCK_SIZE = 100
EDGES = 15000
INSIDE = 0.8
SEED = 20261212


def make_edges():
    rng = np.random.default_rng(SEED)
    n = BLOCKS * BLOCK_SIZE
    i, j = np.triu_indices(n, 1)
    same = (i // BLOCK_SIZE) == (j // BLOCK_SIZE)
    inside_pairs = same.sum()
    outside_pairs = len(same) - inside_pairs
    p = np.where(same, EDGES * INSIDE / inside_pairs, EDGES * (1 - INSIDE) / outside_pairs)
    keep = rng.random(len(p)) < p
    weights = rng.uniform(0.5, 1.0, keep.sum())
    # Ids start at 1: a relation file skips id 0.
    return i[keep] + 1, j[keep] + 1, weights


def make(folder):
    a, b, weights = make_edges()
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "relations.csv"), "w") as out:
        for x, y, w in zip(a, b, weights):
            out.write("%d,G%d,%d,G%d,%.6f\n" % (x, x, y, y, w))
    with open(os.path.join(folder, "relations.dot"), "w") as out:
        out.write("graph relations {\n")
        for x, y, w in zip(a, b, weights):
            out.write("%d -- %d [weight=%.6f];\n" % (x, y, w))
        out.write("}\n")
    print(len(np.union1d(a, b)), len(a))


def read_layout(path, form):
    positions = {}
    with open(path) as source:
        for line in source:
            fields = line.split()
            if form == "ids" and len(fields) == 3:
                positions[int(fields[0])] = (float(fields[1]), float(fields[2]))
            elif form == "plain" and fields and fields[0] == "node":
                positions[int(fields[1])] = (float(fields[2]), float(fields[3]))
    return positions


def stress(folder, layout, form):
    a, b, _ = make_edges()
    ids = np.union1d(a, b)
    index = {node: k for k, node in enumerate(ids)}
    rows = np.array([index[x] for x in a])
    cols = np.array([index[y] for y in b])
    n = len(ids)
    graph = coo_matrix((np.ones(len(rows)), (rows, cols)), shape=(n, n)).tocsr()
    _, labels = connected_components(graph, directed=False)
    largest = np.flatnonzero(labels == np.bincount(labels).argmax())
    hops = shortest_path(graph, directed=False, unweighted=True, indices=largest)[:, largest]
    positions = read_layout(layout, form)
    points = np.array([positions[ids[k]] for k in largest], dtype=np.float64)
    upper = np.triu_indices(len(largest), 1)
    d = hops[upper]
    e = np.hypot(*(points[upper[0]] - points[upper[1]]).T)
    w = d ** -2.0
    s = (w * d * e).sum() / (w * e * e).sum()
    print("%.6f" % ((w * (s * e - d) ** 2).sum() / len(d)))


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        stress(sys.argv[2], sys.argv[3], sys.argv[4])


if __name__ == "__main__":
    main()
