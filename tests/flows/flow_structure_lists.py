#!/usr/bin/python3
"""The structure lists as the user sees them. A start whose side panel shows
the bookmarks switches to the hierarchy and finds its rows drawn, with
nothing over the 3-D view; a click on a parent's "D" box ticks and unticks
its children's boxes on screen, and Atlas/Show Outer Structures ticks the
outer structures' "A" boxes, all without anything else repainting the list."""

import unittest

from program_session import FlowTest, ProgramSession, wait_until

# The data list's height below the side panel's buttons.
DATA_LIST = 120


class StructureLists(FlowTest):
    def setUp(self):
        self.session = ProgramSession(self, settings={"OntologyViewMode": "2", "ImageControlsVisible": "0"})
        self.program = self.session.start()
        self.window = self.session.wait_for_atlas_windows(self.program.pid)[0]
        self.session.wait_for_empty_scene(self.window, 9001)
        # The OpenGL window fills the view's top left; the zoom bar lies
        # below it and the side panel right of both.
        self.gl = self.session.child_rectangle(self.window, self.session.gl_area(self.window))
        x, y, width, height = self.gl
        self.side = (x + width, y, self.session.side_panel_width(self.window), height + 25)

    def swatch(self, colour):
        """The row swatch of a structure colour in the side panel: its
        centre and width, or None while the panel does not show it."""
        x, y, width, height = self.side
        image = self.session.screenshot(self.window).convert("RGB").crop((x, y, x + width, y + height - DATA_LIST))
        found = [(i % image.width, i // image.width) for i, pixel in enumerate(image.getdata()) if pixel == colour]
        if len(found) < 4:
            return None
        xs = [p[0] for p in found]
        ys = [p[1] for p in found]
        return (x + (min(xs) + max(xs)) // 2, y + (min(ys) + max(ys)) // 2), max(xs) - min(xs) + 1

    def box(self, colour, column):
        """The centre of the "A" (column 1) or "D" (column 2) box of the row
        whose swatch has the colour: the icon columns are 12 pixels wider
        than the swatch."""
        found = wait_until(lambda: self.swatch(colour), 30, f"the row of colour {colour}")
        (x, y), width = found
        return x + column * (width + 12), y

    def box_pixels(self, centre):
        x, y = centre
        return self.session.screenshot(self.window).convert("RGB").crop((x - 8, y - 8, x + 8, y + 8)).tobytes()

    def wait_for_change(self, boxes, before, what):
        for centre, pixels in zip(boxes, before):
            wait_until(lambda: self.box_pixels(centre) != pixels, 10, what)

    def test_the_lists_show_their_rows_and_ticks(self):
        session = self.session
        x, y, width, height = self.side
        # The buttons sit above the data list, a third of the panel each.
        session.click(self.window, x + width // 2, y + height - DATA_LIST - 8)
        brain = (176, 240, 255)
        wait_until(lambda: self.swatch(brain), 30, "the hierarchy's first row")
        # Nothing covers the empty 3-D view: it shows the scene's own black.
        gx, gy, gwidth, gheight = self.gl
        image = session.screenshot(self.window).convert("RGB")
        for point in [(gx + 60, gy + 60), (gx + gwidth // 3, gy + gheight // 2), (gx + gwidth // 2, gy + gheight - 10)]:
            self.assertEqual(image.getpixel(point), (0, 0, 0), point)

        # The cortex folds up (its row selected, then "minus"), which brings
        # the thalamus into view.
        (cortex_x, cortex_y), _ = wait_until(lambda: self.swatch((176, 255, 184)), 30, "the cortex's row")
        session.click(self.window, cortex_x - 120, cortex_y)
        session.keys(self.window, "minus")
        thalamus, children = (255, 112, 128), [(255, 128, 132), (255, 144, 159)]
        child_boxes = [self.box(c, 2) for c in children]
        unticked = [self.box_pixels(b) for b in child_boxes]
        session.click(self.window, *self.box(thalamus, 2))
        self.wait_for_change(child_boxes, unticked, "the children's \"D\" boxes to be ticked")
        session.click(self.window, *self.box(thalamus, 2))
        for centre, pixels in zip(child_boxes, unticked):
            wait_until(lambda: self.box_pixels(centre) == pixels, 10, "the children's \"D\" boxes to be cleared")

        outer = [self.box(c, 1) for c in [(176, 255, 184), (214, 120, 150)]]
        hidden = [self.box_pixels(b) for b in outer]
        session.show_structures(self.window, 9001)
        self.wait_for_change(outer, hidden, "the outer structures' \"A\" boxes to be ticked")

        session.close_and_wait(self.program, self.window)


if __name__ == "__main__":
    unittest.main()
