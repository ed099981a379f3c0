"""What the terminal tests share: the calculator under test, whether it can be
run at a pseudo-terminal and edits lines there, a Latin-1 locale, and how a
run in which something was skipped ends.

The sessions themselves are `pty_session.Session` and, on pyte's screen
model, `pyte_screen.Screen`. The calculator is named with --calc or by the
environment variable INFIX_CALC; --no-editor says it is built without the
line editor, so that only the cases that hold without it run, and
--sanitized that it is built with the sanitizers, which need descriptors of
their own.
"""

import atexit
import os
import signal
import subprocess
import tempfile

import pytest

from pty_session import DEADLINE

# The calculator is started as a shell starts a command, with the default
# action for the hang-up that the tests send it. Under nohup, or any parent
# that ignores SIGHUP, the tests' processes would hand the ignored SIGHUP
# down to it, and a signal that comes ignored stays ignored.
signal.signal(signal.SIGHUP, signal.SIG_DFL)

# The exit status of a run in which something was skipped and nothing
# failed: CTest reports the test as skipped (SKIP_RETURN_CODE).
SKIPPED = 77

_skipped = []


def pytest_addoption(parser):
    group = parser.getgroup("infix-calc")
    group.addoption("--calc", default=os.environ.get("INFIX_CALC"),
                    help="the infix-calc program under test (default: $INFIX_CALC)")
    group.addoption("--no-editor", action="store_true",
                    help="infix-calc is built without the line editor")
    group.addoption("--sanitized", action="store_true",
                    help="infix-calc is built with the sanitizers")
    group.addoption("--seed", type=int, default=None,
                    help="the seed of the randomized tests (default: a fresh one each run)")
    group.addoption("--rounds", type=int, default=300,
                    help="how many rounds the randomized tests run (default: 300)")


def pytest_collectreport(report):
    if report.skipped:
        _skipped.append(report.nodeid)


def pytest_runtest_logreport(report):
    if report.skipped and not hasattr(report, "wasxfail"):
        _skipped.append(report.nodeid)


def pytest_sessionfinish(session, exitstatus):
    # Nothing to run is also a skip when a whole file was skipped (no pyte).
    if exitstatus in (pytest.ExitCode.OK, pytest.ExitCode.NO_TESTS_COLLECTED) and _skipped:
        session.exitstatus = SKIPPED


@pytest.fixture
def seed(pytestconfig):
    """The seed of a randomized test: the one given, or a fresh one."""
    given = pytestconfig.getoption("seed")
    return given if given is not None else int.from_bytes(os.urandom(4), "big")


@pytest.fixture(scope="session")
def calc_path(pytestconfig):
    """The calculator under test."""
    path = pytestconfig.getoption("calc")
    if not path:
        pytest.fail("no calculator to test: give --calc PATH or set INFIX_CALC", pytrace=False)
    if not os.access(path, os.X_OK):
        pytest.fail("%s is not a program that can be run" % path, pytrace=False)
    return path


@pytest.fixture(scope="session")
def pty_calc(calc_path):
    """The calculator, where a pseudo-terminal can be had."""
    try:
        for fd in os.openpty():
            os.close(fd)
    except OSError as error:
        pytest.skip("no pseudo-terminal here (%s)" % error)
    return calc_path


@pytest.fixture(scope="session")
def calc(pty_calc, pytestconfig):
    """The calculator, which edits lines at a pseudo-terminal."""
    if pytestconfig.getoption("no_editor"):
        pytest.skip("infix-calc is built without the line editor")
    return pty_calc


@pytest.fixture(scope="session")
def latin1_locale():
    """The environment of a Latin-1 locale made for the tests with localedef."""
    with tempfile.TemporaryDirectory() as folder:
        try:
            made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                                   os.path.join(folder, "en_US.ISO-8859-1")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=4 * DEADLINE, check=False).returncode == 0
        except (OSError, subprocess.TimeoutExpired):
            made = False
        if not made:
            pytest.skip("no ISO-8859-1 locale can be made (localedef, and Debian's locales)")
        yield {"LOCPATH": folder, "LANG": "en_US.ISO-8859-1"}



# Entries like xterm's, screen-w's and tmux-256color's that have no way back
# to the terminal's own attributes (no sgr0): there the editor shows no view
# of the line, and draws it byte for byte as the editor does for a caller
# without one. The sessions run at xterm-plain unless a test names another
# entry; the view itself is tested at the entries that have it.
PLAIN_ENTRIES = """\
xterm-plain|xterm without attributes,
\tsgr0@, use=xterm,
screen-w-plain|screen-w without attributes,
\tsgr0@, use=screen-w,
tmux-256color-plain|tmux-256color without attributes,
\tsgr0@, use=tmux-256color,
"""

_plain_terminfo = tempfile.TemporaryDirectory()
atexit.register(_plain_terminfo.cleanup)


def _compile_plain_entries():
    """Compiles PLAIN_ENTRIES into a folder that the sessions find through
    TERMINFO, before the system's database."""
    source = os.path.join(_plain_terminfo.name, "plain.src")
    with open(source, "w", encoding="ascii") as entries:
        entries.write(PLAIN_ENTRIES)
    compiled = os.path.join(_plain_terminfo.name, "terminfo")
    subprocess.run(["tic", "-x", "-o", compiled, source], check=True, capture_output=True)
    os.environ["TERMINFO"] = compiled


_compile_plain_entries()
