#pragma once

// The guide cell kinds; each one's background is the first column of a skin
// slice picture repeated across the cell.
enum class CellType : int {
    Normal = 0,           // guideSlice
    Premium = 1,          // guideSlicePremium
    Highlight = 2,        // guideSliceHl
    PremiumHighlight = 3, // guideSlicePremiumHl
    Interactive = 4,      // guideSliceInteractive
};
