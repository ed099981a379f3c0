#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only:
postfix may use tokens; what a source of lines is (lines) is a floor under
the two places lines come from, the descriptor and the terminal's line
editor, which know nothing of each other; the dialogue may use all of them;
every folder may use base, and base uses nothing of the program's own.
Includes of the program's headers name their folder.

Usage: include_directions.py PATH-TO-src
"""

import os
import re
import sys

ALLOWED = {
    "base": {"base"},
    "tokens": {"tokens", "base"},
    "postfix": {"postfix", "tokens", "base"},
    "lines": {"lines", "base"},
    "descriptor": {"descriptor", "lines", "base"},
    "terminal": {"terminal", "lines", "base"},
    "dialogue": {"dialogue", "descriptor", "terminal", "lines", "postfix", "tokens", "base"},
}


def main():
    src = sys.argv[1]
    failures = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in ALLOWED:
            failures.append("%s: a folder of no known place" % folder)
            continue
        for name in sorted(os.listdir(path)):
            with open(os.path.join(path, name), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if not match:
                        continue
                    target = match.group(1).split("/")
                    where = "%s/%s:%d" % (folder, name, number)
                    if len(target) != 2:
                        failures.append("%s: %s does not name its folder" % (where, match.group(1)))
                    elif target[0] not in ALLOWED[folder]:
                        failures.append("%s: %s may not use %s" % (where, folder, target[0]))
    for failure in failures:
        print("FAIL", failure)
    print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
