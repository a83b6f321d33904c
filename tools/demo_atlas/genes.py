"""The genes, gene data sets, projection experiments and microarray probes
that the stand-in service offers for each of its atlases.

Ids are fixed by position: gene i has the gene id 1000 + 7 i; atlas 9001 has
one coronal data set per gene (90000 + 10 i), atlas 378 a coronal and a
sagittal one (70000 + 10 i + 0 or 1) and the projection experiments
600000 + k, atlas 350 one sagittal data set per age space
(35000 + 10 i + space index), atlas 351 two microarray probes per gene
(3510000 + 10 i + 0 or 1).
"""

from dataclasses import dataclass

GENES = [
    ("Shh", "sonic hedgehog"), ("Gad1", "glutamate decarboxylase 1"), ("Pvalb", "parvalbumin"),
    ("Calb1", "calbindin 1"), ("Sst", "somatostatin"), ("Vip", "vasoactive intestinal polypeptide"),
    ("Slc17a7", "solute carrier family 17, member 7"), ("Gfap", "glial fibrillary acidic protein"),
    ("Olig2", "oligodendrocyte transcription factor 2"), ("Mbp", "myelin basic protein"),
    ("Drd1", "dopamine receptor D1"), ("Drd2", "dopamine receptor D2"), ("Penk", "preproenkephalin"),
    ("Tac1", "tachykinin 1"), ("Th", "tyrosine hydroxylase"), ("Slc6a3", "solute carrier family 6, member 3"),
    ("Prox1", "prospero homeobox 1"), ("Neurod6", "neurogenic differentiation 6"),
    ("Cux2", "cut-like homeobox 2"), ("Rorb", "RAR-related orphan receptor beta"),
    ("Foxp2", "forkhead box P2"), ("Tbr1", "T-box brain gene 1"), ("Satb2", "special AT-rich binding protein 2"),
    ("Bcl11b", "B cell leukemia/lymphoma 11B"), ("Nrgn", "neurogranin"),
    ("Camk2a", "calcium/calmodulin-dependent protein kinase II alpha"), ("Pcp2", "Purkinje cell protein 2"),
    ("Calb2", "calbindin 2"), ("Hoxb5", "homeobox B5"), ("Otx2", "orthodenticle homeobox 2"),
]

# Injection structures of the projection experiments, with the transgenic
# line of each (empty for wild type).
INJECTIONS = [("MO4-6", ""), ("SS4-6", "Cre-Rbp4"), ("AUD1-3", ""), ("VIS1-3", "Cre-Cux2"), ("CA1", ""),
              ("DG", "Cre-Prox1"), ("CP", "Cre-Drd1"), ("ACB", ""), ("GP", ""), ("THsm", "Cre-Scnn1a"),
              ("THpm", ""), ("HYm", ""), ("SC", "Cre-Ntsr1"), ("P", ""), ("CBX", "")]


@dataclass(frozen=True)
class Gene:
    index: int
    symbol: str
    name: str

    @property
    def id(self):
        return 1000 + 7 * self.index

    @property
    def entrez_id(self):
        return 14000 + 37 * self.index


@dataclass(frozen=True)
class DataSet:
    id: int
    atlas_id: int
    space: str
    plane: str  # "coronal" or "sagittal"
    gene: Gene = None  # gene data sets
    injection: str = ""  # acronym of the injection structure of a projection experiment
    line: str = ""  # transgenic line of a projection experiment

    @property
    def is_projection(self):
        return bool(self.injection)

    @property
    def storage_directory(self):
        return f"/demo/store/{self.atlas_id}/{self.id}/"


@dataclass(frozen=True)
class Probe:
    id: int
    gene: Gene
    name: str


def genes():
    return [Gene(i, symbol, name) for i, (symbol, name) in enumerate(GENES)]


def gene_data_sets(atlas):
    """The gene data sets of a catalogue atlas, ordered by gene, then id."""
    found = []
    for gene in genes():
        if atlas.id == 9001:
            found.append(DataSet(90000 + 10 * gene.index, atlas.id, atlas.space_names[0], "coronal", gene))
        elif atlas.id == 378:
            for k, plane in enumerate(("coronal", "sagittal")):
                found.append(DataSet(70000 + 10 * gene.index + k, atlas.id, "P56", plane, gene))
        elif atlas.id == 350:
            for k, space in enumerate(atlas.space_names):
                found.append(DataSet(35000 + 10 * gene.index + k, atlas.id, space, "sagittal", gene))
    return found


def projection_experiments(atlas):
    if atlas.id != 378:
        return []
    return [DataSet(600000 + k, atlas.id, "P56", "coronal", injection=acronym, line=line)
            for k, (acronym, line) in enumerate(INJECTIONS)]


def probes(atlas):
    if atlas.id != 351:
        return []
    return [Probe(3510000 + 10 * gene.index + k, gene, f"DP_{gene.index:03d}_{k}")
            for gene in genes() for k in range(2)]


def all_data_sets(atlas):
    return {d.id: d for d in gene_data_sets(atlas) + projection_experiments(atlas)}
