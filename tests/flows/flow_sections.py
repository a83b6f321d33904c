#!/usr/bin/python3
"""The horizontal section shows the reference volume tinted by the
annotation, grey once the annotation is switched off; a click on the
section with all three planes shown puts the seed there, and Show Full
Resolution Image (F4) streams the coronal image at the seed from the
service into the view."""

import unittest

from program_session import (FlowTest, ProgramSession, lit_share, place_pointer, tinted_share,
                             wait_for_scene, wait_until, white_share)

ATLAS = 9001


class Sections(FlowTest):
    def test_sections_and_the_section_image(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)

        # The horizontal section (F3) faces the viewer: the grey reference
        # volume, tinted by the annotation's colours until Atlas > Show
        # Annotation on Sections switches them off.
        session.keys(window, "F3")
        tinted = wait_for_scene(session, area, lambda image: lit_share(image) > 0.15 and tinted_share(image) > 0.01,
                                "the horizontal section with its annotation colours")
        session.menu_command(window, "a", "a")
        grey = wait_for_scene(session, area, lambda image: tinted_share(image) < 0.002, "the section in grey")
        self.assertGreater(lit_share(grey), lit_share(tinted) * 0.8)

        # With the other two planes shown (F1, F2), a click with the select
        # tool on the section puts the seed at the planes' crossing; F4 then
        # shows the coronal section image there, streamed from the service
        # in tiles.
        session.keys(window, "F1", "F2", "ctrl+3")
        session.click(area, *place_pointer(session, area, 0.25, 0.7))
        before = session.screenshot(area)
        session.keys(window, "F4")
        wait_until(lambda: any("/zoomify/" in path for path in session.requested_paths()), 30,
                   "the section image's tiles to be asked for")
        wait_for_scene(session, area, lambda image: white_share(image) > white_share(before) + 0.05,
                       "the section image's panel")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
