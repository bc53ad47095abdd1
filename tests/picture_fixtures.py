#!/usr/bin/env python3
"""Pictures for the fitting tests that ImageMagick does not write as they need them.

  picture_fixtures.py png-chunk SRC DST TYPE HEX head|tail
      SRC with a chunk of TYPE and the data HEX put right after its header chunk (head) or
      right before its end chunk (tail), after the picture data
  picture_fixtures.py png-exif SRC DST ORIENTATION head|tail
      the same with an eXIf chunk whose orientation is ORIENTATION
  picture_fixtures.py jpeg-exif SRC DST ORIENTATION
      the JPEG SRC with an Exif segment whose orientation is ORIENTATION, right after its start
  picture_fixtures.py large-png DST WIDTH HEIGHT DEPTH COLOUR_TYPE
      a PNG of any size made in seconds: every row the same, compressed at zlib's fastest level
      (what it takes to decode depends on the size and samples, not on what the rows show)
"""
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def exif_block(orientation):
    """A TIFF block (Intel order) whose first directory holds the orientation alone."""
    entry = struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0)
    return b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1) + entry + struct.pack("<I", 0)


def png_with_chunk(src, dst, kind, data, where):
    png = open(src, "rb").read()
    assert png[12:16] == b"IHDR" and png[-12:-4] == b"\x00\x00\x00\x00IEND", src
    at = 8 + 25 if where == "head" else len(png) - 12
    open(dst, "wb").write(png[:at] + chunk(kind, data) + png[at:])


def main(argv):
    verb = argv[1]
    if verb == "png-chunk":
        src, dst, kind, data, where = argv[2:7]
        png_with_chunk(src, dst, kind.encode("ascii"), bytes.fromhex(data), where)
    elif verb == "png-exif":
        src, dst, orientation, where = argv[2:6]
        png_with_chunk(src, dst, b"eXIf", exif_block(int(orientation)), where)
    elif verb == "jpeg-exif":
        src, dst, orientation = argv[2:5]
        jpeg = open(src, "rb").read()
        body = b"Exif\x00\x00" + exif_block(int(orientation))
        open(dst, "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + jpeg[2:])
    elif verb == "large-png":
        dst = argv[2]
        width, height, depth, colour = (int(v) for v in argv[3:7])
        channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
        row = b"\x00" + bytes((i * 7 + 13) % 251 for i in range(width * channels * depth // 8))
        packer = zlib.compressobj(1)
        data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
        header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
        open(dst, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
