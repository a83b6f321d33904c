#!/usr/bin/python3
"""The seed correlation of the mouse atlas, switched on from the
alphabetical structure list where the user finds it by name, draws the
volume that the service computes for the seed, in colour around it."""

import unittest

import numpy

from program_session import (FlowTest, ProgramSession, ontology_rows, row_colour, structure_colours, tinted_share,
                             wait_for_scene, wait_until)

ATLAS = 378


class SeedOverlays(FlowTest):
    def show_layer(self, session, window, name):
        """Finds a layer's row by name and switches it on (Space). The side
        panel's boxes from the bottom are the data list, the find field
        (above the buttons) and the list's rows."""
        def boxes():
            found = session.side_panel_boxes(window)
            return found if len(found) >= 2 else None
        find_field = wait_until(boxes, 60, "the side panel's controls")[-2]
        session.click_into_field(window, find_field)
        session.keys(window, "ctrl+a")
        session.type_text(window, name)

        # The list keeps the rows whose names hold the text: the layer's
        # swatch alone.
        left, _, right, _ = find_field
        y = session.child_rectangle(window, session.gl_area(window))[1]
        list_box = (left, y, right, find_field[1])
        colour = next(row_colour(r) for r in ontology_rows(session.atlas_folder(ATLAS)) if r["name"] == name)
        colours = set(structure_colours(session.atlas_folder(ATLAS)))

        def layer_row():
            pixels = numpy.asarray(session.screenshot(window).convert("RGB").crop(list_box))
            ys, xs = numpy.nonzero((pixels == colour).all(axis=-1))
            if len(xs) < 4:
                return None
            # The swatches' column, which holds no text to mistake for one.
            column = pixels[:, xs.min():xs.max() + 1]
            if any((column == c).all(axis=-1).sum() >= 4 for c in colours - {colour}):
                return None
            return left + int(xs.min()), y + (int(ys.min()) + int(ys.max())) // 2
        swatch_x, row_y = wait_until(layer_row, 30, f"the list to keep the row of {name} alone")

        # A click on the row's name, left of its swatch, selects it.
        name_x = left + (swatch_x - left) // 3
        unselected = session.screenshot(window).convert("RGB").getpixel((left + 1, row_y))
        session.click(window, name_x, row_y)
        wait_until(lambda: session.screenshot(window).convert("RGB").getpixel((left + 1, row_y)) != unselected, 30,
                   f"the row of {name} to be selected")
        session.keys(window, "space")

    def test_seed_correlation(self):
        session = ProgramSession(self, atlases=(ATLAS,), settings={"VolumeRenderingActive": "1",
                                                                    "OntologyViewMode": "0"})
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, ATLAS)
        area = session.gl_area(window)

        self.assertLess(tinted_share(session.screenshot(area)), 0.02)
        self.show_layer(session, window, "Seed correlation")
        wait_until(lambda: any("/Vantor/data/" in p for p in session.requested_paths()), 30,
                   "the seed correlation's request")
        wait_for_scene(session, area, lambda image: tinted_share(image) > 0.1, "the correlation volume")

        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
