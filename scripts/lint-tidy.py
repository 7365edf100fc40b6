#!/usr/bin/env python3
"""Runs clang-tidy over a Ninja build's translation units, skipping each unit that it found
clean before with the same command, the same files read and the same checks.

    lint-tidy.py BUILD_DIR UNIT_PATTERN HEADER_PATTERN

UNIT_PATTERN (a regular expression on the source's absolute path) chooses the units of the
compile database; HEADER_PATTERN chooses the headers whose findings are shown. A unit's record
is a hash of its compile command, of every file the compiler read for it (Ninja's dependency
log), of clang-tidy's version and of each .clang-tidy file from the unit's folder up: when any
of them changes, the unit is checked again. A unit Ninja has not built is always checked. The
records live in BUILD_DIR/lint-clean. Prints the findings and exits 1 if there are any.

Environment: CLANG_TIDY, the program (default clang-tidy-14); LINT_JOBS, how many run at once
(default: one per processor).
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

# clang-tidy counts the warnings it made and kept back; only the findings are shown.
NOISE = re.compile(r"^(\d+ warnings? (and \d+ errors? )?generated\.|Suppressed \d+ warnings?.*|"
                   r"Use -header-filter=.*|Use -system-headers .*)$")


def ninja_dependencies(build):
    """Maps each object Ninja built to the files the compiler read for it, or to None when
    Ninja's record of them is out of date."""
    try:
        listing = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                                 capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}  # not a Ninja build: every unit is checked
    deps = {}
    current = None
    for line in listing.splitlines():
        if line and not line[0].isspace():
            target, _, state = line.partition(": #deps")
            current = target
            deps[current] = [] if "(VALID)" in state else None
        elif line.strip() and current is not None and deps[current] is not None:
            deps[current].append(line.strip())
    return deps


class Hashes:
    """Each file's content hash, read once however many units include it."""

    def __init__(self):
        self.known = {}

    def of(self, path):
        if path not in self.known:
            try:
                self.known[path] = hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
            except OSError:
                self.known[path] = "missing"
        return self.known[path]


def unit_record(entry, dependencies, shared, hashes):
    """The record of a unit as it is now, or None when what it reads is not known."""
    directory = pathlib.Path(entry["directory"])
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    object_path = entry.get("output")
    if object_path is None and "-o" in arguments[:-1]:
        object_path = arguments[arguments.index("-o") + 1]
    if object_path is None or dependencies.get(object_path) is None:
        return None
    record = hashlib.sha256(shared)
    record.update("\0".join(arguments).encode())
    # The settings clang-tidy reads for this unit: each .clang-tidy from its folder up.
    source = pathlib.Path(os.path.normpath(directory / entry["file"]))
    for folder in source.parents:
        settings = folder / ".clang-tidy"
        record.update(f"\0{settings}\0{hashes.of(settings)}".encode())
    for path in dependencies[object_path]:
        absolute = os.path.normpath(directory / path)
        record.update(f"\0{absolute}\0{hashes.of(absolute)}".encode())
    return record.hexdigest()


def checker_version(clang_tidy, header_pattern):
    """What every unit's record depends on: the checker's version and the headers whose
    findings are shown."""
    version = subprocess.run([clang_tidy, "--version"], check=True, capture_output=True,
                             text=True).stdout
    return f"{version}\0{header_pattern}".encode()


def check(clang_tidy, build, header_pattern, source):
    result = subprocess.run([clang_tidy, "-p", str(build), "-quiet", "-header-filter", header_pattern,
                             source], capture_output=True, text=True)
    shown = [line for line in (result.stdout + result.stderr).splitlines() if not NOISE.match(line)]
    return result.returncode, shown


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1]).resolve()
    unit_pattern = re.compile(sys.argv[2])
    header_pattern = sys.argv[3]
    clang_tidy = os.environ.get("CLANG_TIDY", "clang-tidy-14")
    jobs = int(os.environ.get("LINT_JOBS", os.cpu_count() or 1))

    entries = [entry for entry in json.loads((build / "compile_commands.json").read_text())
               if unit_pattern.search(os.path.normpath(pathlib.Path(entry["directory"], entry["file"])))]
    dependencies = ninja_dependencies(build)
    shared = checker_version(clang_tidy, header_pattern)
    hashes = Hashes()
    records = build / "lint-clean"
    records.mkdir(exist_ok=True)

    current = set()
    to_check = []
    for entry in entries:
        record = unit_record(entry, dependencies, shared, hashes)
        if record is not None:
            current.add(record)
        if record is None or not (records / record).exists():
            to_check.append((entry, record))
    print(f"clang-tidy: {len(to_check)} of {len(entries)} units changed since they were last clean",
          flush=True)

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        runs = {pool.submit(check, clang_tidy, build, header_pattern,
                            os.path.normpath(pathlib.Path(entry["directory"], entry["file"]))): (entry, record)
                for entry, record in to_check}
        for run in concurrent.futures.as_completed(runs):
            entry, record = runs[run]
            status, shown = run.result()
            if status != 0 and not shown:
                shown = [f"clang-tidy stopped with status {status} on {entry['file']}"]
            if shown:
                print("\n".join(shown), flush=True)
            if status != 0:
                failed = True
            elif record is not None:
                (records / record).touch()

    # Records of units as they no longer are only take room.
    for old in records.iterdir():
        if old.name not in current:
            old.unlink()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
