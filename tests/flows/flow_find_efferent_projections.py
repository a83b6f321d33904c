#!/usr/bin/python3
"""Find Efferent Projections lists the projection experiments injected in
the highlighted structure: with the whole brain highlighted in the structure
tree, the search asks the service for the experiments of the brain's
structure id, and the list fetches the pictures of the experiments found."""

import re
import unittest
import xml.etree.ElementTree as ElementTree

from program_session import FlowTest, ProgramSession, wait_until

ROOT_ID = 7011  # the database id of the demo brain's root structure


class FindEfferentProjections(FlowTest):
    def test_the_brain_lists_the_experiments_injected_in_it(self):
        session = ProgramSession(self, atlases=(378,))
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, 378)

        # The hierarchical tree leads with the root: a click on a row gives
        # the tree the keyboard, and Home selects the first row, which
        # highlights the brain.
        session.click_at(*session.side_panel_point(window, 0.3))
        session.keys(window, "Home")
        session.menu_command(window, "a", "r")

        search = f"/atlas/378/projection/search/genes?start=0&rows=10&term={ROOT_ID}"
        wait_until(lambda: search in session.requested_paths(), 30, "the search for the brain's experiments")
        answer = ElementTree.fromstring(session.fetch(search))
        experiments = [int(d.findtext("id")) for d in answer.findall("data-set")]
        self.assertGreater(int(answer.get("total-entries")), 0)
        pictures = re.compile(r"^/atlas/378/projection/grid/([0-9]+)/thumbnail$")

        def fetched():
            found = {int(m.group(1)) for m in map(pictures.match, session.requested_paths()) if m}
            return found if found else None
        self.assertLessEqual(wait_until(fetched, 60, "the experiments' pictures"), set(experiments))

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
