"""Plain lines at a terminal: where only one side is a terminal, or the editor
cannot be set up, the lines are read as they come and the run is that of a
piped one (a key that would move the cursor is a byte of the line). These
hold whether or not the calculator is built with the editor."""

import os
import resource

from pty_session import CTRL_D, LEFT, Session, piped_output, piped_turns

LINE = ("12+3" + LEFT + "4").encode()


def test_input_at_the_terminal_output_to_a_pipe(pty_calc):
    """Standard input the terminal, standard output a pipe: ^D at the start
    of a row is the end of the input to the terminal's own line editing,
    which ends the run with status 0; the output is that of a piped run byte
    for byte."""
    output_r, output_w = os.pipe()
    s = Session(pty_calc, child=lambda calc, env: os.dup2(output_w, 1))
    try:
        os.close(output_w)
        s.type_bytes(LINE + b"\r" + CTRL_D.encode())
        status = s.exit_status()
        output = b""
        while True:
            chunk = os.read(output_r, 65536)
            if not chunk:
                break
            output += chunk
    finally:
        s.close()
        os.close(output_r)
    assert {"status": status, "output": output} == \
        {"status": 0, "output": piped_output(pty_calc, [LINE])}


def test_output_at_the_terminal_input_from_a_pipe(pty_calc):
    """Standard input a pipe, standard output the terminal: the end of the
    input ends the run with status 0, and the terminal shows the output of a
    piped run byte for byte."""
    input_r, input_w = os.pipe()
    s = Session(pty_calc, child=lambda calc, env: os.dup2(input_r, 0))
    try:
        os.close(input_r)
        os.write(input_w, LINE + b"\n")
        os.close(input_w)
        status = s.exit_status()
    finally:
        s.close()
    assert {"status": status, "output": s.text()} == \
        {"status": 0, "output": piped_output(pty_calc, [LINE])}


# glibc's FD_SETSIZE: select(2) waits on no descriptor from this one up.
FD_SETSIZE = 1024


def leave_one_descriptor():
    """From here on, in this process and what it runs, one descriptor at a
    time can be opened beyond standard input, output and error: enough to
    load a library, but not for the pipe that the line editor's signals come
    through."""
    os.closerange(3, resource.getrlimit(resource.RLIMIT_NOFILE)[0])
    resource.setrlimit(resource.RLIMIT_NOFILE, (4, 4))


def fill_the_descriptors_select_can_wait_on():
    """Takes every descriptor below FD_SETSIZE, so that the line editor's
    signal pipe, and whatever else is opened, lands past them."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < FD_SETSIZE + 16:
        raise SystemExit("the descriptor limit %d is too low for this test" % hard)
    resource.setrlimit(resource.RLIMIT_NOFILE, (FD_SETSIZE + 16, hard))
    for descriptor in range(3, FD_SETSIZE):
        os.dup2(0, descriptor, inheritable=True)


# A build with the sanitizers needs two descriptors for a pipe of its own,
# through which it looks at memory, as many as the editor's pipe: there the
# descriptors are not cut short.
WAYS = {
    "no descriptor for its pipe": leave_one_descriptor,
    "its pipe past what select waits on": fill_the_descriptors_select_can_wait_on,
}


def pytest_generate_tests(metafunc):
    if "cannot_start" in metafunc.fixturenames:
        ways = [way for way in WAYS
                if not (metafunc.config.getoption("sanitized") and WAYS[way] is leave_one_descriptor)]
        metafunc.parametrize("cannot_start", [WAYS[way] for way in ways], ids=ways)


def test_plain_lines_where_the_editor_cannot_start(pty_calc, cannot_start):
    """Where the editor cannot be set up (no descriptor for its signal pipe,
    or none that select can wait on) the lines are read as they come, as
    through a pipe, and the run goes on to its end."""
    with Session(pty_calc, child=lambda calc, env: cannot_start()) as s:
        s.type_bytes(LINE + b"\r")
        s.wait_turns(1)
        s.type(CTRL_D)
        status = s.exit_status()
    assert {"turns": s.turns(), "status": status} == \
        {"turns": piped_turns(pty_calc, [LINE]), "status": 0}
