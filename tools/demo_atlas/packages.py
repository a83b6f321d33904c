"""The service's built atlases, their packages, the atlas list and the
program-update feed.

Everything is built on first use under ROOT/<service address>/: the atlas
folders under "build", the packages under "packages". A package holds the
atlas folder's files with names relative to that folder. Folders and
packages appear complete or not at all.
"""

import os
import re
import tempfile
import threading
from xml.sax.saxutils import quoteattr

from .catalogue import ATLASES
from .data_set_files import zip_bytes

_PROJECT_VERSION = re.compile(r"project\(\s*\S+\s+VERSION\s+(\d+)\.(\d+)\.(\d+)\.(\d+)")


def program_version(cmake_lists):
    """(version text, build number) of the program's top CMakeLists.txt."""
    with open(cmake_lists, encoding="utf-8") as source:
        match = _PROJECT_VERSION.search(source.read())
    if not match:
        raise RuntimeError(f"{cmake_lists} names no program version")
    major, minor, patch, build = (int(v) for v in match.groups())
    return f"{major}.{minor}.{patch}", build


class Packages:
    def __init__(self, root, service_base):
        self.service_base = service_base
        self.folder = os.path.join(root, re.sub(r"[^A-Za-z0-9.]+", "_", service_base.split("://", 1)[1]))
        self._locks = {a.id: threading.Lock() for a in ATLASES}

    def atlas_folder(self, atlas):
        """The built atlas folder, building it first when it is missing."""
        root = os.path.join(self.folder, "build", f"{atlas.id}-{atlas.version}")
        target = os.path.join(root, "Atlases", atlas.name)
        with self._locks[atlas.id]:
            if not os.path.isfile(os.path.join(target, "Info.xml")):
                from .atlas import make_atlas  # slow to load; needed only to build
                os.makedirs(root, exist_ok=True)
                make_atlas(atlas.options(root, self.service_base, replace=True))
        return target

    def package_path(self, atlas):
        path = os.path.join(self.folder, "packages", atlas.package_name)
        if os.path.isfile(path):
            return path
        source = self.atlas_folder(atlas)
        entries = []
        for folder, folders, files in os.walk(source):
            folders.sort()
            for name in sorted(files):
                full = os.path.join(folder, name)
                with open(full, "rb") as file:
                    entries.append((os.path.relpath(full, source).replace(os.sep, "/"), file.read()))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".package-")
        with os.fdopen(handle, "wb") as out:
            out.write(zip_bytes(entries))
        os.replace(temporary, path)
        return path

    def atlas_list(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<atlases>"]
        for atlas in ATLASES:
            size = os.path.getsize(self.package_path(atlas))
            url = f"{self.service_base}/Corvane2/atlases/{atlas.package_name}"
            lines.append(f"  <atlas name={quoteattr(atlas.name)} url={quoteattr(url)}"
                         f" datePublished=\"{atlas.date_published}\" id=\"{atlas.id}\" version=\"{atlas.version}\""
                         f" size=\"{size}\" minAppVersion=\"1\"/>")
        lines.append("</atlases>")
        return ("\n".join(lines) + "\n").encode()


INSTALLER_NAME = "Corvane2-Setup-{build}.exe"


def installer_bytes(build):
    return f"Corvane 2 demo update, build {build}. This stand-in installer installs nothing.\n".encode()


def appcast(service_base, version, build):
    name = INSTALLER_NAME.format(build=build)
    url = f"{service_base}/Corvane2/downloads/{name}"
    length = len(installer_bytes(build))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">\n'
            "  <channel>\n    <title>Corvane 2</title>\n    <item>\n"
            f"      <title>Corvane {version}</title>\n"
            f"      <description>Build {build} of Corvane {version}.</description>\n"
            f"      <enclosure url={quoteattr(url)} sparkle:version=\"{build}\""
            f" sparkle:shortVersionString=\"{version}\" length=\"{length}\" type=\"application/octet-stream\"/>\n"
            "    </item>\n  </channel>\n</rss>\n").encode()
