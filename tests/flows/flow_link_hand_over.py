#!/usr/bin/python3
"""A second start with a zeph link hands the link to the running program
and ends, opening no window; the running program fetches the link's data
set from the service and shows it in its window, which stays the only one."""

import unittest

from program_session import ATLAS_WINDOW, FlowTest, ProgramSession, changed_fraction, wait_until

DATA_SET = 90000  # the demo atlas's coronal data set of its first gene


class LinkHandOver(FlowTest):
    def test_the_running_window_shows_the_data_set_of_the_link(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.show_structures(window, 9001)
        before = session.screenshot(window)

        link = f"zeph{session.service_base[4:]}/atlas/9001/datasets?atlas=9001&datasets={DATA_SET}"
        # The second start only hands the link over and ends; on a loaded
        # machine its start alone took past 20 s.
        second = session.start("/url", link)
        second.wait(120)
        session.assert_no_fault(second)

        wait_until(lambda: any(f"/{DATA_SET}" in path for path in session.requested_paths()), 30,
                   "the data set's download")
        # The data set's layer and its row in the data list change the window.
        wait_until(lambda: changed_fraction(before, session.screenshot(window)) > 0.002, 30,
                   "the window to show the data set")
        self.assertEqual(session.windows(ATLAS_WINDOW), [window])
        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
