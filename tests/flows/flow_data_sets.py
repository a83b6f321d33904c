#!/usr/bin/python3
"""A gene search by name from the tool bar opens a gallery tab whose
thumbnail the service supplies; its Download button brings the data set
into the window: a row with its colour in the data list, and its points in
the 3-D view, drawn in that colour once Data > Raw Colors > User Defined
asks for it. Data > Threshold Controls hides the threshold control."""

import unittest

import numpy

from program_session import (FlowTest, ProgramSession, changed_fraction, crop_share, hue_share,
                             wait_for_scene, wait_until, white_box, white_runs)

ATLAS = 9001
GENE = "Gad1"
DATA_SET = 90010  # the demo atlas's data set of its second gene
# The first colour of the model's palette, which the first data set gets.
FIRST_COLOUR = (230, 230, 0)
# The face of the gallery's buttons, a quarter grey.
BUTTON_FACE = (64, 64, 64)
# Where the gallery's first cell shows its thumbnail.
THUMBNAIL = (0, 60, 60, 120)


def yellow(red, green, blue):
    return (red > 180) & (green > 180) & (blue < 80)


def coloured(red, green, blue):
    brightest = numpy.maximum(numpy.maximum(red, green), blue)
    return (brightest > 40) & (brightest - numpy.minimum(numpy.minimum(red, green), blue) > 20)


def search_field(session, window):
    """The tool bar's search field: the widest white box above the view,
    where the tool buttons show only specks of white; None until the window
    has drawn its controls."""
    pixels = numpy.asarray(session.screenshot(window).convert("RGB"))
    view_top = session.child_rectangle(window, session.gl_area(window))[1]
    runs = [(first - last, y, first, last) for y in range(view_top) for first, last in white_runs(pixels[y], 40)]
    if not runs:
        return None
    _, y, first, last = min(runs)
    x = (first + last) // 2
    top, bottom = next(run for run in white_runs(pixels[:view_top, x], 1) if run[0] <= y <= run[1])
    return white_box(pixels, x, top, bottom)


def download_button(image):
    """The centre of the gallery's Download button: the rows widest in the
    buttons' face, of which the navigation's icons show only specks; None
    until the gallery shows it."""
    face = (numpy.asarray(image.convert("RGB")) == BUTTON_FACE).all(axis=-1)
    widths = face.sum(axis=1)
    if widths.max() < 30:
        return None
    rows = numpy.flatnonzero(widths == widths.max())
    columns = numpy.flatnonzero(face[rows].any(axis=0))
    return (int(columns.min()) + int(columns.max())) // 2, (int(rows.min()) + int(rows.max())) // 2


class DataSets(FlowTest):
    def test_search_gallery_download_and_show(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)
        empty = session.screenshot(area)

        # The search: a click into the field, the gene's name and Enter.
        field = wait_until(lambda: search_field(session, window), 60, "the tool bar's search field")
        session.click_into_field(window, field)
        session.type_text(window, GENE)
        session.keys(window, "Return")
        wait_until(lambda: f"/atlas/{ATLAS}/search/genes?term={GENE}" in session.requested_paths(), 30,
                   "the gene search")
        wait_until(lambda: any(f"/grid/{DATA_SET}/thumbnail" in p for p in session.requested_paths()), 30,
                   "the thumbnail's download")
        wait_for_scene(session, area, lambda image: crop_share(image, THUMBNAIL, coloured) > 0.05,
                       "the coloured thumbnail in the gallery")

        # The data list is the side panel's lowest box, empty until now.
        data_list = session.side_panel_boxes(window)[-1]
        button = wait_until(lambda: download_button(session.screenshot(area)), 30, "the Download button")
        session.click(area, *button)
        wait_until(lambda: crop_share(session.screenshot(window), data_list, yellow) > 0.001, 30,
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
