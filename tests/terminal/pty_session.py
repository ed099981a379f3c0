"""infix-calc on the far side of a pseudo-terminal: a session that types keys
at its prompts and reads what the terminal is sent, and what the terminal
tests share about the turns they see.

What a line typed at the editor gives is checked against the same bytes sent
through a pipe, whose transcripts the end-to-end tests check.
"""

import errno
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import termios
import time

PROMPT = b"Give me an infix arithmetic expression:"
PROMPT_TEXT = PROMPT.decode()
NOTICE = b"The input line is longer than 119 characters: only the first 119 are used."
# strerror's words, which differ between C libraries.
READ_ERROR = (b"infix-calc: standard input could not be read: %s\n"
              % os.strerror(errno.EIO).encode())
UP, DOWN, LEFT, RIGHT = "\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"
CTRL = {key: chr(ord(key) - ord("@")) for key in "ABCDEFHKLNPRTUWYZ\\"}
CTRL_D = CTRL["D"]
LOCALE_VARIABLES = ("LANG", "LANGUAGE")
# One turn of the dialogue: the notice of a long line if any, the listings
# and the value, up to the blank lines before the next prompt.
TURN = re.compile(rb"(?:%s\n)?\n\nTokens of the infix expression\n.*?\n\*{42}\n[^\n]*\n\*{42}\n\n"
                  % re.escape(NOTICE), re.S)

# The longest any one awaited thing may take. Every wait ends as soon as what
# it waits for holds, so this only bounds a failure; it is generous for a
# loaded machine and the sanitizer build.
DEADLINE = 30.0

# How often a condition that no descriptor signals is looked at again: the
# terminal's modes, and what /proc shows of the calculator (how much it has
# read, what it waits in). Nothing can be waited on for these, so they are
# polled, reading what the terminal shows meanwhile.
POLL_INTERVAL = 0.02


def environment(variables):
    """The environment of the tests with no locale but `variables`, where
    a variable given as None is left out."""
    env = {name: value for name, value in os.environ.items()
           if name not in LOCALE_VARIABLES and not name.startswith("LC_")}
    env.update({"TERM": "xterm-plain", **variables})
    return {name: value for name, value in env.items() if value is not None}


