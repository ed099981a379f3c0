#!/usr/bin/env python3
"""Line editing at a terminal: runs infix-calc under a pseudo-terminal, types
keys at its prompts and reads what it shows.

Usage: run_pty.py PATH-TO-infix-calc [--no-editor]

Exits with 77 (skipped) when the calculator is built without the line editor
or no pseudo-terminal can be had.
"""

import os
import re
import select
import signal
import sys
import time

SKIPPED = 77
PROMPT = "Give me an infix arithmetic expression:"
UP, LEFT = "\x1b[A", "\x1b[D"
CTRL_D = "\x04"


class Session:
    """infix-calc on the far side of a pseudo-terminal."""

    def __init__(self, calc):
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            env = dict(os.environ, TERM="xterm")
            try:
                os.execve(calc, [calc], env)
            finally:
                os._exit(127)
        self.seen = ""

    def read_until(self, pattern, count=1, timeout=10.0):
        """Reads until `pattern` has been shown `count` times in all."""
        deadline = time.monotonic() + timeout
        while len(re.findall(pattern, self.screen())) < count:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise AssertionError("waited for %r; the terminal shows:\n%s"
                                     % (pattern, self.screen()[-2000:]))
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                raise AssertionError("the terminal closed while waiting for %r:\n%s"
                                     % (pattern, self.screen()[-2000:]))
            self.seen += chunk.decode("latin-1")

    def screen(self):
        return self.seen.replace("\r", "")

    def type(self, keys):
        for key in keys if isinstance(keys, list) else [keys]:
            os.write(self.fd, key.encode())
            time.sleep(0.05)

    def exit_status(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            try:
                if select.select([self.fd], [], [], 0.1)[0]:
                    os.read(self.fd, 65536)
            except OSError:
                time.sleep(0.05)
        os.kill(self.pid, signal.SIGKILL)
        raise AssertionError("infix-calc did not end")

    def __enter__(self):
        self.read_until(PROMPT)
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def recalls_the_last_line_with_the_up_arrow(calc):
    with Session(calc) as s:
        s.type("1+2\r")
        s.read_until(r"The value of the expression is 3\n")
        s.read_until(PROMPT, 2)
        s.type([UP, "\r"])
        s.read_until(r"The value of the expression is 3\n", 2)
        assert s.screen().count("[Token 2]=2\n") == 2, s.screen()


def edits_in_the_middle_of_the_line(calc):
    with Session(calc) as s:
        s.type(["12+3", LEFT, LEFT, "4", "\r"])
        s.read_until(r"The value of the expression is 127\n")
        listing = s.screen().split("Tokens of the infix expression\n", 1)[1]
        assert "[Token 0]=124\n[Token 1]=+\n[Token 2]=3\n\n" in listing, listing


def tab_is_part_of_the_line(calc):
    with Session(calc) as s:
        s.type(["7\t-\t2", "\r"])
        s.read_until(r"The value of the expression is 5\n")


def ends_with_status_0_on_ctrl_d(calc):
    with Session(calc) as s:
        s.type(CTRL_D)
        status = s.exit_status()
        assert status == 0, "exit status %d" % status


def main():
    calc = sys.argv[1]
    if "--no-editor" in sys.argv[2:]:
        print("skipped: infix-calc is built without the line editor")
        return SKIPPED
    try:
        os.close(os.openpty()[0])
    except OSError as error:
        print("skipped: no pseudo-terminal here (%s)" % error)
        return SKIPPED
    failed = 0
    tests = [recalls_the_last_line_with_the_up_arrow, edits_in_the_middle_of_the_line,
             tab_is_part_of_the_line, ends_with_status_0_on_ctrl_d]
    for test in tests:
        try:
            test(calc)
            print("ok", test.__name__)
        except AssertionError as error:
            failed += 1
            print("FAIL", test.__name__, error)
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
