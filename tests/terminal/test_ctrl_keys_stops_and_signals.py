"""Ctrl-C, Ctrl-Z and Ctrl-D at the editor, the calculator stopped and
continued, and the terminal's modes once the run is over."""

import ast
import contextlib
import itertools
import os
import re
import resource
import signal
import subprocess
import termios
import time

import pytest

from pty_session import (CTRL, DEADLINE, LEFT, PROMPT, STOPPED, UP, JobControlShell, Session,
                         bytes_read, child_of, keyboard_signals_by_default, last_prompt_row,
                         process_state, send_ctrl_d, value_of, waits_for_input, waits_to_write)


def test_ctrl_d_at_an_empty_line_ends_with_status_0(calc):
    with Session(calc) as s:
        s.ready()
        s.type(CTRL["D"])
        assert s.exit_status() == 0


def test_ctrl_d_ends_on_a_row_of_its_own(calc):
    """^D at an empty line ends the run with status 0, and the terminal is
    left at the start of a row after the prompt line; before the prompt the
    editor has shown nothing of its own."""
    with Session(calc) as s:
        status = send_ctrl_d(s)
        first, last = s.seen.rsplit(PROMPT, 1)
    assert (status, first) == (0, b"\r\n\r\n")
    assert re.fullmatch(rb"\r*\n\r*\n", last), "after the last prompt: %r" % last


def test_ctrl_c_drops_the_line(calc):
    """^C drops what is typed, runs no turn for it, and the session goes on;
    the dropped line is not in the history."""
    with Session(calc) as s:
        s.ready()
        s.type("12+3")
        s.read_until(re.escape(PROMPT) + rb"\n12\+3$")
        # In one write: the editor reads again with these keys already typed.
        s.type(CTRL["C"], "2*3\r")
        s.wait_turns(1)
        # Marked, and the prompt line shown again for the fresh line.
        assert re.search(rb"\n12\+3\^C\r*\n" + re.escape(PROMPT) + rb"\r*\n2\*3", s.seen)
        s.enter(CTRL["C"], "7", CTRL["C"], UP)
        status = send_ctrl_d(s)
    assert {"values": [value_of(turn) for turn in s.turns()], "status": status} == \
        {"values": ["6", "6"], "status": 0}


def test_ctrl_z_stops_nothing_where_the_program_cannot_stop(calc):
    """In an orphaned process group ^Z, and SIGTSTP sent from elsewhere, stop
    nothing and end nothing: the line goes on being edited; and a stop from
    outside after them (SIGSTOP, while a turn waits to print) and the
    continue after it show nothing again."""
    with Session(calc) as s:
        # The calculator leads a session of its own, whose process group no
        # shell controls: job control cannot stop it.
        assert os.getsid(s.pid) == s.pid == os.getpgid(s.pid) != os.getsid(0)
        s.ready()
        s.type("1+")
        # Read before ^Z comes: a terminal that takes ^Z as its suspend
        # character drops what is typed ahead of it.
        s.read_until(re.escape(PROMPT) + rb"\n1\+$")
        s.type(CTRL["Z"], "2")
        s.read_until(re.escape(PROMPT) + rb"\n1\+2$")
        # Still in the editor's mode: the terminal echoes nothing itself.
        assert s.editing()
        s.enter("0")
        s.ready()
        s.type("4")
        s.read_until(re.escape(PROMPT) + rb"\n4$")
        s.wait_blocked()
        os.kill(s.pid, signal.SIGTSTP)
        s.type("3")
        s.read_until(re.escape(PROMPT) + rb"\n43$")
        assert s.editing()
        s.enter()
        fill_terminal(s, s.pid)
        os.kill(s.pid, signal.SIGSTOP)
        os.waitpid(s.pid, os.WUNTRACED)
        os.kill(s.pid, signal.SIGCONT)
        s.wait_turns(2 + LINES_TYPED_AHEAD)
        values = [value_of(turn) for turn in s.turns()[:2]]
        status = send_ctrl_d(s)
    assert {"values": values, "status": status} == {"values": ["21", "43"], "status": 0}
    # The first prompt line and one after each turn.
    assert s.text().count(PROMPT) == 3 + LINES_TYPED_AHEAD


