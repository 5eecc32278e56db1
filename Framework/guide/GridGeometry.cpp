/*
 * Stores the numbers a layout supplies for a grid view, one setter per group of fields. Nothing is
 * checked or converted, and each setter answers true, so the values must already be consistent
 * when they arrive.
 */
#include "Framework/guide/GridGeometry.h"

bool GridGeometry::setGridSize(int c, int r)
{
    columns = c;
    rows = r;
    return true;
}

bool GridGeometry::setRowDimensions(int x0, int y0, int w, int h)
{
    rowX = x0;
    rowY = y0;
    programWidth = w;
    rowHeight = h;
    return true;
}

bool GridGeometry::setHeaderDimensions(int y0, int h)
{
    headerY = y0;
    headerHeight = h;
    return true;
}

bool GridGeometry::setBreadcrumbDimensions(int y0, int h)
{
    breadcrumbY = y0;
    breadcrumbHeight = h;
    return true;
}

bool GridGeometry::setIconDimensions(int w, int h)
{
    iconWidth = w;
    iconHeight = h;
    return true;
}

bool GridGeometry::setIconOffsets(int o0, int o1, int o2, int o3, int o4, int o5)
{
    // The six values fill the kIconRows slots in row order, so a row index used on this array must
    // stay below 6.
    iconOffsets = {o0, o1, o2, o3, o4, o5};
    return true;
}

bool GridGeometry::setUpArrowDimensions(int ax, int ay, int w, int h)
{
    // Both edges count in TapRect::hit: with ax 5 and w 10, the x values 5 to 15 hit, which makes
    // 11 pixels.
    upArrow = {ax, ay, w, h};
    return true;
}

bool GridGeometry::setDownArrowDimensions(int ax, int ay, int w, int h)
{
    downArrow = {ax, ay, w, h};
    return true;
}

bool GridGeometry::setLeftArrowDimensions(int ax, int ay, int w, int h)
{
    leftArrow = {ax, ay, w, h};
    return true;
}

bool GridGeometry::setRightArrowDimensions(int ax, int ay, int w, int h)
{
    rightArrow = {ax, ay, w, h};
    return true;
}
