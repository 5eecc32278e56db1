/*
 * Draws a check box as a state picture plus a wrapped label. Each render places the current
 * picture, measures the label with textHeight, centres it vertically, then paints background, text
 * and focus frame in that order. The label's left edge depends on the current picture's width, so
 * a state change can shift and rewrap the text.
 */
#include "Framework/ui/CheckBox.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"
#include "platform/gfx/TextFlags.h"

namespace {
bool validState(CheckBoxState s)
{
    return s == CheckBoxState::Unchecked || s == CheckBoxState::Checked;
}
std::size_t index(CheckBoxState s)
{
    // Call validState first; the result indexes a two-element array.
    return static_cast<std::size_t>(s);
}
} // namespace

CheckBox::CheckBox()
{
    kind = KivoControlType::CheckBox;
}

CheckBox::~CheckBox() = default;

Control* CheckBox::getImage(CheckBoxState s) const
{
    return validState(s) ? stateImages[index(s)] : nullptr;
}

int CheckBox::imageWidth() const
{
    const Control* current = getImage(state);
    return current ? current->getWidth() : 0;
}

bool CheckBox::setImage(CheckBoxState s, ImageType type)
{
    if (!validState(s))
        return false;
    // One base name for both states.
    Image* made = Control::createImage(type, Utils::uniqueName("CheckBoxUnchecked"), parent, nullptr);
    if (!made)
        return false;
    made->setScreenField(screen);
    stateImages[index(s)] = made;
    // Centred on the box's height: a 20 high picture in a 30 high box at y = 100 goes to 105.
    made->setPosition(x, y + (height - made->getHeight()) / 2, false);
    return true;
}

bool CheckBox::setState(CheckBoxState s)
{
    // Stored unchecked; for a value outside the two states getImage gives null, so no picture is
    // drawn and the label starts at x + labelGap.
    state = s;
    return true;
}

bool CheckBox::setText(const std::string& label)
{
    text = label;
    return true;
}

int CheckBox::textHeight(DrawContext* dc)
{
    Font* f = style.currentFont();
    if (!dc || !f)
        return -1;
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    // The wrap width is width minus the picture's width, because the gap is added on both sides:
    // 200 with a 20 wide picture leaves 180. Render must use the same left and right edges, or the
    // measured height would not fit the drawn text.
    const plat::Rect r{x + labelGap + imageWidth(), y, x + width + labelGap, y + height};
    return dc->calcTextRect(text, r, plat::TextFlag::NoPrefix | plat::TextFlag::WordBreak | plat::TextFlag::CalcRect)
        .height();
}

void CheckBox::focusText(DrawContext* dc, const plat::Rect& r)
{
    if (!dc)
        return;
    plat::DrawStateGuard keep(*dc);
    dc->setPen(plat::Pen{style.getTextColor(), plat::Pen::Style::Solid});
    // Five points, as the first corner is repeated to close the outline.
    const plat::Point frame[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                 {r.left, r.top}};
    dc->polyline(frame);
}

void CheckBox::setPosition(int px, int py, bool)
{
    for (Control* img : stateImages) {
        if (img)
            img->setPosition(px, py, false);
    }
    Control::setPosition(px, py, false);
}

long CheckBox::render(DrawContext* dc, unsigned long bits)
{
    if (!screen)
        return -1;
    if (!visible)
        return 0;
    if (Control* img = getImage(state)) {
        // Undoes the top alignment that setPosition gives the pictures, and follows any change of
        // height.
        img->setPosition(x, y + (height - img->getHeight()) / 2, false);
        img->renderControl(dc, bits);
    }
    if (!dc)
        return -1;
    Font* f = style.currentFont();
    if (!f)
        return -1;
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    dc->setTextColor(style.getTextColor());

    // Cannot be -1 here, since context and font were checked above.
    const int labelHeight = textHeight(dc);
    plat::Rect label{x + labelGap + imageWidth(), y + (height - labelHeight) / 2, x + width + labelGap, 0};
    label.bottom = label.top + labelHeight;
    if (const auto ground = style.background())
        dc->fillRect(label, *ground);
    // The text gets its own copy, so the focus frame below still uses the measured label.
    plat::Rect drawn = label;
    dc->drawText(text, drawn, kLabelFlags);
    if (screen->getFocus() == this)
        focusText(dc, {label.left - 2, label.top, label.right + 2, label.bottom});
    return 0;
}
