#!/usr/bin/python3
"""With two atlases installed the program asks which one to open; New
Window (Ctrl+N) asks again and opens the other atlas in a second window of
the same program, which shows that atlas's structures; closing one window
leaves the other running. Under a window manager the chooser opens centred
on the screen while no window is shown, then on the window it opens from."""

import unittest

from program_session import FlowTest, ProgramSession, ask_to_close, wait_until

# The program centres a dialog before the window manager has told it the
# size of the dialog's frame.
FRAME_ALLOWANCE = 32


def centre(rectangle):
    x, y, width, height = rectangle
    return x + width / 2, y + height / 2


class NewWindow(FlowTest):
    def test_a_second_window_for_the_second_atlas(self):
        session = ProgramSession(self, atlases=(9001, 378))
        session.start_window_manager()
        program = session.start()
        width, height = map(int, session.xdotool("getdisplaygeometry").split())
        self.assert_chooser_centred(session, program.pid, (0, 0, width, height), "the screen")
        # The chooser's rows go by name. Structures are shown in the demo
        # atlas: the mouse atlas's outer structures are levels its
        # ontology does not have.
        session.choose_atlas(program.pid, 1)
        first = session.wait_for_atlas_windows(program.pid)[0]
        self.assertEqual(session.title(first), "Demo Mouse Brain - Corvane 2")
        session.wait_for_empty_scene(first, 378)

        session.keys(first, "ctrl+n")
        self.assert_chooser_centred(session, program.pid, session.screen_rectangle(first), "the first window")
        session.choose_atlas(program.pid, 0)
        second = next(w for w in session.wait_for_atlas_windows(program.pid, 2) if w != first)
        self.assertEqual(session.title(second), "Demo Brain - Corvane 2")
        session.show_structures(second, 9001)

        # Closing one window leaves the program running with the other.
        ask_to_close(session.display, int(second))
        session.wait_for_atlas_windows(program.pid, 1)
        self.assertIsNone(program.process.poll())
        session.close_and_wait(program, first)

    def assert_chooser_centred(self, session, pid, around, what):
        dialog = session.wait_for_windows("^Atlases$", pid=pid)[0]
        session.wait_until_drawn(dialog)
        target = centre(around)

        def centred():
            x, y = centre(session.screen_rectangle(dialog))
            return max(abs(x - target[0]), abs(y - target[1])) <= FRAME_ALLOWANCE
        try:
            wait_until(centred, 30, "the chooser to be centred")
        except AssertionError:
            self.fail(f"the chooser lies at {session.screen_rectangle(dialog)}, not centred on {what} {around}")


if __name__ == "__main__":
    unittest.main()