class Session:
    """infix-calc on the far side of a pseudo-terminal.

    `child`, if given, runs in the child before it starts the calculator and
    may start it itself (it gets the path and the environment); `feed`, if
    given, gets everything the terminal is sent."""

    def __init__(self, calc, env=None, rows=24, columns=80, child=None, feed=None):
        env = environment(env or {"LANG": "C.UTF-8"})
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            try:
                keyboard_signals_by_default()
                set_size(0, rows, columns)
                if child:
                    child(calc, env)
                os.execve(calc, [calc], env)
            finally:
                os._exit(127)
        # The process that reads the terminal: the calculator, unless a
        # child started it under itself (a shell), which then names it.
        self.reader = self.pid
        self.seen = b""
        self.feed = feed
        self.ended = False

    def _read(self):
        """Takes what the terminal has to show; empty once it is closed."""
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            chunk = b""
        self.seen += chunk
        if chunk and self.feed:
            self.feed(chunk)
        return chunk

    def read_some(self, timeout):
        """Reads what the terminal shows within `timeout` seconds; False when
        nothing came."""
        if not select.select([self.fd], [], [], max(timeout, 0))[0]:
            return False
        if not self._read():
            raise AssertionError("the terminal closed; it showed:\n%s" % self.tail())
        return True

    def wait_for(self, done, what, timeout=DEADLINE):
        """Reads until `done()` holds, where `done` looks only at what the
        terminal has shown: it can change only when more comes."""
        deadline = time.monotonic() + timeout
        while not done():
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("waited for %s; the terminal shows:\n%s" % (what, self.tail()))
            self.read_some(left)

    def poll_until(self, holds, what, timeout=DEADLINE):
        """Reads until `holds()` holds, where `holds` looks at what no
        descriptor signals (see POLL_INTERVAL)."""
        deadline = time.monotonic() + timeout
        while not holds():
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("waited for %s; the terminal shows:\n%s" % (what, self.tail()))
            self.read_some(min(left, POLL_INTERVAL))

    def poll_quietly(self, holds, what, timeout=DEADLINE):
        """As poll_until, but reads nothing of what the terminal shows
        meanwhile."""
        deadline = time.monotonic() + timeout
        while not holds():
            if time.monotonic() > deadline:
                raise AssertionError("waited for %s" % what)
            time.sleep(POLL_INTERVAL)

    def read_until(self, pattern, count=1, timeout=DEADLINE):
        """Reads until `pattern` has been shown `count` times in all."""
        if isinstance(pattern, str):
            pattern = pattern.encode("latin-1")
        self.wait_for(lambda: len(re.findall(pattern, self.text())) >= count,
                      "%r (%d times)" % (pattern, count), timeout)

    def editing(self):
        """Whether the terminal is in the editor's mode: no echo, no lines."""
        return termios.tcgetattr(self.fd)[3] & (termios.ECHO | termios.ICANON) == 0

    def ready(self):
        """Waits for the editor to read: until then, what is typed would be
        echoed by the terminal itself."""
        self.poll_until(self.editing, "the editor to read")

    def wait_blocked(self):
        """Waits for the calculator to wait for the terminal, so that a
        signal sent now interrupts that wait."""
        self.poll_until(lambda: waits_for_input(self.reader), "the calculator to wait")

    def type(self, *keys):
        """Types keys, given one by one or in lists."""
        self.type_bytes("".join("".join(key) for key in keys).encode())

    def type_bytes(self, data):
        os.write(self.fd, data)

    def type_read(self, data, settle=False, untimed=False):
        """Types `data` and waits until the calculator has read it, so that
        what is typed next comes to it in a read of its own; to `settle`,
        also until it waits for the terminal again (`untimed`: as
        waits_for_input has it) and all it wrote has been read here."""
        before = bytes_read(self.reader)
        self.type_bytes(data)

        def done():
            if bytes_read(self.reader) < before + len(data):
                return False
            return not settle or (waits_for_input(self.reader, untimed) and
                                  not select.select([self.fd], [], [], 0)[0])

        self.poll_until(done, "the calculator to read %r" % data[:40])

    def enter(self, *keys):
        """Types a line at the editor once it reads, and waits for its turn
        and the next prompt."""
        count = len(self.turns()) + 1
        self.ready()
        self.type(*keys, "\r")
        self.wait_turns(count)

    def wait_turns(self, count):
        """Waits for `count` turns in all and the prompt after the last: the
        editor that read their lines is done with, the next one is to come."""
        self.wait_for(lambda: len(self.turns()) >= count and self.text().endswith(PROMPT + b"\n"),
                      "turn %d" % count)

    def text(self):
        return self.seen.replace(b"\r", b"")

    def screen(self):
        return self.text().decode("latin-1")

    def tail(self):
        return self.text()[-2000:].decode("utf-8", "replace")

    def turns(self):
        return TURN.findall(self.text())

    def hang_up(self):
        """Closes the terminal's master side, as a terminal that goes away."""
        os.close(self.fd)
        self.fd = None

    def exit_status(self, timeout=DEADLINE):
        """Waits for the calculator to end, reading what the terminal shows
        meanwhile and all it holds after; its exit status."""
        ended = os.pidfd_open(self.pid)
        try:
            deadline = time.monotonic() + timeout
            reading = self.fd is not None
            while True:
                left = deadline - time.monotonic()
                watched = [ended, self.fd] if reading else [ended]
                ready = select.select(watched, [], [], max(left, 0))[0] if left > 0 else []
                if not ready:
                    raise AssertionError("infix-calc did not end; the terminal shows:\n%s"
                                         % self.tail())
                if reading and self.fd in ready:
                    # Closed, once the calculator has let go of it: nothing
                    # more to wait for there.
                    reading = bool(self._read())
                if ended in ready:
                    break
        finally:
            os.close(ended)
        _, status = os.waitpid(self.pid, 0)
        self.ended = True
        while reading and select.select([self.fd], [], [], 0)[0] and self._read():
            pass
        return os.waitstatus_to_exitcode(status)

    def __enter__(self):
        self.read_until(re.escape(PROMPT))
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        if not self.ended:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
            self.ended = True
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def bytes_read(pid):
    """How many bytes process `pid` has read so far, from any descriptor."""
    with open("/proc/%d/io" % pid) as io:
        return int(re.search(r"^rchar: (\d+)$", io.read(), re.M).group(1))


