#!/usr/bin/python3
"""Volume rendering, switched on in the settings file, draws the reference
volume, the seed-correlation overlay and the projection map of the mouse
atlas. Three bookmarks each show one of the records that stand for them; a
click with the select tool on the sections puts the seed where they meet."""

import colorsys
import json
import unittest
from urllib.parse import urlsplit

from program_session import (FlowTest, ProgramSession, changed_fraction, hue_counts, ontology_rows, row_colour,
                             wait_until)

ROOT_ID, SEED_RECORD, PROJECTION_RECORD = 7011, 9999, 10001
SECTIONS = "".join(f'<NisslSlice orientation="{o}" location="0.5"/>' for o in ("coronal", "horizontal", "sagittal"))
BOOKMARKS = f"""<?xml version="1.0" encoding="utf-8"?>
<Bookmarks>
<Bookmark name="Projections"><AtlasStructures><Structure id="{PROJECTION_RECORD}"/></AtlasStructures>{SECTIONS}</Bookmark>
<Bookmark name="Correlation"><AtlasStructures><Structure id="{SEED_RECORD}"/></AtlasStructures></Bookmark>
<Bookmark name="Reference"><AtlasStructures><Structure id="{ROOT_ID}"/></AtlasStructures></Bookmark>
</Bookmarks>
"""


def share(image, test):
    """The share of the image's pixels that pass a test of (r, g, b)."""
    histogram = image.convert("RGB").getcolors(image.width * image.height)
    return sum(count for count, colour in histogram if test(*colour)) / (image.width * image.height)


def red(r, g, b):
    """The high end of the overlay's red-green colour map."""
    return r > 90 and g < 0.4 * r and b < 0.4 * r


def selection(r, g, b):
    """The blue behind the selected row of a list."""
    return b > 180 and r < 110 and 100 < g < 170


def grey(r, g, b):
    """The grey ramp of the reference volume."""
    _, lightness, saturation = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    return saturation < 0.12 and 0.15 < lightness < 0.97


class VolumeRendering(FlowTest):
    def test_reference_volume_seed_correlation_and_projection_map(self):
        session = ProgramSession(self, atlases=(378,), settings={"VolumeRenderingActive": "1",
                                                                  "OntologyViewMode": "2"})
        with open(session.bookmarks_file(), "w", encoding="utf-8") as out:
            out.write(BOOKMARKS)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, 378)
        area = session.gl_area(window)
        # The compass in the corner has colours of its own.
        empty = session.screenshot(area)

        def bookmark_point(row):
            # The tree's rows start at the top of the side panel, one text
            # line each.
            x, y, width, _ = session.area_geometry(window)
            return x + width + 80, y + 13 + 23 * row

        def row_selected(row):
            x, y = bookmark_point(row)
            left, top, _, _ = session.screen_rectangle(window)
            name = session.screenshot(window).crop((x - left - 30, y - top - 3, x - left + 30, y - top + 3))
            return share(name, selection) > 0.3

        def go_to_bookmark(row):
            # A click on a bookmark's name goes to it. Now and then, with the
            # window busy, the tree does not take the click and its row stays
            # unselected, as a user would see: the name is clicked again.
            def chosen():
                session.click_at(*bookmark_point(row))
                try:
                    return wait_until(lambda: row_selected(row), 10, "the bookmark's row to be selected")
                except AssertionError:
                    return False
            wait_until(chosen, 60, f"bookmark {row} to be chosen")

        def shown(test, at_least, what):
            return wait_until(lambda: share(session.screenshot(area), test) >= at_least, 60, what)

        # The sections meet in the middle of the space; clicking them there
        # with the select tool puts the seed where they meet. A click that
        # comes while the bookmark's transition runs stops it before it
        # shows them: then the bookmark is chosen again.
        session.keys(window, "ctrl+3")
        x, y, width, height = session.area_geometry(window)

        def requested():
            return [p for p in session.requested_paths() if "/projection_map/target" in p]

        def shows_the_bookmark():
            shots = [session.screenshot(area)]

            def standing_still():
                shots.append(session.screenshot(area))
                return changed_fraction(empty, shots[-1]) > 0.05 and changed_fraction(shots[-2], shots[-1]) == 0
            wait_until(standing_still, 60, "the bookmark's view to stand still")

        def click_the_sections():
            if not requested():
                go_to_bookmark(0)
                shows_the_bookmark()
                session.click_at(x + width // 2, y + height // 2)
                try:
                    wait_until(requested, 10, "the projection map's request")
                except AssertionError:
                    pass
            return requested()
        request = wait_until(click_the_sections, 60, "the projection map's request")[0]
        session.keys(window, "F1", "F2", "F3")

        # Each path ends at an injection site, coloured as its structure.
        reply = json.loads(session.fetch(request))
        sites = {s["id"] for path in reply["msg"] for s in path["injection-structures"]}
        colours = [row_colour(r) for r in ontology_rows(session.atlas_folder(378)) if int(r["database_id"]) in sites]
        self.assertTrue(colours, reply)
        before = sum(hue_counts(empty, colours))
        wait_until(lambda: sum(hue_counts(session.screenshot(area), colours)) > before + 100, 60,
                   "the projection map's paths")

        go_to_bookmark(1)
        shown(red, share(empty, red) + 0.005, "the correlation around the seed")
        correlation = share(session.screenshot(area), red)
        self.assertTrue(any(urlsplit(p).path.endswith("/Vantor/data/P56/download")
                            for p in session.requested_paths()))

        go_to_bookmark(2)
        shown(grey, share(empty, grey) + 0.05, "the reference volume")
        # The reference volume may come in before the correlation's record
        # has gone.
        wait_until(lambda: share(session.screenshot(area), red) < correlation / 4, 30,
                   "the correlation to leave with its record")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
