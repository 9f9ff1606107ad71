#!/usr/bin/env python3
"""Writes the seed corpora of the header, help and gathering fuzz targets
from the sample-database writer's output and the shipped help file:

    sampledb --month 03/2026 --databases 2 --contacts 3 --ticklers 8 DIR
    tests/fuzz/seeds.py DIR

Each seed is laid out as its target reads its input (see the targets)."""
import pathlib
import re
import struct
import sys

top = pathlib.Path(__file__).resolve().parents[2]
corpus = top / "tests/fuzz/corpus"
reclen, datahead = 84, 198


def write(target, name, data):
    d = corpus / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


def reminders(db_dir):
    rem = (db_dir / "C.rem").read_bytes()
    recs = [rem[at:at + reclen] for at in range(datahead + reclen, len(rem) - reclen + 1, reclen)]
    return [r for r in recs if r[:5] != b"\x1bdel\x1b"]


def dbname(rec):
    return rec[40:].split(b"\0")[0].decode()


def gather(db_dir):
    recs = reminders(db_dir)
    first = struct.unpack_from("<I", recs[0])[0] >> 16
    for name in sorted({dbname(r) for r in recs}):
        own = [r for r in recs if dbname(r) == name][:7]
        dt = (db_dir / f"{name}.dt").read_bytes()
        # filter All with details; Not Done, lower case; Done over a week
        for flags, span, mixed in ((0x83, 30, False), (0x41, 30, False), (0x00, 7, True)):
            chosen = (own[:4] + [r for r in recs if dbname(r) != name][:3]) if mixed else own
            head = bytes([flags, reclen - 9, len(chosen)]) + struct.pack("<HB", first, span)
            write("gather_contacts", f"{name.lower()}-{flags:02x}", head + b"".join(chosen) + dt)


def header(db_dir):
    for hdr in sorted(db_dir.glob("*.hdr")):
        data = hdr.read_bytes()
        stem = hdr.stem.lower()
        write("header_load", stem, data)
        write("header_load", f"{stem}-short", data[:7700])
    write("header_load", "magic-only", data[:2])


def help_():
    hlp = (top / "data/orrery.hlp").read_bytes()
    table = (top / "src/ui/helptopics.cpp").read_text()
    offsets = dict(re.findall(r'\{"(\w+)", (\d+)\}', table))
    # keys: 0 PgDn, 1 Down, 2 End, 3 PgUp, 4 Home, 5 Up, 6 F1
    for topic, keys in (("OPEN_FS", []), ("MAIN_1", [2, 3, 6]), ("EMIT_WHERE", [1, 1, 1, 5, 0, 4]),
                        ("WHICH", [2])):
        write("help_read", topic.lower(), struct.pack("<IB", int(offsets[topic]), len(keys)) + bytes(keys) + hlp)


if __name__ == "__main__":
    db_dir = pathlib.Path(sys.argv[1])
    gather(db_dir)
    header(db_dir)
    help_()
