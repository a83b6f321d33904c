#!/usr/bin/python3
"""In a plain X session (a window manager, the xdg tools in their generic
mode) the entries the program registers for itself are valid, a zeph link
opened with xdg-open or gio reaches the running program, and a ".xpz" file
is the program's document, not a zip archive, which xdg-open hands to the
running program."""

import os
import unittest
import zipfile

from program_session import FlowTest, ProgramSession, wait_until

DOCUMENT_TYPE = "application/x-corvane2-document"
ENTRIES = {"x-scheme-handler/zeph": "orvex-corvane2-url.desktop", DOCUMENT_TYPE: "orvex-corvane2-document.desktop"}
DATA_SETS = (90000, 90001)


class DesktopIntegration(FlowTest):
    def test_links_and_documents_open_in_the_program(self):
        session = ProgramSession(self)
        session.start_window_manager()
        session.environment = session.desktop_environment()
        program = session.start()
        session.wait_for_atlas_windows(program.pid)
        # The program registers itself in the background at start.
        for mime_type, entry in ENTRIES.items():
            wait_until(lambda: session.desktop_tool("xdg-mime", "query", "default", mime_type)[1] == entry, 30,
                       f"{entry} as the default for {mime_type}")
            entry_file = os.path.join(session.home, ".local", "share", "applications", entry)
            self.assertEqual(session.desktop_tool("desktop-file-validate", entry_file), (0, ""))

        for opener, data_set in zip((["xdg-open"], ["gio", "open"]), DATA_SETS):
            link = f"zeph{session.service_base[4:]}/atlas/9001/datasets?atlas=9001&datasets={data_set}"
            self.assertEqual(session.desktop_tool(*opener, link)[0], 0, opener)
            wait_until(lambda: any(f"/{data_set}" in path for path in session.requested_paths()), 30,
                       f"the download of data set {data_set} that {opener[0]} asked for")

        document = os.path.join(session.home, "Cortex data.xpz")
        with zipfile.ZipFile(document, "w") as archive:
            archive.writestr("readme.txt", "not a data set")
        self.assertEqual(session.desktop_tool("xdg-mime", "query", "filetype", document), (0, DOCUMENT_TYPE))
        # The program started for the document hands its open command to
        # the running one, which takes it: only then does it end well.
        self.assertEqual(session.desktop_tool("xdg-open", document)[0], 0)
        self.assertIsNone(program.process.poll())
        session.assert_no_fault(program)


if __name__ == "__main__":
    unittest.main()
