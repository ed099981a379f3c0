#ifndef INFIX_CALC_TERMINAL_SESSION_RESIZE_RUN_H
#define INFIX_CALC_TERMINAL_SESSION_RESIZE_RUN_H

#include <chrono>

// Changes of the terminal's size that come in a run, as while a window's
// edge is dragged. tmux lays out its lines again at every change as it
// comes, but tells the program in it (TIOCSWINSZ, and so SIGWINCH) of at
// most one in each 250 ms, the last: what the program draws in between
// reaches a terminal of another width than the one it reads, and is laid
// out there at that one. So at a terminal not known to keep its rows, once
// a change has been drawn nothing is drawn until no other has come for
// `quiet`; the change held is then drawn as one, from the width last drawn
// at to the one the terminal says now. That is what tmux shows, as it lays
// out each line anew from its cells every time. Where the terminal's
// answers showed that a drawing reached it at another width all the same
// (unsure), the screen is drawn afresh once the run ends.
class ResizeRun {
public:
    using Clock = std::chrono::steady_clock;

    // Longer than tmux's 250 ms between the changes it tells of, with room
    // for a busy machine.
    static constexpr Clock::duration quiet = std::chrono::milliseconds(400);

    // A change of size to `columns` came at `now`. True where it is to be
    // drawn now; false where a run holds it until the run ends.
    bool came(Clock::time_point now, int columns);
    // A change was drawn at `now`: a run begins.
    void begin(Clock::time_point now);
    // Whether the run goes on at `now`: nothing is drawn.
    [[nodiscard]] bool holds(Clock::time_point now) const;
    // Whether a change is held, not yet drawn; the narrowest width of those
    // held, where a terminal that keeps its rows has cut them.
    [[nodiscard]] bool held() const;
    [[nodiscard]] int narrowest() const;
    // Milliseconds from `now` until the run ends (at least 1 while it holds),
    // or -1 where none holds.
    [[nodiscard]] int millisecondsLeft(Clock::time_point now) const;
    // What was drawn last did not leave the cursor where the terminal says
    // it is: it reached the terminal at another width, after a change that
    // has not been told yet. When the run ends, the screen is drawn afresh.
    void noteUnsure();
    [[nodiscard]] bool unsure() const;
    // The change held was drawn, or the screen afresh at the size it has:
    // nothing is held, and the run is over.
    void end();

private:
    bool running_ = false;
    bool held_ = false;
    bool unsure_ = false;
    int narrowest_ = 0;
    Clock::time_point last_{};
};

#endif
