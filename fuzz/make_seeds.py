"""Writes the seed inputs of every fuzz target, a few small files each, from
the fixture generators of the tests, so that seeds are made by tools
independent of the readers and never go stale against the formats.

Usage: make_seeds.py FIXTURES SEEDS

FIXTURES is a folder that tests/fixtures/make_data_sets.py has filled; its
atlases also serve the fuzz targets that need an atlas. SEEDS receives one
folder per target.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

GENERATORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")
sys.path.insert(0, GENERATORS)

import make_zip_archives  # noqa: E402


def run_generator(script, *arguments):
    subprocess.run([sys.executable, os.path.join(GENERATORS, script), *arguments], check=True,
                   stdout=subprocess.DEVNULL)


def write(seeds, target, name, content):
    folder = os.path.join(seeds, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def generated_seeds(seeds, target, scratch, script, names):
    """Picks of what a generator that fills a folder writes."""
    folder = os.path.join(scratch, target)
    os.makedirs(folder)
    run_generator(script, folder)
    for name in names:
        write(seeds, target, name, read(os.path.join(folder, name)))


def entry(archive, name):
    with zipfile.ZipFile(archive) as opened:
        return opened.read(name)


def zip_seeds(seeds, files, scratch):
    # The tests' archive with its large volume entry cut down, and copies of
    # it damaged the way the tests damage theirs.
    make_zip_archives.PYTHON_FILES = [
        (name, compression, content[:300], listed)
        for name, compression, content, listed in make_zip_archives.PYTHON_FILES]
    folder = os.path.join(scratch, "zip")
    os.makedirs(folder)
    python_zip = make_zip_archives.write_python_archive(folder)
    make_zip_archives.write_damaged(folder, python_zip)
    for name in ("python.zip", "end_record_alone.zip", "huge_uncompressed_size.zip", "local_extra_beyond_file.zip",
                 "corrupt_deflate.zip", "count_one_more.zip"):
        write(seeds, "zip_reader", name, read(os.path.join(folder, name)))
    for name in ("gene.zip", "projection.zip"):
        write(seeds, "zip_reader", name, read(os.path.join(files, name)))


def volume_seeds(seeds, files, scratch):
    for name in ("injection_mask.mhd", "density.mhd", "intensity.mhd"):
        write(seeds, "meta_image", name, entry(os.path.join(files, "projection.zip"), name))
    write(seeds, "meta_image", "huge.mhd", entry(os.path.join(files, "projection_huge_mask.zip"), "injection_mask.mhd"))

    # The raw volume target reads a prefix of dimensions and voxel type, then
    # the file.
    for index, (kind, dims) in enumerate((("uint8", (5, 4, 3)), ("uint16", (3, 2, 9)), ("float32", (2, 3, 4)))):
        path = os.path.join(scratch, kind + ".raw")
        run_generator("raw_volume.py", path, kind, *(str(d) for d in dims))
        prefix = bytes([dims[0] - 1, dims[1] - 1, dims[2] - 1, index | (4 if index == 0 else 0)])
        write(seeds, "raw_volume", kind, prefix + read(path))

    # The volume file target reads a prefix of dimensions, float flag and
    # scale, then the file.
    for kind, dims, flags in (("uint8", (5, 4, 3), 0x40), ("float32", (2, 3, 4), 0x41), ("float32", (2, 3, 4), 0x49)):
        path = os.path.join(scratch, kind + ".raw")
        prefix = bytes([dims[0] - 1, dims[1] - 1, dims[2] - 1, flags])
        write(seeds, "volume_file", f"{kind}_{flags:x}", prefix + read(path))


def atlas_seeds(seeds, atlases):
    demo = os.path.join(atlases, "Demo Brain")
    write(seeds, "atlas_config", "demo.xml", read(os.path.join(demo, "Info.xml")))
    write(seeds, "atlas_config", "twin.xml", read(os.path.join(atlases, "Twin Brain", "Info.xml")))
    write(seeds, "search_config", "demo.xml", read(os.path.join(demo, "SearchDomains.xml")))

    ontology = read(os.path.join(demo, "ontology_v2.csv"))
    write(seeds, "ontology", "with_header.csv", ontology)
    # The same records in the fixed columns of a file without header: name,
    # abbreviation, parent, red, green, blue, id, database id, order, level.
    lines = ontology.decode().splitlines()
    columns = lines[0].split(",")
    fixed = []
    for line in lines[1:12]:
        if '"' in line:
            continue
        fields = dict(zip(columns, line.split(",")))
        fixed.append(",".join(fields[name] for name in ("name", "abbreviation", "parent", "red", "green", "blue",
                                                        "id", "database_id", "order", "level")))
    write(seeds, "ontology", "fixed_columns.csv", ("\r\n".join(fixed) + "\r\n").encode())


def point_seeds(seeds, scratch):
    generated_seeds(seeds, "surface_points", scratch, "surface_points.py", ("three", "short", "over", "magic"))

    tables = {
        "wells.csv": "structure_id,well_id,x,y,z\n315,12,1000,2500,4000\n8,13,-50.5,0,1e3\n",
        "sizes.csv": "size,x,y,z\n0.5,150.5,250,350\n,1,2\n",
        "quoted.csv": '\ufeffwell_id,"structure_id",name,x,y,z\r\n7,315,"a, b",1,2,3\r\n8,x,c,1,1\r\n',
    }
    for name, text in tables.items():
        write(seeds, "sample_table", name, text.encode())


def data_set_seeds(seeds, files):
    for name in ("gene.zip", "gene_twin.zip", "adult.zip", "projection.zip", "legacy_bytes.xpz", "legacy.xpz"):
        write(seeds, "data_set", name, read(os.path.join(files, name)))
    write(seeds, "section_meta", "image_series.xml", entry(os.path.join(files, "gene.zip"), "image_series.xml"))
    write(seeds, "section_meta", "projection.xml", entry(os.path.join(files, "projection.zip"), "image_series.xml"))
    write(seeds, "section_meta", "data_set.xml", entry(os.path.join(files, "adult.zip"), "data_set.xml"))


def bookmarks_seeds(seeds, atlases, scratch):
    ontology = os.path.join(atlases, "Demo Brain", "ontology_v2.csv")
    for count in (3, 12):
        path = os.path.join(scratch, "bookmarks_%d.xml" % count)
        run_generator("make_bookmarks_file.py", path, str(count), "0", ontology)
        write(seeds, "bookmarks", "generated_%d.xml" % count, read(path))
    edges = (
        '<?xml version="1.0" encoding="utf-8"?>\n<Bookmarks>\n'
        '<BookmarkGroup name="" expanded="TRUE"><BookmarkGroup name="In &amp; out" expanded="true">'
        '<Bookmark name="Edges"><ExpressionFilter><Structure id="0"/><Structure id="99999999"/>'
        '<Structure id="-7"/></ExpressionFilter><Rotation>1  2 3</Rotation><Origin>nan inf -0</Origin>'
        '<Zoom>1e300</Zoom><NisslSlice orientation="coronal" location="-1"/><NisslSlice location="0.5"/>'
        '<ClippingPlane orientation="sagittal" lower="0" upper="-0.5"/><ExpressionWindow/>'
        '<ExpressionLevelThreshold lower="nan"/></Bookmark></BookmarkGroup></BookmarkGroup>\n'
        '<Bookmark/></Bookmarks>\n')
    write(seeds, "bookmarks", "edges.xml", edges.encode())
    write(seeds, "bookmarks", "cut_short.xml", edges.encode()[:200])


def json_seeds(seeds):
    # A first byte of 3: chunks of 4 bytes, no stop.
    documents = {
        "answer.json": b'{"msg": [{"id": 12, "density": 1.5e-3, "path": [{"coord": [1, 2, 3]}]}], "success": true}',
        "scalars.json": b'["a\\u00e9\\"", -0.5E+7, null, false, "null", [], {}]',
        "comments.json": b'/* c */ {"a": // line\n 1}',
        "unfinished.json": b'{"a": [1, 2',
    }
    for name, text in documents.items():
        write(seeds, "json", name, b"\x03" + text)


def microarray_seeds(seeds, scratch):
    # The fixture answers, each read whole and in chunks of 4 bytes.
    os.makedirs(scratch)
    run_generator("make_microarray_answers.py", scratch)
    for name in sorted(os.listdir(scratch)):
        write(seeds, "microarray_samples", name, b"\x03" + read(os.path.join(scratch, name)))


def nifti_seeds(seeds, scratch):
    generated_seeds(seeds, "nifti", scratch, "nifti_volumes.py",
                    ("volume.nii", "volume.nii.gz", "gzip_command.nii.gz", "optional_fields.nii.gz",
                     "four_voxels.nii"))


def atlas_list_seeds(seeds):
    # Entries against the fixture atlases (Demo Brain is id 9001, version 1):
    # installed, newer, duplicated, nested, filtered and cut short.
    entry = '<atlas name="%s" id="%s" version="%s" url="http://x.invalid/%s.zip" size="%s" datePublished="2024"%s/>'
    lists = {
        "installed.xml": entry % ("Demo Brain", 9001, 1, "demo", 1000, "") + entry % ("Twin", 9002, 7, "twin", 5, ""),
        "duplicates.xml": entry % ("A", 5, 3, "a3", 10, "") + entry % ("A", 5, 5, "a5", 10, "")
        + entry % ("A", 5, 4, "a4", 10, ' minAppVersion="0"'),
        "filtered.xml": entry % ("..", 6, 1, "dots", 1, "") + entry % ("B", 7, 1, "b", 1, ' minAppVersion="999999"')
        + entry % ("C/D", 8, 1, "cd", 1, "") + entry % ("Big", "99999999999", " 2x", "big", "-1", ""),
    }
    for name, entries in lists.items():
        write(seeds, "atlas_list", name, ('\x20<?xml version="1.0"?>\n<atlases><group>' + entries
                                          + "</group></atlases>\n").encode())
    write(seeds, "atlas_list", "cut.xml", ("\x07<atlases>" + entry % ("E", 9, 1, "e", 1, "") + "<atlas na").encode())


def mesh_seeds(seeds, scratch):
    run_generator("make_meshes.py", os.path.join(scratch, "meshes"))
    for name in sorted(os.listdir(os.path.join(scratch, "meshes"))):
        target = {".msh": "triangle_mesh", ".amsh": "colored_mesh", ".ls": "line_set"}[os.path.splitext(name)[1]]
        write(seeds, target, name, read(os.path.join(scratch, "meshes", name)))


def zoomify_properties_seeds(seeds):
    documents = {
        "upper.xml": b'<IMAGE_PROPERTIES WIDTH="1000" HEIGHT="800" NUMTILES="25" NUMIMAGES="1" VERSION="1.8" '
                     b'TILESIZE="256" />',
        "lower.xml": b'<?xml version="1.0"?>\n<image_properties width="512" height="512" numtiles="5" tilesize="256"/>',
        "wrong_root.xml": b'<IMAGE WIDTH="1" HEIGHT="1" TILESIZE="1"/>',
        "unfinished.xml": b'<IMAGE_PROPERTIES WIDTH="-7" HEIGHT="99999999999" TILESIZE="x',
    }
    for name, text in documents.items():
        write(seeds, "zoomify_properties", name, text)


def search_answer_seeds(seeds):
    # Gene-search answers against the two-space fixture atlas (spaces
    # "Reference" and "Reference2"): a full page, a space it lacks, an
    # oversized total and one cut short.
    series = ("<image-series><id>%d</id><storage-directory>/d/</storage-directory>"
              "<plane-of-section>coronal</plane-of-section><score>0.5</score><age>%s</age>"
              "<correlation-search-available>true</correlation-search-available></image-series>")
    gene = "<gene><id>%d</id><gene-symbol>S%d</gene-symbol><name>n</name><image-series>%s</image-series></gene>"
    answers = {
        "page.xml": ("\x00", "23", "".join(gene % (g, g, series % (g, "Reference2")) for g in range(10))),
        "spaces.xml": ("\x10", "3", gene % (1, 1, series % (1, "") + series % (2, "Nowhere") + series % (3, "Reference"))),
        "huge.xml": ("\x05", "99999999999", gene % (1, 1, series % (1, ""))),
        "cut.xml": ("\x30", "40", gene % (1, 1, series % (1, "")) + "<gene><id>2</id><image-ser"),
    }
    for name, (split, total, genes) in answers.items():
        write(seeds, "search_answer", name,
              (split + '<?xml version="1.0"?><genes total-entries="%s">' % total + genes + "</genes>").encode())


def url_protocol_seeds(seeds):
    # The first byte is the number of downloads already queued.
    links = {
        "data_sets.txt": b"\x00zeph://h/d/?atlas=2&datasets=1,2(300/-20/x),\"3,4\"&colormap=Hot&exprRange=-1,2.5",
        "microarray.txt": b"\x09zeph://h/m?atlas=351&probes=1&selectedDonor=3&well=4&structure=5",
        "percent.txt": b"\x03zeph://h/a%20b%?datasets=7&q=x%20y%zz%%&flag&x=y=z",
        "bad_colour.txt": b"\x00zeph://h/d?datasets=1,2(1/2/3/4",
    }
    for name, content in links.items():
        write(seeds, "url_protocol", name, content)


def tile_placement_seeds(seeds, scratch):
    # vips-made tiles behind the sizes of their pyramid and a probed point.
    folder = os.path.join(scratch, "pyramids")
    run_generator("make_zoomify_pyramids.py", folder)
    for name, tile_size, sizes, tile in (
            ("level0.bin", 256, (1000, 800, 500, 400), "section256/TileGroup/0-0-0.jpg"),
            ("edge_tile.bin", 256, (1000, 800, 990, 790), "section256/TileGroup/2-3-3.jpg"),
            ("tiles100.bin", 100, (1000, 800, 20, 30), "section100/TileGroup/2-2-1.jpg")):
        write(seeds, "tile_placement", name,
              struct.pack("<5i", tile_size, *sizes) + read(os.path.join(folder, tile)))


def update_feed_seeds(seeds):
    # The first byte is where the feed is split.
    enclosure = ('<enclosure url="http://x.example/Corvane-%s.exe" sparkle:version="%s" '
                 'sparkle:shortVersionString="%s" length="%s"/>')
    feeds = {
        "newer.xml": enclosure % ("3.1", 2394, "3.1", 1234),
        "same_build.xml": enclosure % ("3.0", 2393, "3.0", 10),
        "needs_system.xml": "<sparkle:minimumSystemVersion>10.0</sparkle:minimumSystemVersion>"
        + enclosure % ("4", "99999999999", "4", "-5"),
        "two_enclosures.xml": enclosure % ("a", " 12x", "a", "") + enclosure % ("b", 2400, "b", "7"),
    }
    for name, items in feeds.items():
        write(seeds, "update_feed", name,
              ('\x30<?xml version="1.0"?><rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">'
               "<channel><item><description>Notes &amp; more</description>" + items + "</item></channel></rss>").encode())
    write(seeds, "update_feed", "cut.xml", b"\x05<rss><channel><item><enclosure url=\"http://x")


def instance_message_seeds(seeds):
    # Kind, identifier and the text's byte length, then the UTF-16LE text.
    def message(kind, identifier, text, length=None):
        data = text.encode("utf-16-le")
        return struct.pack("<3I", kind, identifier, len(data) if length is None else length) + data
    write(seeds, "instance_message", "link.bin", message(1, 9812331, "zeph://atlas/350?genes=\u00df"))
    write(seeds, "instance_message", "command.bin", message(2, 0, '[open("/home/u/a b.xpz")]\0'))
    write(seeds, "instance_message", "activate.bin", message(3, 0, ""))
    write(seeds, "instance_message", "odd_length.bin", message(1, 9812331, "ab")[:-1][:8] + struct.pack("<I", 3) + b"a\0b")
    write(seeds, "instance_message", "short.bin", message(2, 0, "abc", 100))


def seed_overlay_seeds(seeds, scratch):
    # Archives for the fuzzer's 4 x 3 x 2 grid, and projection-map answers
    # like the service's, with the shapes the reader must survive.
    folder = os.path.join(scratch, "correlation_archive")
    run_generator("make_correlation_archives.py", folder, "4", "3", "2")
    for name in ("right.zip", "stored.zip", "wrong.zip", "first.zip"):
        write(seeds, "correlation_archive", name, read(os.path.join(folder, name)))
    answers = {
        "map.json": b'{"msg":[{"id":5,"density":0.02,"injection-structures":[{"id":385}],"path":['
                    b'{"coord":[100,200,300],"density":0.5,"intensity":12.5},{"coord":[110,200,300]}]}]}',
        "shapes.json": b'{"msg":[{"id":"7"},{"id":null,"path":[{"coord":[1,2]},{"coord":[1,2,3,4]},{}]},'
                       b'{"path":[{"coord":[-2147483648,2147483647,0]}]}]}',
        "five.json": b'{"msg":[{"path":[{"coord":[1,2,3,4,5]}]}]}',
    }
    for name, text in answers.items():
        write(seeds, "projection_map", name, text)


def transform_file_seeds(seeds, scratch):
    # The first byte picks the reader: 0 permutation, 1 affine, 2 B-spline.
    folder = os.path.join(scratch, "transform_file")
    os.makedirs(folder)
    run_generator("make_resampling_check.py", folder)
    for kind, name in enumerate(("PermuteAndFlipTransform.meta", "AffineTransform.meta", "BSplineTransform.meta")):
        write(seeds, "transform_file", name, bytes([kind]) + read(os.path.join(folder, name)))


def main():
    fixtures, seeds = sys.argv[1], sys.argv[2]
    files = os.path.join(fixtures, "files")
    atlases = os.path.join(fixtures, "main", "Atlases", "Atlases")
    shutil.rmtree(seeds, ignore_errors=True)
    with tempfile.TemporaryDirectory() as scratch:
        zip_seeds(seeds, files, scratch)
        generated_seeds(seeds, "jpeg", scratch, "jpeg_images.py",
                        ("grey.jpg", "rgb.jpg", "progressive.jpg", "cmyk.jpg", "huge.jpg"))
        volume_seeds(seeds, files, scratch)
        atlas_seeds(seeds, atlases)
        point_seeds(seeds, scratch)
        generated_seeds(seeds, "stream_lines", scratch, "make_stream_lines.py",
                        ("lines.sl", "extreme.sl", "non_finite.sl", "second_line_cut_short.sl"))
        data_set_seeds(seeds, files)
        bookmarks_seeds(seeds, atlases, scratch)
        json_seeds(seeds)
        microarray_seeds(seeds, os.path.join(scratch, "microarray"))
        nifti_seeds(seeds, scratch)
        atlas_list_seeds(seeds)
        mesh_seeds(seeds, scratch)
        generated_seeds(seeds, "relation_file", scratch, "relation_files.py", ("mixed.csv", "first_wins.csv"))
        zoomify_properties_seeds(seeds)
        search_answer_seeds(seeds)
        url_protocol_seeds(seeds)
        tile_placement_seeds(seeds, scratch)
        update_feed_seeds(seeds)
        instance_message_seeds(seeds)
        seed_overlay_seeds(seeds, scratch)
        transform_file_seeds(seeds, scratch)


if __name__ == "__main__":
    main()
