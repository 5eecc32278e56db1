/*
 * Builds the settings page from a leaf's table and keeps its check boxes and the screen's working
 * copies in step. Values go from screen to boxes in build and activate, and from boxes back to
 * screen at the end of a successful draw. A page may lack the full-screen box, so its pointer is
 * tested before use.
 */
#include "Screens/SettingsScreenLayout.h"

#include "Framework/ui/CheckBox.h"
#include "Framework/ui/Image.h"
#include "Screens/CheckBoxHandler.h"
#include "Screens/SettingsScreen.h"
#include "Screens/SettingsScreenLayoutHandler.h"

namespace {
constexpr const char* kFullScreenLabel = "Always open application to full screen mode.";
constexpr const char* kStreamingLabel = "Continue playing content in the background when application is minimized.";

CheckBoxState stateOf(bool on) { return on ? CheckBoxState::Checked : CheckBoxState::Unchecked; }
} // namespace

// Null when the layout belongs to another kind of screen; callers test for it.
SettingsScreen* SettingsScreenLayout::settingsScreen() { return dynamic_cast<SettingsScreen*>(getScreenField()); }

void SettingsScreenLayout::updateCheckBoxFocus()
{
    SettingsScreen* screen = settingsScreen();
    if (!screen)
        return;
    // An option number whose box is missing leaves the focus where it is.
    if (screen->focusedOption == 0 && fullScreenBox)
        screen->setFocus(fullScreenBox);
    else if (screen->focusedOption == 1 && streamingBox)
        screen->setFocus(streamingBox);
}

bool SettingsScreenLayout::build(const Parts& p)
{
    if (!owner)
        return false;
    auto* handler = new SettingsScreenLayoutHandler;
    handler->control = this;
    setEventHandler(handler);
    SettingsScreen* screen = settingsScreen();
    if (!screen)
        return false;
    // Layouts share the screen's counter, so it restarts here: a two-box page built after another
    // two-box page gives 2, not 4.
    screen->optionCount = 0;
    owner->setBackgroundColor(0, 0, 0);
    if (!Control::createImage(p.title, p.titleName, owner, nullptr))
        return false;
    Image* footer = Control::createImage(p.footer, p.footerName, owner, nullptr);
    if (!footer)
        return false;
    footer->setPosition(0, p.footerY, false);

    auto makeBox = [&](const Box& b, const char* label, bool checked) -> CheckBox* {
        auto* box = static_cast<CheckBox*>(Control::createControl(KivoControlType::CheckBox, b.name, b.x, b.y, b.width,
                                                                  b.height, owner, new CheckBoxHandler, b.tabIndex));
        if (!box)
            return nullptr;
        box->setImage(CheckBoxState::Unchecked, ImageType::checkBoxUnchecked);
        box->setImage(CheckBoxState::Checked, ImageType::checkBoxChecked);
        box->setText(label);
        // Starts from the working copy, so a layout built in the middle of an edit shows the
        // choices the screen holds, not the stored ones.
        box->setState(stateOf(checked));
        ++screen->optionCount;
        return box;
    };
    // A null name skips makeBox and leaves fullScreenBox null, which is not a failure; a named box
    // that cannot be made is.
    if (p.fullScreen.name && !(fullScreenBox = makeBox(p.fullScreen, kFullScreenLabel, screen->fullScreenChecked)))
        return false;
    return (streamingBox = makeBox(p.streaming, kStreamingLabel, screen->streamingChecked)) != nullptr;
}

long SettingsScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    SettingsScreen* screen = settingsScreen();
    if (!dc || !owner || !screen)
        return -1;
    // With the streaming box alone, focusedOption is not consulted: its default 0 stands for the
    // box this page lacks.
    if (fullScreenBox)
        updateCheckBoxFocus();
    else if (streamingBox)
        screen->setFocus(streamingBox);
    long result = 0;
    // Each result feeds the next call, and a negative one ends the draw before the box states are
    // copied.
    for (const char* name : {p.titleName, p.footerName, p.fullScreen.name, p.streaming.name}) {
        if (!name)
            continue;
        result = owner->renderControl(name, dc, bits, result);
        if (result < 0)
            return -1;
    }
    // These copies are what Done stores. A missing box leaves its value untouched.
    if (fullScreenBox)
        screen->fullScreenChecked = fullScreenBox->getState() == CheckBoxState::Checked;
    if (streamingBox)
        screen->streamingChecked = streamingBox->getState() == CheckBoxState::Checked;
    return 0;
}

void SettingsScreenLayout::activate(bool on)
{
    SettingsScreen* screen = settingsScreen();
    if (!on || !screen)
        return;
    // Up and down move within the boxes this layout shows.
    screen->optionCount = getOptionCount();
    // Boxes keep their own state between visits. Without this, a tick that was cancelled would
    // still be in the box, and the next draw would copy it back to the screen.
    if (fullScreenBox)
        fullScreenBox->setState(stateOf(screen->fullScreenChecked));
    if (streamingBox)
        streamingBox->setState(stateOf(screen->streamingChecked));
}
