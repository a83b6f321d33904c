"""The stand-in service's answers: a request path and query become a status,
a content type and the body bytes.

Paths are matched against fixed patterns of plain names and digits; no part
of a request names a file. An unknown path or id gets 404; a malformed value
gets 400 with a sentence saying why.
"""

import re
import threading
from collections import OrderedDict
from dataclasses import dataclass
from urllib.parse import parse_qsl

from . import microarray, overlays, pages, search, section_images, volumes, zoomify
from .atlas_data import AtlasData
from .catalogue import BY_ID
from .packages import INSTALLER_NAME, Packages, appcast, installer_bytes
from .search import BadRequest
from .url_sets import PAGED_SEARCH_ATLASES, PROJECTION_ATLASES

XML = "text/xml; charset=utf-8"
HTML = "text/html; charset=utf-8"
JSON = "application/json"
ZIP = "application/zip"
JPEG = "image/jpeg"
TEXT = "text/plain; charset=utf-8"

_ATLAS_PATH = re.compile(r"^/atlas/([0-9]{1,9})(/projection)?(/.*)$")
_MAX_REGION = 4096


@dataclass
class Response:
    status: int
    content_type: str
    body: bytes

    def astuple(self):
        return self.status, self.content_type, self.body


class NotFound(Exception):
    pass


def _unsigned(query, key, required=True, limit=2 ** 31 - 1):
    value = query.get(key)
    if value is None:
        if required:
            raise BadRequest(f"{key} is missing")
        return None
    if not value.isdigit() or not value.isascii() or int(value) > limit:
        raise BadRequest(f'{key} must be a decimal number from 0 to {limit}, not "{value}"')
    return int(value)


def _unsigned_list(query, key, count=None):
    value = query.get(key)
    if value is None:
        raise BadRequest(f"{key} is missing")
    items = value.split(",")
    if any(not (i.isascii() and i.isdigit()) or int(i) > 2 ** 31 - 1 for i in items) or \
            (count is not None and len(items) != count):
        what = f"{count} decimal numbers" if count else "decimal numbers"
        raise BadRequest(f'{key} must be {what} separated by commas, not "{value}"')
    return [int(i) for i in items]


def _find(table, key, missing):
    found = table.get(key)
    if found is None:
        raise NotFound(missing)
    return found