@pytest.mark.parametrize("through_sh", [False, True], ids=["alone", "under-sh-c"])
def test_ctrl_z_stops_under_job_control(calc, through_sh):
    """Under a shell with job control ^Z stops the calculator with the
    terminal in its ordinary mode, and the whole job with it, as the
    terminal's suspend character does (under sh -c, sh too, for which the
    shell waits); when the shell continues it, the prompt line and the line
    are shown again and editing goes on."""
    shell = JobControlShell(through_sh)
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.ready()
            s.type("1+2")
            # Shown before ^Z comes: ^Z drops what is typed ahead of it.
            s.read_until(re.escape(PROMPT) + rb"\n1\+2$")
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, "the shell sees"
            assert not s.editing(), "the terminal's mode while stopped"
            shown = len(s.text())
            shell.go_on()
            s.wait_for(lambda: PROMPT + b"\n1+2" in s.text()[shown:], "the line shown again")
            s.enter("3")
            assert value_of(s.turns()[-1]) == "24"
            s.ready()
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()


def test_a_stop_sent_to_the_calculator_alone_stops_it_alone(calc):
    """SIGTSTP sent to the calculator, not to its job, stops the calculator
    alone, as that signal's own action would: under sh -c, sh goes on
    waiting for it, and the shell sees no stop of the job."""
    shell = JobControlShell(through_sh=True)
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.ready()
            calculator = child_of(shell.job)
            os.kill(calculator, signal.SIGTSTP)
            s.poll_until(lambda: process_state(calculator)[0] == "T", "the calculator to stop")
            os.kill(calculator, signal.SIGCONT)
            s.ready()
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()


def test_continuing_sets_the_editor_modes_again(calc):
    """Stopped where it cannot see it coming (SIGSTOP), while whoever had the
    terminal meanwhile put it back in its ordinary mode, the calculator sets
    the editor's mode again when it continues, shows the prompt line and the
    line again, and editing goes on; the modes it was continued in (one
    flag of them changed meanwhile) are those it leaves the terminal in."""
    with Session(calc) as s:
        s.ready()
        s.type("1+")
        s.read_until(re.escape(PROMPT) + rb"\n1\+$")
        os.kill(s.pid, signal.SIGSTOP)
        _, status = os.waitpid(s.pid, os.WUNTRACED)
        assert os.WIFSTOPPED(status), status
        modes = termios.tcgetattr(s.fd)
        assert not modes[0] & termios.IXANY
        modes[0] |= termios.IXANY
        modes[3] |= termios.ECHO | termios.ICANON
        termios.tcsetattr(s.fd, termios.TCSANOW, modes)
        shown = len(s.text())
        os.kill(s.pid, signal.SIGCONT)
        s.wait_for(lambda: PROMPT + b"\n1+" in s.text()[shown:], "the line shown again")
        s.enter("2")
        assert value_of(s.turns()[-1]) == "3", "the line entered"
        status = send_ctrl_d(s)
        left = termios.tcgetattr(s.fd)
    assert status == 0
    assert left[0] & termios.IXANY and left[3] & termios.ICANON


def test_the_terminal_keeps_its_own_modes(calc):
    """The terminal is left in the modes it had before the run, here with
    ECHONL and NOFLSH on, which the editor's modes for reading a line and
    for between lines turn off."""
    added = termios.ECHONL | termios.NOFLSH

    def child(calc, env):
        modes = termios.tcgetattr(0)
        modes[3] |= added
        termios.tcsetattr(0, termios.TCSANOW, modes)

    with Session(calc, child=child) as s:
        s.enter("1+2")
        status = send_ctrl_d(s)
        local = termios.tcgetattr(s.fd)[3]
    assert {
        "status": status,
        "ECHONL and NOFLSH after the run": local & added,
        "lines and echo after the run": local & (termios.ICANON | termios.ECHO),
    } == {
        "status": 0,
        "ECHONL and NOFLSH after the run": added,
        "lines and echo after the run": termios.ICANON | termios.ECHO,
    }


