#!/usr/bin/python3
"""Under a window manager the atlas window opens where and as large as it
was when the program last ended, start after start; File/Quit (Ctrl+Q)
ends the program as closing its window does: its bookmarks and its
placement are stored."""

import unittest

from program_session import FlowTest, ProgramSession


class WindowPlacement(FlowTest):
    def test_the_window_keeps_its_place_and_size_over_restarts(self):
        # The first start finds no placement, or one larger than the
        # window's minimum size: a window that shrank by its frame at every
        # start could not shrink below the minimum.
        stored = {"Main Window Status": "1", "Main Window Left": "40", "Main Window Top": "60",
                  "Main Window Right": "1200", "Main Window Bottom": "900"}
        for placement in ({}, stored):
            with self.subTest(placement=placement):
                geometries = self.geometries_over_restarts(placement)
                self.assertEqual(geometries, [geometries[0]] * 3)
                if placement:
                    self.assertEqual(geometries[0][2:], (1160, 840))

    def geometries_over_restarts(self, placement):
        session = ProgramSession(self, settings=dict(placement, OntologyViewMode="2"))
        session.start_window_manager()
        geometries = []
        for run in range(3):
            program = session.start()
            window = session.wait_for_atlas_windows(program.pid)[0]
            session.wait_for_empty_scene(window, 9001)
            geometries.append(session.geometry(window))
            if run == 0:
                session.add_bookmark(program, window, "Quit view")
            session.keys(window, "ctrl+q")
            self.assertEqual(program.wait(120), 0, program.errors())
            session.assert_no_fault(program)
            if run == 0:
                self.assertIn("Quit view", session.bookmark_names())
        return geometries


if __name__ == "__main__":
    unittest.main()
