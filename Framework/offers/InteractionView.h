#pragma once

// Scroll and highlight state of the two lists of the song-offer view: the
// highlighted entry of a list is top + row. -1 until positioned.
struct InteractionView {
    int artistTop = -1;
    int artistRow = -1;
    int itemTop = -1;
    int itemRow = -1;
};
