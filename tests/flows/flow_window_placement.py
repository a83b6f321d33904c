#!/usr/bin/python3
"""Under a window manager the atlas window opens where and as large as it
was when the program last ended, start after start; File/Quit (Ctrl+Q)
ends the program as closing its window does: its bookmarks and its
placement are stored."""

import unittest

from program_session import ProgramSession


class WindowPlacement(unittest.TestCase):
    def test_the_window_keeps_its_place_and_size_over_restarts(self):
        session = ProgramSession(self, settings={"OntologyViewMode": "2"})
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
            self.assertEqual(program.wait(30), 0, program.errors())
            session.assert_no_fault(program)
            if run == 0:
                self.assertIn("Quit view", session.bookmark_names())
        self.assertEqual(geometries, [geometries[0]] * 3)


if __name__ == "__main__":
    unittest.main()
