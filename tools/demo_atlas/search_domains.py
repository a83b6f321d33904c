"""SearchDomains.xml: the structures offered to the two searches, by
database id, with their indentation in the list."""

_ANATOMIC = [("BRN", 0), ("CTX", 1), ("ISO", 2), ("MO", 3), ("SS", 3), ("AUD", 3), ("VIS", 3),
             ("OLF", 2), ("HPF", 2), ("HIP", 3), ("CNU", 1), ("STR", 2), ("PAL", 2),
             ("IB", 1), ("TH", 2), ("HY", 2), ("MB", 1), ("HB", 1), ("CB", 1)]
_TANDRIL = [("ISO", 0), ("HIP", 0), ("STR", 0), ("TH", 0), ("HY", 0), ("MB", 0), ("HB", 0), ("CB", 0)]


def write_search_domains(path, ontology):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<SearchDomains version="1">', "  <AnatomicSearch>"]
    lines += [f'    <Domain id="{ontology[a].database_id}" indent="{i}"/>' for a, i in _ANATOMIC]
    lines += ["  </AnatomicSearch>", '  <Tandril coronal="true" sagittal="false">']
    lines += [f'    <Domain id="{ontology[a].database_id}" indent="{i}"/>' for a, i in _TANDRIL]
    lines += ["  </Tandril>", "</SearchDomains>"]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
