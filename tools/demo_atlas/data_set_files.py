"""Writers of the data-set file formats: zip archives with fixed entry dates,
MetaImage headers and stream-line files.

Stream lines: uint32 magic 0xEEEE0120, uint16 version 2, uint32 line count,
then per line a uint16 point count and that many points of five float32
(x, y, z, a, b), all little-endian.
"""

import io
import struct
import zipfile

STREAM_LINE_MAGIC = 0xEEEE0120
_ENTRY_DATE = (2020, 1, 1, 0, 0, 0)


def zip_bytes(entries, compression=zipfile.ZIP_DEFLATED):
    """A zip archive of (name, bytes) entries in the given order; the same
    entries always give the same bytes."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, content in entries:
            info = zipfile.ZipInfo(name, _ENTRY_DATE)
            info.external_attr = 0o644 << 16
            archive.writestr(info, content, compress_type=compression)
    return buffer.getvalue()


def with_zip_entry(archive, name, content, compression=zipfile.ZIP_DEFLATED):
    """The zip archive's bytes with one more entry at the end."""
    buffer = io.BytesIO(archive)
    buffer.seek(0, io.SEEK_END)
    with zipfile.ZipFile(buffer, "a") as extended:
        info = zipfile.ZipInfo(name, _ENTRY_DATE)
        info.external_attr = 0o644 << 16
        extended.writestr(info, content, compress_type=compression)
    return buffer.getvalue()


def write_zip(path, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w") as archive:
        for name, content in entries:
            archive.writestr(zipfile.ZipInfo(name, _ENTRY_DATE), content, compress_type=compression)


def mhd(size, spacing, element_type, data_file):
    return (f"ObjectType = Image\nNDims = 3\nDimSize = {size[0]} {size[1]} {size[2]}\n"
            f"ElementSpacing = {spacing[0]} {spacing[1]} {spacing[2]}\nElementType = {element_type}\n"
            f"ElementDataFile = {data_file}\n").encode()


def stream_lines(lines, magic=STREAM_LINE_MAGIC, version=2, count=None, trailer=b""):
    out = struct.pack("<IHI", magic, version, len(lines) if count is None else count)
    for points in lines:
        out += struct.pack("<H", len(points))
        for point in points:
            out += struct.pack("<5f", *point)
    return out + trailer
