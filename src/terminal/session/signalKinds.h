#ifndef INFIX_CALC_TERMINAL_SESSION_SIGNAL_KINDS_H
#define INFIX_CALC_TERMINAL_SESSION_SIGNAL_KINDS_H

#include <csignal>
#include <cstddef>

// What the line editor does with each signal number: take it through the
// signal pipe, pass it on as a fault, end the program at once, or leave it
// to its default action. Only what a signal handler may call.

// One more than the highest signal number of any system the program is
// built for, SIGRTMAX included. NSIG does not say it everywhere: strict
// POSIX declares none, and FreeBSD's is 32 though its real-time signals go
// up to 126. A number the system has no signal for is refused by
// sigaction(2), and so never taken.
constexpr int signalLimit = 129;

// Where `number` is among the signals taken through the pipe
// (SignalPipe::numbers), or their count where it is not one of them.
std::size_t placeInThePipe(int number);

// One of SignalPipe::numbers.
bool throughThePipe(int number);
// One of SignalPipe::faults.
bool isFault(int number);
// One of SignalPipe::endings.
bool endsTheProgram(int number);

// A signal whose default ends the program and that is neither taken
// through the pipe nor a fault: its handler puts the terminal back and ends
// the program at once.
bool endsAtOnce(int number);

// The signals taken through the pipe and those that end the program at
// once, blocked while a handler runs so that one handler ends the program
// or notes a signal before another starts.
sigset_t blockedWhileHandled();

#endif
