/*
 * Keeps killed texts in a bounded vector, newest last, with `index` on the one to yank; a kill
 * sets it to the newest, a rotation steps it towards older ones.
 */
#include "terminal/core/killRing.h"

#include <utility>

void keepKilled(KillRing& ring, std::wstring text, bool forward, bool afterKill) {
    if (!afterKill || ring.slots.empty()) {
        if (ring.slots.size() == killRingLength) {
            ring.slots.erase(ring.slots.begin());
        }
        ring.slots.push_back(std::move(text));
    } else if (forward) {
        ring.slots.back() += text;
    } else {
        ring.slots.back().insert(0, text);
    }
    ring.index = ring.slots.size() - 1;
}

std::wstring_view yankedText(const KillRing& ring) {
    if (ring.slots.empty()) {
        return {};
    }
    return ring.slots[ring.index];
}

void rotateKillRing(KillRing& ring) {
    if (ring.slots.empty()) {
        return;
    }
    // With three slots the index goes 2, 1, 0, 2.
    ring.index = ring.index == 0 ? ring.slots.size() - 1 : ring.index - 1;
}
