/*
 * Plays timed events against a ResizeRun, which holds back changes of width while they keep
 * coming. A change outside a run is to be drawn at once; one inside is held, starts the quiet time
 * afresh and may lower the narrowest width. The run stops holding when the quiet time is over, but
 * what it held stays until end is called. Times are passed in, so nothing here waits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "terminal/session/resizeRun.h"

namespace {

using std::chrono::milliseconds;

// What happens to a run, at a time in milliseconds from the start, and what
// it then says: whether a change that came then is drawn at once, whether
// it holds, whether a change is held and the narrowest width held, and the
// milliseconds left.
struct Event {
    // A look calls nothing that changes the run and only checks it at a later time; columns counts
    // for came alone.
    enum Kind { came, begin, look, end } kind;
    int at;
    int columns;
    bool drawnNow;
    bool holds;
    bool held;
    int narrowest;
    int left;
};

TEST(ResizeRun, HoldsTheChangesThatComeUntilNoneHasComeForAWhile) {
    constexpr int quiet = 400;
    // Keeps the times worked out in the table true to the class: a different quiet time stops the
    // build here.
    static_assert(ResizeRun::quiet == milliseconds(quiet));
    // In the second case the change at 750 moves the end to 750 + 400 = 1150: at 1149 one
    // millisecond is left, at 1150 the run no longer holds, yet the width 20 stays held until end.
    const struct {
        const char* what;
        std::vector<Event> events;
    } cases[] = {
        {"a change alone is drawn at once, and so is one after the run",
         {
             {Event::came, 0, 80, true, false, false, 0, -1},
             {Event::begin, 1, 0, false, true, false, 0, quiet},
             {Event::look, 1 + quiet - 1, 0, false, true, false, 0, 1},
             {Event::look, 1 + quiet, 0, false, false, false, 0, -1},
             {Event::came, 1 + quiet, 60, true, false, false, 0, -1},
         }},
        {"each change in the run holds it longer, down to the narrowest",
         {
             {Event::came, 0, 80, true, false, false, 0, -1},
             {Event::begin, 0, 0, false, true, false, 0, quiet},
             {Event::came, 250, 45, false, true, true, 45, quiet},
             {Event::came, 500, 20, false, true, true, 20, quiet},
             {Event::came, 750, 100, false, true, true, 20, quiet},
             {Event::look, 750 + quiet - 1, 0, false, true, true, 20, 1},
             {Event::look, 750 + quiet, 0, false, false, true, 20, -1},
             {Event::end, 750 + quiet, 0, false, false, false, 20, -1},
         }},
        {"a run ended before its time holds nothing more",
         {
             {Event::begin, 0, 0, false, true, false, 0, quiet},
             {Event::came, 10, 30, false, true, true, 30, quiet},
             {Event::end, 20, 0, false, false, false, 30, -1},
             {Event::came, 30, 120, true, false, false, 30, -1},
         }},
        {"the narrowest is of the changes held since the last run began",
         {
             {Event::begin, 0, 0, false, true, false, 0, quiet},
             {Event::came, 10, 20, false, true, true, 20, quiet},
             {Event::end, 20, 0, false, false, false, 20, -1},
             {Event::begin, 30, 0, false, true, false, 20, quiet},
             {Event::came, 40, 60, false, true, true, 60, quiet},
         }},
    };
    for (const auto& [what, events] : cases) {
        SCOPED_TRACE(what);
        const ResizeRun::Clock::time_point start{};
        ResizeRun run;
        for (const Event& event : events) {
            SCOPED_TRACE(event.at);
            const ResizeRun::Clock::time_point now = start + milliseconds(event.at);
            switch (event.kind) {
            case Event::came:
                // The call changes the run as well as answering, so it is made once, before the
                // checks of the state it leaves.
                EXPECT_EQ(run.came(now, event.columns), event.drawnNow);
                break;
            case Event::begin:
                run.begin(now);
                break;
            case Event::end:
                run.end();
                break;
            case Event::look:
                break;
            }
            EXPECT_EQ(run.holds(now), event.holds);
            EXPECT_EQ(run.held(), event.held);
            // With nothing held the width is not compared, so the one written in such a row has no
            // effect.
            if (event.held) {
                EXPECT_EQ(run.narrowest(), event.narrowest);
            }
            EXPECT_EQ(run.millisecondsLeft(now), event.left);
        }
    }
}

TEST(ResizeRun, IsUnsureOfWhatTheTerminalShowsUntilTheRunEnds) {
    ResizeRun run;
    const ResizeRun::Clock::time_point start{};
    run.begin(start);
    EXPECT_FALSE(run.unsure());
    run.noteUnsure();
    // Five milliseconds in, the change is held and leaves the doubt standing; end then clears
    // both.
    EXPECT_FALSE(run.came(start + milliseconds(5), 80));
    EXPECT_TRUE(run.unsure());
    run.end();
    EXPECT_FALSE(run.unsure());
    EXPECT_FALSE(run.held());
}

} // namespace
