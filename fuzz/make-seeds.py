#!/usr/bin/env python3
"""Writes the hand-made seeds of the item-list fuzz corpus (fuzz/corpus/itemlist/seed-*):
two bytes of item-list length, the item list, then the moves of a game (see
fuzz_itemlist.cpp for the command bytes)."""
import pathlib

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