def test_sigint_ends_a_piped_run(calc_path):
    """Outside the editor SIGINT keeps its default action."""
    with subprocess.Popen([calc_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          preexec_fn=keyboard_signals_by_default) as run:
        run.stdout.read(len(b"\n\n" + PROMPT))
        run.send_signal(signal.SIGINT)
        assert run.wait(timeout=DEADLINE) == -signal.SIGINT


def calculator_of(shell):
    """The calculator that process `shell` started."""
    path = "/proc/%d/task/%d/children" % (shell, shell)
    with open(path) as children:
        return int(children.read().split()[0])


ENDINGS = [
    # (what, sent: a key typed, or a signal sent by another process, status)
    ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM),
    ("SIGHUP", signal.SIGHUP, 128 + signal.SIGHUP),
    ("SIGINT", signal.SIGINT, 128 + signal.SIGINT),
    ("SIGQUIT", signal.SIGQUIT, 128 + signal.SIGQUIT),
    ("Ctrl-\\", CTRL["\\"], 128 + signal.SIGQUIT),
] + [
    # Faults sent by another process: the default action after the modes.
    (signal.Signals(number).name, number, 128 + number)
    for number in (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGTRAP,
                   signal.SIGSYS)
]

# The faults that AddressSanitizer takes itself: it reports them and exits
# with status 1.
TAKEN_BY_SANITIZERS = (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE)


@pytest.mark.parametrize("sent, status", [case[1:] for case in ENDINGS],
                         ids=[case[0] for case in ENDINGS])
def test_an_end_by_a_signal_leaves_the_shell_and_the_terminal_as_they_were(calc, sent, status,
                                                                           pytestconfig):
    """A signal that ends the calculator, or Ctrl-\\, ends it alone, with the
    status of that signal, the terminal in the modes it was found in (here
    with ECHONL and NOFLSH on) and the cursor on a row of its own: the shell
    that started it goes on. A fault goes to the handler found after the
    terminal is put back: the default action, or the sanitizers' report."""
    if pytestconfig.getoption("sanitized") and sent in TAKEN_BY_SANITIZERS:
        status = 1
    kept = termios.ECHONL | termios.NOFLSH | termios.ICANON | termios.ECHO

    def shell(calc, env):
        modes = termios.tcgetattr(0)
        modes[3] |= kept
        termios.tcsetattr(0, termios.TCSANOW, modes)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        os.execve("/bin/sh", ["sh", "-c", '"$0"; echo "went on after $?"', calc], env)

    with Session(calc, child=shell) as s:
        s.ready()
        s.type("12+3")
        s.read_until(re.escape(PROMPT) + rb"\n12\+3$")
        if isinstance(sent, str):
            s.type(sent)
        else:
            calculator = calculator_of(s.pid)
            s.poll_until(lambda: waits_for_input(calculator), "the calculator to wait")
            os.kill(calculator, sent)
        s.read_until(rb"\nwent on after %d\n" % status)
        modes = termios.tcgetattr(s.fd)[3]
        assert s.exit_status() == 0
    assert modes & kept == kept
    assert re.search(rb"\n12\+3(\^\\)?\r*\n", s.seen), s.seen[-100:]


# A signal whose default ends the program, which the editor does not wait
# for (SIGUSR1), while a line is drawn: the cursor goes down to the row
# after the line, wherever it stood in it, and no further.
AT_ONCE = [
    # (what, keys typed, the rows the line takes at 80 columns)
    ("a line on two rows, the cursor at its end", "1+" * 45 + "1", 2),
    ("the same line, the cursor at its start", "1+" * 45 + "1" + CTRL["A"], 2),
    ("a line that fills its row, the cursor past it", "1+" * 39 + "12", 1),
]


@pytest.mark.parametrize("keys, rows", [case[1:] for case in AT_ONCE],
                         ids=[case[0] for case in AT_ONCE])
def test_an_end_at_once_leaves_the_cursor_on_the_row_after_the_line(calc, keys, rows):
    pytest.importorskip("pyte")
    from pyte_screen import Screen

    def shell(calc, env):
        # The shell's own word on how its child ended goes nowhere.
        os.execve("/bin/sh", ["sh", "-c", 'exec 2>/dev/null; "$0"; echo "went on after $?"', calc],
                  env)

    line = keys.replace(CTRL["A"], "")
    screen = Screen(calc, 24, 80, child=shell)
    with screen.session as s:
        s.ready()
        s.type(keys)
        calculator = calculator_of(s.pid)

        def drawn():
            shown = screen.rows()
            top = last_prompt_row(shown)
            return top is not None and "".join(shown[top + 1:top + 1 + rows]) == line

        s.wait_for(drawn, "the line drawn")
        s.poll_until(lambda: waits_for_input(calculator), "the calculator to wait")
        top = last_prompt_row(screen.rows())
        os.kill(calculator, signal.SIGUSR1)
        ended = "went on after %d" % (128 + signal.SIGUSR1)
        s.wait_for(lambda: ended in screen.rows(), "the shell to go on")
        assert screen.rows().index(ended) == top + 1 + rows, screen.show()


