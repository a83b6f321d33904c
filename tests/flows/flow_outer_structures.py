#!/usr/bin/python3
"""The mouse atlas's window from the Atlas menu: Show Outer Structures draws
the outer structures in their colours, and Hide All Structures empties the
scene again."""

import unittest

from program_session import FlowTest, ProgramSession

ATLAS = 378


class OuterStructures(FlowTest):
    def test_outer_structures_of_the_mouse_atlas(self):
        session = ProgramSession(self, atlases=(ATLAS,))
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        self.assertEqual(session.title(window), "Demo Mouse Brain - Corvane 2")
        session.show_structures(window, ATLAS)

        session.menu_command(window, "a", "h")
        session.wait_for_empty_scene(window, ATLAS)

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
