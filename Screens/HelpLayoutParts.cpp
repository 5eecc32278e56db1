/*
 * Builds and draws the help page from one orientation's names and positions. Creation makes the
 * frame first, then the text with its scroller, and last the movie button and its label. Drawing
 * and focus find the controls again by name through the owning container, so the parts must not
 * change in between. The help text itself comes from the screen.
 */
#include "Screens/HelpLayoutParts.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/ButtonHandler.h"
#include "Screens/HelpScreen.h"
#include "Screens/ScrollableHandler.h"

namespace {
constexpr int kLabelWidth = 150;
constexpr int kLabelHeight = 15;
constexpr int kScrollStep = 20;
constexpr int kTextSize = 15; // also the height of a line of the help text
} // namespace

bool HelpLayoutParts::create(Layout& layout) const
{
    Container* owner = layout.getOwner();
    // The frame comes from the base struct and gets the owner unchecked; its failure ends the
    // build before the owner is used below.
    if (!makeFrame(owner))
        return false;

    auto* text = static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, textName, textX, textY,
                                                              textWidth, textHeight, owner, nullptr, -1));
    if (!text)
        return false;
    text->setFont("Verdana", kTextSize, 0);
    text->setTextColor(255, 255, 255);
    text->setBkColor(0, 0, 0, true);
    text->useMultipleLines(true);
    text->setScrollable(true, false);
    auto* screen = dynamic_cast<HelpScreen*>(layout.getScreenField());
    // The text is taken once, while building, so the screen must have composed it by then. With no
    // help screen the box is left empty.
    text->setText(screen ? screen->getHelpText() : std::string());

    auto* scroller = static_cast<Scrollable*>(Control::createControl(
        KivoControlType::Scrollable, scrollerName, textX, textY, textWidth, textHeight, owner, new ScrollableHandler, -1));
    if (!scroller)
        return false;
    // Scroller and text share one rectangle; the scroller moves the text inside it.
    scroller->setControl(text);
    scroller->setVStep(kScrollStep);
    scroller->setHStep(kScrollStep);
    scroller->enableArrows();
    // Steps of 20 pixels would show parts of lines at the top; the text moves
    // a line at a time, and the band between the arrows shows whole lines.
    scroller->setLineHeight(kTextSize);

    // The handler stores plain integers, so both the function and its argument are cast. A null
    // screen does no harm, because the callback ignores its argument.
    auto* handler = new ButtonHandler(ButtonAction::Callback, reinterpret_cast<std::intptr_t>(&HelpScreen::handleWelcomeMovie),
                                      reinterpret_cast<std::intptr_t>(screen));
    auto* movie = static_cast<Button*>(
        Control::createControl(KivoControlType::Button, buttonName, buttonX, buttonY, 0, 0, owner, handler, 0));
    // Both states use the same picture, so gaining the focus does not change the button's image.
    // Failure to set either one fails the whole layout.
    if (!movie || !movie->setImage(button) || !movie->setFocusedImage(button))
        return false;
    movie->setPosition(buttonX, buttonY, false);

    auto* label = static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, labelName, labelX, labelY,
                                                               kLabelWidth, kLabelHeight, owner, nullptr, -1));
    if (!label)
        return false;
    label->setFont("Verdana", 14, 1);
    label->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    label->setTextColor(255, 255, 255);
    label->setText("Play Welcome Movie");
    return true;
}

long HelpLayoutParts::render(Layout& layout, plat::DrawContext* dc, unsigned long bits) const
{
    Container* owner = layout.getOwner();
    if (!dc || !owner)
        return -1;
    long result = 0;
    // The text box is not named here; the scroller that was given it is. Each result feeds the
    // next call, and a negative one stops the loop.
    for (const char* name : {titleName, footerName, scrollerName, buttonName, labelName}) {
        result = owner->renderControl(name, dc, bits, result);
        if (result < 0)
            return -1;
    }
    return result;
}

void HelpLayoutParts::layoutSwitch(Layout& layout, bool activate) const
{
    Container* owner = layout.getOwner();
    Screen* screen = layout.getScreenField();
    if (!activate || !owner || !screen)
        return;
    // The lookup finds nothing if creation stopped before the button, and the focus then stays
    // where it was.
    if (Control* movie = owner->getControl(buttonName))
        screen->setFocus(movie);
}