LINES_TYPED_AHEAD = 40


def fill_terminal(s, pid):
    """Types lines ahead and reads nothing until the calculator, process
    `pid`, waits to print a turn, as when nobody reads the terminal."""
    s.type_bytes(b"".join(b"%d*3\r" % count for count in range(LINES_TYPED_AHEAD)))
    s.poll_quietly(lambda: waits_to_write(pid, s.fd), "the calculator to wait to write")


@contextlib.contextmanager
def waiting_to_print(calc):
    """A session whose calculator waits to print a turn."""
    with Session(calc) as s:
        s.ready()
        fill_terminal(s, s.pid)
        yield s


def test_a_stop_while_a_turn_prints_shows_the_prompt_line_once(calc):
    """Stopped and continued while it waits to print a turn: the prompt
    line comes once for each line, as the dialogue prints it."""
    with waiting_to_print(calc) as s:
        os.kill(s.pid, signal.SIGSTOP)
        os.waitpid(s.pid, os.WUNTRACED)
        os.kill(s.pid, signal.SIGCONT)
        s.wait_turns(LINES_TYPED_AHEAD)
        s.type(CTRL["D"])
        assert s.exit_status() == 0
    assert s.text().count(PROMPT) == LINES_TYPED_AHEAD + 1


def test_a_stop_from_outside_after_a_ctrl_z_shows_nothing_again(calc):
    """Once ^Z has stopped it and the shell has continued it, a stop that
    the calculator does not see coming (SIGSTOP, while it waits to print a
    turn) and the continue after it show the prompt line no more often than
    the dialogue prints it."""
    shell = JobControlShell()
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.ready()
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, "the shell sees"
            shell.go_on()
            s.wait_for(lambda: s.text().count(PROMPT) == 2, "the prompt line shown again")
            fill_terminal(s, shell.job)
            os.kill(shell.job, signal.SIGSTOP)
            s.read_until(re.escape(STOPPED.replace(b"\r", b"")), count=2)
            assert shell.report() == b"stopped %d\n" % signal.SIGSTOP, "the shell sees"
            shell.go_on()
            s.wait_turns(LINES_TYPED_AHEAD)
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()
    # The first prompt line, the one shown again after ^Z, one after each turn.
    assert s.text().count(PROMPT) == LINES_TYPED_AHEAD + 2


def test_a_signal_that_ends_the_program_ends_it_while_a_turn_waits_to_print(calc):
    """SIGTERM while it waits to print a turn ends the calculator all the
    same, at once, with its status and the terminal in the modes it was
    found in."""
    with waiting_to_print(calc) as s:
        os.kill(s.pid, signal.SIGTERM)
        s.poll_quietly(lambda: os.waitid(os.P_PID, s.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT),
                       "the calculator to end, nothing read")
        modes = termios.tcgetattr(s.fd)[3]
        assert s.exit_status() == -signal.SIGTERM
    assert modes & (termios.ICANON | termios.ECHO) == termios.ICANON | termios.ECHO


def test_ctrl_z_in_a_search_shows_the_search_again_and_it_goes_on(calc):
    """Stopped by ^Z inside a search of the lines used (Ctrl-R) and brought
    back by the shell: the search's row is shown again under the prompt
    line, and what is typed next goes on searching."""
    shell = JobControlShell()
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.enter("3*4")
            s.enter("1+2")
            s.ready()
            s.type(CTRL["R"], "3")
            searching = "(reverse-i-search)`3': 3*4"
            s.read_until(re.escape(PROMPT + b"\n" + searching.encode()))
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, "the shell sees"
            shown = len(s.text())
            shell.go_on()
            s.wait_for(lambda: PROMPT + b"\n" + searching.encode() in s.text()[shown:],
                       "the search shown again")
            # Still searching: the key goes into what is searched for.
            s.type("*", "\r")
            s.wait_turns(3)
            assert value_of(s.turns()[-1]) == "12"
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()


