/*
 * Acts on keys, taps, phone status and activation for one streaming layout, through the layout's
 * own methods. Left, right, select and tap depend on whether the strip is in use; phone and
 * activation events pause or resume the stream. Only phone status returns true, so the other
 * events are reported as unhandled even after they have had an effect.
 */
#include "Screens/StreamingScreenLayoutHandler.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/overlay/ActivityZone.h"
#include "Screens/StreamingScreen.h"
#include "Screens/StreamingScreenLayout.h"

namespace {
constexpr long kCallActive = 0;
constexpr long kPhoneIdle = 1;
} // namespace

bool StreamingScreenLayoutHandler::registerEvents()
{
    // Registration ends at the first event that is refused, and the ones before it stay
    // registered.
    for (KivoEvent e : {KivoEvent::Tap, KivoEvent::Character, KivoEvent::PhoneStatus, KivoEvent::OtherKeyDown,
                        KivoEvent::OtherKeyUp, KivoEvent::LeftKeyDown, KivoEvent::RightKeyDown, KivoEvent::Activate,
                        KivoEvent::Deactivate, KivoEvent::SelectKeyDown})
        if (!registerEvent(e, true))
            return false;
    return true;
}

bool StreamingScreenLayoutHandler::handleEvent(Event* event)
{
    auto* layout = dynamic_cast<StreamingScreenLayout*>(control);
    if (!layout || !event)
        return false;
    // Read for each event, so a changed setting takes effect without rebuilding the layout.
    const bool background = PropertyManager::getProperty("AllowStreamingInBackground") == "1";
    const long p0 = event->getCount() > 0 ? static_cast<long>(event->getParam(0)) : 0;
    auto exitFullScreen = [layout] {
        if (StreamingScreen* screen = layout->getStreamingScreen())
            screen->handleFullScreenExit();
    };
    switch (event->getType()) {
    case KivoEvent::LeftKeyDown:
        // With the strip active, the volume stays put, as the same key moves the focus in the
        // screen's handler.
        if (!layout->isActivityZoneActive())
            layout->reduceVolume();
        return false;
    case KivoEvent::RightKeyDown:
        if (!layout->isActivityZoneActive())
            layout->increaseVolume();
        return false;
    case KivoEvent::SelectKeyDown:
        // A strip that only shows buffering does not count as in use, so Select still leaves full
        // screen.
        if (!layout->isActivityZoneActive() || layout->isBuffering())
            exitFullScreen();
        return false;
    case KivoEvent::Tap: {
        // The third parameter tells where the tap came from; a tap with fewer parameters is taken
        // as source 0.
        const long source = event->getCount() > 2 ? static_cast<long>(event->getParam(2)) : 0;
        if (!layout->isActivityZoneActive() || layout->isBuffering()) {
            exitFullScreen();
        } else if (source != ActivityZone::kTapSource) {
            layout->closeActivityZone();
            Events::postEvent(KivoEvent::Render);
        }
        return false;
    }
    case KivoEvent::PhoneStatus:
        if (p0 == kCallActive)
            layout->pausePlay();
        else if (p0 == kPhoneIdle)
            layout->resumePlay();
        return true;
    case KivoEvent::Activate:
        if (!background)
            layout->resumePlay();
        return false;
    case KivoEvent::Deactivate:
        // Losing activation is not enough: while the application is still visible, the stream
        // plays on.
        if (!background && !Utils::isAppVisible()) {
            layout->pausePlay();
            Callback::cancelAllCallbacks();
        }
        return false;
    default:
        return false;
    }
}
