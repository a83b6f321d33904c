#!/usr/bin/python3
"""A start whose side panel shows the hierarchy switches to the bookmarks and
finds the built-in bookmarks' rows drawn: dark text on the white tree."""

import unittest

from program_session import FlowTest, ProgramSession, crop_share, wait_until

# The data list's height below the side panel's buttons.
DATA_LIST = 120


def dark(red, green, blue):
    return (red < 100) & (green < 100) & (blue < 100)


# The tree's own white, apart from the panel's light grey.
def white(red, green, blue):
    return (red > 252) & (green > 252) & (blue > 252)


# The swatch of the hierarchy's first row, the brain.
def brain_swatch(red, green, blue):
    return (red == 176) & (green == 240) & (blue == 255)


class BookmarksTree(FlowTest):
    def test_switching_to_the_bookmarks_shows_their_rows(self):
        # A fresh home: the side panel starts with the hierarchy.
        session = ProgramSession(self)
        session.start_window_manager()
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        session.wait_for_empty_scene(window, 9001)
        x, y, width, height = session.area_geometry(window)
        side = session.side_panel_width(window)
        buttons_y = y + height + 25 - DATA_LIST - 8
        session.click_at(x + width + side * 5 // 6, buttons_y)
        tree = (x + width + 10, y + 10, x + width + side - 30, buttons_y - 20)

        def rows_drawn():
            image = session.screenshot("root").convert("RGB")
            return crop_share(image, tree, brain_swatch) == 0 and crop_share(image, tree, white) > 0.5 \
                and crop_share(image, tree, dark) > 0.005
        # Generous, as it only bounds a failure: beside a parallel build the rows
        # took past 10 s to be drawn.
        wait_until(rows_drawn, 60, "the bookmarks' rows in place of the hierarchy")
        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
