#!/usr/bin/env python3
"""Writes the hand-made seeds of the item-list fuzz corpus (fuzz/corpus/itemlist/seed-*):
two bytes of item-list length, the item list, then the moves of a game (see
fuzz_itemlist.cpp for the command bytes)."""
import pathlib
import struct
import zlib

root = pathlib.Path(__file__).resolve().parent.parent
items = (root / "assets" / "items.txt").read_bytes()
names = items.split(b"\r\n")[:-1]
out = root / "fuzz" / "corpus" / "itemlist"
out.mkdir(parents=True, exist_ok=True)


def seed(name, item_list, moves=b""):
    data = len(item_list).to_bytes(2, "little") + item_list + moves
    (out / f"seed-{name}").write_bytes(data)


right_each = b"".join(bytes([0, k]) for k in range(48))
seed("shipped-full-game", items, right_each + b"\x02")
seed("shipped-wrong-drops-restart", items, b"\x03\x32\x05\x03\x40\x00\x04\x20\x30\x07\x05\x86\x01\x06\x01")
seed("shipped-fault-injection", items, b"\x07\x04\x00\x00\x07\x3a\x02\x07\x00\x05")
seed("lf-only", b"\n".join(names), b"\x02")
seed("empty-list", b"", b"\x02\x05")
seed("blank-line-middle", b"\r\n".join(names[:10] + [b""] + names[10:]) + b"\r\n", b"\x02")
seed("sixty-lines", b"\r\n".join(names + names[:12]), b"\x02")
seed("bom-and-commas", b"\xef\xbb\xbf" + b"\r\n".join(n + b",extra" if i % 3 == 0 else b" " + n for i, n in enumerate(names)), b"\x02\x00\x05")
seed("lone-cr-cp1252", b"\r".join(names) + b"\r\x80\x81\x9f\xff\r", b"\x02")
seed("all-blank-lines", b"\r\n" * 40, b"\x02")
(out / "seed-tiny").write_bytes(b"A")
print(f"{out.relative_to(root)}: {len(list(out.glob('seed-*')))} seeds")

# The other outside files: one byte naming the reader (0 cursor, 1 skin, 2 splash picture,
# 3 settings file), then the file.
out = root / "fuzz" / "corpus" / "outside"
out.mkdir(parents=True, exist_ok=True)


def outside(name, reader, data):
    (out / f"seed-{name}").write_bytes(bytes([reader]) + data)


cursor = (root / "assets" / "HAND-M.CUR").read_bytes()
outside("cursor-shipped", 0, cursor)
far = bytearray(cursor)
far[10:14] = (5000).to_bytes(2, "little") * 2  # the hotspot far outside the picture
outside("cursor-hotspot-outside", 0, bytes(far))
outside("cursor-header-only", 0, cursor[:22])
outside("skin-shipped", 1, (root / "assets" / "x" / "o.cjs").read_bytes())
outside("skin-small", 1, b"QWidget#Form1 { background-color: #c0c0c0; } /* face */\nQLabel { color: 'black'; }")
outside("skin-unclosed", 1, b"QLabel { color: red; ")
outside("splash-shipped", 2, (root / "assets" / "Splash" / "splash.png").read_bytes())
bmp = bytearray(54)
bmp[0:2] = b"BM"
bmp[10:14] = (54).to_bytes(4, "little")
bmp[14:18] = (40).to_bytes(4, "little")
bmp[18:22] = (30000).to_bytes(4, "little")
bmp[22:26] = (30000).to_bytes(4, "little")
bmp[26:28] = (1).to_bytes(2, "little")
bmp[28:30] = (24).to_bytes(2, "little")
outside("splash-bmp-announcing-30000", 2, bytes(bmp))
outside("splash-gif-tiny", 2, b"GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def png_one_bit(side):
    """A one-bit PNG of side x side pixels, all black: a few hundred bytes at any size."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" + bytes((side + 7) // 8)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * side, 9)) + chunk(b"IEND", b""))


def cursor_around(picture, kind=2):
    """A cursor (kind 2) or icon (kind 1) file whose one picture is the given bytes."""
    return struct.pack("<HHH", 0, kind, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 4, 4, len(picture), 22) + picture


outside("cursor-png-32", 0, cursor_around(png_one_bit(32)))
outside("cursor-png-256", 0, cursor_around(png_one_bit(256)))
outside("cursor-png-2048", 0, cursor_around(png_one_bit(2048)))
outside("icon-png-2048", 0, cursor_around(png_one_bit(2048), 1))
outside("settings-plain", 3, b"[Mapvale]\nShowAgain=1\n")
outside("settings-quoted", 3, b"[General]\r\nx=\"a;b\"\r\n\r\n[Mapvale]\r\nShowAgain=\" 0 \" ; note\r\nother=@@2\r\n")
outside("settings-nested-variant", 3, b"[Mapvale]\nShowAgain=@Variant(" + b"\\0\\0\\0\\x8a" * 200 + b"\\0\\0\\0\\x2\\0\\0\\0\\x1)\n")

print(f"{out.relative_to(root)}: {len(list(out.glob('seed-*')))} seeds")
