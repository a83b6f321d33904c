"""Zoomify pyramids of section images: level sizes, tiles and regions.

Level L - 1 is the full image and each level below halves it (integer
division), L being the smallest count for which level 0 fits a tile or is at
most twice a tile; tile (c, r) of a level covers its pixels from
(c * TILE_SIZE, r * TILE_SIZE), cut at the level's edge.
"""

import io
import math

from PIL import Image

TILE_SIZE = 256
JPEG_QUALITY = 85


def level_count(width, height):
    n = int(max(math.log2(width / TILE_SIZE), math.log2(height / TILE_SIZE), 0))
    count = n + 1
    if max(width, height) // (2 ** n) > TILE_SIZE:
        count = n + 2
    return count


def level_factor(width, height, zoom):
    return 2 ** (level_count(width, height) - zoom - 1)


def level_size(width, height, zoom):
    factor = level_factor(width, height, zoom)
    return max(1, width // factor), max(1, height // factor)


def tile_grid(width, height, zoom):
    w, h = level_size(width, height, zoom)
    return -(-w // TILE_SIZE), -(-h // TILE_SIZE)


def tile_count(width, height):
    total = 0
    for zoom in range(level_count(width, height)):
        across, down = tile_grid(width, height, zoom)
        total += across * down
    return total


def properties_xml(width, height):
    return (f'<IMAGE_PROPERTIES WIDTH="{width}" HEIGHT="{height}" NUMTILES="{tile_count(width, height)}" '
            f'NUMIMAGES="1" VERSION="1.8" TILESIZE="{TILE_SIZE}" />')


def jpeg(image):
    out = io.BytesIO()
    image.save(out, "JPEG", quality=JPEG_QUALITY)
    return out.getvalue()


def tile(image, zoom, column, row):
    """The JPEG of one tile, or None when the level has no such tile."""
    width, height = image.size
    if not 0 <= zoom < level_count(width, height):
        return None
    across, down = tile_grid(width, height, zoom)
    if not (0 <= column < across and 0 <= row < down):
        return None
    level = image.resize(level_size(width, height, zoom), Image.BILINEAR)
    box = (column * TILE_SIZE, row * TILE_SIZE,
           min((column + 1) * TILE_SIZE, level.size[0]), min((row + 1) * TILE_SIZE, level.size[1]))
    return jpeg(level.crop(box))


def region(image, zoom, top, left, width, height):
    """The JPEG of width x height pixels of a level, its top-left corner at
    full-resolution pixel (left, top); outside the image is white."""
    factor = level_factor(*image.size, zoom)
    box = (left, top, left + width * factor, top + height * factor)
    canvas = Image.new("RGB", (box[2] - box[0], box[3] - box[1]), (255, 255, 255))
    canvas.paste(image.crop((left, top, min(box[2], image.size[0]), min(box[3], image.size[1]))), (0, 0))
    return jpeg(canvas.resize((width, height), Image.BILINEAR))
