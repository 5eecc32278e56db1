#pragma once

#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TapZone.h"
#include "platform/gfx/Color.h"

#include <memory>
#include <optional>

class Image;

// A scroller with a skinned scroll bar: a track and a slider, each composed
// from three slices (the middle one repeated per pixel row), up and down
// arrows with a pressed look, tap zones, slider dragging, paging by taps on
// the track, and a background picture or colour. Subclasses lay out their
// inner control and the bar in setUpControl.
//
// Slices, arrows and the background live in the parent container; the
// composed track and slider pictures are the scroller's own. Bar positions
// are kept in container coordinates, which for controls of a layout are
// also screen coordinates.
class ScrollableEx : public Scrollable {
public:
    static constexpr int kImageCount = 10;
    static constexpr int kBarAreaWidth = 20;
    static constexpr int kSliderInset = 2;
    static constexpr int kTapStep = 2;
    // A pressed arrow shows for one frame, then the plain one this much later.
    static constexpr long kPressedArrowMs = 250;
    static constexpr plat::Color kTrackKey = 0xFFFFFF;
    static constexpr plat::Color kSliderKey = 0x242423;

    ~ScrollableEx() override;

    // Scrollable's set-up, with horizontal scrolling off.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void setPosition(int x, int y, bool animated) override;
    // Pages by a tap on the track at y.
    void setStepCount(int y) override;
    bool isTop() override { return atTop; }
    bool isBottom() override { return atBottom; }
    // Lays out the inner control and the bar; false when a needed part is missing.
    virtual bool setUpControl() = 0;

    bool setScrollBarTopImage(ImageType type);
    bool setScrollBarMiddleImage(ImageType type);
    bool setScrollBarBottomImage(ImageType type);
    bool setScrollSliderTopImage(ImageType type);
    bool setScrollSliderMiddleImage(ImageType type);
    bool setScrollSliderBottomImage(ImageType type);
    bool setScrollBarUpArrowNormalImage(ImageType type);
    bool setScrollBarUpArrowFocusImage(ImageType type);
    bool setScrollBarDownArrowNormalImage(ImageType type);
    bool setScrollBarDownArrowFocusImage(ImageType type);
    // Bar top, middle, bottom, slider top, middle, bottom, up, up pressed,
    // down, down pressed: all attempted; true only when all were made.
    bool setScrollBarImage(const ImageType* types);

    // Moved to the scroller and put in its parent container.
    bool setBkImage(Image* image);
    bool setBkImage(ImageType type);
    void setBkImage(bool use) { useBkImage = use; }
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on);
    void setMargins(int left, int right, int top, int bottom);

    void setScrollBarFlag(bool on) { barOn = on; }
    bool getScrollBarFlag() const { return barOn; }
    bool ishaveBar() const { return hasBar; }
    void setStep(int s) { step = s; }
    int getStepCount() const { return step; }
    void setTapStep(int n) { tapStep = n; }
    int getTapStep() const { return tapStep; }
    int getLastStep() const { return lastStep; }
    int getPressedArrow() const { return pressedArrow; }

    TapZone isInScrollTapBounds(int x, int y);
    bool isInScrollDragBounds(int x, int y);
    // Drags the slider to y; the move right after a paging tap does nothing.
    void setDragStep(int y);

    bool createScrollBarImage();
    bool createSliderImage();
    Image* getTrackPicture() const { return trackPicture.get(); }
    Image* getSliderPicture() const { return sliderPicture.get(); }
    int getBarLength() const { return barLength; }
    int getSliderLength() const { return sliderLength; }
    int getBarX() const { return barX; }
    int getBarY() const { return barY; }
    int getUpArrowY() const { return upArrowY; }
    int getDownArrowY() const { return downArrowY; }
    // Top of the slider as drawn.
    int sliderTop() const;

protected:
    ScrollableEx();

    bool slicesAndArrowsPresent() const;
    // The bar is drawn and touched only when it is on, needed and has room to move.
    bool barUsable() const;
    // Travel and scales from the bar and slider lengths and the last step.
    void setScales();
    // Places the arrows and the bar beside content this many pixels tall and
    // composes the track and slider; needs the slices, the arrows and the
    // last step. Both pictures are attempted; false unless both were made.
    bool placeBar(int contentHeight);
    bool inBarColumn(int px) const;

    Image* barTop = nullptr; // slices and arrow pictures: the container's
    Image* barMiddle = nullptr;
    Image* barBottom = nullptr;
    Image* sliderTopImage = nullptr;
    Image* sliderMiddle = nullptr;
    Image* sliderBottom = nullptr;
    Image* upArrowPicture = nullptr;
    Image* upArrowPressed = nullptr;
    Image* downArrowPicture = nullptr;
    Image* downArrowPressed = nullptr;
    Control* bkImage = nullptr; // the container's
    bool useBkImage = true;
    bool solidBackground = false;
    std::unique_ptr<Image> trackPicture;
    std::unique_ptr<Image> sliderPicture;
    std::optional<plat::Color> brush;
    int rowMemo = 0;
    int barWidth = 0, barCapHeight = 0;
    int sliderWidth = 0, sliderCapHeight = 0;
    int barLength = 0, sliderLength = 0;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int positionSeen = 0;
    int dragAnchor = 0;
    int lastStep = 0;
    int step = 0;
    int tapStep = kTapStep;
    int barX = 0, barY = 0, upArrowY = 0, downArrowY = 0;
    int travel = 0;
    float pixelsPerStep = 0.0f, stepsPerPixel = 0.0f;
    bool atTop = true, atBottom = false;
    bool hasBar = true;
    bool paged = false;
    bool arrowsPlain = true;
    bool barOn = true;
    int pressedArrow = 0;
    int barAreaWidth = kBarAreaWidth;
    int sliderInset = kSliderInset;

private:
    bool makePart(ImageType type, Image*& slot);
    std::unique_ptr<Image> compose(Image* top, Image* middle, Image* bottom, int w, int length, int cap,
                                   plat::Color key);
};
