"""Plain lines at a terminal: where only one side is a terminal, or the editor
cannot be set up, the lines are read as they come and the run is that of a
piped one (a key that would move the cursor is a byte of the line). These
hold whether or not the calculator is built with the editor."""

import ctypes
import errno
import os
import platform
import struct

import pytest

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


# The audit architecture and the numbers of the signalfd system calls, where
# they are known.
SIGNALFD_CALLS = {"x86_64": (0xC000003E, (282, 289)), "aarch64": (0xC00000B7, (74,))}


def refuse_signalfd():
    """From here on, in this process and what it runs, signalfd fails with
    EMFILE (through a seccomp filter), as when no descriptor is left."""
    arch, calls = SIGNALFD_CALLS[platform.machine()]
    load, jump_if_equal, give = 0x20, 0x15, 0x06
    code = [(load, 0, 0, 4), (jump_if_equal, 0, len(calls) + 1, arch), (load, 0, 0, 0)]
    code += [(jump_if_equal, len(calls) - at, 0, call) for at, call in enumerate(calls)]
    code += [(give, 0, 0, 0x7FFF0000), (give, 0, 0, 0x00050000 | errno.EMFILE)]
    program = ctypes.create_string_buffer(b"".join(struct.pack("HBBI", *op) for op in code))

    class Filter(ctypes.Structure):
        _fields_ = [("length", ctypes.c_ushort), ("code", ctypes.c_void_p)]

    libc = ctypes.CDLL(None, use_errno=True)
    no_new_privileges, set_seccomp, with_filter = 38, 22, 2
    if (libc.prctl(no_new_privileges, 1, 0, 0, 0) != 0 or libc.prctl(
            set_seccomp, with_filter, ctypes.byref(Filter(len(code), ctypes.addressof(program))),
            0, 0) != 0):
        os.write(2, b"no seccomp filter: %s\n" % os.strerror(ctypes.get_errno()).encode())
        os._exit(127)


def test_plain_lines_where_the_editor_cannot_start(pty_calc):
    """Where the editor cannot be set up (no descriptor for the signals it
    watches) the lines are read as they come, as through a pipe, and the run
    goes on to its end."""
    if platform.machine() not in SIGNALFD_CALLS:
        pytest.skip("the numbers of signalfd's system calls are not known on %s"
                    % platform.machine())
    with Session(pty_calc, child=lambda calc, env: refuse_signalfd()) as s:
        s.type_bytes(LINE + b"\r")
        s.wait_turns(1)
        s.type(CTRL_D)
        status = s.exit_status()
    assert {"turns": s.turns(), "status": status} == \
        {"turns": piped_turns(pty_calc, [LINE]), "status": 0}
