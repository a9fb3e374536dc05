#pragma once

#include <cstdint>

class QWidget;

// Where a window of ownSize starts so that it sits centred over a main window
// starting at mainStart with mainSize (one axis of the outer frames). Each size
// is halved on its own, rounding down, so 300 + 376/2 - 243/2 gives 367, not
// the 366 that halving the difference would give. Starts may be negative.
constexpr std::int32_t CentredStart(std::int32_t mainStart, std::int32_t mainSize, std::int32_t ownSize)
{
    return mainStart + (mainSize >> 1) - (ownSize >> 1);
}

// Moves window so that its outer frame is centred over the main window's
// outer frame: left first, then top, each read afresh. An axis already in
// place is not moved, so that a centred window is not moved (and repainted)
// again. Does nothing while there is no main window.
void CentreOverMainWindow(QWidget &window);
