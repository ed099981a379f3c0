#ifndef INFIX_CALC_TERMINAL_SESSION_JOB_CONTROL_H
#define INFIX_CALC_TERMINAL_SESSION_JOB_CONTROL_H

#include "terminal/core/editor.h"
#include "terminal/session/display.h"
#include "terminal/session/signalPipe.h"
#include "terminal/session/terminalInput.h"
#include "terminal/session/terminalModes.h"

// Where the program stands with job control: whether it may stop, whether
// it stopped itself, whether it was continued while another process group
// had the terminal; and the stops and continues, which put the terminal's
// modes back and set them again, and show the line again.
class JobControl {
public:
    JobControl(SignalPipe& signals, TerminalModes& modes, TerminalInput& input, Display& display);

    // The suspend character may stop the program unless SIGTSTP came
    // ignored.
    void allowSuspend();

    // Whether the program's process group is the terminal's foreground group
    // (tcgetpgrp), or the terminal has no job control for it to be in.
    [[nodiscard]] bool ownsTerminal() const;
    // Continued while another process group had the terminal: the screen is
    // not the editor's to draw on until it has the terminal again.
    [[nodiscard]] bool isAway() const;

    // The program stops as the terminal's suspend character would stop it
    // (`toGroup`: the whole process group) or as SIGTSTP stops it, with the
    // terminal in the modes found and the cursor after the line. Where job
    // control cannot stop it nothing happens, and the terminal is not
    // touched.
    void stop(bool toGroup);

    // The program goes on after a stop: whoever had the terminal meanwhile
    // may have changed its modes, its special characters and its size, and
    // written on it; the modes as found now (if ordinary) and their special
    // characters are taken, the editor's mode is set again and, where the
    // line is on the screen, the prompt line and what `editor` shows are
    // shown again on a row of their own. While another process group has the
    // terminal nothing is drawn and nothing is set; a continue that followed
    // no stop (wasStopped) changes nothing and draws nothing.
    void continued(Editor& editor);

    // A continue that finds another process group holding the terminal: the
    // program is away, and stops again, as a job in the background that
    // touches its terminal is stopped (SIGTTOU, to its group), so that the
    // shell sees it stopped and continues it once more when it is brought
    // to the foreground.
    void stopInTheBackground();

private:
    // Whether the continue now follows a stop: one of the editor's own, a
    // time away, or one it could not see coming that left the terminal in
    // other modes than the editor's.
    [[nodiscard]] bool wasStopped() const;

    SignalPipe& signals_;
    TerminalModes& modes_;
    TerminalInput& input_;
    Display& display_;
    bool maySuspend_ = false;
    // The editor stopped the program, and it has been continued since.
    bool stoppedHere_ = false;
    bool away_ = false;
};

// Takes the special characters of the terminal's modes `found`: the
// interrupt, quit and suspend characters that `input` acts on, and the
// erase, kill, word-erase and literal-next characters that `editor` binds
// as readline does.
void useSpecialCharacters(const termios& found, TerminalInput& input, Editor& editor);

#endif
