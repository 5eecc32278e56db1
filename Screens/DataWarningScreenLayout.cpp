/*
 * Builds, draws and activates the warning for whichever orientation supplies its parts. Building
 * creates the controls in the owning container under suffixed names, and drawing looks them up
 * again by those names, so both need the same parts. The checked flag lives in the screen:
 * building and activation copy it to the box, and drawing copies the box back, which keeps the
 * choice across a change of orientation.
 */
#include "Screens/DataWarningScreenLayout.h"

#include "Framework/ui/CheckBox.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/CheckBoxHandler.h"
#include "Screens/DataWarningScreen.h"
#include "Screens/ScrollableHandler.h"

namespace {
constexpr int kBoxWidth = 200;
constexpr int kBoxHeight = 25;
constexpr int kScrollStep = 5;

std::string named(const char* base, const char* suffix) { return std::string(base) + suffix; }
} // namespace

// Stops at the first control that cannot be made and returns false; those made before it are not
// removed here.
bool DataWarningScreenLayout::build(const Parts& p)
{
    Container* o = owner;
    auto* screen = dynamic_cast<DataWarningScreen*>(getScreenField());
    if (!o || !screen)
        return false;
    o->setBackgroundColor(0, 0, 0);
    if (!Control::createImage(p.title, named("DW Titlebar", p.suffix), o, nullptr))
        return false;
    Image* footer = Control::createImage(p.footer, named("DW Footer", p.suffix), o, nullptr);
    if (!footer)
        return false;
    footer->setPosition(0, p.footerY, false);

    // The cast is unchecked, so the requested control kind must match the target type. A null
    // result stays null and is caught below.
    auto* text = static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, named("DataWarningText", p.suffix),
                                                              p.textX, p.textY, p.textWidth, p.textHeight, o, nullptr, -1));
    if (!text)
        return false;
    text->setFont("Verdana", 15, 0);
    text->setTextColor(255, 255, 255);
    text->setBkColor(0, 0, 0, true);
    text->useMultipleLines(true);
    text->setScrollable(true, false);
    text->setText("Press CONTINUE to allow this application to connect to the Dravik Vorlent Network.");

    // Covers exactly the rectangle of the text box, which is then handed to it as the content to
    // scroll.
    auto* scroller = static_cast<Scrollable*>(
        Control::createControl(KivoControlType::Scrollable, named("DataWarningScrollable", p.suffix), p.textX, p.textY,
                               p.textWidth, p.textHeight, o, new ScrollableHandler, -1));
    if (!scroller)
        return false;
    scroller->setControl(text);
    scroller->setVStep(kScrollStep);
    scroller->setHStep(kScrollStep);

    checkBox = static_cast<CheckBox*>(Control::createControl(KivoControlType::CheckBox,
                                                             named("DataWarningCheckBox", p.suffix), p.boxX, p.boxY,
                                                             kBoxWidth, kBoxHeight, o, new CheckBoxHandler, 0));
    if (!checkBox)
        return false;
    checkBox->setImage(CheckBoxState::Unchecked, ImageType::checkBoxUnchecked);
    checkBox->setImage(CheckBoxState::Checked, ImageType::checkBoxChecked);
    checkBox->setText("Don't show this message again");
    // The box starts from the screen's flag rather than from the stored setting, so a choice not
    // yet saved still shows.
    checkBox->setState(screen->isChecked() ? CheckBoxState::Checked : CheckBoxState::Unchecked);
    return true;
}

long DataWarningScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    auto* screen = dynamic_cast<DataWarningScreen*>(getScreenField());
    if (!dc || !owner || !screen)
        return -1;
    long result = 0;
    for (const char* base : {"DW Titlebar", "DW Footer", "DataWarningText", "DataWarningScrollable",
                             "DataWarningCheckBox"}) {
        // The suffix makes the name unique to one orientation: "DW Footer" with " P" becomes "DW
        // Footer P". Each call receives the result of the one before, and the first negative
        // result ends the drawing.
        result = owner->renderControl(named(base, p.suffix), dc, bits, result);
        if (result < 0)
            return -1;
    }
    // Reached only when every control was drawn; after a failure the screen keeps its earlier
    // flag.
    if (checkBox)
        screen->setChecked(checkBox->getState() == CheckBoxState::Checked);
    return result;
}

void DataWarningScreenLayout::activate(bool on)
{
    auto* screen = dynamic_cast<DataWarningScreen*>(getScreenField());
    if (!on || !screen || !checkBox)
        return;
    // Each orientation has its own box, which may hold an older state from when it was last in
    // use.
    checkBox->setState(screen->isChecked() ? CheckBoxState::Checked : CheckBoxState::Unchecked);
    screen->setFocus(checkBox);
}
