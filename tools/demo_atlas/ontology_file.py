"""The ontology CSV: a header line, then one structure per line with its
parent given by database id (empty for the root)."""

COLUMNS = ["id", "name", "abbreviation", "parent", "red", "green", "blue",
           "database_id", "order", "level", "mesh_name"]


def _field(text):
    return f'"{text}"' if "," in text else text


def write_ontology(path, ontology):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(",".join(COLUMNS) + "\n")
        for s in ontology.structures:
            parent = str(ontology[s.parent].database_id) if s.parent else ""
            row = [s.annotation, _field(s.name), s.acronym, parent, *s.color,
                   s.database_id, s.index - 1, s.level, mesh_name(s)]
            out.write(",".join(str(v) for v in row) + "\n")


def mesh_name(structure):
    return structure.acronym
