/*
 * Keeps a column of text rows with a highlight and, in auto-scroll mode, a window of rowsThatFit
 * rows that slides over them. addItem() copies the font, placement, margins and highlight picture
 * into the new row, so those have to be set before rows are added; colours and marquee are applied
 * again at each draw. up() and down() change highlightIndex and firstVisibleRow, whose sum is the
 * selected item. They raise highlightMoved when they want the marquee restarted, and the next
 * render() consumes it.
 */
#include "Framework/ui/ListBox.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"

#include <algorithm>

ListBox::ListBox()
{
    kind = KivoControlType::ListBox;
}

ListBox::~ListBox() = default;

ListBoxItem* ListBox::getItem(int index) const
{
    if (index < 0 || index >= getItems())
        return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

ListBoxItem* ListBox::getViewItem(int viewIndex) const
{
    if (viewIndex < 0)
        return nullptr;
    return getItem(firstVisibleRow + viewIndex);
}

// The highlight is relative to the window: with firstVisibleRow 3 and highlightIndex 2 the current
// item is number 5.
ListBoxItem* ListBox::getCurrentItem() const
{
    if (highlightIndex < 0)
        return nullptr;
    return getItem(firstVisibleRow + highlightIndex);
}

bool ListBox::addItem(const std::string& text, ListBoxAction action, std::intptr_t p1, std::intptr_t p2)
{
    auto item = std::make_unique<ListBoxItem>();
    // The height is fetched once, on the first row, unless setFont() has already stored it; the
    // row height and pitch depend on it.
    if (lineHeight == 0)
        lineHeight = getLineHeight();
    const int rowHeight = getRowHeight();

    // Done before the row is made, so without a screen the call fails and adds nothing.
    if (autoCenter) {
        if (!screen)
            return false;
        // Counts the row about to be added. With rows 24 high and a space of 2, three rows take 3
        // * 24 + 2 * 2 = 76; on a screen 320 high the list then starts at 160 - 38 = 122.
        int n = getItems() + 1;
        if (autoScrollOn)
            n = std::min(n, rowsThatFit);
        const int listHeight = n > 1 ? n * rowHeight + (n - 1) * verticalSpace : n * rowHeight;
        const int top = autoScrollOn ? autoScrollTop + (autoScrollHeight - listHeight) / 2
                                     : screen->getHeight() / 2 - listHeight / 2;
        setPosition(0, top, false);
        setDimensions(screen->getWidth(), listHeight);
    }

    auto row = std::make_unique<TextBox>();
    row->setDimensions(width, rowHeight);
    row->setTextColor(style.getTextColor());
    // Each row owns a font of its own; one that cannot be made draws with the default font.
    row->setFont(fontFace, fontSize, fontFlags);
    row->setPlacement(vertical, horizontal);
    row->setMargins(marginLeft, marginRight, marginTop, marginBottom);
    row->setScreenField(screen);
    if (hlImage)
        row->setBkImage(hlImage); // keeps the pointer although the row has no container
    row->setText(text);

    item->row = std::move(row);
    item->action = action;
    item->p1 = p1;
    item->p2 = p2;
    // Items are held by pointer, so growing the vector does not move them and pointers from
    // getItem() stay valid until deleteAllItems() or the list's end.
    items.push_back(std::move(item));
    return true;
}

// Auto-scroll alone is not enough: while all rows fit, up() and down() treat the list as a plain
// one and keep the window at row 0.
bool ListBox::scrolling() const
{
    return autoScrollOn && getItems() > rowsThatFit;
}

// In a scrolling list the highlight first climbs inside the window; at its top row it stays put
// and the window moves up instead, until row 0 is shown. There is no wrap to the last row.
void ListBox::up()
{
    if (scrolling()) {
        if (rowsThatFit <= 0)
            return;
        if (--highlightIndex >= 0)
            return;
        highlightIndex = 0;
        if (firstVisibleRow > 0) {
            --firstVisibleRow;
            highlightMoved = true;
        }
        return;
    }
    if (highlightIndex > 0) {
        --highlightIndex;
        highlightMoved = true;
    } else {
        highlightIndex = 0;
    }
    firstVisibleRow = 0;
}

// With ten rows of which four fit, the highlight goes down to index 3 and stays there while
// firstVisibleRow grows from 0 to 6; after that nothing moves. An empty list keeps the highlight
// at 0, since count - 1 is raised to 0.
void ListBox::down()
{
    const int count = getItems();
    if (scrolling()) {
        if (rowsThatFit <= 0)
            return;
        if (++highlightIndex < rowsThatFit)
            return;
        highlightIndex = rowsThatFit - 1;
        if (firstVisibleRow < count - rowsThatFit) {
            ++firstVisibleRow;
            highlightMoved = true;
        }
        return;
    }
    const int last = std::max(count - 1, 0);
    if (highlightIndex < last) {
        ++highlightIndex;
        highlightMoved = true;
    } else {
        highlightIndex = last;
    }
    firstVisibleRow = 0;
}

// Destroys the rows with their items, so pointers obtained from getItem() or its siblings must not
// be used afterwards.
void ListBox::deleteAllItems()
{
    items.clear();
    highlightIndex = 0;
    firstVisibleRow = 0;
    // The next highlighted row is a new one: its marquee starts afresh.
    highlightMoved = true;
}

// Rows already added keep their own fonts, but render() gives them the new line height. On failure
// the line height stays as it was, while rows added later still try the new description.
bool ListBox::setFont(const std::string& face, int size, int flags)
{
    fontFace = face;
    fontSize = size;
    fontFlags = flags;
    if (!style.setFont(face, size, flags))
        return false;
    lineHeight = style.getFont()->getHeight();
    return true;
}

int ListBox::getLineHeight()
{
    // Made from the stored description on first use; the default font when it cannot be.
    if (!style.getFont() && !style.setFont(fontFace, fontSize, fontFlags))
        style.currentFont();
    Font* font = style.getFont();
    return font ? font->getHeight() : 0;
}

bool ListBox::setHlTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    hlTextColor = plat::rgb(red, green, blue);
    return true;
}

