#!/usr/bin/env python3
"""The manual page and --help name the same commands and options.

Usage: check_manual_page.py CALVOX MANUAL_PAGE_SCD

Walks `calvox --help` and the --help of every subcommand (and of theirs), and reads the
manual page's source: every subcommand needs a SYNOPSIS line and an entry under COMMANDS,
the SYNOPSIS line of each lists exactly the options its --help lists, and OPTIONS describes
every option. Anything the page names that --help does not is reported as well. Every
problem is printed, each saying what is missing where."""

import os
import re
import subprocess
import sys

HELP_OPTIONS = {"-h", "--help"}  # every command has them; the page describes them once


def run_help(calvox, path):
    env = dict(os.environ, LC_ALL="C.UTF-8", NO_COLOR="1")
    done = subprocess.run([calvox, *path, "--help"], capture_output=True, text=True, env=env, timeout=60)
    if done.returncode != 0:
        sys.exit(f"`calvox {' '.join(path + ['--help'])}` exited {done.returncode}: {done.stderr}")
    return done.stdout


def sections(text):
    """The help's sections by title ("Options", "Subcommands"): their indented lines."""
    found, title = {}, None
    for line in text.splitlines():
        if re.fullmatch(r"[A-Z][A-Za-z]*:", line):
            title = line[:-1]
            found[title] = []
        elif title and line.startswith("  "):
            found[title].append(line)
        elif not line.strip():
            title = None
    return found


def option_names(line):
    """-h,--help or --terms TEXT:{…} Excludes: … → the names before the first blank."""
    return {name for name in line.split()[0].split(",") if name.startswith("-")}


def commands_of_help(calvox):
    """{subcommand path: its options}, and the program's own options."""
    top = sections(run_help(calvox, []))
    own = set().union(*(option_names(l) for l in top.get("Options", [])))
    commands, pending = {}, [[l.split()[0]] for l in top.get("Subcommands", []) if not l.startswith("   ")]
    while pending:
        path = pending.pop(0)
        found = sections(run_help(calvox, path))
        options = set()
        for line in found.get("Options", []):
            if not line.startswith("   "):  # a description continued on its own line
                options |= option_names(line)
        subcommands = [path + [l.split()[0]] for l in found.get("Subcommands", []) if not l.startswith("   ")]
        # a group (calvox dates) is described by its subcommands unless it has options of its own
        if not subcommands or options - HELP_OPTIONS:
            commands[" ".join(path)] = options
        pending += subcommands
    return commands, own


def manual_page(path):
    """{subcommand path: options of its SYNOPSIS line}, the COMMANDS entries and the options
    OPTIONS describes."""
    text = open(path, encoding="utf-8").read()
    parts = dict(re.findall(r"^# ([A-Z ]+)\n(.*?)(?=^# |\Z)", text, flags=re.S | re.M))
    synopsis = {}
    for line in parts.get("SYNOPSIS", "").splitlines():
        words = re.match(r"\*calvox((?: [a-z]+)*)\*", line)
        if words and words.group(1):
            synopsis[words.group(1).strip()] = set(re.findall(r"\*(--?[a-z-]+)\*", line))
    entries = set()
    for line in parts.get("COMMANDS", "").splitlines():
        entry = re.match(r"\*([a-z]+(?: [a-z]+)*)\*", line)
        if entry:
            entries.add(entry.group(1))
    described = set()
    for line in parts.get("OPTIONS", "").splitlines():
        if line.startswith("*-"):  # an entry's heading, not its text
            described |= set(re.findall(r"\*(--?[a-z-]+)\*", line))
    return synopsis, entries, described


def main():
    calvox, page = sys.argv[1], sys.argv[2]
    commands, own = commands_of_help(calvox)
    synopsis, entries, described = manual_page(page)
    problems = []
    for command, options in sorted(commands.items()):
        if command not in synopsis:
            problems.append(f"`calvox {command}` (in --help) has no SYNOPSIS line in the manual page")
        else:
            for option in sorted((options - HELP_OPTIONS) - synopsis[command]):
                problems.append(f"the manual page's SYNOPSIS of `calvox {command}` lacks {option} "
                                f"(`calvox {command} --help` lists it)")
            for option in sorted(synopsis[command] - options):
                problems.append(f"the manual page's SYNOPSIS of `calvox {command}` names {option}, "
                                f"which `calvox {command} --help` does not list")
        if command not in entries:
            problems.append(f"`calvox {command}` (in --help) is not described under COMMANDS in the manual page")
    for command in sorted(set(synopsis) - set(commands)):
        problems.append(f"the manual page's SYNOPSIS names `calvox {command}`, which --help does not list")
    for command in sorted(entries - set(commands)):
        problems.append(f"the manual page describes `{command}` under COMMANDS, which --help does not list")
    every_option = own.union(*commands.values())
    for option in sorted(every_option - described):
        problems.append(f"OPTIONS in the manual page does not describe {option} (in --help)")
    for option in sorted(described - every_option):
        problems.append(f"OPTIONS in the manual page describes {option}, which no --help lists")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(commands)} subcommands and {len(every_option)} options, the same in both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
