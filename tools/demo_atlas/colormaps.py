"""The colour-map files: 256 lines of "red green blue" in decimal."""

import os

import numpy as np

# Anchor colours spread evenly over the 256 entries.
_ANCHORS = {
    "Expression.map": [(0, 0, 0), (90, 0, 110), (200, 20, 60), (255, 140, 0), (255, 240, 80), (255, 255, 255)],
    "Jet.map": [(0, 0, 128), (0, 0, 255), (0, 255, 255), (255, 255, 0), (255, 0, 0), (128, 0, 0)],
    "rg.map": [(0, 255, 0), (0, 0, 0), (255, 0, 0)],
    "bluered.map": [(0, 0, 255), (255, 255, 255), (255, 0, 0)],
    "ryb.map": [(165, 0, 38), (244, 109, 67), (255, 255, 191), (116, 173, 209), (49, 54, 149)],
}


def table(anchors):
    stops = np.linspace(0.0, 255.0, len(anchors))
    entries = np.arange(256)
    channels = [np.interp(entries, stops, [c[k] for c in anchors]) for k in range(3)]
    return np.rint(np.stack(channels, axis=1)).astype(int)


def write_colormaps(folder):
    os.makedirs(folder)
    for name, anchors in _ANCHORS.items():
        with open(os.path.join(folder, name), "w", encoding="ascii", newline="\n") as out:
            for r, g, b in table(anchors):
                out.write(f"{r} {g} {b}\n")