bool ListBox::setBkImage(Image* image)
{
    bkImage = image;
    if (image)
        image->setPosition(x, y, false);
    return true;
}

bool ListBox::setBkImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("ListBoxBg"), parent, nullptr);
    if (!made)
        return false;
    return setBkImage(made);
}

bool ListBox::setHlImage(Image* image)
{
    hlImage = image;
    if (image)
        image->setPosition(x, y, false);
    return true;
}

bool ListBox::setHlImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("ListBoxHl"), parent, nullptr);
    if (!made)
        return false;
    return setHlImage(made);
}

bool ListBox::setPlacement(VerticalPlacement v, HorizontalPlacement h)
{
    vertical = v;
    horizontal = h;
    return true;
}

void ListBox::setMargins(int left, int right, int top, int bottom)
{
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
}

void ListBox::useMarquee(bool on, int speed)
{
    marqueeOn = on;
    marqueeSpeed = speed;
}

// Each arrow takes its height out of the band: with top 50, height 200 and arrows 10 high, the
// rows get the 180 pixels from 60 to 240. The row count is worked out here only, so font, padding
// and spacing must be set beforehand.
void ListBox::setAutoScroll(bool on, int top, int bandHeight, ImageType downArrowImage, ImageType upArrowImage)
{
    autoScrollOn = on;
    autoScrollTop = top;
    autoScrollHeight = bandHeight;
    upArrow = Control::createImage(upArrowImage, Utils::uniqueName("ListBoxUpArrow"), parent, nullptr);
    if (upArrow) {
        autoScrollHeight -= upArrow->getHeight();
        autoScrollTop += upArrow->getHeight();
    }
    downArrow = Control::createImage(downArrowImage, Utils::uniqueName("ListBoxDownArrow"), parent, nullptr);
    if (downArrow)
        autoScrollHeight -= downArrow->getHeight();

    // The largest n with n rows and n - 1 spaces in the band; none fitting keeps the old count.
    const int pitch = getRowPitch();
    if (pitch <= 0)
        return;
    // The last row needs no space after it, hence the added verticalSpace: a band of 100 with rows
    // 24 high and a space of 2 gives 102 / 26 = 3. A fourth row would need 4 * 24 + 3 * 2 = 102.
    const int n = (autoScrollHeight + verticalSpace) / pitch;
    if (autoScrollHeight + verticalSpace >= 0 && n >= 1)
        rowsThatFit = n;
}

