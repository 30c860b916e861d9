#!/usr/bin/env python3
"""Writes seed corpora for the reader's fuzz targets from a folder of Paradox tables.

    python3 make_seeds.py SAMPLES FILES_CORPUS TABLE_CORPUS

Fuzz_files takes one file behind a byte naming its layout; Fuzz_table a table's files behind
their lengths (see Fuzz_table.cpp). Only headers matter to the reader, so files are cut to them.
"""
import os
import struct
import sys


def header_of(data):
    if len(data) < 4:
        return data
    return data[:max(struct.unpack_from("<H", data, 2)[0], 0x78)]


def main():
    samples, files_dir, table_dir = sys.argv[1:4]
    os.makedirs(files_dir, exist_ok=True)
    os.makedirs(table_dir, exist_ok=True)
    n = 0
    for folder, _, names in os.walk(samples):
        by_upper = {name.upper(): name for name in names}
        for name in sorted(names):
            stem, ext = os.path.splitext(name.upper())
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            kind = {".DB": 0, ".PX": 1, ".VAL": 3}.get(ext, 2 if ext[:2] == ".X" else None)
            if kind is None:
                continue
            body = data if kind == 3 else header_of(data)
            n += 1
            with open(os.path.join(files_dir, "seed%03d" % n), "wb") as f:
                f.write(bytes([kind]) + body)
            if ext != ".DB":
                continue

            def part(e):
                found = by_upper.get(stem + e)
                if not found:
                    return b""
                with open(os.path.join(folder, found), "rb") as f:
                    return f.read()
            # The header alone, saying it holds no records, so the file's size fits it.
            db = bytearray(header_of(data))
            if len(db) >= 0x0E:
                db[6:10] = bytes(4)
                db[0x0C:0x0E] = bytes(2)
            db = bytes(db)
            px = header_of(part(".PX"))
            xg = header_of(part(".XG0"))
            x = xg or next((header_of(part(".X%02X" % i)) for i in range(1, 256) if part(".X%02X" % i)), b"")
            val = part(".VAL")
            blob = struct.pack("<HHHB", len(db), len(px), len(x), 1 if xg else 0) + db + px + x + val
            with open(os.path.join(table_dir, "seed%03d" % n), "wb") as f:
                f.write(blob)


if __name__ == "__main__":
    main()
