"""The service's searches and their result documents.

Gene mode: a root "genes" element with "total-entries"; per gene a "gene"
element (id, gene-symbol, name) holding "image-series", one "image-series"
element per data set (id, storage-directory, plane-of-section, score, age,
correlation-search-available). Projection mode: a root "data-sets" element
with one "data-set" per experiment (structure-id, id, abbreviation, name,
score, "section-data-set" with storage-directory). total-entries counts every
result; a page holds rows results from start.
"""

from xml.sax.saxutils import escape

import numpy as np


class BadRequest(Exception):
    pass


def _element(name, value):
    return f"<{name}>{escape(str(value))}</{name}>"


def _score(value):
    return f"{value:.4f}"


def gene_mode_xml(results, total):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<genes total-entries="{total}">']
    k = 0
    while k < len(results):
        gene = results[k][0].gene
        lines.append("  <gene>" + _element("id", gene.id) + _element("gene-symbol", gene.symbol)
                     + _element("name", gene.name) + "<image-series>")
        while k < len(results) and results[k][0].gene == gene:
            data_set, score = results[k]
            lines.append("    <image-series>" + _element("id", data_set.id)
                         + _element("storage-directory", data_set.storage_directory)
                         + _element("plane-of-section", data_set.plane) + _element("score", _score(score))
                         + _element("age", data_set.space)
                         + _element("correlation-search-available", "true") + "</image-series>")
            k += 1
        lines.append("  </image-series></gene>")
    lines.append("</genes>")
    return ("\n".join(lines) + "\n").encode()


def projection_mode_xml(results, total, ontology):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<data-sets total-entries="{total}">']
    for data_set, score in results:
        structure = ontology[data_set.injection]
        lines.append("  <data-set>" + _element("structure-id", structure.database_id) + _element("id", data_set.id)
                     + _element("abbreviation", structure.acronym) + _element("name", structure.name)
                     + _element("score", _score(score)) + "<section-data-set>"
                     + _element("storage-directory", data_set.storage_directory) + "</section-data-set></data-set>")
    lines.append("</data-sets>")
    return ("\n".join(lines) + "\n").encode()


def _term_filter(term, projection, ontology):
    """A test of one data set for a search term: free text matches symbols
    and names, "genesym=S" one symbol (or injection acronym), "geneid=N" one
    gene id (or injection structure id). A projection search for a bare
    structure id (the program's Find Efferent Projections) finds the
    experiments injected anywhere in that structure."""
    if projection and term.isascii() and term.isdigit():
        source = next((s for s in ontology.structures if s.database_id == int(term)), None)
        inside = {s.acronym for s in ontology.subtree(source)} if source else set()
        return lambda d: d.injection in inside
    if term.startswith("geneid="):
        value = term[len("geneid="):]
        if not value.isdigit():
            raise BadRequest(f'geneid must be a decimal number, not "{value}"')
        wanted = int(value)
        if projection:
            return lambda d: ontology[d.injection].database_id == wanted
        return lambda d: d.gene.id == wanted
    if term.startswith("genesym="):
        wanted = term[len("genesym="):].lower()
        if projection:
            return lambda d: d.injection.lower() == wanted
        return lambda d: d.gene.symbol.lower() == wanted
    text = term.lower()
    if projection:
        return lambda d: text in d.injection.lower() or text in ontology[d.injection].name.lower() \
            or text in d.line.lower()
    return lambda d: text in d.gene.symbol.lower() or text in d.gene.name.lower()


def text_search(data, term, projection):
    candidates = data.experiments if projection else data.gene_sets
    matches = _term_filter(term, projection, data.first_space.ontology)
    return [(d, 1.0) for d in candidates if matches(d)]


def _plane_filter(plane):
    if plane in (None, "both"):
        return lambda d: True
    if plane not in ("coronal", "sagittal"):
        raise BadRequest(f'plane must be coronal, sagittal or both, not "{plane}"')
    return lambda d: d.plane == plane


def correlated_search(data, data_set, plane, projection):
    """The data set itself with score 1, then the others by falling
    correlation of their expression."""
    candidates = data.experiments if projection else data.gene_sets
    in_plane = _plane_filter(plane)
    own = data.profile(data_set).ravel()
    scored = []
    for other in candidates:
        if other.id == data_set.id or not in_plane(other):
            continue
        score = float(np.corrcoef(own, data.profile(other).ravel())[0, 1])
        scored.append((other, 0.0 if np.isnan(score) else round(score, 4)))
    scored.sort(key=lambda pair: (-pair[1], pair[0].id))
    return [(data_set, 1.0)] + scored


def differential_search(data, target, contrast, plane, projection):
    """The data sets whose mean expression in the target structure exceeds
    that in the contrast structure, by falling difference."""
    space = data.first_space
    candidates = data.experiments if projection else data.gene_sets
    in_plane = _plane_filter(plane)
    target_mask = space.subtree_mask(target)
    contrast_mask = space.subtree_mask(contrast)
    scored = []
    for d in candidates:
        if not in_plane(d):
            continue
        profile = data.profile(d)
        inside = float(profile[target_mask].mean()) if target_mask.any() else 0.0
        outside = float(profile[contrast_mask].mean()) if contrast_mask.any() else 0.0
        if inside > outside:
            scored.append((d, round(inside - outside, 4)))
    scored.sort(key=lambda pair: (-pair[1], pair[0].id))
    return scored