def keyboard_signals_by_default():
    """SIGINT and SIGQUIT with their default action, as an interactive shell
    gives them to what it runs: a test run that ignores them (as a batch job
    started in the background does) would otherwise hand that on to the
    calculator, which keeps a signal ignored that it found ignored."""
    for number in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)


def waits_for_input(pid, untimed=False):
    """Whether process `pid` is waiting for input in select(2) or poll(2);
    where `untimed`, with no end set to the wait (pselect6's timeout, its
    fifth argument, null), so that it has put nothing off until then."""
    with open("/proc/%d/wchan" % pid) as wchan:
        if wchan.read() not in ("do_select", "do_sys_poll"):
            return False
    if not untimed:
        return True
    with open("/proc/%d/syscall" % pid) as syscall:
        arguments = syscall.read().split()[1:]
    return len(arguments) > 4 and int(arguments[4], 16) == 0


def process_state(pid):
    """The state letter and the parent of process `pid`, as /proc gives them
    ("S" sleeping, "T" stopped, ...)."""
    with open("/proc/%d/stat" % pid) as stat:
        state, parent = stat.read().rsplit(")", 1)[1].split()[:2]
    return state, int(parent)


def child_of(pid):
    """The one child of process `pid`."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if process_state(int(entry))[1] == pid:
                    return int(entry)
            except (FileNotFoundError, ProcessLookupError):
                pass
    raise AssertionError("process %d has no child" % pid)


def waits_to_write(pid, terminal):
    """Whether the calculator, process `pid`, sleeps, not waiting for input, with
    output that the terminal (its master side) has not taken: it waits for
    the terminal to take more."""
    unread = struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0" * 4))[0]
    return process_state(pid)[0] == "S" and not waits_for_input(pid) and unread > 0


def signal_pending(pid, number):
    """Whether signal `number` waits to be taken by process `pid`."""
    with open("/proc/%d/status" % pid) as status:
        masks = dict(line.split(":", 1) for line in status if line.startswith(("SigPnd", "ShdPnd")))
    return any(int(mask, 16) >> (number - 1) & 1 for mask in masks.values())


def send_ctrl_d(session):
    """Ends the run with ^D at an empty line; the exit status."""
    session.ready()
    session.type(CTRL_D)
    return session.exit_status()


def piped_output(calc, lines):
    """What the calculator writes given `lines` (bytes) through a pipe."""
    data = b"".join(line + b"\n" for line in lines)
    return subprocess.run([calc], input=data, stdout=subprocess.PIPE, check=True,
                          timeout=DEADLINE).stdout


def piped_turns(calc, lines):
    """The turns of the calculator given `lines` (bytes) through a pipe."""
    return TURN.findall(piped_output(calc, lines))


def infix_tokens(turn):
    """The tokens of a turn's first listing."""
    listing = turn.split(b"Tokens of the infix expression\n", 1)[1].split(b"\nCheck the", 1)[0]
    return [token.decode("utf-8", "replace") for token in re.findall(rb"\[Token \d+\]=(.*)\n", listing)]


def value_of(turn):
    found = re.search(rb"The value of the expression is (.*)\n", turn)
    return found.group(1).decode() if found else None


def read_report(descriptor, timeout=DEADLINE):
    """What a helper process (a shell in the tests) reports on a pipe."""
    if not select.select([descriptor], [], [], timeout)[0]:
        raise AssertionError("the shell reported nothing")
    return os.read(descriptor, 100)


def read_available(descriptor):
    """What a pipe holds now."""
    data = b""
    while select.select([descriptor], [], [], 0)[0]:
        chunk = os.read(descriptor, 1000)
        if not chunk:
            break
        data += chunk
    return data


def last_prompt_row(rows, prompt=None):
    """The number of the last row of the last prompt line, or None. The
    prompt line may take several rows (`prompt`, by default the prompt line
    on one)."""
    prompt = prompt or [PROMPT_TEXT]
    for row in range(len(rows) - len(prompt), -1, -1):
        if rows[row:row + len(prompt)] == prompt:
            return row + len(prompt) - 1
    return None


