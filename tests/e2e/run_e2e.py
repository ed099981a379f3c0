#!/usr/bin/env python3
"""End-to-end tests: run infix-calc on small inputs and compare its whole
standard output, its exit status and its standard error with transcripts
written from the dialogue's rules.

Usage: run_e2e.py PATH-TO-infix-calc [--max-rss-mb N] [--light] [--version VERSION]
                  [--under COMMAND...]

--version gives the version that `infix-calc --version` must print; without
it any version of numbers and points will do.
"""

import argparse
import errno
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

PROMPT = "\n\nGive me an infix arithmetic expression:\n"
RULE_51 = "*" * 51
RULE_42 = "*" * 42
MISSING_OPERAND = "Missing operand(s). Not a valid postfix expression."
MISSING_OPERATOR = "Missing operator(s). Not a valid postfix expression."
# Seconds that any one run may take: the heaviest takes a few, under valgrind
# a minute; a calculator that hangs fails its case instead of the whole test.
TIMEOUT = 120
LONG_NOTICE = "The input line is longer than 119 characters: only the first 119 are used."
# The lines on standard error: what failed, and the C library's message for
# the reason (strerror).
READ_ERROR = "infix-calc: standard input could not be read: %s\n"
WRITE_ERROR = "infix-calc: standard output could not be written: %s\n"

# The two transcripts of a turn that are spelled out line by line.
EMPTY_LINE_TURN = """

Tokens of the infix expression
***************************************************
The tokens of the arithmetic expression are:

Check the tokens one by one:


Tokens of the corresponding postfix expression
***************************************************
The tokens of the arithmetic expression are:

Check the tokens one by one:
Missing operator(s). Not a valid postfix expression.


******************************************
An invalid expression!! 
******************************************

"""

THREE_PLUS_FOUR_TIMES_TWO_TURN = """

Tokens of the infix expression
***************************************************
The tokens of the arithmetic expression are:
[Token 0]=3
[Token 1]=+
[Token 2]=4
[Token 3]=*
[Token 4]=2

Check the tokens one by one:
Numerical constant:\t [Token 0]=3\t numerical value =3
Numerical operator:\t [Token 1]=+
Numerical constant:\t [Token 2]=4\t numerical value =4
Numerical operator:\t [Token 3]=*
Numerical constant:\t [Token 4]=2\t numerical value =2


Tokens of the corresponding postfix expression
***************************************************
The tokens of the arithmetic expression are:
[Token 0]=3
[Token 1]=4
[Token 2]=2
[Token 3]=*
[Token 4]=+

Check the tokens one by one:
Numerical constant:\t [Token 0]=3\t numerical value =3
Numerical constant:\t [Token 1]=4\t numerical value =4
Numerical constant:\t [Token 2]=2\t numerical value =2
Numerical operator:\t [Token 3]=*
Numerical operator:\t [Token 4]=+


******************************************
The value of the expression is 11
******************************************

"""


def listing(tokens):
    """The listing block of a token list, with each class read off the text."""
    lines = [RULE_51, "The tokens of the arithmetic expression are:"]
    lines += ["[Token %d]=%s" % (i, t) for i, t in enumerate(tokens)]
    lines += ["", "Check the tokens one by one:"]
    for i, t in enumerate(tokens):
        if t != "." and re.fullmatch(r"[0-9]*\.?[0-9]*", t):
            lines.append("Numerical constant:\t [Token %d]=%s\t numerical value =%s"
                         % (i, t, "%g" % float(t)))
        elif t in ("+", "-", "*", "/"):
            lines.append("Numerical operator:\t [Token %d]=%s" % (i, t))
        elif t == "(":
            lines.append("Left parenthesis:\t [Token %d]=%s" % (i, t))
        elif t == ")":
            lines.append("Right parenthesis:\t [Token %d]=%s" % (i, t))
    return "".join(line + "\n" for line in lines)


