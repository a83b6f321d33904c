"""The service's built atlases, their packages, the atlas list and the
program-update feed.

Everything is built on first use under ROOT/<sources>/, where <sources>
names the version of this package's code, so a root can be kept and shared
by the services of every address and process (one builds, the others wait
for it): the atlas folders under "<id>-<version>", and under "packages" the
packages of their files but "Info.xml", the one file that names the
service's address. A package holds the atlas folder's files with names
relative to that folder; the service adds its own "Info.xml" last. Folders
and packages appear complete or not at all.
"""

import contextlib
import fcntl
import gzip
import hashlib
import io
import os
import re
import tarfile
import tempfile
import threading
from xml.sax.saxutils import quoteattr

from .catalogue import ATLASES
from .data_set_files import with_zip_entry, zip_bytes
from .url_sets import rebased

_PROJECT_VERSION = re.compile(r"project\(\s*\S+\s+VERSION\s+(\d+)\.(\d+)\.(\d+)\.(\d+)")


def program_version(cmake_lists):
    """(version text, build number) of the program's top CMakeLists.txt."""
    with open(cmake_lists, encoding="utf-8") as source:
        match = _PROJECT_VERSION.search(source.read())
    if not match:
        raise RuntimeError(f"{cmake_lists} names no program version")
    major, minor, patch, build = (int(v) for v in match.groups())
    # Written as the program writes its own version: the third number only
    # when it is not 0.
    text = f"{major}.{minor}.{patch}" if patch else f"{major}.{minor}"
    return text, build


def offered_release(version, build, offer_build):
    """(version text, build) that the update feed offers for the program's
    version and build: its own, or for a later build the next minor version,
    as a real feed never offers a newer build under the same version."""
    if offer_build is None or offer_build <= build:
        return version, build if offer_build is None else offer_build
    major, minor = (int(number) for number in version.split(".")[:2])
    return f"{major}.{minor + 1}", offer_build


def _sources_name():
    """A name that changes with the code that writes the atlases."""
    digest = hashlib.sha256()
    folder = os.path.dirname(os.path.abspath(__file__))
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py"):
            with open(os.path.join(folder, name), "rb") as source:
                digest.update(name.encode() + b"\0" + source.read())
    return "sources-" + digest.hexdigest()[:16]


@contextlib.contextmanager
def _exclusive(lock_path):
    # Each call opens the file anew, so the lock also keeps this process's
    # other threads out.
    with open(lock_path, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def _write_package(source, path):
    entries = []
    for folder, folders, files in os.walk(source):
        folders.sort()
        for name in sorted(files):
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, source).replace(os.sep, "/")
            if relative != "Info.xml":
                with open(full, "rb") as file:
                    entries.append((relative, file.read()))
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".package-")
    with os.fdopen(handle, "wb") as out:
        out.write(zip_bytes(entries))
    os.replace(temporary, path)


class Packages:
    def __init__(self, root, service_base):
        self.service_base = service_base
        self.folder = os.path.join(root, _sources_name())
        self._packages = {}
        self._lock = threading.Lock()

    def atlas_folder(self, atlas):
        """The built atlas folder, building it first when it is missing."""
        return self._built(atlas)[0]

    def package(self, atlas):
        """The package's bytes: the shared part and this address's "Info.xml"."""
        with self._lock:
            found = self._packages.get(atlas.id)
        if found is None:
            folder, shared = self._built(atlas)
            with open(os.path.join(folder, "Info.xml"), encoding="utf-8") as info:
                # The build may have been made for another address.
                text = rebased(info.read(), self.service_base)
            with open(shared, "rb") as part:
                found = with_zip_entry(part.read(), "Info.xml", text.encode("utf-8"))
            with self._lock:
                self._packages[atlas.id] = found
        return found

    def _built(self, atlas):
        """The atlas folder and the package of its files but "Info.xml",
        both built first when missing."""
        root = os.path.join(self.folder, f"{atlas.id}-{atlas.version}")
        target = os.path.join(root, "Atlases", atlas.name)
        shared = os.path.join(self.folder, "packages", atlas.package_name)
        os.makedirs(os.path.dirname(shared), exist_ok=True)
        with _exclusive(root + ".lock"):
            if not os.path.isfile(os.path.join(target, "Info.xml")):
                from .atlas import make_atlas  # slow to load; needed only to build
                os.makedirs(root, exist_ok=True)
                make_atlas(atlas.options(root, self.service_base, replace=True))
            if not os.path.isfile(shared):
                _write_package(target, shared)
        return target, shared

    def atlas_list(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<atlases>"]
        for atlas in ATLASES:
            size = len(self.package(atlas))
            url = f"{self.service_base}/Corvane2/atlases/{atlas.package_name}"
            lines.append(f"  <atlas name={quoteattr(atlas.name)} url={quoteattr(url)}"
                         f" datePublished=\"{atlas.date_published}\" id=\"{atlas.id}\" version=\"{atlas.version}\""
                         f" size=\"{size}\" minAppVersion=\"1\"/>")
        lines.append("</atlases>")
        return ("\n".join(lines) + "\n").encode()


# What a Linux user downloads: a tar archive of the program's folder.
INSTALLER_NAME = "Corvane2-{build}-linux-x86_64.tar.gz"


def installer_bytes(build):
    """The same bytes for the same build: a gzipped tar archive of one
    README in a "Corvane2" folder."""
    text = f"Corvane 2 demo update, build {build}. This stand-in package holds no program.\n".encode()
    entry = tarfile.TarInfo("Corvane2/README")
    entry.size = len(text)
    entry.mtime = 0
    archive = io.BytesIO()
    with tarfile.open(fileobj=archive, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        tar.addfile(entry, io.BytesIO(text))
    return gzip.compress(archive.getvalue(), mtime=0)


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
            f" sparkle:shortVersionString=\"{version}\" length=\"{length}\" type=\"application/gzip\"/>\n"
            "    </item>\n  </channel>\n</rss>\n").encode()
