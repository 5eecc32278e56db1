#pragma once

#include <array>

// The geometry of a guide-like grid, as the layouts set it once after
// creating the view: visible rows and 30-minute columns, the program area of
// the first row, the header and breadcrumb strips, the icon box with one x
// offset per visible row, and four tap rectangles. Pixels, relative to the
// view; geometry that no setter has set reads as 0.
struct GridGeometry {
    static constexpr int kIconRows = 6; // one icon offset per visible row

    // Edges included.
    struct TapRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool hit(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    };

    bool setGridSize(int columns, int rows);
    bool setRowDimensions(int x, int y, int width, int height);
    bool setHeaderDimensions(int y, int height);
    bool setBreadcrumbDimensions(int y, int height);
    bool setIconDimensions(int width, int height);
    bool setIconOffsets(int o0, int o1, int o2, int o3, int o4, int o5);
    bool setUpArrowDimensions(int x, int y, int w, int h);
    bool setDownArrowDimensions(int x, int y, int w, int h);
    bool setLeftArrowDimensions(int x, int y, int w, int h);
    bool setRightArrowDimensions(int x, int y, int w, int h);

    int getRows() const { return rows; }
    int getColumns() const { return columns; }

    int rows = -1;
    int columns = 2;
    int rowHeight = -1;
    int programWidth = 0;
    int rowX = 0, rowY = 0;
    int headerY = 0, headerHeight = 0;
    int breadcrumbY = 0, breadcrumbHeight = 0;
    std::array<int, kIconRows> iconOffsets{};
    int iconWidth = 0, iconHeight = 0;
    TapRect upArrow, downArrow, leftArrow, rightArrow;
};
