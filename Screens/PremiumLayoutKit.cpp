/*
 * Makes the controls that the premium layouts share and draws them by name. Each maker goes
 * through Control::createControl with the owner container, then sets the fixed look, and returns
 * null on failure so that a layout's build can stop. A scroller needs its text box made first, as
 * it is handed that box to show.
 */
#include "Screens/PremiumLayoutKit.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/CylonProgressBar.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/ButtonHandler.h"
#include "Screens/ScrollableHandler.h"

#include <cstdint>

namespace PremiumLayoutKit {

namespace {
constexpr int kScrollStep = 5;
// Given to text boxes, scrollers and progress bars; buttons pass 1 instead.
constexpr int kOutsideTabOrder = -1;

TextBox* createTextBox(Container* owner, const char* name, Box b)
{
    return static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, name, b.x, b.y, b.width, b.height,
                                                        owner, nullptr, kOutsideTabOrder));
}
} // namespace

// A null text leaves the box unfilled for a caller that sets it later, as the purchase
// confirmation does on each draw.
TextBox* makeTextBox(Container* owner, const char* name, Box b, const char* text)
{
    TextBox* box = createTextBox(owner, name, b);
    if (!box)
        return nullptr;
    box->setFont("Verdana", 15, 0);
    box->setTextColor(255, 255, 255);
    box->setBkColor(0, 0, 0, true);
    box->useMultipleLines(true);
    box->setScrollable(true, false);
    if (text)
        box->setText(text);
    return box;
}

// The scroller and the shown box are separate controls of the same owner, each with its own name,
// so both names are needed for drawing.
Scrollable* makeScroller(Container* owner, const char* name, Box b, TextBox* shown)
{
    auto* scroller = static_cast<Scrollable*>(Control::createControl(
        KivoControlType::Scrollable, name, b.x, b.y, b.width, b.height, owner, new ScrollableHandler, kOutsideTabOrder));
    if (!scroller)
        return nullptr;
    scroller->setControl(shown);
    scroller->setVStep(kScrollStep);
    scroller->setHStep(kScrollStep);
    return scroller;
}

// The callback and its data are stored in the handler as integers, so the data must still be alive
// when the button fires. Null comes back if the button or either of its two pictures fails.
Button* makeButton(Container* owner, const char* name, int x, int y, ImageType normal, ImageType focused,
                   CallbackFunction action, void* data)
{
    auto* handler = new ButtonHandler(ButtonAction::Callback, reinterpret_cast<std::intptr_t>(action),
                                      reinterpret_cast<std::intptr_t>(data));
    auto* button =
        static_cast<Button*>(Control::createControl(KivoControlType::Button, name, x, y, 0, 0, owner, handler, 1));
    if (!button || !button->setImage(normal) || !button->setFocusedImage(focused))
        return nullptr;
    button->setPosition(x, y, false); // moves the pictures made after the button
    return button;
}

TextBox* makeLabel(Container* owner, const char* name, Box b, const char* text)
{
    TextBox* label = createTextBox(owner, name, b);
    if (!label)
        return nullptr;
    label->setFont("Verdana", 14, 1);
    label->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    label->setTextColor(255, 255, 255);
    label->setText(text);
    return label;
}

CylonProgressBar* makeProgress(Container* owner, const char* name, Box b)
{
    return static_cast<CylonProgressBar*>(Control::createControl(KivoControlType::CylonProgressBar, name, b.x, b.y,
                                                                 b.width, b.height, owner, nullptr, kOutsideTabOrder));
}

// Each control receives the result of the one before it. An empty name list returns the given
// result unchanged, and a negative one ends the loop, leaving the later names undrawn.
long drawNamed(Container* owner, std::initializer_list<const char*> names, plat::DrawContext* dc, unsigned long bits,
               long result)
{
    for (const char* name : names) {
        result = owner->renderControl(name, dc, bits, result);
        if (result < 0)
            return -1;
    }
    return result;
}

} // namespace PremiumLayoutKit
