"""The service's web pages: plain HTML whose links hand data to the program
through its "zeph" scheme (the service's own address with "zeph" for
"http")."""

from html import escape


def zeph_base(service_base):
    return "zeph" + service_base[service_base.index("://"):]


def page(title, paragraphs, links=()):
    body = "".join(f"<p>{escape(text)}</p>" for text in paragraphs)
    items = "".join(f'<li><a href="{escape(href)}">{escape(text)}</a></li>' for text, href in links)
    html = (f"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{escape(title)}</title></head>"
            f"<body><h1>{escape(title)}</h1>{body}<ul>{items}</ul></body></html>\n")
    return html.encode()


def data_set_link(service_base, atlas_id, ids):
    joined = ",".join(str(i) for i in ids)
    return f"{zeph_base(service_base)}/atlas/{atlas_id}/datasets?atlas={atlas_id}&datasets={joined}"


def microarray_link(service_base, probe_ids, donor, well=0, structure=0):
    joined = ",".join(str(i) for i in probe_ids)
    return (f"{zeph_base(service_base)}/atlas/351/microarray?atlas=351&probes={joined}"
            f"&selectedDonor={donor}&well={well}&structure={structure}")


def data_set_title(data_set, ontology):
    if data_set.is_projection:
        return f"{data_set.injection} - {ontology[data_set.injection].name} ({data_set.id})"
    return f"{data_set.gene.symbol} - {data_set.gene.name}, {data_set.plane} ({data_set.id})"
