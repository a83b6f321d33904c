#!/usr/bin/python3
"""Copy Image (Ctrl+Shift+C) puts the window's scene on the clipboard as a
PNG image that another program reads: as large as the window's OpenGL area,
with the structures it shows."""

import io
import unittest

from PIL import Image

from program_session import FlowTest, ProgramSession, hue_counts, structure_colours, wait_until


class CopyImage(FlowTest):
    def test_another_program_reads_the_scene_from_the_clipboard(self):
        session = ProgramSession(self)
        program = session.start()
        window = session.wait_for_atlas_windows(program.pid)[0]
        shown = session.show_structures(window, 9001)
        session.keys(window, "ctrl+shift+c")
        wait_until(lambda: b"image/png" in (session.clipboard("TARGETS") or b""), 30, "an image on the clipboard")
        png = session.clipboard("image/png")
        self.assertIsNotNone(png, program.errors())
        image = Image.open(io.BytesIO(png))
        self.assertEqual(image.format, "PNG")

        area = session.screenshot(session.gl_area(window))
        self.assertEqual(image.size, area.size)
        counts = hue_counts(image, structure_colours(session.atlas_folder(9001)))
        self.assertGreaterEqual(sum(1 for c in counts if c >= 0.01 * image.width * image.height), shown)
        # The background at the corners, and the middle of the scene, are
        # those of the window.
        for x, y in [(2, 2), (image.width - 3, 2), (2, image.height - 3), (image.width // 2, image.height // 2)]:
            copied = image.convert("RGB").getpixel((x, y))
            on_screen = area.convert("RGB").getpixel((x, y))
            self.assertLessEqual(max(abs(a - b) for a, b in zip(copied, on_screen)), 8, (x, y, copied, on_screen))
        session.close_and_wait(program, window)


if __name__ == "__main__":
    unittest.main()
