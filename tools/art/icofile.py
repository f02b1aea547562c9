"""Writes Windows icon (.ico, type 1) and cursor (.cur, type 2) files from RGBA pictures.

Images up to 128 pixels are stored the classic way (a 32-bit BGRA bitmap followed by the
1-bit AND mask), which every Windows version and Qt's icon reader understand; a 256-pixel
image is stored as an embedded PNG, as Windows Vista and later expect.
"""

import io
import struct

from PIL import Image


def _bitmap_entry(image: Image.Image) -> bytes:
    """One icon image as BITMAPINFOHEADER + bottom-up BGRA rows + bottom-up AND mask."""
    width, height = image.size
    rgba = image.convert("RGBA")
    pixels = rgba.load()
    xor_rows = []
    and_rows = []
    mask_stride = ((width + 31) // 32) * 4
    for y in reversed(range(height)):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = pixels[x, y]
            row += bytes((b, g, r, a))
            if a == 0:  # fully transparent: the AND mask keeps the screen pixel
                mask[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(row))
        and_rows.append(bytes(mask))
    body = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(body), 0, 0, 0, 0)
    return header + body


def _png_entry(image: Image.Image) -> bytes:
    buffer = io.BytesIO()
    image.convert("RGBA").save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def _write(path, images, kind, hotspot=(0, 0)):
    entries = []
    for image in images:
        width, height = image.size
        if width > 256 or height > 256:
            raise ValueError("icon images are at most 256 pixels square")
        data = _png_entry(image) if width >= 256 else _bitmap_entry(image)
        entries.append((width, height, data))

    header = struct.pack("<HHH", 0, kind, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    payload = b""
    for width, height, data in entries:
        if kind == 2:  # cursor: planes and bit count hold the hotspot
            field1, field2 = hotspot
        else:
            field1, field2 = 1, 32
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0,
                                 field1, field2, len(data), offset + len(payload))
        payload += data
    with open(path, "wb") as out:
        out.write(header + directory + payload)


def write_ico(path, images):
    """An icon file holding each picture of `images` (largest last is customary)."""
    _write(path, images, kind=1)


def write_cur(path, image, hotspot):
    """A cursor file with one picture and its hotspot (x, y) in picture pixels."""
    x, y = hotspot
    if not (0 <= x < image.size[0] and 0 <= y < image.size[1]):
        raise ValueError("the hotspot lies outside the cursor picture")
    _write(path, [image], kind=2, hotspot=hotspot)
