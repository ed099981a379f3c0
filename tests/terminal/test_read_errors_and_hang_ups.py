"""A terminal that can no longer be read, or hangs up, while a line is edited
ends the run with status 1 and the read error on stderr, not a wait without
end."""

import os
import re
import select
import signal

import pytest

from pty_session import (DEADLINE, PROMPT, READ_ERROR, Session, read_available, read_report,
                         set_size, signal_pending, waits_for_input)


def test_a_terminal_that_hangs_up_is_a_read_error(calc):
    """When the terminal goes (its master side closed) and SIGHUP does not
    end the program, the read fails: status 1 and the line on stderr."""
    errors_r, errors_w = os.pipe()

    def child(calc, env):
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.dup2(errors_w, 2)

    try:
        with Session(calc, child=child) as s:
            os.close(errors_w)
            s.ready()
            s.type("1+")
            s.hang_up()
            status = s.exit_status()
            errors = os.read(errors_r, 1000)
    finally:
        os.close(errors_r)
    assert (status, errors) == (1, READ_ERROR)


@pytest.mark.parametrize("how", ["hung up", "hung up after a resize", "given to another group"])
def test_a_read_error_under_a_shell_ends_the_run(calc, how):
    """Run from a shell, so that it does not lead the session, with SIGHUP
    ignored (as nohup leaves it): a terminal that hangs up, also just after a
    resize, and one that the shell gives to another process group, are read
    errors (status 1, the line on stderr), not a wait without end."""
    assert run_under_a_shell(calc, how) == (1, READ_ERROR)


def run_under_a_shell(calc, how):
    """The status and stderr of the calculator under a shell, whose terminal
    goes away `how` while a line is edited."""
    errors_r, errors_w = os.pipe()
    reports_r, reports_w = os.pipe()
    commands_r, commands_w = os.pipe()

    def shell(calc, env):
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.dup2(errors_w, 2)
        job = os.fork()
        if job == 0:
            os.execve(calc, [calc], env)
        os.write(reports_w, b"%d\n" % job)
        if os.read(commands_r, 1) == b"t":
            # A process group that holds the terminal until the shell ends.
            shell_r, shell_w = os.pipe()
            other = os.fork()
            if other == 0:
                os.setpgid(0, 0)
                os.close(shell_w)
                os.read(shell_r, 1)
                os._exit(0)
            os.setpgid(other, other)
            os.tcsetpgrp(0, other)
            os.write(reports_w, b"taken\n")
        _, status = os.waitpid(job, 0)
        os.write(reports_w, b"%d\n" % os.waitstatus_to_exitcode(status))
        os._exit(0)

    try:
        with Session(calc, child=shell) as s:
            for descriptor in (errors_w, reports_w, commands_r):
                os.close(descriptor)
            job = int(read_report(reports_r))
            try:
                s.ready()
                s.type("1+")
                s.read_until(re.escape(PROMPT) + rb"\n1\+$")
                if how == "given to another group":
                    os.write(commands_w, b"t")
                    read_report(reports_r)
                    s.type("2")
                else:
                    os.write(commands_w, b"w")
                    if how == "hung up after a resize":
                        # Only the rows change: the line stays as it is drawn.
                        set_size(s.fd, 25, 80)
                        s.poll_until(lambda: not signal_pending(job, signal.SIGWINCH) and
                                     waits_for_input(job), "SIGWINCH taken")
                    s.hang_up()
                ended = select.select([reports_r], [], [], DEADLINE)[0]
                status = int(os.read(reports_r, 100)) if ended else "still running"
                errors = read_available(errors_r)
            finally:
                # What is still running when a check fails.
                try:
                    os.kill(job, signal.SIGKILL)
                except ProcessLookupError:
                    pass
    finally:
        for descriptor in (errors_r, reports_r, commands_w):
            os.close(descriptor)
    return status, errors
