#!/usr/bin/python3
"""Closing the window while data sets still trickle in from a slow service
ends the program at once and cleanly, and the bookmark added before is
written."""

import time
import unittest

from program_session import FlowTest, ProgramSession, wait_until

# Five data sets of the demo atlas, each taking four minutes to arrive: far
# longer than a sanitized program on a loaded machine takes to end.
DATA_SETS = (90000, 90010, 90020, 90030, 90040)
SLOW_SECONDS = 240


class QuitDuringDownloads(FlowTest):
    def test_closing_while_downloading_ends_cleanly_and_keeps_the_bookmark(self):
        session = ProgramSession(self, settings={"OntologyViewMode": "2"},
                                 service_arguments=["--slow", str(SLOW_SECONDS)])
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.show_structures(window, 9001)
        session.add_bookmark(program, window, "Before quitting")

        ids = ",".join(str(i) for i in DATA_SETS)
        session.start("/url", f"zeph{session.service_base[4:]}/atlas/9001/datasets?atlas=9001&datasets={ids}").wait(120)
        wait_until(lambda: sum(any(f"/{i}" in p for p in session.requested_paths()) for i in DATA_SETS) >= 2, 30,
                   "downloads under way")

        started = time.monotonic()
        session.close_and_wait(program, window, timeout=SLOW_SECONDS / 2)
        self.assertLess(time.monotonic() - started, SLOW_SECONDS / 2, "the program waited for its downloads")
        self.assertIn("Before quitting", session.bookmark_names())


if __name__ == "__main__":
    unittest.main()
