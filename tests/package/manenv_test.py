#!/usr/bin/env python3
"""The manual page names what the program reads: every environment variable
the sources read (getenv, and envdup, which upper-cases the name first) is
an entry of ENVIRONMENT, and every entry there is read. The page's .Os line
is the program's name and release.

Usage: manenv_test.py SOURCE_DIR VERSION"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
version = sys.argv[2]
page = (source / "man" / "calgen.1").read_text()
failures = []

# Readers of the environment, and what each does to the name it is given.
readers = {"getenv": lambda name: name, "envdup": str.upper}
# The reader's own declaration and definition: not reads of their own.
wrappers = {"src/ui/envdup.h", "src/ui/envdup.cpp"}
# The C library reads these for newlocale(mask, ""), by the mask's categories.
locale_reads = {"LC_ALL_MASK": r"LANG|LC_[A-Z]+", "LC_CTYPE_MASK": r"LANG|LC_ALL|LC_CTYPE"}

CALL = re.compile(r"\b(" + "|".join(readers) + r")\(\s*([^()]*(?:\(\))?)\s*\)")
QUOTED = re.compile(r'"([^"]*)"')


def headers_defining(name):
    for path in sorted((source / "src").rglob("*.h")):
        match = re.search(r"\b" + re.escape(name) + r'\b(?:\[\])?\s*=\s*"([^"]*)"', path.read_text())
        if match:
            return match.group(1)
    return None


def resolve(argument, before):
    """The names (as patterns) a reader's argument stands for, or None."""
    if QUOTED.fullmatch(argument):
        return [re.escape(argument[1:-1])]
    ident = re.sub(r"\.c_str\(\)$", "", argument).split("::")[-1]
    if not re.fullmatch(r"\w+", ident):
        return None
    # The nearest earlier mention that gives the identifier its value.
    for line in reversed(before):
        loop = re.search(r"\b" + ident + r"\s*:\s*\{([^}]*)\}", line)
        if loop:
            return [re.escape(n) for n in QUOTED.findall(loop.group(1))]
        numbered = re.search(r"\b" + ident + r'\s*=\s*"(\w+)"\s*\+\s*std::to_string', line)
        if numbered:
            return [re.escape(numbered.group(1)) + "[0-9]+"]
        value = re.search(r"\b" + ident + r'\b(?:\[\])?\s*=\s*"([^"]*)"', line)
        if value:
            return [re.escape(value.group(1))]
    value = headers_defining(ident)
    return [re.escape(value)] if value is not None else None


read = {}  # pattern -> where
for path in sorted((source / "src").rglob("*.[ch]*")):
    where = path.relative_to(source).as_posix()
    lines = path.read_text().splitlines()
    for number, line in enumerate(lines, 1):
        for mask in re.findall(r'newlocale\(\s*(\w+)\s*,\s*""', line):
            read[locale_reads[mask]] = f"{where}:{number} (the C library)"
        if where in wrappers:
            continue
        for reader, argument in CALL.findall(line):
            names = resolve(argument, lines[:number])
            if names is None:
                failures.append(f"{where}:{number}: cannot tell which variable {reader}({argument}) reads")
                continue
            for name in names:
                pattern = name if reader == "getenv" else readers[reader](name)
                read.setdefault(pattern, f"{where}:{number}")

section = re.search(r"^\.Sh ENVIRONMENT\n(.*?)^\.Sh ", page, re.S | re.M)
entries = set()
for line in (section.group(1) if section else "").splitlines():
    if line.startswith(".It Ev "):
        entries.update(re.findall(r"\b[A-Z][A-Z0-9_]*\b", line[len(".It Ev "):]))
if not entries:
    failures.append("the page has no ENVIRONMENT entries")

library = {p for p, w in read.items() if w.endswith("(the C library)")}
for pattern, where in sorted(read.items()):
    if pattern in library:
        continue
    if not any(re.fullmatch(pattern, e) for e in entries):
        failures.append(f"{where} reads {pattern}, which ENVIRONMENT does not name")
for entry in sorted(entries):
    if not any(re.fullmatch(p, entry) for p in read):
        failures.append(f"ENVIRONMENT names {entry}, which nothing reads")

os_line = re.search(r"^\.Os(.*)$", page, re.M)
if not os_line or os_line.group(1).strip() != f"calgen {version}":
    failures.append(f"the .Os line is not 'calgen {version}': {os_line.group(0) if os_line else 'none'}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
