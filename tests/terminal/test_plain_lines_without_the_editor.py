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


def leave_descriptors(count):
    """From here on, in this process and what it runs, `count` descriptors at
    a time can be opened beyond standard input, output and error: enough to
    load a library, but not for the pipe that the line editor's signals come
    through."""
    os.closerange(3, resource.getrlimit(resource.RLIMIT_NOFILE)[0])
    resource.setrlimit(resource.RLIMIT_NOFILE, (3 + count, 3 + count))


def pytest_generate_tests(metafunc):
    # The editor needs two descriptors, for the pipe its signals come
    # through. A build with the sanitizers needs two for a pipe of its own,
    # through which it looks at memory: one left is too few for it.
    if "descriptors_left" in metafunc.fixturenames:
        counts = [2] if metafunc.config.getoption("sanitized") else [1]
        metafunc.parametrize("descriptors_left", counts,
                             ids=[["one", "two"][count - 1] + " left" for count in counts])


def test_plain_lines_where_the_editor_cannot_start(pty_calc, descriptors_left):
    """Where the editor cannot be set up (no descriptor left for what it
    opens) the lines are read as they come, as through a pipe, and the run
    goes on to its end."""
    with Session(pty_calc, child=lambda calc, env: leave_descriptors(descriptors_left)) as s:
        s.type_bytes(LINE + b"\r")
        s.wait_turns(1)
        s.type(CTRL_D)
        status = s.exit_status()
    assert {"turns": s.turns(), "status": status} == \
        {"turns": piped_turns(pty_calc, [LINE]), "status": 0}
