"""What the run command does around the program: waits for the stand-in
service, installs the demo atlases it needs, points installed demo atlases
at the service's current address, and sets the program's "Host".

    python3 -m demo_atlas.local_install --atlases ROOT --settings FILE --service-base URL
"""

import argparse
import configparser
import glob
import os
import sys
import time
import urllib.error
import urllib.request
import xml.etree.ElementTree as ElementTree
from urllib.parse import urlsplit

from .catalogue import BY_ID, DEMO_BRAIN, MOUSE
from .url_sets import rebased

_LOOPBACK = ("127.0.0.1", "localhost", "::1", "[::1]")


def wait_for(service_base, seconds=60):
    deadline = time.monotonic() + seconds
    while True:
        try:
            with urllib.request.urlopen(service_base + "/Corvane2/windows-appcast.xml", timeout=5):
                return
        except (urllib.error.URLError, OSError):
            if time.monotonic() > deadline:
                raise SystemExit(f"The demo service at {service_base} does not answer.")
            time.sleep(0.2)


def installed_ids(atlases_root):
    """{atlas id: (its "Info.xml", its version)} of the installed atlases."""
    found = {}
    for info in glob.glob(os.path.join(atlases_root, "Atlases", "*", "Info.xml")):
        try:
            root = ElementTree.parse(info).getroot()
            found[int(root.get("id", "0"))] = (info, int(root.get("version", "0")))
        except (ElementTree.ParseError, ValueError):
            continue
    return found


def wanted_atlases(installed):
    """The demo atlases to write into a root with these installed atlases:
    "Demo Brain" and the mouse atlas into an empty root; later the mouse
    atlas when it is missing or older than the service's."""
    wanted = [MOUSE] if installed else [DEMO_BRAIN, MOUSE]
    return [a for a in wanted if a.id not in installed or installed[a.id][1] < a.version]


def rebase(info, service_base):
    """Points a demo atlas's URL sets at the service's current address."""
    with open(info, encoding="utf-8") as source:
        text = source.read()
    changed = rebased(text, service_base)
    if changed != text:
        with open(info, "w", encoding="utf-8", newline="\n") as target:
            target.write(changed)


def install(atlases_root, service_base):
    from .atlas import make_atlas
    installed = installed_ids(atlases_root)
    for atlas in wanted_atlases(installed):
        print(f"Installing the demo atlas {atlas.name} into {atlases_root}")
        make_atlas(atlas.options(atlases_root, service_base, replace=atlas.id in installed))
        installed.pop(atlas.id, None)
    for atlas_id, (info, _) in installed.items():
        if atlas_id in BY_ID:
            rebase(info, service_base)


def set_host(settings_file, service_base):
    """Writes "Host" unless the user points it at a host of their own."""
    config = configparser.ConfigParser(interpolation=None, strict=False)
    config.optionxform = str
    if os.path.exists(settings_file):
        try:
            config.read(settings_file, encoding="utf-8")
        except configparser.Error as error:
            print(f"Leaving {settings_file} as it is: {error}", file=sys.stderr)
            return
    if not config.has_section("Settings"):
        config.add_section("Settings")
    host = config.get("Settings", "Host", fallback="")
    if host and urlsplit(host).hostname not in _LOOPBACK:
        return
    config.set("Settings", "Host", service_base)
    os.makedirs(os.path.dirname(settings_file), exist_ok=True)
    with open(settings_file, "w", encoding="utf-8") as out:
        config.write(out, space_around_delimiters=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--atlases", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--service-base", required=True)
    args = parser.parse_args()
    wait_for(args.service_base)
    install(args.atlases, args.service_base)
    set_host(args.settings, args.service_base)
    return 0


if __name__ == "__main__":
    sys.exit(main())
