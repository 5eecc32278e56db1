/*
 * Keeps a highlighted row in view by moving an inner list that is laid out at its full height.
 * create() must run first, since it makes the list that the other methods forward to;
 * setUpControl() then turns line height, spacing and row count into the step size and the bar.
 * up() and down() move rowMemo, and only when it leaves the window do they move step and the pixel
 * position together.
 */
#include "Framework/ui/ScrollListBox.h"

#include "Framework/ui/Image.h"
#include "Framework/ui/ListBox.h"

#include <algorithm>

bool ScrollListBox::create()
{
    ScrollableEx::create();
    Control* made = Control::createControl(KivoControlType::ListBox, "listbox", 0, 0, width - barAreaWidth, height,
                                           parent, nullptr, -1);
    if (!made)
        return false;
    listBox = static_cast<ListBox*>(made);
    return setControl(listBox);
}

bool ScrollListBox::setUpControl()
{
    if (!listBox)
        return false;
    const int items = listBox->getItems();
    const int lineHeight = listBox->getLineHeight();
    // Spacing falls between rows only. Ten rows of line height 20, padding 4 and space 2 need 10 *
    // 24 + 9 * 2 = 258 pixels; at height 110 and pitch 26 that shows 4 whole rows, sizes the
    // scroller to 104 and gives lastStep 6.
    const int rowsHeight = items * (lineHeight + verticalPadding) + (items - 1) * verticalSpace;
    hasBar = rowsHeight > height;

    const int pitch = lineHeight + verticalPadding + verticalSpace;
    const int visibleRows = pitch > 0 ? height / pitch : 0;
    vStep = pitch;
    lastStep = items - visibleRows;
    setDimensions(width, pitch * visibleRows);
    listBox->setDimensions(width, rowsHeight);
    setClipPercent(0, 0, 100, 100);

    if (!hasBar || !barOn) {
        atTop = atBottom = true;
        return true;
    }
    // The step is a divisor below, so a zero pitch stops here.
    if (vStep <= 0 || !slicesAndArrowsPresent())
        return false;
    listBox->setDimensions(width - barAreaWidth, rowsHeight);

    tapStep = std::max(1, height / vStep);
    if (!placeBar(rowsHeight))
        return false;
    if (Image* highlight = listBox->getHlImage())
        highlight->setClip(0, 0, width - barAreaWidth, highlight->getHeight());
    return true;
}

bool ScrollListBox::setTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    return listBox && listBox->setTextColor(red, green, blue);
}

bool ScrollListBox::setHlTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    return listBox && listBox->setHlTextColor(red, green, blue);
}

bool ScrollListBox::setHlImage(ImageType type)
{
    return listBox && listBox->setHlImage(type);
}

bool ScrollListBox::setPlacement(VerticalPlacement v, HorizontalPlacement h)
{
    return listBox && listBox->setPlacement(v, h);
}

bool ScrollListBox::setFont(const std::string& face, int size, int flags)
{
    return listBox && listBox->setFont(face, size, flags);
}

bool ScrollListBox::addItem(const std::string& text, ListBoxAction action, std::intptr_t p1, std::intptr_t p2)
{
    return listBox && listBox->addItem(text, action, p1, p2);
}

void ScrollListBox::deleteAllItems()
{
    if (listBox)
        listBox->deleteAllItems();
}

ListBoxItem* ScrollListBox::getCurrentItem() const
{
    return listBox ? listBox->getCurrentItem() : nullptr;
}

void ScrollListBox::setVerticalSpace(int pixels)
{
    // Kept here as well because setUpControl() derives the pitch from it; run that again after a
    // change so vStep follows.
    verticalSpace = pixels;
    if (listBox)
        listBox->setVerticalSpace(pixels);
}

void ScrollListBox::setVerticalPadding(int pixels)
{
    verticalPadding = pixels;
    if (listBox)
        listBox->setVerticalPadding(pixels);
}

int ScrollListBox::getViewableItems()
{
    if (!listBox)
        return 0;
    const int pitch = listBox->getLineHeight() + verticalPadding + verticalSpace;
    return pitch > 0 ? height / pitch : 0;
}

void ScrollListBox::setHighlightIndex(int i)
{
    if (listBox)
        listBox->setHighlightIndex(i);
    // Only the memo moves: step and vPosition stay, so the view does not scroll to the row.
    rowMemo = i;
}

int ScrollListBox::getHighlightIndex() const
{
    return listBox ? listBox->getHighlightIndex() : -2;
}

bool ScrollListBox::isInBounds(int px, int py) const
{
    return px >= x && px <= x + width - barAreaWidth && py >= y && py <= y + height;
}

void ScrollListBox::up()
{
    if (listBox)
        listBox->up();
    rowMemo = std::max(0, rowMemo - 1);
    // step is the first visible row. With step 3 and the memo going from 3 to 2, both step and the
    // content move back one row.
    if (rowMemo < step) {
        step = std::max(0, step - 1);
        Scrollable::up();
    }
    pressedArrow = 1;
}

void ScrollListBox::down()
{
    const int items = listBox ? listBox->getItems() : 0;
    const int viewable = getViewableItems();
    if (listBox)
        listBox->down();
    rowMemo = std::min(std::max(items - 1, 0), rowMemo + 1);
    // The last visible row is step + viewable - 1: with 4 viewable rows and step 0, moving the
    // memo from 3 to 4 makes step 1.
    if (rowMemo > step + viewable - 1) {
        step = std::min(items - viewable, step + 1);
        Scrollable::down();
    }
    pressedArrow = 2;
}
