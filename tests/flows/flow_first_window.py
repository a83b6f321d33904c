#!/usr/bin/python3
"""Start-up with one atlas installed: the program opens one window for it,
named after the atlas, and draws the atlas's structures in their colours
once the Atlas menu shows them; closing the window ends the program cleanly."""

import unittest

from program_session import ATLAS_WINDOW, FlowTest, ProgramSession


class FirstWindow(FlowTest):
    def test_one_window_for_the_only_atlas_with_its_structures(self):
        session = ProgramSession(self)
        program = session.start()
        windows = session.wait_for_atlas_windows(program.pid)
        self.assertEqual(session.title(windows[0]), "Demo Brain - Corvane 2")
        self.assertEqual(session.windows(ATLAS_WINDOW), windows, "no other window of the program")
        # The window opens with no structure shown.
        session.show_structures(windows[0], 9001)

        session.close_and_wait(program, windows[0])


if __name__ == "__main__":
    unittest.main()
