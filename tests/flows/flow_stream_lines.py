#!/usr/bin/python3
"""A link to a projection experiment of the mouse atlas, handed to the
running program, brings the experiment into the window: its row in the data
list and, in the 3-D view, its points with the stream lines along which its
tracer spread, long thin lines among the points."""

import unittest

from program_session import FlowTest, ProgramSession, thin_shapes, wait_for_scene, wait_until

ATLAS = 378
EXPERIMENT = 600000  # the mouse atlas's first projection experiment, injected in MO4-6


class StreamLines(FlowTest):
    def test_a_projection_experiment_shows_its_stream_lines(self):
        session = ProgramSession(self, atlases=(ATLAS,))
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)
        self.assertEqual(thin_shapes(session.screenshot(area)), 0)

        link = (f"zeph{session.service_base[4:]}/atlas/{ATLAS}/projection/datasets?atlas={ATLAS}"
                f"&datasets={EXPERIMENT}")
        # The second start only hands the link over; on a loaded machine
        # its start alone takes a while.
        second = session.start("/url", link)
        second.wait(60)
        session.assert_no_fault(second)
        wait_until(lambda: any(f"/projection/datasets/{EXPERIMENT}" in p for p in session.requested_paths()), 30,
                   "the experiment's download")
        wait_for_scene(session, area, lambda image: thin_shapes(image) >= 1, "the experiment's stream lines")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
