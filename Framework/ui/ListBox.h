#pragma once

#include "Framework/ui/Control.h"
#include "Framework/ui/HorizontalPlacement.h"
#include "Framework/ui/ListBoxItem.h"
#include "Framework/ui/TextStyle.h"
#include "Framework/ui/VerticalPlacement.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Font;
class Image;

// The toolkit's vertical menu: rows of text, each with an action, one of
// them highlighted. Each row is a TextBox the list owns and restyles at
// every draw (the highlighted row gets the highlight picture or a yellow
// ground, the highlight text colour and the marquee). With auto-scroll only
// the rows that fit into a band are shown, the window scrolls a row at a time
// when the highlight reaches its edge, and arrows show while more rows lie
// above or below. With auto-centre the list sizes and centres itself as rows
// are added.
//
// The highlight index counts from the first visible row. Pictures
// (background, highlight, arrows) live in the parent container; the rows in
// none. The list's own font is owned; when it cannot be made the shared
// default font stands in.
class ListBox : public Control {
public:
    static constexpr plat::Color kHighlightGround = 0x00FFFF; // yellow

    ListBox();
    ~ListBox() override;

    bool addItem(const std::string& text, ListBoxAction action, std::intptr_t p1, std::intptr_t p2);
    int getItems() const { return static_cast<int>(items.size()); }
    ListBoxItem* getItem(int index) const;
    // The item shown in visible row `viewIndex`.
    ListBoxItem* getViewItem(int viewIndex) const;
    // The highlighted row's item; null for an empty list or past its end.
    ListBoxItem* getCurrentItem() const;
    int getHighlightIndex() const { return highlightIndex; }
    // Unchecked; a new value restarts the marquee of the row it lands on.
    void setHighlightIndex(int i)
    {
        if (i != highlightIndex)
            highlightMoved = true;
        highlightIndex = i;
    }
    void up();
    void down();
    void deleteAllItems();

    // Stores the description first; false keeps the old font.
    bool setFont(const std::string& face, int size, int flags);
    int getLineHeight();
    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        return style.setTextColor(red, green, blue);
    }
    bool setHlTextColor(unsigned char red, unsigned char green, unsigned char blue);
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
    {
        return style.setBackground(red, green, blue, on);
    }
    bool setBkImage(Image* image);
    bool setBkImage(ImageType type);
    bool setHlImage(Image* image);
    bool setHlImage(ImageType type);
    Image* getHlImage() const { return hlImage; }
    bool setPlacement(VerticalPlacement v, HorizontalPlacement h);
    void setMargins(int left, int right, int top, int bottom);
    void useMarquee(bool on, int speed);
    void setVerticalSpace(int pixels) { verticalSpace = pixels; }
    void setVerticalPadding(int pixels) { verticalPadding = pixels; }
    void setViewableItems(int n) { viewableItems = n; }
    void setAutoCenter(bool on) { autoCenter = on; }
    // Note the order: the down arrow's picture before the up arrow's.
    void setAutoScroll(bool on, int top, int height, ImageType downArrowImage, ImageType upArrowImage);

    void setPosition(int x, int y, bool animated) override;
    long render(DrawContext* dc, unsigned long bits) override;

    int getRowsThatFit() const { return rowsThatFit; }
    int getFirstVisibleRow() const { return firstVisibleRow; }
    int getAutoScrollTop() const { return autoScrollTop; }
    int getAutoScrollHeight() const { return autoScrollHeight; }
    int getRowHeight() const { return lineHeight + verticalPadding; }
    int getRowPitch() const { return lineHeight + verticalPadding + verticalSpace; }
    int getVerticalSpace() const { return verticalSpace; }
    int getVerticalPadding() const { return verticalPadding; }
    Control* getUpArrow() const { return upArrow; }
    Control* getDownArrow() const { return downArrow; }

private:
    bool scrolling() const;
    void styleHighlighted(TextBox& row);
    void styleOther(TextBox& row);

    std::vector<std::unique_ptr<ListBoxItem>> items;
    VerticalPlacement vertical = VerticalPlacement::Center;
    HorizontalPlacement horizontal = HorizontalPlacement::Left;
    bool marqueeOn = false;
    int marqueeSpeed = 0;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    std::string fontFace = "Verdana";
    int fontSize = 16;
    int fontFlags = 0;
    TextStyle style{0xFFFFFF}; // its font, or the default font when none could be made
    plat::Color hlTextColor = 0x000000;
    Control* bkImage = nullptr;   // the container's
    Image* hlImage = nullptr;     // the container's
    Control* upArrow = nullptr;   // the container's
    Control* downArrow = nullptr; // the container's
    int viewableItems = 0;
    int verticalSpace = 0;
    int verticalPadding = 0;
    bool autoCenter = false;
    int highlightIndex = 0;
    int lineHeight = 0;
    bool highlightMoved = true;
    bool autoScrollOn = false;
    int autoScrollTop = 0;
    int autoScrollHeight = 0;
    int rowsThatFit = 0;
    int firstVisibleRow = 0;
};
