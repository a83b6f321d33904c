"""The URL sets of Info.xml that point an atlas at the stand-in service.

Every template starts with "%1%/", so the program puts the set's base in
place of "%1%" and renumbers the other places from "%1%". An atlas's own set
has the base SERVICE/atlas/<id>; atlases 310 and 378 add the set "0378" with
the base SERVICE/atlas/<id>/projection for projection searches, maps and
injection-site downloads.
"""

import re
from xml.sax.saxutils import escape, quoteattr

PROJECTION_PROJECT = "0378"
PROJECTION_ATLASES = (310, 378)
# Atlases whose gene searches are paged: the program fills start and rows.
PAGED_SEARCH_ATLASES = (310, 350, 378)
HUMAN_ATLAS = 351
_SERVICE_BASE = re.compile(r"https?://(127\.0\.0\.1|localhost):[0-9]+(?=/atlas/)")


def atlas_base(service_base, atlas_id):
    return f"{service_base.rstrip('/')}/atlas/{atlas_id}"


def projection_base(service_base, atlas_id):
    return atlas_base(service_base, atlas_id) + "/projection"


def _templates(atlas_id, projection):
    paged = atlas_id in PAGED_SEARCH_ATLASES or projection
    if atlas_id == HUMAN_ATLAS:
        image_viewer = "%1%/pages/imageViewer?probe=%2%&donor=%3%&well=%4%&name=%5%&range=%6%"
    else:
        image_viewer = "%1%/pages/imageViewer?image=%2%&series=%3%"
    templates = [
        ("grid", "%1%/grid/%2%/%3%"),
        ("imageSeriesDisplay", "%1%/pages/imageSeriesDisplay?id=%2%"),
        ("imageViewer", image_viewer),
        ("atlasImageViewer", "%1%/pages/atlasImageViewer?image=%2%&series=%3%"),
        ("multiExperimentViewer", "%1%/pages/multiExperimentViewer?ids=%2%&colors=%3%"),
        ("imageTile", "%1%/zoomify/%2%"),
        ("imageService", "%1%/imageservice?path=%2%"),
    ]
    if atlas_id == HUMAN_ATLAS:
        templates.append(("geneSearch", "%1%/pages/search?term=%2%"))
    elif paged:
        templates.append(("geneSearch", "%1%/search/genes?start=%2%&rows=%3%&term=%4%"))
    else:
        templates.append(("geneSearch", "%1%/search/genes?term=%2%"))
    if atlas_id in PROJECTION_ATLASES or projection:
        templates.append(("correlationSearch", "%1%/search/correlated?start=%2%&rows=%3%&id=%4%&plane=%5%"))
        templates.append(("differentialSearch",
                          "%1%/search/differential?start=%2%&rows=%3%&target=%4%&contrast=%5%&plane=%6%"))
    elif atlas_id == 350:
        templates.append(("correlationSearch", "%1%/search/correlated?start=%2%&rows=%3%&id=%4%"))
        templates.append(("differentialSearch",
                          "%1%/search/differential?start=%2%&rows=%3%&target=%4%&contrast=%5%&plane=%6%"))
    else:
        # Atlases without paged searches open these in the browser.
        templates.append(("correlationSearch", "%1%/pages/correlation?id=%2%"))
        templates.append(("differentialSearch", "%1%/pages/differential?structure=%2%"))
    return templates


def _url_set(project, base, templates):
    lines = [f"  <urls project={quoteattr(project)} base={quoteattr(base)}>"]
    lines += [f"    <{name}>{escape(text)}</{name}>" for name, text in templates]
    lines.append("  </urls>")
    return lines


def url_set_lines(project, atlas_id, service_base):
    """The Info.xml lines of every URL set of the atlas; project names its
    own set, which must not be the projection project of an atlas that has
    a projection set."""
    if atlas_id in PROJECTION_ATLASES and project == PROJECTION_PROJECT:
        raise ValueError(f'the own URL set of atlas {atlas_id} cannot be named "{PROJECTION_PROJECT}"')
    lines = _url_set(project, atlas_base(service_base, atlas_id), _templates(atlas_id, False))
    if atlas_id in PROJECTION_ATLASES:
        lines += _url_set(PROJECTION_PROJECT, projection_base(service_base, atlas_id), _templates(atlas_id, True))
    return lines


def rebased(info_text, service_base):
    """The text of a demo atlas's "Info.xml" with its URL sets pointing at the
    service at service_base."""
    return _SERVICE_BASE.sub(service_base, info_text)
