#!/usr/bin/env python3
"""The shell completions offer what the program takes: each of bash, zsh and
fish offers every option of `calgen --help` and no other, and for each
option whose help names its values (a|b|c, or N with "1 to 12") exactly
those values. Each shell is asked itself: bash calls the completion
function, zsh is given an _arguments that prints its option lines, fish answers
`complete -C`.

Usage: completion_options_test.py CALGEN SOURCE_DIR"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

calgen = sys.argv[1]
completion = pathlib.Path(sys.argv[2]).resolve() / "packaging" / "completion"
failures = []


def run(command, cwd, env=None):
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        failures.append(f"{command[0]} failed: {done.stderr}")
    return done.stdout


def program(usage):
    """The options the help names, and the values of those that list them."""
    options = set(re.findall(r"(?<![\w-])--([a-z]+)", usage))
    values = {}
    for line in usage.splitlines():
        named = re.match(r"  --([a-z]+) ([a-z0-9]+(?:\|[a-z0-9]+)+)(?:\s|$)", line)
        if named:
            values[named[1]] = set(named[2].split("|"))
        counted = re.match(r"  --([a-z]+) N\s.*?\b(\d+) to (\d+)\b", line)
        if counted:
            values[counted[1]] = {str(n) for n in range(int(counted[2]), int(counted[3]) + 1)}
    return options, values


def bash(options, scratch):
    script = ('source "$1" || exit 1; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _calgen; '
              'printf "%s\\n" "${COMPREPLY[@]}"')

    def offered(*words):
        out = run(["bash", "--norc", "--noprofile", "-c", script, "_", str(completion / "calgen.bash"), "calgen",
                   *words], scratch)
        return {w for w in out.splitlines() if w}

    return ({o.removeprefix("--") for o in offered("--")},
            {o: offered("--" + o, "") for o in options})


def zsh(options, scratch):
    out = run(["zsh", "-f", "-c", '_arguments() { print -rl -- "$@" }; source "$1"', "_",
               str(completion / "_calgen")], scratch)
    offered, values = set(), {}
    for line in out.splitlines():
        option = re.match(r"(?:\([^)]*\))?--([a-z]+)=?(?:\[[^\]]*\])?(.*)", line)
        if not option:
            continue
        offered.add(option[1])
        listed = re.search(r":\(([^)]*)\)$", option[2])
        values[option[1]] = set(listed[1].split()) if listed else set()
    return offered, values


def fish(options, scratch):
    env = {"HOME": scratch, "PATH": os.environ["PATH"], "COMPLETION": str(completion / "calgen.fish")}

    def offered(line):
        script = f'set -g fish_complete_path; source $COMPLETION; complete -C "{line}"'
        out = run(["fish", "--no-config", "-c", script], scratch, env)
        return {w.split("\t")[0] for w in out.splitlines() if w}

    return ({o.removeprefix("--") for o in offered("calgen --")},
            {o: offered(f"calgen --{o} ") for o in options})


usage = run([calgen, "--help"], None)
options, values = program(usage)
if len(options) < 10 or "format" not in values:
    failures.append("the help names too few options:\n" + usage)
with tempfile.TemporaryDirectory() as scratch:  # no databases to offer
    for shell in (bash, zsh, fish):
        offered, offeredvalues = shell(options, scratch)
        if offered != options:
            failures.append(f"{shell.__name__}: options missing {sorted(options - offered)}, "
                            f"not the program's {sorted(offered - options)}")
        for option, want in sorted(values.items()):
            got = offeredvalues.get(option, set())
            if got != want:
                failures.append(f"{shell.__name__}: --{option} offers {sorted(got)}, the program takes {sorted(want)}")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
