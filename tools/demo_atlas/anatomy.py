"""The structure hierarchy of the demo brain.

One record per structure, parents before their children, the root first.
Names that continue their parent's name after ", " read as short names in
the structure tree ("Motor area, layers 1-3" under "Motor area").
"""

from dataclasses import dataclass, field

import numpy as np


@dataclass
class Structure:
    acronym: str
    name: str
    parent: str  # acronym of the parent, empty for the root
    color: tuple
    index: int = 0  # 1-based position in the ontology file
    database_id: int = 0
    annotation: int = 0  # voxel value in the annotation volume
    level: int = 0
    children: list = field(default_factory=list)


_TABLE = [
    ("BRN", "Brain", "", (176, 240, 255)),
    ("CTX", "Cerebral cortex", "BRN", (176, 255, 184)),
    ("ISO", "Isocortex", "CTX", (112, 255, 113)),
    ("MO", "Motor area", "ISO", (31, 157, 90)),
    ("MO1-3", "Motor area, layers 1-3", "MO", (47, 168, 80)),
    ("MO4-6", "Motor area, layers 4-6", "MO", (38, 143, 69)),
    ("SS", "Somatosensory area", "ISO", (24, 128, 100)),
    ("SS1-3", "Somatosensory area, layers 1-3", "SS", (24, 140, 110)),
    ("SS4-6", "Somatosensory area, layers 4-6", "SS", (20, 115, 92)),
    ("AUD", "Auditory area", "ISO", (1, 147, 153)),
    ("AUD1-3", "Auditory area, layers 1-3", "AUD", (1, 160, 165)),
    ("AUD4-6", "Auditory area, layers 4-6", "AUD", (1, 132, 140)),
    ("VIS", "Visual area", "ISO", (8, 133, 140)),
    ("VIS1-3", "Visual area, layers 1-3", "VIS", (12, 150, 158)),
    ("VIS4-6", "Visual area, layers 4-6", "VIS", (6, 118, 125)),
    ("OLF", "Olfactory areas", "CTX", (154, 210, 189)),
    ("MOB", "Main olfactory bulb", "OLF", (155, 206, 191)),
    ("PIR", "Piriform area", "OLF", (106, 203, 186)),
    ("HPF", "Hippocampal formation", "CTX", (126, 208, 75)),
    ("HIP", "Hippocampus", "HPF", (126, 208, 75)),
    ("CA1", "Field CA1", "HIP", (126, 208, 75)),
    ("CA3", "Field CA3", "HIP", (102, 168, 61)),
    ("DG", "Dentate gyrus", "HIP", (126, 208, 75)),
    ("ENT", "Entorhinal area", "HPF", (50, 184, 37)),
    ("CNU", "Cerebral nuclei", "BRN", (118, 166, 214)),
    ("STR", "Striatum", "CNU", (152, 214, 249)),
    ("CP", "Caudoputamen", "STR", (152, 214, 249)),
    ("ACB", "Nucleus accumbens", "STR", (128, 205, 248)),
    ("PAL", "Pallidum", "CNU", (133, 153, 204)),
    ("GP", "Globus pallidus", "PAL", (133, 153, 204)),
    ("IB", "Interbrain", "BRN", (214, 120, 150)),
    ("TH", "Thalamus", "IB", (255, 112, 128)),
    ("THsm", "Thalamus, sensory-motor part", "TH", (255, 128, 132)),
    ("THpm", "Thalamus, polymodal part", "TH", (255, 144, 159)),
    ("HY", "Hypothalamus", "IB", (230, 68, 56)),
    ("HYm", "Hypothalamus, medial zone", "HY", (242, 72, 59)),
    ("HYl", "Hypothalamus, lateral zone", "HY", (242, 81, 76)),
    ("MB", "Midbrain", "BRN", (255, 100, 255)),
    ("SC", "Superior colliculus", "MB", (255, 122, 255)),
    ("IC", "Inferior colliculus", "MB", (255, 144, 255)),
    ("MBT", "Midbrain tegmentum", "MB", (255, 166, 255)),
    ("HB", "Hindbrain", "BRN", (255, 155, 136)),
    ("P", "Pons", "HB", (255, 174, 111)),
    ("MY", "Medulla", "HB", (255, 165, 210)),
    ("CB", "Cerebellum", "BRN", (240, 240, 128)),
    ("CBX", "Cerebellar cortex", "CB", (240, 240, 128)),
    ("VERM", "Vermis", "CBX", (255, 252, 145)),
    ("HEM", "Cerebellar hemispheres", "CBX", (255, 252, 170)),
    ("CBN", "Cerebellar nuclei", "CB", (240, 240, 128)),
    ("FT", "Fiber tracts", "BRN", (204, 204, 204)),
    ("CC", "Corpus callosum", "FT", (204, 204, 204)),
    ("INT", "Internal capsule", "FT", (189, 189, 189)),
    ("AC", "Anterior commissure", "FT", (173, 173, 173)),
    ("FX", "Fornix", "FT", (158, 158, 158)),
    ("VS", "Ventricular system", "BRN", (170, 170, 170)),
    ("VL", "Lateral ventricle", "VS", (150, 150, 150)),
    ("V3", "Third ventricle", "VS", (140, 140, 140)),
    ("V4", "Fourth ventricle", "VS", (130, 130, 130)),
]

# Annotation values are a fixed shuffle of 1..N, so that a reader that mixes
# up a structure's index, its annotation value and its database id shows it.
_ANNOTATION_SEED = 7211
_DATABASE_ID_BASE = 7000
_DATABASE_ID_STEP = 11
SIXTEEN_BIT_ANNOTATION_OFFSET = 1000


# The level of the structures at each depth of the tree, the root's first.
DEPTH_LEVELS = (0, 1, 2, 3, 4)


class Ontology:
    def __init__(self, sixteen_bit, depth_levels=DEPTH_LEVELS):
        """depth_levels: the level each depth of the tree takes, as
        DEPTH_LEVELS."""
        self.structures = [Structure(*row) for row in _TABLE]
        self.by_acronym = {s.acronym: s for s in self.structures}
        shuffle = np.random.default_rng(_ANNOTATION_SEED).permutation(len(self.structures)) + 1
        offset = SIXTEEN_BIT_ANNOTATION_OFFSET if sixteen_bit else 0
        depth = {}
        for position, s in enumerate(self.structures):
            s.index = position + 1
            s.database_id = _DATABASE_ID_BASE + _DATABASE_ID_STEP * s.index
            s.annotation = int(shuffle[position]) + offset
            depth[s.acronym] = 0
            if s.parent:
                parent = self.by_acronym[s.parent]
                parent.children.append(s)
                depth[s.acronym] = depth[s.parent] + 1
            s.level = depth_levels[depth[s.acronym]]

    def __getitem__(self, acronym):
        return self.by_acronym[acronym]

    def subtree(self, structure):
        found = [structure]
        for child in structure.children:
            found.extend(self.subtree(child))
        return found