def turn(infix, postfix, value=None, diagnostic=None, notice=False):
    """What one turn prints after its line has been read. `value` is the
    text of the value; without it the expression is invalid."""
    text = (LONG_NOTICE + "\n") if notice else ""
    text += "\n\nTokens of the infix expression\n" + listing(infix)
    text += "\n\nTokens of the corresponding postfix expression\n" + listing(postfix)
    if diagnostic:
        text += diagnostic + "\n"
    text += "\n\n" + RULE_42 + "\n"
    if value is None:
        text += "An invalid expression!! \n"
    else:
        text += "The value of the expression is %s\n" % value
    return text + RULE_42 + "\n\n"


def session(*turns):
    """A whole run: a prompt before every turn and one more at the end."""
    return "".join(PROMPT + t for t in turns) + PROMPT


SUM_119 = "+".join(["1"] * 60)  # 60 ones and 59 pluses: 119 characters
assert len(SUM_119) == 119
SUM_119_TOKENS = [t for t in SUM_119]
SUM_119_POSTFIX = ["1", "1", "+"] + ["1", "+"] * 58

CASES = [
    # name, input bytes, expected stdout, expected status, expected stderr
    ("empty input", b"", PROMPT, 0, ""),
    ("empty line", b"\n", session(EMPTY_LINE_TURN), 0, ""),
    ("blank line", b" \t \r\n", session(EMPTY_LINE_TURN), 0, ""),
    ("3+4*2", b"3+4*2\n", session(THREE_PLUS_FOUR_TIMES_TWO_TURN), 0, ""),
    ("last line without a newline", b"7-2",
     session(turn(["7", "-", "2"], ["7", "2", "-"], "5")), 0, ""),
    ("CRLF line", b"1 + 2\r\n",
     session(turn(["1", "+", "2"], ["1", "2", "+"], "3")), 0, ""),
    ("line of exactly 119 characters", SUM_119.encode() + b"\n",
     session(turn(SUM_119_TOKENS, SUM_119_POSTFIX, "60")), 0, ""),
    ("line longer than 119 characters",
     SUM_119.encode() + b"+1000\n2*3\n",
     session(turn(SUM_119_TOKENS, SUM_119_POSTFIX, "60", notice=True),
             turn(["2", "*", "3"], ["2", "3", "*"], "6")), 0, ""),
    ("long last line without a newline", SUM_119.encode() + b"9" * 5000,
     session(turn(SUM_119_TOKENS, SUM_119_POSTFIX, "60", notice=True)), 0, ""),
    ("NUL byte ends the line", b"4\x005+6\n",
     session(turn(["4"], ["4"], "4")), 0, ""),
    ("bytes from 128 to 255", b"\xff3+1 \xe9\n",
     session(turn(["\xff3", "+", "1", "\xe9"], ["1", "+"], diagnostic=MISSING_OPERAND)),
     0, ""),
    ("several independent lines", b"-3+4\n(3+4\n1 2\n8/0\n12/4/3\n",
     session(turn(["-", "3", "+", "4"], ["3", "-", "4", "+"], diagnostic=MISSING_OPERAND),
             turn(["(", "3", "+", "4"], ["3", "4", "+", "("], "7"),
             turn(["1", "2"], ["1", "2"], diagnostic=MISSING_OPERATOR),
             turn(["8", "/", "0"], ["8", "0", "/"], "inf"),
             turn(["12", "/", "4", "/", "3"], ["12", "4", "/", "3", "/"], "1")), 0, ""),
    ("names, punctuation and quotes", b'x = "a b" ; 2.50*(1+1.)\n',
     session(turn(["x", "=", '"a b"', ";", "2.50", "*", "(", "1", "+", "1.", ")"],
                  ["2.50", "1", "1.", "+", "*"], "5")), 0, ""),
    ("vertical tab and form feed", b"\v1\f+2\n",
     session(turn(["1", "+", "2"], ["1", "2", "+"], "3")), 0, ""),
    ("119 operators", b"+" * 119 + b"\n",
     session(turn(["+"] * 119, ["+"] * 119, diagnostic=MISSING_OPERAND)), 0, ""),
    ("119 left parentheses", b"(" * 119 + b"\n",
     session(turn(["("] * 119, ["("] * 119, diagnostic=MISSING_OPERATOR)), 0, ""),
    ("119 right parentheses", b")" * 119 + b"\n",
     session(turn([")"] * 119, [], diagnostic=MISSING_OPERATOR)), 0, ""),
    ("unterminated and glued quotes", b'"a\t b\n%"a b"\n',
     session(turn(['"a  b"'], [], diagnostic=MISSING_OPERATOR),
             turn(['%"a', 'b"'], [], diagnostic=MISSING_OPERATOR)), 0, ""),
    # What the README and the manual page show for tokens of no class.
    ("punctuation and letters against a numeral", b"2^3\n2%3\n2x+1\n",
     session(turn(["2", "^3"], ["2"], "2"), turn(["2", "%3"], ["2"], "2"),
             turn(["2x", "+", "1"], ["1", "+"], diagnostic=MISSING_OPERAND)), 0, ""),
    ("exponent form", b"123456789*10\n1/3\n",
     session(turn(["123456789", "*", "10"], ["123456789", "10", "*"], "1.23457e+09"),
             turn(["1", "/", "3"], ["1", "3", "/"], "0.333333")), 0, ""),
]


