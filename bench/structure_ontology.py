"""Writes an ontology of COUNT structures (5,000 when not given) in the
installed-atlas format with a header line: one root, 10 regions, 100 areas
and the rest parts spread over the areas, parents given by database id.
Usage: structure_ontology.py OUT.csv [COUNT]"""

import sys

COLUMNS = ["id", "name", "abbreviation", "parent", "red", "green", "blue",
           "database_id", "order", "level", "mesh_name"]


def records(count):
    rows = [("Whole brain", "WB", "", 0)]
    for r in range(10):
        rows.append((f"Region {r}", f"R{r}", "WB", 1))
    for a in range(100):
        rows.append((f"Region {a // 10}, area {a}", f"R{a // 10}A{a}", f"R{a // 10}", 2))
    part = 0
    while len(rows) < count:
        a = part % 100
        rows.append((f"Region {a // 10}, area {a}, part {part}", f"P{part}", f"R{a // 10}A{a}", 3))
        part += 1
    return rows


def main(path, count):
    rows = records(count)
    ids = {acronym: 1000 + i for i, (_, acronym, _, _) in enumerate(rows)}
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(",".join(COLUMNS) + "\n")
        for i, (name, acronym, parent, level) in enumerate(rows):
            name = f'"{name}"' if "," in name else name
            colour = (i * 37 % 256, i * 91 % 256, i * 53 % 256)
            row = [i + 1, name, acronym, ids[parent] if parent else "", *colour, ids[acronym], i, level, acronym]
            out.write(",".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5000)
