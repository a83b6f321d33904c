#!/usr/bin/python3
"""The structures drawn in their colours grow under the mouse wheel and
turn under a drag of the rotate tool; a click with the select tool picks a
structure, and the Atlas menu still answers its keys afterwards: Hide All
Structures empties the view."""

import unittest

from program_session import (FlowTest, ProgramSession, changed_fraction, drag, lit_share,
                             place_pointer, wait_for_scene, wait_until, wheel)

ATLAS = 9001
LEFT = 1


class SceneView(FlowTest):
    def test_zoom_turn_and_pick_the_structures(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.show_structures(window, ATLAS)
        area = session.gl_area(window)
        shown = session.screenshot(area)

        # Zooming in with the wheel: the brain fills more of the view.
        centre = place_pointer(session, area, 0.5, 0.5)
        wheel(session, area, centre, 2)
        zoomed = wait_for_scene(session, area, lambda image: lit_share(image) > lit_share(shown) * 1.3,
                                "the zoomed-in brain to fill more of the view")

        # The rotate tool (Ctrl+1) turns the brain under a drag.
        session.keys(window, "ctrl+1")
        drag(session, area, LEFT, (centre[0] - 120, centre[1]), (centre[0] + 120, centre[1] + 40))
        wait_for_scene(session, area, lambda image: changed_fraction(zoomed, image) > 0.05, "the brain to turn")
        self.assertGreaterEqual(session.structure_hues(window, ATLAS), 3)

        # Back to the first view; the select tool (Ctrl+3) picks the
        # structure under a click, and the view keeps the keyboard without
        # swallowing the menus' keys.
        session.keys(window, "ctrl+r", "ctrl+3")
        wait_for_scene(session, area, lambda image: changed_fraction(shown, image) < 0.01, "the reset view")
        session.click(area, *centre)
        wait_for_scene(session, area, lambda image: changed_fraction(shown, image) > 0.01,
                       "the picked structure to light up")
        session.menu_command(window, "a", "h")
        wait_until(lambda: session.structure_hues(window, ATLAS) == 0 or None, 30, "the structures to go")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
