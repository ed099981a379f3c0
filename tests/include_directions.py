#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only:
postfix may use tokens; what a source of lines is (lines) is a floor under
the two places lines come from, the descriptor and the terminal's line
editor, which know nothing of each other; the dialogue may use all of them;
every folder may use base, and base uses nothing of the program's own.

The line editor (terminal) is a house of rooms of its own: what a
character is in the locale (characters), its bytes, its width, whether it
is printable or a control, under the rest and using none of them; the keys
in (keys), the editing core (core), which takes keys and knows no terminal,
the screen out (screen), and the session (session), which owns the
terminal and uses them all. Includes of the program's headers name their
folder, and within the terminal their room.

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

TERMINAL_ROOMS = {
    "characters": {"characters"},
    "keys": {"keys", "characters"},
    "core": {"core", "keys", "characters"},
    "screen": {"screen", "characters"},
    "session": {"session", "core", "keys", "screen", "characters"},
}


def sources(path):
    for root, _, names in os.walk(path):
        for name in sorted(names):
            yield os.path.join(root, name)


def check(src, file, failures):
    parts = os.path.relpath(file, src).split(os.sep)
    folder = parts[0]
    room = parts[1] if folder == "terminal" and len(parts) == 3 else None
    if folder == "terminal" and room not in TERMINAL_ROOMS:
        failures.append("%s: not in a room of the terminal" % "/".join(parts))
        return
    with open(file, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match:
                continue
            target = match.group(1).split("/")
            where = "%s:%d" % ("/".join(parts), number)
            if target[0] == "terminal":
                if len(target) != 3:
                    failures.append("%s: %s does not name its room" % (where, match.group(1)))
                elif folder == "terminal" and target[1] not in TERMINAL_ROOMS[room]:
                    failures.append("%s: %s may not use %s" % (where, room, target[1]))
                elif folder != "terminal" and target[1] != "session":
                    failures.append("%s: only the session is the editor's door" % where)
                if target[0] not in ALLOWED[folder]:
                    failures.append("%s: %s may not use %s" % (where, folder, target[0]))
            elif len(target) != 2:
                failures.append("%s: %s does not name its folder" % (where, match.group(1)))
            elif target[0] not in ALLOWED[folder]:
                failures.append("%s: %s may not use %s" % (where, folder, target[0]))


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
        for file in sources(path):
            check(src, file, failures)
    for failure in failures:
        print("FAIL", failure)
    print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