@pytest.mark.parametrize("left, value, through_sh, shell_modes", [
    (0, "24", False, True), (1, "33", False, True), (0, "24", True, True),
    (0, "24", False, False),
], ids=["the cursor at the end", "the cursor inside the line", "under sh -c",
        "the modes left as the calculator left them"])
def test_a_continue_in_the_background_draws_nothing_and_fg_draws_the_line_once(calc, left, value,
                                                                               through_sh,
                                                                               shell_modes):
    """Stopped from outside (kill -STOP to the job), continued from outside
    while the shell has the terminal (kill -CONT): the calculator touches
    nothing and stops again, as a job in the background that wants its
    terminal does (SIGTTOU, to its whole process group: under sh -c, sh
    stops with it, and the shell, which waits for sh, sees the job stop);
    brought to the foreground (fg), it shows the prompt line and the line
    once, and editing goes on. The terminal here does not say where its
    cursor is, and the shell has written on it: a row is begun where the
    cursor is, without going to the line's end first. So it is where
    nobody changed the terminal's modes while it was away (`shell_modes`
    off): the time away alone tells that the line is to be shown again."""
    shell = JobControlShell(through_sh, own_modes=shell_modes)
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.ready()
            calculator = child_of(shell.job) if through_sh else shell.job
            s.type("1+2", LEFT * left)
            s.read_until(re.escape(PROMPT) + rb"\n1\+2")
            typed = len("1+2" + LEFT * left)
            s.poll_until(lambda: bytes_read(calculator) >= typed and waits_for_input(calculator),
                         "the calculator to read the keys and wait")
            os.killpg(shell.job, signal.SIGSTOP)
            assert shell.report() == b"stopped %d\n" % signal.SIGSTOP, "the shell sees"
            s.read_until(re.escape(STOPPED.replace(b"\r", b"")))
            if shell_modes:
                # The shell's own modes, as a shell sets them when a job stops.
                modes = termios.tcgetattr(s.fd)
                modes[3] |= termios.ECHO | termios.ICANON
                termios.tcsetattr(s.fd, termios.TCSANOW, modes)
            before = s.text()
            shell.continue_in_background()
            assert shell.report() == b"stopped %d\n" % signal.SIGTTOU, "the shell sees"
            s.read_until(re.escape(STOPPED.replace(b"\r", b"")), count=2)
            # Nothing but what the shell wrote.
            assert s.text() == before + STOPPED.replace(b"\r", b"")
            assert s.editing() != shell_modes, "the modes kept while away"
            shell.go_on()
            s.wait_for(lambda: s.text().count(PROMPT) == 2, "the prompt line shown again")
            shown_again = len(before + STOPPED.replace(b"\r", b""))
            s.wait_for(lambda: re.search(re.escape(PROMPT) + rb"\n1\+2", s.text()[shown_again:]),
                       "the line shown again")
            # After the question where the cursor is, unanswered.
            assert re.match(rb"(\x1b\[6n)?\n" + re.escape(PROMPT) + rb"\n1\+2",
                            s.text()[shown_again:]), s.text()
            s.type("3")
            if not left:
                s.read_until(re.escape(PROMPT) + rb"\n1\+23$")
            s.enter()
            assert value_of(s.turns()[-1]) == value
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()
    # The first prompt line, the one shown again after fg, the one after the
    # turn.
    assert s.text().count(PROMPT) == 3


@pytest.mark.parametrize("line, value", [("1+2", "21"), ("1+" * 9 + "11", "119")],
                         ids=["a line shorter than the row", "a line that fills the row"])
