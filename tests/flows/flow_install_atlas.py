#!/usr/bin/python3
"""Help/Download Atlases with a window open: the installer lists the
service's atlases, and installing one asks to restart; after Yes the atlas
is downloaded and installed, the program ends cleanly and a new instance
starts that offers both atlases and opens the new one."""

import os
import unittest

import numpy

from program_session import FlowTest, ProgramSession, ask_to_close, process_ended, wait_until


def text_lines(image, share):
    """How many lines of dark text the top `share` of an image shows: bands
    of pixel rows that hold dark pixels."""
    pixels = numpy.asarray(image.convert("L"))
    inked = (pixels[:int(pixels.shape[0] * share)] < 100).any(axis=1)
    return int(numpy.count_nonzero(inked[1:] & ~inked[:-1]) + inked[0])


class InstallAtlas(FlowTest):
    def test_installing_restarts_the_program_with_the_new_atlas(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.menu_command(window, "h", "d")
        dialog = session.wait_for_windows("^Install Atlas$", pid=program.pid)[0]
        wait_until(lambda: "/Corvane2/atlases.xml" in session.requested_paths(), 30, "the atlas list")
        # The list, which fills most of the dialog from its top, shows its
        # rows once the answer is read.
        wait_until(lambda: text_lines(session.screenshot(dialog), 0.7) >= 4, 30, "the atlas list's four rows")
        # The rows follow the service's list: the installed "Demo Brain"
        # unticked, then the mouse, developing and human atlases ticked;
        # only the mouse atlas stays ticked.
        session.keys(dialog, "Home", "Down", "Down", "space", "Down", "space", "Tab", "Return")
        question = session.wait_for_windows("^Corvane 2$", pid=program.pid)[0]
        session.wait_until_drawn(question)
        session.keys(question, "alt+y")

        self.assertEqual(program.wait(90), 0, program.errors())
        session.assert_no_fault(program)
        self.assertTrue(os.path.isfile(os.path.join(session.atlas_folder(378), "Info.xml")))
        # The first package is the one the session installed.
        packages = [p for p in session.requested_paths() if p.startswith("/Corvane2/atlases/")]
        self.assertEqual(packages, ["/Corvane2/atlases/9001-1.zip", "/Corvane2/atlases/378-2.zip"])

        # With two atlases the new instance asks which one to open; the new
        # one comes second by name.
        chooser = session.wait_for_windows("^Atlases$")[0]
        restarted = session.adopt(chooser)
        self.assertNotEqual(restarted, program.pid)
        session.choose_atlas(restarted, 1)
        window = session.wait_for_atlas_windows(restarted)[0]
        self.assertEqual(session.title(window), "Demo Mouse Brain - Corvane 2")
        # The new instance signals no first frame: its drawn scene tells
        # that it has built its window and reads what comes to it.
        session.wait_for_empty_scene(window, 378)
        ask_to_close(session.display, int(window))
        wait_until(lambda: process_ended(restarted), 120, "the new instance to end")
        # The new instance writes to the first one's standard error.
        session.assert_no_fault(program)


if __name__ == "__main__":
    unittest.main()
