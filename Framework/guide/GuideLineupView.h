#pragma once

// How one lineup is scrolled in the guide view.
struct GuideLineupView {
    int highlight = 0; // offset of the highlighted row from the top row
    int top = 0; // index of the entry in the top row
};
