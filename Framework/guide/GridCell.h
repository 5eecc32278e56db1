#pragma once

#include "Framework/ui/CellType.h"
#include "Framework/ui/Control.h"

#include <string>

class TextBox;

// Drawing shared by the grid views (UI thread). Coordinates are screen
// pixels; the owner is the view whose screen the drawn children take.
class GridCell {
public:
    // Moves child to (ax, ay), relative to its parent, and gives it the
    // owner's screen if it has none yet.
    static void place(Control& owner, Control* child, int ax, int ay);

    // One cell: the background for type at (cx, cy), then the text in
    // hlText for a highlighted cell, else in text. -1 on any failure.
    static long render(Control& owner, DrawContext* dc, TextBox* text, TextBox* hlText, int cx, int cy, int width,
                       int height, const std::string& content, CellType type);
};