class DemoService:
    def __init__(self, root, service_base, version, build):
        self.base = service_base
        self.version = version
        self.build = build
        self.packages = Packages(root, service_base)
        self._atlases = {}
        self._lock = threading.Lock()
        self._images = OrderedDict()

    def atlas_data(self, atlas_id):
        atlas = BY_ID.get(atlas_id)
        if atlas is None:
            raise NotFound(f"no atlas {atlas_id}")
        folder = self.packages.atlas_folder(atlas)
        with self._lock:
            if atlas_id not in self._atlases:
                self._atlases[atlas_id] = AtlasData(atlas, folder)
            return self._atlases[atlas_id]

    def respond(self, path, query_text):
        try:
            query = dict(parse_qsl(query_text, keep_blank_values=True))
            return self._route(path, query)
        except NotFound as error:
            return Response(404, TEXT, f"Not found: {error}\n".encode())
        except BadRequest as error:
            return Response(400, TEXT, f"Bad request: {error}\n".encode())

    def _route(self, path, query):
        if path == "/Corvane2/atlases.xml":
            return Response(200, XML, self.packages.atlas_list())
        match = re.match(r"^/Corvane2/atlases/([0-9]{1,9})-([0-9]{1,9})\.zip$", path)
        if match:
            atlas = BY_ID.get(int(match.group(1)))
            if atlas is None or atlas.version != int(match.group(2)):
                raise NotFound(f"no package {match.group(1)}-{match.group(2)}")
            return Response(200, ZIP, self.packages.package(atlas))
        if path == "/Corvane2/windows-appcast.xml":
            return Response(200, XML, appcast(self.base, self.version, self.build))
        if path == "/Corvane2/downloads/" + INSTALLER_NAME.format(build=self.build):
            return Response(200, "application/gzip", installer_bytes(self.build))
        if path == "/Vantor/all_coronal":
            seed = _unsigned_list(query, "seedPoint", 3)
            mode = "correlation" if "correlation" in query else "projection"
            return Response(200, HTML, pages.page("Seed overview", [f"All coronal sections, {mode} of seed "
                                                                    f"{seed[0]}, {seed[1]}, {seed[2]}."]))
        match = _ATLAS_PATH.match(path)
        if match:
            atlas_id, projection, rest = int(match.group(1)), bool(match.group(2)), match.group(3)
            if atlas_id == 50000 and not projection and rest == "/Vantor/data/P56/download":
                if query.get("age") != "P56":
                    raise BadRequest('age must be "P56"')
                return Response(200, ZIP, overlays.waxholm_archive(_unsigned_list(query, "seed", 3)))
            if projection and atlas_id not in PROJECTION_ATLASES:
                raise NotFound(path)
            return self._atlas_route(self.atlas_data(atlas_id), projection, rest, query)
        raise NotFound(path)

    def _atlas_route(self, data, projection, rest, query):
        if rest.startswith("/search/"):
            return self._search(data, projection, rest[len("/search/"):], query)
        match = re.match(r"^/grid/([0-9]{1,9})/(thumbnail|visualize)$", rest)
        if match:
            data_set = self._data_set(data, int(match.group(1)))
            space = data.spaces[data_set.space]
            if match.group(2) == "thumbnail":
                return Response(200, ZIP, volumes.thumbnail(space, data_set))
            return Response(200, ZIP, volumes.archive(data.atlas, space, data_set, self._info_url(data, data_set)))
        match = re.match(r"^/datasets/([0-9]{1,9})$", rest)
        if match:
            atlas = _unsigned(query, "atlas", required=False)
            if atlas is not None and atlas != data.atlas.id:
                raise BadRequest(f"atlas {atlas} does not match the address's atlas {data.atlas.id}")
            data_set = self._data_set(data, int(match.group(1)))
            return Response(200, ZIP, volumes.archive(data.atlas, data.spaces[data_set.space], data_set,
                                                      self._info_url(data, data_set)))
        if rest == "/microarray" and data.probes:
            return self._microarray(data, query)
        match = re.match(r"^/zoomify/([A-Za-z0-9.-]{1,64})/(ImageProperties\.xml|TileGroup/([0-9]{1,3})-([0-9]{1,5})-"
                         r"([0-9]{1,5})\.jpg)$", rest)
        if match:
            image = self._image(data, match.group(1))
            if match.group(3) is None:
                return Response(200, XML, zoomify.properties_xml(*image.size).encode())
            tile = zoomify.tile(image, *(int(match.group(k)) for k in (3, 4, 5)))
            if tile is None:
                raise NotFound(f"no tile {match.group(2)}")
            return Response(200, JPEG, tile)
        if rest == "/imageservice":
            return self._region(data, query)
        match = re.match(r"^/Vantor/data/([A-Za-z0-9.]{1,32})/download$", rest)
        if match and not projection:
            seed_space = self._space(data, match.group(1))
            view_space = self._space(data, query.get("age", ""))
            return Response(200, ZIP, overlays.correlation_archive(seed_space, view_space,
                                                                   _unsigned_list(query, "seed", 3)))
        match = re.match(r"^/data/([A-Za-z0-9.]{1,32})/projection_map/target$", rest)
        if match and projection:
            seed_space = self._space(data, match.group(1))
            view_space = self._space(data, query.get("seedAge", ""))
            return Response(200, JSON, overlays.projection_map(data, seed_space, view_space,
                                                               _unsigned_list(query, "seedPoint", 3)))
        match = re.match(r"^/pages/([A-Za-z]{1,32})$", rest)
        if match:
            return Response(200, HTML, self._page(data, match.group(1), query))
        raise NotFound(rest)

    def _info_url(self, data, data_set):
        return f"{self.base}/atlas/{data.atlas.id}/pages/imageSeriesDisplay?id={data_set.id}"

    @staticmethod
    def _data_set(data, data_set_id):
        return _find(data.data_sets, data_set_id, f"no data set {data_set_id} in atlas {data.atlas.id}")

    @staticmethod
    def _space(data, name):
        return _find(data.spaces, name, f'no space "{name}" in atlas {data.atlas.id}')

    def _search(self, data, projection, kind, query):
        if data.atlas.id not in PAGED_SEARCH_ATLASES and (projection or not data.gene_sets):
            raise NotFound(f"no searches in atlas {data.atlas.id}")
        paged = data.atlas.id in PAGED_SEARCH_ATLASES
        start = _unsigned(query, "start", required=paged) or 0
        rows = _unsigned(query, "rows", required=paged, limit=1000)
        if kind == "genes":
            results = search.text_search(data, query.get("term", ""), projection)
        elif kind == "correlated":
            data_set = self._data_set(data, _unsigned(query, "id"))
            if data_set.is_projection != projection:
                raise NotFound(f"no {'experiment' if projection else 'gene data set'} {data_set.id}")
            results = search.correlated_search(data, data_set, query.get("plane"), projection)
        elif kind == "differential":
            space = data.first_space
            target = space.find_structure(_unsigned(query, "target"))
            contrast = space.find_structure(_unsigned(query, "contrast"))
            if target is None or contrast is None:
                raise BadRequest("target and contrast must be structure ids of the atlas")
            results = search.differential_search(data, target, contrast, query.get("plane"), projection)
        else:
            raise NotFound(f"no search {kind}")
        page = results[start:] if rows is None else results[start:start + rows]
        if projection:
            return Response(200, XML, search.projection_mode_xml(page, len(results), data.first_space.ontology))
        return Response(200, XML, search.gene_mode_xml(page, len(results)))

    def _microarray(self, data, query):
        _unsigned(query, "atlas", required=False)
        donor = _unsigned(query, "selectedDonor", required=False)
        _unsigned(query, "well", required=False)
        _unsigned(query, "structure", required=False)
        if donor and data.space_by_id(donor) is None:
            raise NotFound(f"no donor {donor}")
        chosen = []
        for probe_id in _unsigned_list(query, "probes"):
            if probe_id not in data.probes:
                raise NotFound(f"no probe {probe_id}")
            chosen.append(data.probes[probe_id])
        return Response(200, JSON, microarray.document(data, chosen))

    def _image(self, data, name):
        parsed = section_images.parse_name(name)
        space = data.space_by_id(parsed[0]) if parsed else None
        if space is None:
            raise NotFound(f"no image {name}")
        found = [s for s in section_images.sections(space.tissue, space.id, parsed[1]) if s.number == parsed[2]]
        if not found:
            raise NotFound(f"no image {name}")
        key = (data.atlas.id, name)
        with self._lock:
            image = self._images.get(key)
            if image is not None:
                self._images.move_to_end(key)
                return image
        image = section_images.render(space.reference, found[0])
        with self._lock:
            self._images[key] = image
            while len(self._images) > 32:
                self._images.popitem(last=False)
        return image

    def _region(self, data, query):
        if "path" not in query:
            raise BadRequest("path is missing")
        image = self._image(data, query["path"])
        zoom = _unsigned(query, "zoom")
        top, left = _unsigned(query, "top"), _unsigned(query, "left")
        width, height = _unsigned(query, "width", limit=_MAX_REGION), _unsigned(query, "height", limit=_MAX_REGION)
        if zoom >= zoomify.level_count(*image.size):
            raise BadRequest(f"zoom must be below {zoomify.level_count(*image.size)}")
        if width < 1 or height < 1 or left >= image.size[0] or top >= image.size[1]:
            raise BadRequest("the region must have a size and start inside the image")
        return Response(200, JPEG, zoomify.region(image, zoom, top, left, width, height))

    def _page(self, data, kind, query):
        atlas = data.atlas
        ontology = data.first_space.ontology
        if kind == "imageSeriesDisplay":
            item = _unsigned(query, "id")
            if item in data.probes:
                probe = data.probes[item]
                link = pages.microarray_link(self.base, [item], atlas.space_ids[0])
                return pages.page(f"{probe.gene.symbol} probe {probe.name}", [probe.gene.name], [("Open", link)])
            data_set = self._data_set(data, item)
            return pages.page(pages.data_set_title(data_set, ontology), [f"Atlas {atlas.name}, {data_set.space}."],
                              [("Open in Corvane", pages.data_set_link(self.base, atlas.id, [data_set.id]))])
        if kind in ("imageViewer", "atlasImageViewer"):
            shown = ", ".join(f"{k} {v}" for k, v in sorted(query.items()))
            return pages.page("Image viewer", [f"Atlas {atlas.name}: {shown}."])
        if kind == "multiExperimentViewer":
            ids = _unsigned_list(query, "ids")
            for item in ids:
                self._data_set(data, item)
            return pages.page("Experiments", [f"{len(ids)} experiments."],
                              [("Open in Corvane", pages.data_set_link(self.base, atlas.id, ids))])
        if kind == "search" and data.probes:
            term = query.get("term", "").lower()
            found = [p for p in data.probes.values() if term in p.gene.symbol.lower() or term in p.gene.name.lower()]
            links = [(f"{p.gene.symbol} {p.name}", pages.microarray_link(self.base, [p.id], atlas.space_ids[0]))
                     for p in found]
            return pages.page(f'Probes for "{query.get("term", "")}"', [f"{len(found)} probes."], links)
        if kind == "correlation":
            data_set = self._data_set(data, _unsigned(query, "id"))
            results = search.correlated_search(data, data_set, None, data_set.is_projection)[:10]
            return pages.page("Similar data sets", [pages.data_set_title(data_set, ontology)],
                              [(pages.data_set_title(d, ontology), pages.data_set_link(self.base, atlas.id, [d.id]))
                               for d, _ in results])
        if kind == "differential":
            name = query.get("structure", "")
            return pages.page(f"Genes enriched in {name}", ["Search the gene list for data sets of this structure."])
        raise NotFound(f"no page {kind}")
