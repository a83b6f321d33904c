"""The ontology CSV: a header line, then one structure per line with its
parent given by database id (empty for the root)."""

COLUMNS = ["id", "name", "abbreviation", "parent", "red", "green", "blue",
           "database_id", "order", "level", "mesh_name"]


def _field(text):
    return f'"{text}"' if "," in text else text


# Records that switch layers rather than name anatomy: the seed-volume
# overlay, the sample points and the projection map. Their annotation values
# occur in no volume. They hang below the root at its level, so that no
# selection of the anatomy's levels (the Atlas menu's outer and inner
# structures) switches a layer on.
LAYER_RECORDS = [(9999, "Seed correlation", "SEED", (255, 128, 0)),
                 (10000, "Sample points", "SAMPLES", (0, 160, 255)),
                 (10001, "Projection map", "PROJMAP", (200, 0, 200))]
LAYER_ANNOTATION_BASE = 240


def write_ontology(path, ontology, layer_ids=()):
    """layer_ids: the database ids of the LAYER_RECORDS to add."""
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(",".join(COLUMNS) + "\n")
        for s in ontology.structures:
            parent = str(ontology[s.parent].database_id) if s.parent else ""
            row = [s.annotation, _field(s.name), s.acronym, parent, *s.color,
                   s.database_id, s.index - 1, s.level, mesh_name(s)]
            out.write(",".join(str(v) for v in row) + "\n")
        root = ontology.structures[0]
        for k, (database_id, name, acronym, color) in enumerate(LAYER_RECORDS):
            if database_id in layer_ids:
                order = len(ontology.structures) + k
                row = [LAYER_ANNOTATION_BASE + k, name, acronym, root.database_id, *color,
                       database_id, order, root.level, ""]
                out.write(",".join(str(v) for v in row) + "\n")


def mesh_name(structure):
    return structure.acronym
