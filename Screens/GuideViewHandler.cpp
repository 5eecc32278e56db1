/*
 * Translates key, tap and back events into calls on the guide view and asks for a redraw when
 * something moved. An arrow press marks the guide as having a key down; its release clears the
 * mark and restarts a one-second timer, whose callback does the idle work. Handling returns false
 * for events it does not take, including arrow repeats that arrive after the release.
 */
#include "Screens/GuideViewHandler.h"

#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideView.h"
#include "Framework/service/KivoService.h"
#include "platform/core/KeyState.h"

namespace {
// In a Windows key message this bit is set when the key was already down before the message.
constexpr long kRepeatBit = 1L << 30;
constexpr std::intptr_t kVideoTap = 256;
constexpr long kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Returns true so that a case can request the redraw and report the event as handled in one
// statement.
bool redraw()
{
    Events::postEvent(KivoEvent::Render);
    return true;
}
} // namespace

bool GuideViewHandler::registerEvents()
{
    for (KivoEvent e : {KivoEvent::DownKeyUp, KivoEvent::UpKeyUp, KivoEvent::LeftKeyUp, KivoEvent::RightKeyUp,
                        KivoEvent::UpKeyDown, KivoEvent::DownKeyDown, KivoEvent::LeftKeyDown,
                        KivoEvent::RightKeyDown})
        registerEvent(e, true);
    for (KivoEvent e : {KivoEvent::SelectKeyDown, KivoEvent::GuideBack, KivoEvent::Tap})
        registerEvent(e, false);
    for (KivoEvent e : {KivoEvent::OtherKeyUp, KivoEvent::OtherKeyDown, KivoEvent::RenderDone})
        registerEvent(e, true);
    return true;
}

// A first press is accepted and marks the key as down. A repeat is checked against the live key
// state: if Down is held and let go with three repeats still queued, those three are refused and
// the grid stops at once.
bool GuideViewHandler::valid(long virtualKey, long keyFlags)
{
    if ((keyFlags & kRepeatBit) == 0) {
        Guide::setKeydown(true);
        return true;
    }
    return plat::KeyState::isDown(static_cast<int>(virtualKey));
}

void GuideViewHandler::guideIdleCallback(void*)
{
    // The guide may have become busy again while the timer ran; the work is then skipped, not
    // queued again.
    if (!Guide::isIdle())
        return;
    KivoService::idleNotification();
    Guide::cacheGuide();
}

bool GuideViewHandler::handleEvent(Event* event)
{
    if (!event || !control || control->getKind() != KivoControlType::GuideView)
        return false;
    auto* view = static_cast<GuideView*>(control);
    // Key flags for the arrow events only; for a tap the same parameter is the y coordinate.
    const long flags = static_cast<long>(event->getParam(1));
    switch (event->getType()) {
    case KivoEvent::OtherKeyDown: {
        // Character codes for digits start at 48, so 53 gives 5, while a letter such as 65 gives
        // 17 and is refused.
        const long digit = static_cast<long>(event->getParam(0)) - 48;
        if (digit < 0 || digit > 9)
            return false;
        view->addChannelInput(static_cast<int>(digit));
        return redraw();
    }
    case KivoEvent::LeftKeyDown:
        if (!valid(kLeft, flags))
            return false;
        view->left();
        return redraw();
    case KivoEvent::RightKeyDown:
        if (!valid(kRight, flags))
            return false;
        view->right();
        return redraw();
    case KivoEvent::UpKeyDown:
        if (!valid(kUp, flags))
            return false;
        view->up(1);
        return redraw();
    case KivoEvent::DownKeyDown:
        if (!valid(kDown, flags))
            return false;
        view->down(1);
        return redraw();
    case KivoEvent::SelectKeyDown:
        view->select();
        return redraw();
    case KivoEvent::LeftKeyUp:
    case KivoEvent::RightKeyUp:
    case KivoEvent::UpKeyUp:
    case KivoEvent::DownKeyUp:
        Guide::setKeydown(false);
        // Restarting the timer at each release keeps the idle work from running between quick
        // presses.
        Callback::resetCallback(&GuideViewHandler::guideIdleCallback, nullptr, kIdleMs);
        return true;
    // Claimed without any action.
    case KivoEvent::RenderDone:
    case KivoEvent::OtherKeyUp:
        return true;
    case KivoEvent::Tap: {
        // Taps carrying this mark are claimed before any hit test, so they cannot move the grid.
        if (event->getParam(2) == kVideoTap)
            return true;
        const int x = static_cast<int>(event->getParam(0));
        const int y = static_cast<int>(event->getParam(1));
        // Arrows are tested first, and a hit there skips the cells, so one tap never does both. A
        // tap that hits neither is still claimed, without a redraw.
        if (view->checkArrows(x, y) || view->checkCells(x, y))
            redraw();
        return true;
    }
    case KivoEvent::GuideBack:
        view->back();
        return true;
    default:
        return false;
    }
}
