#!/usr/bin/python3
"""The seed correlation of the mouse atlas, switched on from the
alphabetical structure list where the user finds it by name, draws the
volume that the service computes for the seed, in colour around it."""

import unittest

from program_session import ProgramSession, tinted_share, wait_for_scene, wait_until

ATLAS = 378
# Where the window (1000 x 640) shows the alphabetical list's find field and
# its first row.
FIND_FIELD = (810, 446)
FIRST_ROW = (760, 103)


class SeedOverlays(unittest.TestCase):
    def show_layer(self, session, window, name):
        """Finds a layer's row by name and switches it on (Space)."""
        session.click(window, *FIND_FIELD)
        session.keys(window, "ctrl+a")
        session.type_text(window, name)
        session.click(window, *FIRST_ROW)
        session.keys(window, "space")

    def test_seed_correlation(self):
        session = ProgramSession(self, atlases=(ATLAS,), settings={"VolumeRenderingActive": "1",
                                                                    "OntologyViewMode": "0"})
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)

        self.assertLess(tinted_share(session.screenshot(area)), 0.02)
        self.show_layer(session, window, "Seed correlation")
        wait_until(lambda: any("/Vantor/data/" in p for p in session.requested_paths()), 30,
                   "the seed correlation's request")
        wait_for_scene(session, area, lambda image: tinted_share(image) > 0.1, "the correlation volume")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
