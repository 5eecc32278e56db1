#pragma once

#include "Framework/ui/Control.h"
#include "Framework/ui/HorizontalPlacement.h"
#include "Framework/ui/TextStyle.h"
#include "Framework/ui/VerticalPlacement.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

#include <string>

class Font;
class Image;
class MarqueeAnimation;

// The toolkit's text control: one UTF-8 string drawn into the box as a
// placed single line or as word-wrapped lines, over an optional background
// image or colour, inside margins; with an optional ellipsis, trimming to
// whole lines, growing to the text's height (scrollable), and a marquee that
// loops text that does not fit.
//
// Fonts: a font made by setFont is the box's own; without one the box uses
// FontManager's default font, which it never deletes. The background image
// is a child of the box's parent container, not the box's.
class TextBox : public Control {
public:
    // Pass speed: ms per 100 px of single-line text, per 16 px of multi-line text.
    static constexpr float kSingleLineFactor = 0.01f;
    static constexpr float kMultiLineFactor = 0.0625f;
    static constexpr unsigned kMarqueeRate = 30;

    TextBox();
    ~TextBox() override;

    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    // From an animation while the marquee is on: moves only the scrolling
    // text's origin. Otherwise moves the background image and the box.
    void setPosition(int x, int y, bool animated) override;

    bool setText(const std::string& text);
    std::string getText() const { return text; }
    // Flags: 1 bold, 2 italic, 4 underline. False keeps the old font.
    bool setFont(const std::string& face, int size, int flags) { return style.setFont(face, size, flags); }
    Font* getFont() const { return style.getFont(); }
    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        return style.setTextColor(red, green, blue);
    }
    bool setTextColor(plat::Color color) { return style.setTextColor(color); }
    plat::Color getTextColor() const { return style.getTextColor(); }
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
    {
        return style.setBackground(red, green, blue, on);
    }
    // Moves the image to the box and puts it in the box's parent container.
    bool setBkImage(Image* image);
    bool setBkImage(ImageType type);
    void setBkImage(bool use) { useBkImage = use; }
    Image* getBkImage() const { return bkImage; }
    bool setPlacement(VerticalPlacement vertical, HorizontalPlacement horizontal);
    void useMultipleLines(bool on) { singleLine = !on; }
    void useEllipsis(bool on) { ellipsis = on; }
    void setMargins(int left, int right, int top, int bottom);
    void setAutoAdjust(bool adjust, bool centred);
    void setScrollable(bool on, bool /*unused*/) { scrollable = on; }
    void useMarquee(bool on, int speed);
    void stopMarquee();
    // Starts one marquee pass from the box's position; false when the marquee
    // is off or not needed, or the text cannot be measured.
    bool resetMarquee();

    // Width of the whole text on one line; -1 without context or font.
    int textWidth(DrawContext* dc);
    // Height of the text word-wrapped between the side margins; -1 without context or font.
    int textHeight(DrawContext* dc);

    bool isMarqueeOn() const { return marqueeOn; }
    bool isMarqueeNeeded() const { return marqueeNeeded; }
    bool isMarqueeRunning() const { return marqueeOn && marqueeNeeded; }
    // Multi-line marquee: the top of the drawn lines, the marquee's origin
    // held back to a whole number of lines from the box's top; and the band
    // of whole lines they show in.
    int linesY(int lineHeight) const;
    plat::Rect linesBand(int lineHeight) const;
    int getMarqueeX() const { return marqueeX; }
    int getMarqueeY() const { return marqueeY; }
    MarqueeAnimation* getMarqueeAnimation() const { return marquee; }

private:
    plat::Rect textRect() const;

    TextStyle style{0xFFFFFF};
    std::string text;
    std::string marqueeText;
    Image* bkImage = nullptr; // not owned
    bool useBkImage = true;
    VerticalPlacement vertical = VerticalPlacement::Top;
    HorizontalPlacement horizontal = HorizontalPlacement::Left;
    bool singleLine = true;
    bool ellipsis = true;
    bool scrollable = false;
    bool marqueeOn = false;
    bool marqueeNeeded = false;
    int marqueeSpeed = 0;
    int marqueeX = 0;
    int marqueeY = 0;
    bool autoAdjust = true;
    bool autoAdjustCentred = true;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    MarqueeAnimation* marquee = nullptr; // owned by the control's animations
};
