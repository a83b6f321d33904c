"""The atlases that the stand-in service packages and lists.

Each entry gives the arguments of the atlas maker; the service builds the
atlas with its own address as the service base.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class CatalogueAtlas:
    id: int
    name: str
    project: str
    version: int
    space_names: tuple
    space_ids: tuple
    date_published: str
    # The project of the gene data sets and of the atlas's own URL set where
    # it is not the atlas's project: the mouse atlas's project is the
    # projection project, which the data sets of projection archives are
    # filed under, so its gene data sets need a project of their own.
    gene_project: str = ""
    # Atlases with a seed overlay of their own: the name of their grids in
    # grid.py, the anatomy's scale on them, and whether the space holds the
    # transforms to the correlation service's grid.
    grid_name: str = ""
    anatomy_scale: tuple = (1.0, 1.0, 1.0)
    standard_space: bool = False

    @property
    def gene_data_project(self):
        return self.gene_project or self.project

    def options(self, root, service_base, replace=False, tractography=False):
        # The maker's modules load slowly; the service needs them only to build.
        from . import grid
        from .atlas import AtlasOptions
        seed_overlay = bool(self.grid_name)
        return AtlasOptions(root, self.name, self.project, self.id, self.version, len(self.space_names),
                            False, "msh", 8, replace, service_base=service_base,
                            space_names=self.space_names, space_ids=self.space_ids,
                            gene_project=self.gene_data_project,
                            grids=getattr(grid, self.grid_name) if seed_overlay else None,
                            anatomy_scale=self.anatomy_scale, layer_ids=(9999,) if seed_overlay else (),
                            standard_space=self.standard_space, tractography=tractography)

    @property
    def package_name(self):
        return f"{self.id}-{self.version}.zip"


DEMO_BRAIN = CatalogueAtlas(9001, "Demo Brain", "DEMO", 1, ("Reference",), (1,), "2024-01-15")
MOUSE = CatalogueAtlas(378, "Demo Mouse Brain", "0378", 2, ("P56",), (1,), "2024-02-01", "MOUSE")
DEVELOPING = CatalogueAtlas(350, "Demo Developing Mouse Brain", "DEVMOUSE", 4,
                            ("E13.5", "E18.5", "P4", "P56"), (1, 2, 3, 4), "2024-03-01")
HUMAN = CatalogueAtlas(351, "Demo Human Brain", "HUMAN", 1, ("H0351.1001", "H0351.1002", "H0351.1003"),
                       (9861, 10021, 12876), "2024-04-01")

ATLASES = (DEMO_BRAIN, MOUSE, DEVELOPING, HUMAN)
BY_ID = {a.id: a for a in ATLASES}

# Atlases that only the maker writes (the service lists and packages none of
# them): the brain stretched to fill the standard space's grid, and scaled
# from millimetres to the tractography grid's centimetre-sized brain.
STANDARD_SPACE = CatalogueAtlas(50000, "Demo Standard Space Brain", "STANDARD", 1, ("Standard",), (1,),
                                "2024-05-01", grid_name="STANDARD_SPACE", anatomy_scale=(1.15, 0.5, 1.0),
                                standard_space=True)
TRACTOGRAPHY = CatalogueAtlas(35100, "Demo Tractography Brain", "TRACT", 1, ("Reference",), (1,), "2024-06-01",
                              grid_name="TRACTOGRAPHY", anatomy_scale=(0.11, 0.08, 0.16))
MAKER_BY_ID = {a.id: a for a in ATLASES + (STANDARD_SPACE, TRACTOGRAPHY)}
