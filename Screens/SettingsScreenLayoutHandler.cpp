/*
 * Moves the focused option of a settings screen on key presses and taps. The handler reaches its
 * state through two casts, from the bound control to the layout and from there to the screen, so
 * it keeps no state of its own. Key moves post a Render event.
 */
#include "Screens/SettingsScreenLayoutHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/CheckBox.h"
#include "Screens/SettingsScreen.h"
#include "Screens/SettingsScreenLayout.h"

bool SettingsScreenLayoutHandler::registerEvents()
{
    registerEvent(KivoEvent::UpKeyDown, true);
    registerEvent(KivoEvent::DownKeyDown, true);
    registerEvent(KivoEvent::Tap, true);
    return true;
}

bool SettingsScreenLayoutHandler::handleEvent(Event* event)
{
    auto* layout = dynamic_cast<SettingsScreenLayout*>(control);
    auto* screen = layout ? dynamic_cast<SettingsScreen*>(layout->getScreenField()) : nullptr;
    // If either cast fails, screen is null, so this one test also covers a wrong or absent
    // control.
    if (!event || !screen)
        return false;
    switch (event->getType()) {
    case KivoEvent::UpKeyDown:
        if (screen->focusedOption <= 0)
            return false;
        --screen->focusedOption;
        Events::postEvent(KivoEvent::Render);
        return true;
    case KivoEvent::DownKeyDown:
        // The focus stops at the last option and does not wrap: with optionCount 2, index 1
        // returns false and posts nothing.
        if (screen->focusedOption >= screen->optionCount - 1)
            return false;
        ++screen->focusedOption;
        Events::postEvent(KivoEvent::Render);
        return true;
    case KivoEvent::Tap: {
        const int x = static_cast<int>(event->getParam(0));
        const int y = static_cast<int>(event->getParam(1));
        // A layout may lack this box, so null is tested before the bounds.
        if (CheckBox* full = layout->getFullScreenBox(); full && full->isInBounds(x, y)) {
            screen->focusedOption = 0;
            return true;
        }
        if (CheckBox* streaming = layout->getStreamingBox(); streaming && streaming->isInBounds(x, y)) {
            screen->focusedOption = 1;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