// Only the background has to follow here; render() places the rows from x and y at each draw.
void ListBox::setPosition(int px, int py, bool)
{
    if (bkImage)
        bkImage->setPosition(px, py, false);
    Control::setPosition(px, py, false);
}

void ListBox::styleHighlighted(TextBox& row)
{
    if (hlImage)
        row.setBkImage(true);
    else
        row.setBkColor(255, 255, 0, true);
    row.setTextColor(hlTextColor);
    // Has to come before the text is set again below, which must happen with the marquee on.
    row.useMarquee(marqueeOn, marqueeSpeed);
    if (highlightMoved) {
        if (marqueeOn) {
            // A row learns whether its text fits only when the text is set
            // while its marquee is on; rows get their text with it off.
            const std::string text = row.getText();
            row.setText(std::string());
            row.setText(text);
        }
        row.resetMarquee();
        highlightMoved = false;
    }
}

// Undoes the highlight on rows that may have had it at an earlier draw. The yellow ground needs
// clearing only when no highlight picture replaces it.
void ListBox::styleOther(TextBox& row)
{
    row.setBkImage(false);
    if (!hlImage)
        row.setBkColor(0, 0, 0, false);
    row.setTextColor(style.getTextColor());
    row.useMarquee(false, 0);
}

long ListBox::render(DrawContext* dc, unsigned long bits)
{
    if (!dc)
        return -1;
    const int count = getItems();
    // A plain list draws all its rows, even those beyond its height; only auto-scroll limits the
    // number.
    const int rows = autoScrollOn ? std::min(count, rowsThatFit) : count;

    if (bkImage)
        bkImage->renderControl(dc, 0);
    else if (const auto ground = style.background())
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), *ground);

    const int rowHeight = getRowHeight();
    long result = 0;
    int rowY = y;
    for (int i = 0; i < rows; ++i) {
        ListBoxItem* item = getItem(firstVisibleRow + i);
        if (!item)
            break;
        TextBox* row = item->row.get();
        if (!row)
            continue;
        // The rows sit in no container, so screen, size and position are handed to them at each
        // draw.
        row->setScreenField(screen);
        row->setDimensions(width, rowHeight);
        row->setPosition(x, rowY, false);
        const bool highlighted = i == highlightIndex;
        if (highlighted)
            styleHighlighted(*row);
        else
            styleOther(*row);
        // A scrolling text is drawn unclipped by itself: keep it inside its row.
        row->setClip(0, 0, width, rowHeight);
        if (highlighted && row->isMarqueeRunning())
            row->enableClip();
        else
            row->disableClip();
        const long r = row->renderControl(dc, bits);
        if (r < 0)
            return -1;
        // The largest value is kept, so that a row asking for another frame is not overruled by
        // rows returning 0.
        result = std::max(result, r);
        rowY += getRowPitch();
    }

    // The arrows follow the window, not the highlight: with ten rows and four fitting, the lower
    // one shows while firstVisibleRow is below 6 and the upper one from 1 on.
    if (count > rowsThatFit) {
        if (firstVisibleRow > 0 && upArrow) {
            upArrow->setPosition(x + width - upArrow->getWidth(), autoScrollTop - upArrow->getHeight(), false);
            upArrow->renderControl(dc, bits);
        }
        if (firstVisibleRow < count - rowsThatFit && downArrow) {
            downArrow->setPosition(x + width - downArrow->getWidth(), autoScrollTop + autoScrollHeight, false);
            downArrow->renderControl(dc, bits);
        }
    }
    return result;
}
