#ifndef INFIX_CALC_TERMINAL_CORE_KILL_RING_H
#define INFIX_CALC_TERMINAL_CORE_KILL_RING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// readline's kill ring (kill.c): the last texts killed, oldest first, and the
// one that yank puts back.
constexpr std::size_t killRingLength = 10;

struct KillRing {
    std::vector<std::wstring> slots;
    std::size_t index{};
};

// Keeps a killed text: added to the newest slot when the command before was
// a kill too (after it when the kill went forward, before it when it went
// back), else in a slot of its own, the oldest going when the ring is full.
void keepKilled(KillRing& ring, std::wstring text, bool forward, bool afterKill);

// The text yank puts back; empty when nothing was killed.
std::wstring_view yankedText(const KillRing& ring);

// Moves to the text killed before the one yanked last, round the ring.
void rotateKillRing(KillRing& ring);

#endif
