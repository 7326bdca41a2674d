#pragma once
#include <cstdint>

class QMessageBox;
namespace platform {
class Clock;
}

// Keeps typing that was under way out of a message box that opens over it. Printable keys (Space
// included), Alt+letter and repeated keys neither answer the box nor reach any other window; Enter,
// Esc and clicks answer it only once it has been on screen `settleMs`, as `clock` tells (a test moves
// its own clock). Lasts as long as the box.
void GrShieldFromTyping(QMessageBox& box, platform::Clock& clock, uint32_t settleMs);