# The command line: the arguments, then what --help must say and the line
# that a wrong argument gives.
HELP_SAYS = ["standard input", "Ctrl-D", "end of the input", "--version", "man infix-calc"]
WRONG_ARGUMENT = "infix-calc: unknown argument '%s'; try 'infix-calc --help'\n"
# Arguments, and the one of them named as wrong.
WRONG_ARGUMENTS = [(["--frobnicate"], "--frobnicate"), (["-h"], "-h"), (["--help", "extra"], "extra")]


def check_arguments(command, version, failures):
    """--help and --version answer on standard output with status 0, a wrong
    argument on standard error with status 2; none of them reads a line."""
    def answer(*arguments):
        with given_file(b"1+1\n") as stdin:
            result = run(command + list(arguments), stdin)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    status, out, err = answer("--help")
    name = "--help"
    check(name + " (status)", status, 0, failures)
    check(name + " (stderr)", err, "", failures)
    check(name + " (usage line)", out.startswith("Usage: infix-calc [--help | --version]\n"),
          True, failures)
    check(name + " (says)", [said for said in HELP_SAYS if said not in out], [], failures)

    status, out, err = answer("--version")
    name = "--version"
    check(name + " (status)", status, 0, failures)
    check(name + " (stderr)", err, "", failures)
    if version:
        check(name + " (stdout)", out, "infix-calc %s\n" % version, failures)
    else:
        check(name + " (stdout)", bool(re.fullmatch(r"infix-calc [0-9]+(\.[0-9]+)*\n", out)),
              True, failures)

    for arguments, named in WRONG_ARGUMENTS:
        name = "wrong argument %s" % " ".join(arguments)
        status, out, err = answer(*arguments)
        check(name + " (status)", status, 2, failures)
        check(name + " (stdout)", out, "", failures)
        check(name + " (stderr)", err, WRONG_ARGUMENT % named, failures)
    return 2 + len(WRONG_ARGUMENTS)  # the cases, as counted at the end


def run(command, stdin, stdout=subprocess.PIPE, preexec_fn=None):
    return subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=TIMEOUT, preexec_fn=preexec_fn)


def check(name, actual, expected, failures):
    if actual != expected:
        failures.append("%s: expected %r, got %r" % (name, expected, actual))


