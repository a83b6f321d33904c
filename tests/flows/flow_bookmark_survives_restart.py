#!/usr/bin/python3
"""A bookmark added with Ctrl+D is in the bookmarks file after the window
closes, and the next start reads it back into its tree: a bookmark added
then is written beside it."""

import unittest

from program_session import FlowTest, ProgramSession


class BookmarkSurvivesRestart(FlowTest):
    def run_and_bookmark(self, session, name):
        """Starts the program, adds a bookmark through its dialog and closes
        the window."""
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.show_structures(window, 9001)
        session.add_bookmark(program, window, name)
        session.close_and_wait(program, window)

    def test_the_bookmark_is_written_and_read_back(self):
        # The side panel shows the bookmarks tree, where new bookmarks go.
        session = ProgramSession(self, settings={"OntologyViewMode": "2"})
        self.run_and_bookmark(session, "Flow view")
        first = session.bookmark_names()
        self.assertIn("Flow view", first)

        self.run_and_bookmark(session, "Second view")
        second = session.bookmark_names()
        self.assertIn("Flow view", second)
        self.assertIn("Second view", second)
        self.assertEqual(len(second), len(first) + 1, second)


if __name__ == "__main__":
    unittest.main()
