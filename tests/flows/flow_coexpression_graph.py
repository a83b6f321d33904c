#!/usr/bin/python3
"""A data set of the mouse atlas grows a co-expression graph: Find Similar
as Graph (Ctrl+Shift+G) opens a graph tab, which asks the service for the
genes correlated with the data set's gene and then with each other gene
of that first page; the graph is laid out and its genes stay in place; a click on a
gene lists every data set of that gene."""

import time
import unittest

import numpy as np
from scipy import ndimage

from program_session import FlowTest, ProgramSession, wait_until

ATLAS = 378
DATA_SET = 70000  # the demo mouse atlas's coronal data set of its first gene


def genes(image):
    """The green spheres of the graph view: (area, centre x, centre y) of
    each, largest first."""
    pixels = np.asarray(image.convert("RGB")).astype(int)
    red, green, blue = pixels[..., 0], pixels[..., 1], pixels[..., 2]
    mask = (green > 40) & (green > red + 25) & (green > blue + 25)
    labels, count = ndimage.label(mask)
    found = []
    for index, (y, x) in enumerate(ndimage.center_of_mass(mask, labels, range(1, count + 1)), start=1):
        area = int((labels == index).sum())
        if area >= 3:
            found.append((area, int(round(x)), int(round(y))))
    return sorted(found, reverse=True)


class CoexpressionGraph(FlowTest):
    def test_a_graph_grows_settles_and_lists_a_clicked_gene(self):
        session = ProgramSession(self, atlases=(ATLAS,))
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)

        link = f"zeph{session.service_base[4:]}/atlas/{ATLAS}/datasets?atlas={ATLAS}&datasets={DATA_SET}"
        session.start("/url", link).wait(120)
        wait_until(lambda: any(f"/{DATA_SET}" in path for path in session.requested_paths()), 30,
                   "the data set's download")
        area = session.gl_area(window)
        before = session.screenshot(area)

        def correlated_searches():
            return [path for path in session.requested_paths() if "/search/correlated" in path]

        # The data set's row comes selected once it is loaded; until then the
        # command is disabled and the keys do nothing.
        def graph_started():
            if not correlated_searches():
                session.keys(window, "ctrl+shift+g")
                try:
                    wait_until(correlated_searches, 5, "the first search")
                except AssertionError:
                    pass
            return correlated_searches()
        wait_until(graph_started, 60, "the graph's first search")
        # The start gene's search and one for each gene of its first page
        # but the gene itself.
        wait_until(lambda: len(correlated_searches()) >= 10, 60, "ten correlation searches")

        # The thumbnails of the larger genes keep turning while the tab is in
        # front, so the layout stands still when its spheres do.
        def settled():
            first = genes(session.screenshot(area))
            time.sleep(0.5)
            second = genes(session.screenshot(area))
            kept = [sphere for sphere in second
                    if any(abs(sphere[1] - x) <= 1 and abs(sphere[2] - y) <= 1 for _, x, y in first)]
            return second if len(kept) >= 8 and len(kept) >= len(second) - 2 else None
        spheres = wait_until(settled, 60, "the laid-out graph to stand still")
        self.assertFalse(np.array_equal(np.asarray(before.convert("RGB")),
                                        np.asarray(session.screenshot(area).convert("RGB"))))

        _, x, y = spheres[0]
        asked = len(session.requested_paths())
        session.xdotool("mousemove", "--window", area, x, y, "click", "1")
        wait_until(lambda: any("geneid%3D" in path or "geneid=" in path
                               for path in session.requested_paths()[asked:]), 30,
                   "the clicked gene's data sets to be searched")
        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
