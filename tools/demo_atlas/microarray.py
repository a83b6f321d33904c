"""Microarray samples and probe levels of the human demo atlas.

Each donor (a space, by space id) has SAMPLES samples at view voxels inside
the brain; "mri" is that voxel (x, y, z). Wells are unique over all donors.
Every sample has a level for each probe: the log2 level follows the probe's
gene profile at the sample.
"""

import json

import numpy as np

from .volumes import gene_profile

SAMPLES = 24


def samples(data):
    """(well, donor space, (x, y, z), structure) for every sample, donors in
    space order."""
    found = []
    for k, space in enumerate(data.spaces.values()):
        rng = np.random.default_rng([space.id, 3])
        brain = np.argwhere(space.view_labels > 0)
        for n, (z, y, x) in enumerate(brain[rng.choice(len(brain), SAMPLES, replace=False)]):
            structure = space.structure_at_view_voxel(x, y, z)
            found.append((5000 + 100 * k + n, space, (int(x), int(y), int(z)), structure))
    return found


def document(data, probes):
    rows = samples(data)
    sample_list = [{"sample": {"well": well, "mri": list(position)}, "structure": {"id": structure.database_id},
                    "donor": {"id": space.id}} for well, space, position, structure in rows]
    probe_list = []
    for probe in probes:
        levels = []
        for well, space, (x, y, z), _ in rows:
            value = gene_profile(space, probe.gene.index)[z, y, x]
            noise = np.random.default_rng([probe.id, well]).normal(0.0, 0.3)
            levels.append(round(float(4.0 + 8.0 * value + noise), 4))
        probe_list.append({"id": probe.id, "gene-id": probe.gene.id, "entrez-id": probe.gene.entrez_id,
                           "name": probe.name, "gene-symbol": probe.gene.symbol, "gene-name": probe.gene.name,
                           "expression_level": levels})
    return (json.dumps({"samples": sample_list, "probes": probe_list}, separators=(",", ":")) + "\n").encode()