def peak_rss_mb(pid):
    """The peak resident memory of a running process, from /proc (which,
    unlike the rusage of a child, is the process's own since its exec)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def check_bounded_memory(command, megabytes, limit_mb, failures):
    """Feeds one line of `megabytes` MB without a newline and checks that the
    calculator's memory stays bounded and its output is that of a long line."""
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    chunk = b"1" * (1 << 20)
    for _ in range(megabytes):
        process.stdin.write(chunk)
    process.stdin.flush()
    peak = peak_rss_mb(process.pid)
    out, err = process.communicate(timeout=TIMEOUT)
    name = "a %d MB line without a newline" % megabytes
    if peak > limit_mb:
        failures.append("%s: peak memory %.1f MB, more than %d MB" % (name, peak, limit_mb))
    digits = "1" * 119
    expected = session(turn([digits], [digits], "%g" % float(digits), notice=True))
    check(name + " (stdout)", out.decode("latin-1"), expected, failures)
    check(name + " (status)", process.returncode, 0, failures)
    check(name + " (stderr)", err.decode(), "", failures)


def check_many_lines(command, count, failures):
    given = b"".join(b"%d*2-1\n" % i if i % 3 else b"(%d\n" % i for i in range(count))
    result = run(command, given_file(given))
    out = result.stdout.decode("latin-1")
    name = "%d short lines" % count
    check(name + " (result blocks)", out.split("\n").count(RULE_42), 2 * count, failures)
    values = re.findall(r"The value of the expression is (.*)\n", out)
    expected = ["%g" % (i * 2 - 1) if i % 3 else "%g" % i for i in range(count)]
    check(name + " (values)", values == expected, True, failures)
    check(name + " (status)", result.returncode, 0, failures)


def check_every_byte(command, failures):
    # Every byte but the newline, in both orders, and a NUL that ends a line.
    lines = [bytes(b for b in range(1, 256) if b != 10), bytes(b for b in range(255, 0, -1) if b != 10)]
    result = run(command, given_file(b"\n".join(lines) + b"\n"))
    out = result.stdout.decode("latin-1")
    check("every byte (result blocks)", out.split("\n").count(RULE_42), 4, failures)
    check("every byte (status)", result.returncode, 0, failures)
    check("every byte (stderr)", result.stderr, b"", failures)


ONE_PLUS_ONE_TURN = turn(["1", "+", "1"], ["1", "1", "+"], "2")


def check_non_blocking_output(command, failures, turns=300):
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    with given_file(b"1+1\n" * turns) as stdin:
        process = subprocess.Popen(command, stdin=stdin, stdout=write_end,
                                   stderr=subprocess.PIPE)
    os.close(write_end)
    out = b""
    with os.fdopen(read_end, "rb", buffering=0) as reader:
        while True:
            # The pipe fills up while the reader dawdles.
            time.sleep(0.001)
            chunk = reader.read(4096)
            if not chunk:
                break
            out += chunk
    err = process.stderr.read()
    process.wait(timeout=TIMEOUT)
    name = "non-blocking output to a slow reader"
    check(name + " (stdout)", out.decode(), session(*[ONE_PLUS_ONE_TURN] * turns), failures)
    check(name + " (status)", process.returncode, 0, failures)
    check(name + " (stderr)", err.decode(), "", failures)