def test_ctrl_z_and_fg_begin_a_row_at_a_terminal_that_does_not_say_where_its_cursor_is(
        calc, terminfo_without_question, line, value):
    """Stopped by ^Z and brought back by fg at a terminal whose entry has no
    cursor position request (u7): the terminal is not asked where its
    cursor is, and as the shell has written on it meanwhile, a row of its
    own is begun for the prompt line, also where the line filled its row
    and the cursor was left at the start of the next; then editing goes
    on."""
    env = {"LANG": "C.UTF-8", "TERM": "xterm-without-u7", "TERMINFO": terminfo_without_question}
    shell = JobControlShell()
    try:
        with Session(calc, env=env, columns=len(line), child=shell.child) as s:
            shell.started()
            s.ready()
            s.type(line)
            s.read_until(re.escape(PROMPT + b"\n" + line.encode()))
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, "the shell sees"
            s.read_until(re.escape(STOPPED.replace(b"\r", b"")))
            shown = len(s.text())
            shell.go_on()
            s.wait_for(lambda: PROMPT + b"\n" + line.encode() in s.text()[shown:],
                       "the line shown again")
            again = s.text()[shown:]
            s.enter("0")
            entered = value_of(s.turns()[-1])
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
    finally:
        shell.close()
    assert re.match(rb"\n" + re.escape(PROMPT + b"\n" + line.encode()), again), again
    assert b"\x1b[6n" not in s.seen
    assert entered == value, "the line entered with a 0 typed after fg"


def type_moves_without_end(s):
    """Types Ctrl-A and Ctrl-E by turns from a process of its own, each as
    soon as the calculator has read the one before; the process."""
    writer = os.fork()
    if writer == 0:
        try:
            for number in itertools.count():
                before = bytes_read(s.pid)
                s.type(CTRL["A"] if number % 2 == 0 else CTRL["E"])
                while bytes_read(s.pid) <= before:
                    pass
        finally:
            os._exit(0)
    return writer


def test_a_stop_that_cannot_happen_leaves_the_modes_alone_however_fast_keys_come(calc):
    """Where job control cannot stop the calculator (it leads its session),
    SIGTSTP from outside and ^Z change nothing, not even for a moment: keys
    that come while it takes them are never echoed by the terminal (as ^A or
    ^E, its echo of control characters) nor shown twice. Keys come without
    a pause while the signals are sent and ^Z is typed, one after another,
    each once the calculator has read two keys since the one before."""
    rounds = 2000
    with Session(calc) as s:
        s.ready()
        s.type("1")
        s.read_until(re.escape(PROMPT) + rb"\n1$")
        writer = type_moves_without_end(s)
        try:
            for number in range(rounds):
                before = bytes_read(s.pid)
                if number % 2:
                    s.type(CTRL["Z"])
                else:
                    os.kill(s.pid, signal.SIGTSTP)
                deadline = time.monotonic() + DEADLINE
                while bytes_read(s.pid) < before + 3 and time.monotonic() < deadline:
                    pass
                while s.read_some(0):
                    pass
        finally:
            os.kill(writer, signal.SIGKILL)
            os.waitpid(writer, 0)
        s.enter(CTRL["E"], "2")
        value = value_of(s.turns()[-1])
        status = send_ctrl_d(s)
    assert {"value": value, "status": status} == {"value": "12", "status": 0}
    assert b"^A" not in s.seen and b"^E" not in s.seen, s.tail()
    assert s.text().count(PROMPT) == 2


@pytest.mark.parametrize("index, character, keys, value", [
    # Ctrl-X as the interrupt character drops the line, and 34 is read anew;
    # as the Ctrl-X prefix it would take the 3.
    (termios.VINTR, "\x18", "\x1834", "34"),
    # Ctrl-T as the kill character discards the line typed so far (Ctrl-X
    # would stay the prefix: readline binds no prefix over).
    (termios.VKILL, CTRL["T"], "5" + CTRL["T"] + "34", "34"),
    # Ctrl-T as the erase character rubs out the 2, where it would swap.
    (termios.VERASE, CTRL["T"], CTRL["T"] + "4", "14"),
], ids=["stty intr ^X", "stty kill ^T", "stty erase ^T"])
def test_special_characters_changed_while_stopped_are_taken_after_fg(calc, index, character, keys,
                                                                     value):
    """A special character changed at the shell while ^Z has stopped the
    calculator acts, from the continue on, as the terminal's character does
    under readline; the modes left at the end carry it too."""
    shell = JobControlShell()
    try:
        with Session(calc, child=shell.child) as s:
            shell.started()
            s.ready()
            s.type("12")
            s.read_until(re.escape(PROMPT) + rb"\n12$")
            s.type(CTRL["Z"])
            assert shell.report() == b"stopped %d\n" % signal.SIGTSTP, "the shell sees"
            # As stty at the shell's prompt sets it.
            modes = termios.tcgetattr(s.fd)
            modes[6][index] = character.encode()
            termios.tcsetattr(s.fd, termios.TCSANOW, modes)
            shown = len(s.text())
            shell.go_on()
            s.wait_for(lambda: PROMPT + b"\n12" in s.text()[shown:], "the line shown again")
            s.enter(keys)
            entered = value_of(s.turns()[-1])
            s.type(CTRL["D"])
            assert shell.report() == b"ended 0\n", "the shell sees"
            left = termios.tcgetattr(s.fd)[6][index]
    finally:
        shell.close()
    assert {"value": entered, "character left": left} == {"value": value,
                                                          "character left": character.encode()}


