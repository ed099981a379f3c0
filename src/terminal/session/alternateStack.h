#ifndef INFIX_CALC_TERMINAL_SESSION_ALTERNATE_STACK_H
#define INFIX_CALC_TERMINAL_SESSION_ALTERNATE_STACK_H

// A stack for the signal handlers that ask for it (SA_ONSTACK) to run on
// where the program's own is used up, as after a recursion without end:
// without one a fault there could not be taken (sigaltstack). Where the
// program has one already (AddressSanitizer sets up its own) that one is
// kept. One at a time.
class AlternateStack {
public:
    AlternateStack();
    ~AlternateStack();
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;
    AlternateStack(AlternateStack&&) = delete;
    AlternateStack& operator=(AlternateStack&&) = delete;

private:
    bool own_ = false;
};

#endif
