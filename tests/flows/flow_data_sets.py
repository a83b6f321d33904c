#!/usr/bin/python3
"""A gene search by name from the tool bar opens a gallery tab whose
thumbnail the service supplies; its Download button brings the data set
into the window: a row with its colour in the data list, and its points in
the 3-D view, drawn in that colour once Data > Raw Colors > User Defined
asks for it. Data > Threshold Controls hides the threshold control."""

import unittest

import numpy

from program_session import (ProgramSession, changed_fraction, crop_share, hue_share,
                             wait_for_scene, wait_until)

ATLAS = 9001
GENE = "Gad1"
DATA_SET = 90010  # the demo atlas's data set of its second gene
# The first colour of the model's palette, which the first data set gets.
FIRST_COLOUR = (230, 230, 0)
# Where the window (1000 x 640) shows the search field and the data list,
# and the gallery's first cell its Download button.
SEARCH_FIELD = (580, 45)
DATA_LIST = (630, 500, 1000, 615)
DOWNLOAD_BUTTON = (130, 130)
THUMBNAIL = (0, 60, 60, 120)


def yellow(red, green, blue):
    return (red > 180) & (green > 180) & (blue < 80)


def coloured(red, green, blue):
    brightest = numpy.maximum(numpy.maximum(red, green), blue)
    return (brightest > 40) & (brightest - numpy.minimum(numpy.minimum(red, green), blue) > 20)


class DataSets(unittest.TestCase):
    def test_search_gallery_download_and_show(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)
        empty = session.screenshot(area)

        # The search: a click into the field, the gene's name and Enter.
        session.click(window, *SEARCH_FIELD)
        session.type_text(window, GENE)
        session.keys(window, "Return")
        wait_until(lambda: f"/atlas/{ATLAS}/search/genes?term={GENE}" in session.requested_paths(), 30,
                   "the gene search")
        wait_until(lambda: any(f"/grid/{DATA_SET}/thumbnail" in p for p in session.requested_paths()), 30,
                   "the thumbnail's download")
        wait_for_scene(session, area, lambda image: crop_share(image, THUMBNAIL, coloured) > 0.05,
                       "the coloured thumbnail in the gallery")

        session.click(area, *DOWNLOAD_BUTTON)
        wait_until(lambda: crop_share(session.screenshot(window), DATA_LIST, yellow) > 0.001, 30,
                   "the data set's row with its colour in the data list")

        # The Detail View (Ctrl+Tab) draws the data set's points.
        session.keys(window, "ctrl+Tab")
        shown = wait_for_scene(session, area, lambda image: changed_fraction(empty, image) > 0.03,
                               "the data set's points")
        session.menu_command(window, "d", "r", "u")
        recoloured = wait_for_scene(session, area, lambda image: hue_share(image, FIRST_COLOUR) > 0.9,
                                    "the points in the data set's colour")
        self.assertLess(hue_share(shown, FIRST_COLOUR), 0.7, "the points took another colour mode first")

        # The threshold control sits in the view's lower right corner.
        width, height = recoloured.size
        corner = (width - 190, height - 180, width, height)
        session.menu_command(window, "d", "Down", "Down", "Down", "Return")
        wait_for_scene(session, area,
                       lambda image: changed_fraction(recoloured.crop(corner), image.crop(corner)) > 0.3,
                       "the threshold control to go")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