def check_non_blocking_input(command, failures, turns=20):
    read_end, write_end = os.pipe()
    os.set_blocking(read_end, False)
    process = subprocess.Popen(command, stdin=read_end, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    os.close(read_end)
    try:
        with os.fdopen(write_end, "wb", buffering=0) as writer:
            for _ in range(turns):
                # Half a line at a time, so that reads find the pipe empty.
                writer.write(b"1+")
                time.sleep(0.01)
                writer.write(b"1\n")
                time.sleep(0.01)
    except BrokenPipeError:
        pass  # the calculator gave up reading; its output says how
    out, err = process.communicate(timeout=TIMEOUT)
    name = "non-blocking input from a slow writer"
    check(name + " (stdout)", out.decode(), session(*[ONE_PLUS_ONE_TURN] * turns), failures)
    check(name + " (status)", process.returncode, 0, failures)
    check(name + " (stderr)", err.decode(), "", failures)


def descriptor_0_stays_closed():
    """Whether a program started with descriptor 0 closed finds it closed:
    a library preloaded into every program, as faketime(1) preloads its
    own (reprotest varies the time with it), may open a file first, which
    then takes the lowest free descriptor."""
    probe = [sys.executable, "-c",
             "import os, sys\ntry:\n    os.fstat(0)\nexcept OSError:\n    sys.exit(0)\nsys.exit(1)"]
    return subprocess.run(probe, stdin=subprocess.DEVNULL, preexec_fn=lambda: os.close(0),
                          timeout=TIMEOUT).returncode == 0


def given_file(data):
    stdin = tempfile.TemporaryFile()
    stdin.write(data)
    stdin.seek(0)
    return stdin


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("calc")
    parser.add_argument("--max-rss-mb", type=int, default=16)
    parser.add_argument("--light", action="store_true",
                        help="smaller inputs for the heavy cases, for slow runners")
    parser.add_argument("--version", default=None)
    parser.add_argument("--under", nargs=argparse.REMAINDER, default=[])
    args = parser.parse_args()
    command = args.under + [args.calc]
    failures = []
    for name, given, expected_out, expected_status, expected_err in CASES:
        with given_file(given) as stdin:
            result = run(command, stdin)
        check(name + " (stdout)", result.stdout.decode("latin-1"), expected_out, failures)
        check(name + " (status)", result.returncode, expected_status, failures)
        check(name + " (stderr)", result.stderr.decode("latin-1"), expected_err, failures)

    argument_cases = check_arguments(command, args.version, failures)
    check_every_byte(command, failures)
    check_many_lines(command, 10000 if args.light else 100000, failures)
    check_bounded_memory(command, 20 if args.light else 200, args.max_rss_mb, failures)

    # Output that cannot be written ends the run after the first turn.
    with given_file(b"1+1\n2+2\n") as stdin, open("/dev/full", "wb") as full:
        result = run(command, stdin, stdout=full)
    check("output to /dev/full (status)", result.returncode, 1, failures)
    check("output to /dev/full (stderr)", result.stderr.decode(),
          WRITE_ERROR % os.strerror(errno.ENOSPC), failures)

    # So does a pipe that its reader has closed, once SIGPIPE is ignored.
    with given_file(b"1+1\n" * 1000) as stdin:
        process = subprocess.Popen(
            command, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        process.stdout.read(100)
        process.stdout.close()
        err = process.stderr.read()
        process.wait(timeout=TIMEOUT)
    check("closed pipe (status)", process.returncode, 1, failures)
    check("closed pipe (stderr)", err.decode(), WRITE_ERROR % os.strerror(errno.EPIPE), failures)

    # Descriptors that a parent left non-blocking (as event loops do) are
    # waited for: a slow reader and a slow writer get every turn.
    check_non_blocking_output(command, failures)
    check_non_blocking_input(command, failures)

    # Input that cannot be read ends the run after the first prompt.
    with tempfile.TemporaryDirectory() as folder:
        fd = os.open(folder, os.O_RDONLY)
        try:
            result = run(command, fd)
        finally:
            os.close(fd)
    check("input is a directory (stdout)", result.stdout.decode(), PROMPT, failures)
    check("input is a directory (status)", result.returncode, 1, failures)
    check("input is a directory (stderr)", result.stderr.decode(),
          READ_ERROR % os.strerror(errno.EISDIR), failures)

    skipped = 0
    if descriptor_0_stays_closed():
        result = run(command, subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
        check("input closed (stdout)", result.stdout.decode(), PROMPT, failures)
        check("input closed (status)", result.returncode, 1, failures)
        check("input closed (stderr)", result.stderr.decode(),
              READ_ERROR % os.strerror(errno.EBADF), failures)
    else:
        print("SKIP input closed: a library preloaded here (LD_PRELOAD=%s) opens a file of its "
              "own before main, which takes descriptor 0" % os.environ.get("LD_PRELOAD", ""))
        skipped = 1

    for failure in failures:
        print("FAIL", failure[:2000])
    failed = len(set(f.split(" (")[0] for f in failures))
    print("%d passed, %d failed, %d skipped"
          % (len(CASES) + 9 + argument_cases - skipped - failed, failed, skipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
