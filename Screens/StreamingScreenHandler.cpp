/*
 * Translates events into calls on the streaming screen, then decides once, after the switch, what
 * the event means for the break timer. Each case only records whether it was user activity and
 * whether it was a selection. The result is true only for a media end and for a switch into full
 * screen; other events return false even when they were acted on.
 */
#include "Screens/StreamingScreenHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Screens/StreamingScreen.h"

namespace {
// Keys that do not end full screen (the volume keys).
constexpr long kKeepKey1 = 132;
constexpr long kKeepKey2 = 134;
constexpr long kSelectCommand = 507;
} // namespace

bool StreamingScreenHandler::handleEvent(Event* event)
{
    auto* screen = dynamic_cast<StreamingScreen*>(control);
    if (!screen || !event)
        return false;
    const KivoEvent type = event->getType();
    const long p0 = event->getCount() > 0 ? static_cast<long>(event->getParam(0)) : 0;
    // Read before the switch, so the timer decision below rests on the state in which the event
    // arrived, even if a case changes it.
    const bool warning = screen->isBreakWarningShown();
    // Full screen is kept while the break warning shows, so a key pressed then does not also leave
    // it.
    auto exitFullScreen = [&] {
        if (!screen->isBreakWarningShown())
            screen->handleFullScreenExit();
    };
    bool result = false;
    bool activity = false;
    bool selects = false;
    switch (type) {
    case KivoEvent::OtherKeyDown:
        if (screen->isFullscreen() && p0 != kKeepKey1 && p0 != kKeepKey2) {
            exitFullScreen();
            Events::postEvent(KivoEvent::FullScreenUpdated);
        }
        activity = true;
        break;
    case KivoEvent::OtherKeyUp:
        if (screen->isFullscreen() && (p0 == kSoftKey1 || p0 == kSoftKey2)) {
            exitFullScreen();
            Events::postEvent(KivoEvent::FullScreenUpdated);
        }
        activity = true;
        break;
    case KivoEvent::LeftKeyDown:
        screen->tabBack();
        Events::postEvent(KivoEvent::Render);
        activity = true;
        break;
    case KivoEvent::RightKeyDown:
        screen->tabForward();
        Events::postEvent(KivoEvent::Render);
        activity = true;
        break;
    case KivoEvent::UpKeyDown:
    case KivoEvent::DownKeyDown:
    case KivoEvent::MenuPopup:
        activity = true;
        break;
    case KivoEvent::SelectKeyDown:
        activity = selects = true;
        break;
    case KivoEvent::MenuCommand:
        activity = true;
        // Command 507 counts as a selection, just like the Select key; other menu commands are
        // only activity.
        selects = p0 == kSelectCommand;
        break;
    case KivoEvent::FullScreen:
        // A repeated request while already in full screen changes nothing and returns false, but
        // the update event is still posted.
        if (!screen->isFullscreen()) {
            screen->showFullscreen(true);
            result = true;
        }
        Events::postEvent(KivoEvent::FullScreenUpdated);
        activity = true;
        break;
    case KivoEvent::Activate:
        if (screen->isFullscreen())
            screen->restoreFullscreen();
        Events::postEvent(KivoEvent::FullScreenUpdated);
        activity = true;
        break;
    case KivoEvent::Deactivate:
        // Not marked as activity: the reset after the switch would otherwise follow the stop.
        screen->stopBreakTimer();
        break;
    case KivoEvent::OrientationChanged: {
        const long to = event->getCount() > 1 ? static_cast<long>(event->getParam(1)) : -1;
        // Parameter 0 is the old orientation and parameter 1 the new one. Only a turn from
        // landscape to portrait in full screen is handled here, and the orientation is stored
        // before full screen is shown again.
        if (screen->isFullscreen() && p0 == static_cast<long>(OrientationType::Landscape) &&
            to == static_cast<long>(OrientationType::Portrait)) {
            screen->setFullscreenOrientation(OrientationType::Portrait);
            screen->showFullscreen(false);
        }
        Events::postEvent(KivoEvent::FullScreenUpdated);
        activity = true;
        break;
    }
    case KivoEvent::MediaEnded:
        screen->doneStep();
        result = true;
        break;
    default:
        break;
    }
    // While the warning shows, ordinary activity leaves the timer alone. Left, for example, moves
    // the focus but resets nothing, whereas Select calls resetBreakTimer(true). Without a warning,
    // any activity resets with false.
    if (activity) {
        if (!warning)
            screen->resetBreakTimer(false);
        else if (selects)
            screen->resetBreakTimer(true);
    }
    return result;
}
