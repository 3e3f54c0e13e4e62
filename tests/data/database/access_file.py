#!/usr/bin/env python3
"""Writes a small Access (JET 4) database file: the catalog table and one user table
"species" (name text, sites long integer, cover double, note text) with three records.

Usage: access_file.py OUTPUT

Only what a reader needs to find and read the table is written: the file header, the page
usage maps, the catalog's and the table's definitions and their data pages. No indexes."""
import struct
import sys

PAGE = 4096
TEXT, LONGINT, INT, DOUBLE, OLE = 0x0A, 0x04, 0x03, 0x07, 0x0B
FIXED_SIZE = {LONGINT: 4, INT: 2, DOUBLE: 8}

# Page numbers.
USAGE, CATALOG, CATALOG_DATA, TABLE, TABLE_DATA = 1, 2, 3, 4, 5


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def header_page():
    page = bytearray(PAGE)
    page[0] = 0x00
    page[1] = 0x01
    page[4:20] = b"Standard Jet DB\0"
    page[0x14] = 0x01  # JET 4
    # The header fields are stored masked; zeros under the mask: no password, no page key.
    page[0x18:0x18 + 128] = rc4(struct.pack("<I", 0x6B39DAC7), bytes(128))
    return page


def data_page(owner, rows):
    """A data page of owner's rows, stored from the end of the page towards its header."""
    page = bytearray(PAGE)
    page[0] = 0x01
    page[1] = 0x01
    struct.pack_into("<I", page, 4, owner)
    struct.pack_into("<H", page, 0x0C, len(rows))
    end = PAGE
    for i, row in enumerate(rows):
        start = end - len(row)
        page[start:end] = row
        struct.pack_into("<H", page, 0x0E + 2 * i, start)
        end = start
    struct.pack_into("<H", page, 2, end - (0x0E + 2 * len(rows)))
    return page


def usage_map(pages):
    """A usage map kept in its row: the pages from page 0 on, one bit each."""
    bits = bytearray(64)
    for p in pages:
        bits[p // 8] |= 1 << (p % 8)
    return bytes([0]) + struct.pack("<I", 0) + bytes(bits)


def ucs2(text):
    return text.encode("utf-16-le")


class Table:
    def __init__(self, columns):
        # (name, type); fixed columns take their places in order, variable ones after them.
        self.columns = columns
        self.fixed = [c for c in columns if c[1] in FIXED_SIZE]
        self.var = [c for c in columns if c[1] not in FIXED_SIZE]

    def definition(self, system, rows, used_row, free_row):
        out = bytearray(PAGE)
        out[0] = 0x02
        out[1] = 0x01
        struct.pack_into("<I", out, 0x0C, 0)
        struct.pack_into("<I", out, 0x10, rows)
        out[0x28] = 0x53 if system else 0x4E
        n = len(self.columns)
        struct.pack_into("<HHHII", out, 0x29, n, len(self.var), n, 0, 0)
        struct.pack_into("<I", out, 0x37, (USAGE << 8) | used_row)
        struct.pack_into("<I", out, 0x3B, (USAGE << 8) | free_row)
        pos = 0x3F
        fixed_offset = 0
        for num, (name, kind) in enumerate(self.columns):
            entry = bytearray(25)
            entry[0] = kind
            struct.pack_into("<H", entry, 5, num)
            if kind in FIXED_SIZE:
                entry[15] = 0x03
                struct.pack_into("<H", entry, 21, fixed_offset)
                struct.pack_into("<H", entry, 23, FIXED_SIZE[kind])
                fixed_offset += FIXED_SIZE[kind]
            else:
                entry[15] = 0x02
                struct.pack_into("<H", entry, 7, self.var.index((name, kind)))
                struct.pack_into("<H", entry, 23, 510 if kind == TEXT else 0)
                if kind == TEXT:
                    struct.pack_into("<H", entry, 11, 0x409)
            struct.pack_into("<H", entry, 9, num)
            out[pos:pos + 25] = entry
            pos += 25
        for name, _ in self.columns:
            encoded = ucs2(name)
            struct.pack_into("<H", out, pos, len(encoded))
            out[pos + 2:pos + 2 + len(encoded)] = encoded
            pos += 2 + len(encoded)
        struct.pack_into("<H", out, pos, 0xFFFF)
        pos += 2
        struct.pack_into("<I", out, 8, pos - 8)
        struct.pack_into("<H", out, 2, PAGE - pos - 8)
        return out

    def row(self, values):
        """values: name -> value (None or absent is null)."""
        n = len(self.columns)
        fixed = bytearray()
        for name, kind in self.fixed:
            v = values.get(name)
            if kind == DOUBLE:
                fixed += struct.pack("<d", v or 0.0)
            elif kind == LONGINT:
                fixed += struct.pack("<i", v or 0)
            else:
                fixed += struct.pack("<h", v or 0)
        body = struct.pack("<H", n) + fixed
        offsets = []
        for name, kind in self.var:
            offsets.append(len(body))
            v = values.get(name)
            if v is not None:
                body += ucs2(v) if kind == TEXT else v
        eod = len(body)
        tail = struct.pack("<H", eod)
        for off in reversed(offsets):
            tail += struct.pack("<H", off)
        tail += struct.pack("<H", len(self.var))
        mask = bytearray((n + 7) // 8)
        for num, (name, _) in enumerate(self.columns):
            if values.get(name) is not None:
                mask[num // 8] |= 1 << (num % 8)
        return bytes(body + tail + mask)


def main(path):
    catalog = Table([("Id", LONGINT), ("ParentId", LONGINT), ("Name", TEXT), ("Type", INT),
                     ("Flags", LONGINT), ("LvProp", OLE)])
    species = Table([("name", TEXT), ("sites", LONGINT), ("cover", DOUBLE), ("note", TEXT)])
    records = [
        {"name": "Ωmega fern", "sites": 12, "cover": 0.5},
        {"name": "moss", "sites": 3, "note": "on stones"},
        {"name": "", "sites": -1, "cover": 2.25, "note": "last"},
    ]
    catalog_rows = [
        catalog.row({"Id": CATALOG, "ParentId": 0, "Name": "MSysObjects", "Type": 1, "Flags": 0x80000002 - (1 << 32)}),
        catalog.row({"Id": TABLE, "ParentId": 0, "Name": "species", "Type": 1, "Flags": 0}),
    ]
    pages = [
        header_page(),
        data_page(0, [usage_map([CATALOG_DATA]), usage_map([]), usage_map([TABLE_DATA]), usage_map([])]),
        catalog.definition(True, len(catalog_rows), 0, 1),
        data_page(CATALOG, catalog_rows),
        species.definition(False, len(records), 2, 3),
        data_page(TABLE, [species.row(r) for r in records]),
    ]
    with open(path, "wb") as f:
        for p in pages:
            f.write(p)


if __name__ == "__main__":
    main(sys.argv[1])
