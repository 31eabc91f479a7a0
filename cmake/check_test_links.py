#!/usr/bin/python3
"""Finds test programs that link a library of the tree they take nothing from.

    /usr/bin/python3 cmake/check_test_links.py BUILD [PROGRAM ...]

Reads the link lines of BUILD/build.ninja and, for every test program that is
built (an executable linking GoogleTest), checks each static library of the
tree on its line: the library is used when the program defines at least one
of the library's strong symbols (functions, data, read-only data). Weak
symbols are left out, because inline functions and template instances are
defined alike in many libraries. A library that gives nothing still has to
be built before the program can link, which is what keeps a test program
waiting on folders it does not test. Shared libraries are linked with
--as-needed, so the linker already drops those the program does not use.

Prints one line per unused library and exits 1 if there is any; names after
BUILD limit the check to those programs.
"""
import os
import re
import subprocess
import sys

STRONG = set("TDBRSG")


def link_lines(build):
    """{program path: [library paths]} of the executables in build.ninja."""
    programs = {}
    current = None
    with open(os.path.join(build, "build.ninja")) as f:
        for line in f:
            m = re.match(r"build (\S+): CXX_EXECUTABLE_LINKER__", line)
            if m:
                current = m.group(1)
                continue
            if current and line.startswith("  LINK_LIBRARIES = "):
                programs[current] = line.split("=", 1)[1].split()
                current = None
            elif current and not line.startswith("  "):
                current = None
    return programs


def defined(path, strong_only):
    out = subprocess.run(["nm", "--defined-only", "-P"] + (["-g"] if strong_only else []) + [path],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        if not strong_only or parts[1] in STRONG:
            names.add(parts[0])
    return names


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    only = set(sys.argv[2:])
    archives = {}
    unused = []
    checked = 0
    for program, libraries in sorted(link_lines(build).items()):
        if not any("gtest" in os.path.basename(l) for l in libraries):
            continue
        name = os.path.basename(program)
        exe = os.path.join(build, program)
        if (only and name not in only) or not os.path.exists(exe):
            continue
        checked += 1
        symbols = defined(exe, False)
        seen = set()
        for lib in libraries:
            if not lib.endswith(".a") or os.path.isabs(lib) or lib in seen:
                continue
            seen.add(lib)
            path = os.path.join(build, lib)
            if path not in archives:
                archives[path] = defined(path, True)
            if archives[path] and not archives[path] & symbols:
                unused.append((name, lib))
    for name, lib in unused:
        print(f"{name}: links {lib} and uses nothing of it")
    print(f"{checked} test programs checked, {len(unused)} unused libraries")
    return 1 if unused else 0


if __name__ == "__main__":
    sys.exit(main())
