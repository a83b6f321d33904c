#!/usr/bin/python3
"""A bookmarks file that cannot be read is moved aside and named to the user
in one message; the window shows the built-in views, and a bookmark saved
then leaves the moved file as it was."""

import os
import unittest

from program_session import FlowTest, ProgramSession

# A control character no XML file may hold makes the whole file unreadable.
UNREADABLE = '<?xml version="1.0" encoding="utf-8"?>\r\n<Bookmarks>\r\n' \
             '    <Bookmark name="Mine\x01">\r\n        <Zoom>12</Zoom>\r\n    </Bookmark>\r\n</Bookmarks>\r\n'


class UnreadableBookmarks(FlowTest):
    def test_the_file_is_kept_aside_and_the_user_told(self):
        session = ProgramSession(self, settings={"OntologyViewMode": "2"})
        with open(session.bookmarks_file(), "w", encoding="utf-8", newline="") as out:
            out.write(UNREADABLE)
        kept = os.path.join(os.path.dirname(session.bookmarks_file()), "Unreadable Bookmarks.xml")

        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        box = session.wait_for_windows("^Corvane 2$", pid=program.pid)[0]
        session.wait_until_drawn(box)
        session.keys(box, "Return")
        session.wait_for_windows("^Corvane 2$", count=0, pid=program.pid)
        with open(kept, encoding="utf-8", newline="") as kept_file:
            self.assertEqual(kept_file.read(), UNREADABLE)

        session.show_structures(window, 9001)
        session.add_bookmark(program, window, "After")
        session.close_and_wait(program, window)
        names = session.bookmark_names()
        self.assertIn("After", names)
        self.assertIn("Sagittal - Left to Right", names)
        with open(kept, encoding="utf-8", newline="") as kept_file:
            self.assertEqual(kept_file.read(), UNREADABLE)

        # The next start reads the saved file and says nothing.
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.show_structures(window, 9001)
        self.assertEqual(session.windows("^Corvane 2$", program.pid), [])
        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
