#!/usr/bin/python3
"""With two atlases installed the program asks which one to open; New
Window (Ctrl+N) asks again and opens the other atlas in a second window of
the same program, which shows that atlas's structures; closing one window
leaves the other running."""

import unittest

from program_session import FlowTest, ProgramSession, ask_to_close


class NewWindow(FlowTest):
    def test_a_second_window_for_the_second_atlas(self):
        session = ProgramSession(self, atlases=(9001, 378))
        program = session.start()
        # The chooser's rows go by name. Structures are shown in the demo
        # atlas: the mouse atlas's outer structures are levels its
        # ontology does not have.
        session.choose_atlas(program.pid, 1)
        first = session.wait_for_atlas_windows(program.pid)[0]
        self.assertEqual(session.title(first), "Demo Mouse Brain - Corvane 2")
        session.wait_for_empty_scene(first, 378)

        session.keys(first, "ctrl+n")
        session.choose_atlas(program.pid, 0)
        second = next(w for w in session.wait_for_atlas_windows(program.pid, 2) if w != first)
        self.assertEqual(session.title(second), "Demo Brain - Corvane 2")
        session.show_structures(second, 9001)

        # Closing one window leaves the program running with the other.
        ask_to_close(session.display, int(second))
        session.wait_for_atlas_windows(program.pid, 1)
        self.assertIsNone(program.process.poll())
        session.close_and_wait(program, first)


if __name__ == "__main__":
    unittest.main()