def not_ending_by_default():
    """The signals whose default action is not to end the program: ignored,
    stopping or continuing it, or that cannot be caught."""
    names = ["SIGCHLD", "SIGURG", "SIGWINCH", "SIGCONT", "SIGTSTP", "SIGTTIN", "SIGTTOU",
             "SIGSTOP", "SIGKILL", "SIGINFO", "SIGTHR", "SIGLIBRT", "SIGLWP", "SIGWAITING",
             "SIGCANCEL", "SIGFREEZE", "SIGTHAW"]
    if not os.uname().sysname == "Linux":
        names.append("SIGIO")
    return {getattr(signal, name) for name in names if hasattr(signal, name)}


def signal_name(number):
    if signal.SIGRTMIN <= number <= signal.SIGRTMAX:
        return "SIGRTMIN+%d" % (number - signal.SIGRTMIN)
    return signal.Signals(number).name


# Every signal of the system that ends the program by default, in the order
# of their numbers.
ENDING_BY_DEFAULT = sorted(set(signal.valid_signals()) - not_ending_by_default())


@contextlib.contextmanager
def session_with_modes(calc):
    """A session, and the terminal's modes as the calculator found them.
    The calculator starts with the signals' default actions, as a shell
    starts it (Python ignores SIGPIPE and SIGXFSZ, and a child keeps that)."""
    found, told = os.pipe()

    def child(calc, env):
        for number in ENDING_BY_DEFAULT:
            signal.signal(number, signal.SIG_DFL)
        os.close(found)
        os.write(told, repr(termios.tcgetattr(0)).encode())
        os.close(told)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    with Session(calc, child=child) as s:
        os.close(told)
        with os.fdopen(found, "rb") as modes:
            before = ast.literal_eval(modes.read().decode())
        yield s, before


def sanitized_status(number, pytestconfig):
    """The status of an end by `number`, which the sanitizers take for
    themselves when it is theirs."""
    if pytestconfig.getoption("sanitized") and number in TAKEN_BY_SANITIZERS:
        return 1
    return -number


@pytest.mark.parametrize("number", ENDING_BY_DEFAULT, ids=signal_name)
def test_every_signal_that_ends_by_default_puts_the_terminal_back_while_editing(
        calc, number, pytestconfig):
    """Sent while a line is edited, a signal whose default ends the program
    ends it as that signal does, the terminal in the modes found."""
    with session_with_modes(calc) as (s, before):
        s.ready()
        s.type("12+3")
        s.read_until(re.escape(PROMPT) + rb"\n12\+3$")
        s.poll_until(lambda: waits_for_input(s.pid), "the calculator to wait")
        os.kill(s.pid, number)
        s.poll_quietly(lambda: os.waitid(os.P_PID, s.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT),
                       "the calculator to end")
        after = termios.tcgetattr(s.fd)
        assert s.exit_status() == sanitized_status(number, pytestconfig)
    assert after == before


@pytest.mark.parametrize("number", [signal.SIGPIPE, signal.SIGIO, signal.SIGUSR2,
                                    signal.SIGRTMIN, signal.SIGRTMAX], ids=signal_name)
def test_a_signal_that_ends_by_default_puts_the_terminal_back_while_a_turn_prints(calc, number):
    """Sent while a turn waits to print, with nothing reading the terminal,
    it ends the program at once, the terminal in the modes found."""
    with session_with_modes(calc) as (s, before):
        s.ready()
        fill_terminal(s, s.pid)
        os.kill(s.pid, number)
        s.poll_quietly(lambda: os.waitid(os.P_PID, s.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT),
                       "the calculator to end, nothing read")
        after = termios.tcgetattr(s.fd)
        assert s.exit_status() == -number
    assert after == before
