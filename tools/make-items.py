#!/usr/bin/env python3
"""Writes assets/items.txt: the 48 country names in slot order, one per line, in the
Windows-1252 code page with CR LF line ends, taken from the country table of the map."""
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
table = (root / "content" / "MapContent.cpp").read_text(encoding="utf-8")
block = table.split("kCountries{{", 1)[1].split("}};", 1)[0]
names = [name for _slot, name in re.findall(r'\{\s*(\d+),\s*u"([^"]+)"', block)]
assert len(names) == 48, len(names)
assert names == sorted(names), "the slots must follow the names' character-code order"
out = root / "assets" / "items.txt"
out.write_bytes("".join(n + "\r\n" for n in names).encode("cp1252"))
print(f"{out.relative_to(root)}: {len(names)} names")
