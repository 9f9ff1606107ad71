#!/usr/bin/env python3
"""Builds the help file orrery.hlp from its readable source.

The viewer finds a topic by the byte offset of the topic table, so every
topic's first line must sit at exactly that offset. The source names each
topic and its offset on a line "== NAME OFFSET"; the text follows up to the
next such line. This step writes each topic at its offset, ends it with an
"@@" line and fills the rest of the gap with empty lines (nothing reads
past a topic's "@@" line, so the filler is never shown).

Usage: helpbuild.py SOURCE OUTPUT     build OUTPUT from SOURCE
       helpbuild.py --check SOURCE OUTPUT   fail if OUTPUT is not up to date
"""
import sys

WIDTH = 55          # text columns of the help window
MAXLINES = 800      # the viewer loads at most this many lines of a topic
PREAMBLE = b"ORRERY.HLP\n"


def fail(msg):
    sys.exit("helpbuild: " + msg)


def parse(path):
    topics = []
    for lineno, raw in enumerate(open(path, "rb").read().split(b"\n"), 1):
        if raw.startswith(b"== "):
            parts = raw[3:].split()
            if len(parts) != 2 or not parts[1].isdigit():
                fail(f"{path}:{lineno}: expected '== NAME OFFSET'")
            topics.append((parts[0].decode(), int(parts[1]), [], lineno))
        elif topics:
            topics[-1][2].append(raw)
        elif raw and not raw.startswith(b"#"):
            fail(f"{path}:{lineno}: text before the first topic")
    for name, _, lines, lineno in topics:
        while lines and not lines[-1].strip():
            lines.pop()
        check(path, name, lines, lineno)
    return topics


def check(path, name, lines, lineno):
    if not lines:
        fail(f"{path}:{lineno}: topic {name} has no text")
    if len(lines) > MAXLINES:
        fail(f"{path}:{lineno}: topic {name} has more than {MAXLINES} lines")
    for i, line in enumerate(lines, lineno + 1):
        shown = line.replace(b'"', b"")
        if len(shown) > WIDTH:
            fail(f"{path}:{i}: {len(shown)} columns, the window has {WIDTH}")
        if line.startswith(b"@@"):
            fail(f"{path}:{i}: a line starting with @@ would end the topic")
        if line.count(b'"') % 2 or b"\r" in line or b"\t" in line:
            fail(f"{path}:{i}: unbalanced quotes, tab or carriage return")


def build(topics):
    out = bytearray(PREAMBLE)
    for index, (name, offset, lines, _) in enumerate(topics):
        if offset <= 0 or offset < len(out):
            room = offset - (topics[index - 1][1] if index else 0)
            fail(f"topic before {name} is {len(out) - offset} bytes too long "
                 f"for its {room} bytes")
        out += b"\n" * (offset - len(out))
        out += b"".join(line + b"\n" for line in lines) + b"@@\n"
    return bytes(out)


def main(argv):
    checking = argv[:1] == ["--check"]
    args = argv[1:] if checking else argv
    if len(args) != 2:
        fail("usage: helpbuild.py [--check] SOURCE OUTPUT")
    data = build(parse(args[0]))
    if checking:
        try:
            same = open(args[1], "rb").read() == data
        except OSError:
            same = False
        if not same:
            fail(f"{args[1]} is out of date; run helpbuild.py {args[0]} {args[1]}")
        return
    with open(args[1], "wb") as f:
        f.write(data)
    print(f"helpbuild: {args[1]}: {len(data)} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
