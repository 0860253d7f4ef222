#!/usr/bin/env python3
"""Writes tessary.ico for the Windows build from the PNG sizes of the icon.

The small sizes are stored as 32-bit bitmaps, which every Windows version reads; the 256 pixel
size is stored as an 8-bit PNG, as Windows keeps its large icons.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
BITMAP_SIZES = [16, 24, 32, 48, 64]
PNG_SIZE = 256


def read_png(path):
    """(width, height, rows of (r, g, b, a) bytes) of an RGBA PNG, 8 or 16 bits per channel."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert colour == 6 and depth in (8, 16) and interlace == 0, path
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 4 * depth // 8
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        prev = line
        step = depth // 8  # the high byte of each channel
        rows.append(bytes(line[i] for i in range(0, stride, step)))
    return width, height, rows


def bitmap_image(width, height, rows):
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b""
    for row in reversed(rows):  # bottom-up, BGRA
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    return header + pixels + bytes(mask_stride * height)  # the alpha channel is the mask


def png_image(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = []
    for size in BITMAP_SIZES + [PNG_SIZE]:
        width, height, rows = read_png(HERE / f"tessary-{size}.png")
        body = png_image(width, height, rows) if size == PNG_SIZE else bitmap_image(width, height, rows)
        images.append((size, body))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, body in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset + len(data))
        data += body
    (HERE / "tessary.ico").write_bytes(header + entries + data)


if __name__ == "__main__":
    main()
