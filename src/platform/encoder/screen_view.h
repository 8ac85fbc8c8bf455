// Which part of the screen a window smaller than it shows: a view of the
// screen's own cells, placed to hold the user's attention. The attention
// is a standing notice until the next key, else the cursor's cell (shown,
// or resting); with the window it belongs to where that is named. The view
// moves only when the attention would leave it, and then as little as it
// must: it shows the whole window where that fits, else the window's left
// edge beside the cell where it can.
#pragma once

#include "platform/console.h"
#include "platform/encoder/screen_origin.h"

namespace platform {

// A view of the screen as large as a window of that size shows, at from's
// place where it fits there, else as near it as it does.
ScreenView viewSizedFor(int windowRows, int windowColumns, const ScreenView& from = {});

// The view moved from where it is to hold the cursor's attention; where
// nothing holds it (a hidden cursor without a resting cell), it stays.
ScreenView viewHolding(const ScreenView& view, const CursorState& cursor);

}  // namespace platform