def problems_under_prompt(rows, text, columns, prompt=None):
    """What is wrong with the rows under the last prompt line (`prompt`, as
    for last_prompt_row), which must be `text` wrapped `columns` wide and
    nothing else."""
    last = last_prompt_row(rows, prompt)
    if last is None:
        return ["no prompt line"]
    line = wrapped(text, columns)
    if rows[last + 1:] != line + [""] * (len(rows) - last - 1 - len(line)):
        return ["the rows under the prompt line are not the line %d wide" % columns]
    return []


def wrapped(text, columns):
    """`text` cut into rows `columns` wide."""
    return [text[at:at + columns] for at in range(0, len(text), columns)]


def expression(length):
    """An expression of `length` characters (not a multiple of 3) and its value."""
    text = ("12+" * length)[:length]
    return text, str(eval(text))


# What the job-control shell writes when its job stops.
STOPPED = b"\r\n[1]+  Stopped\r\n"


class JobControlShell:
    """A job-control shell of one job, the calculator, as the child of a
    Session: it gives the job the terminal, reports on `reports` when the
    job stops (b"stopped N") or ends (b"ended N"), and, stopped, says so on
    the terminal and takes it back until told to continue the job, in the
    foreground (fg) or with the terminal kept (kill -CONT). As bash does,
    it puts its own modes (those it started with) on the terminal when it
    takes it back, and leaves them there when it continues the job; without
    `own_modes`, it leaves the modes as the job left them. With
    `through_sh`, the job is sh -c, which runs the calculator and waits for
    it: a job of two processes, of which the shell waits for the first."""

    def __init__(self, through_sh=False, own_modes=True):
        self.reports, self._reports_w = os.pipe()
        self._commands_r, self._commands = os.pipe()
        self.through_sh = through_sh
        self.own_modes = own_modes

    def child(self, calc, env):
        os.close(self.reports)
        os.close(self._commands)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        own_modes = termios.tcgetattr(0)
        job = os.fork()
        if job == 0:
            os.setpgid(0, 0)
            os.tcsetpgrp(0, os.getpid())
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            keyboard_signals_by_default()
            if self.through_sh:
                os.execve("/bin/sh", ["sh", "-c", '"$0"; exit $?', calc], env)
            os.execve(calc, [calc], env)
        # Both sides put the job in its group, as shells do, so that the
        # group is there before either goes on. Where the job has already
        # run the program, setpgid fails with EACCES (a loaded machine):
        # the job made the group itself before that.
        try:
            os.setpgid(job, job)
        except PermissionError:
            pass
        os.tcsetpgrp(0, job)
        os.write(self._reports_w, b"job %d\n" % job)
        while True:
            _, status = os.waitpid(job, os.WUNTRACED)
            if not os.WIFSTOPPED(status):
                os.write(self._reports_w, b"ended %d\n" % os.waitstatus_to_exitcode(status))
                os._exit(0)
            os.tcsetpgrp(0, os.getpgrp())
            if self.own_modes:
                termios.tcsetattr(0, termios.TCSANOW, own_modes)
            # As shells say it, on a row of its own.
            os.write(1, STOPPED)
            os.write(self._reports_w, b"stopped %d\n" % os.WSTOPSIG(status))
            if os.read(self._commands_r, 1) == b"f":
                os.tcsetpgrp(0, job)
            os.killpg(job, signal.SIGCONT)

    def started(self):
        """Once the child runs: this side's ends of the pipes only, and the
        job's process."""
        os.close(self._reports_w)
        os.close(self._commands_r)
        self.job = int(self.report().split()[1])

    def report(self):
        return read_report(self.reports)

    def go_on(self):
        """Continues the job in the foreground, as fg does."""
        os.write(self._commands, b"f")

    def continue_in_background(self):
        """Continues the job while the shell keeps the terminal, as kill
        -CONT from elsewhere does."""
        os.write(self._commands, b"b")

    def close(self):
        os.close(self.reports)
        os.close(self._commands)
