#!/usr/bin/python3
"""With two atlases installed the program asks which one to open; New
Window (Ctrl+N) asks again and opens the other atlas in a second window of
the same program, each window showing its own atlas's structures; closing
one window leaves the other running."""

import unittest

from program_session import ProgramSession, ask_to_close

ATLASES = {"Demo Brain": 9001, "Demo Mouse Brain": 378}


class NewWindow(unittest.TestCase):
    def test_a_second_window_for_the_second_atlas(self):
        session = ProgramSession(self, atlases=tuple(ATLASES.values()))
        program = session.start()
        session.choose_atlas(program, 0)
        first = session.wait_for_atlas_windows(program)[0]
        first_name = session.title(first).removesuffix(" - Corvane 2")
        self.assertIn(first_name, ATLASES)
        session.show_structures(first, ATLASES[first_name])

        session.keys(first, "ctrl+n")
        session.choose_atlas(program, 1)
        windows = session.wait_for_atlas_windows(program, 2)
        second = next(w for w in windows if w != first)
        second_name = session.title(second).removesuffix(" - Corvane 2")
        self.assertEqual({first_name, second_name}, set(ATLASES))
        session.show_structures(second, ATLASES[second_name])

        # Closing one window leaves the program running with the other.
        ask_to_close(session.display, int(second))
        session.wait_for_atlas_windows(program, 1)
        self.assertIsNone(program.process.poll())
        session.close_and_wait(program, first)


if __name__ == "__main__":
    unittest.main()
