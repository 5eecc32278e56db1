/*
 * Turns keys, taps and progress into changes of an ActivityZone. With neither the mini guide nor a
 * message showing, up, down or a tap can open the guide; otherwise they only renew the activity
 * time. handleEvent returns true only when it opened the guide, so events that merely renew the
 * time or move the bar return false.
 */
#include "Screens/ActivityZoneHandler.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/overlay/ActivityZone.h"

namespace {

bool openMiniGuide(ActivityZone& zone)
{
    zone.setCurrentChannelActive();
    zone.setMiniguideActive(true);
    Events::postEvent(KivoEvent::Render);
    return true;
}

} // namespace

bool ActivityZoneHandler::registerEvents()
{
    // Stops at the first refusal; events registered before it stay registered.
    for (KivoEvent e : {KivoEvent::Progress, KivoEvent::UpKeyDown, KivoEvent::DownKeyDown, KivoEvent::LeftKeyDown,
                        KivoEvent::RightKeyDown, KivoEvent::Tap})
        if (!registerEvent(e, true))
            return false;
    return true;
}

bool ActivityZoneHandler::handleEvent(Event* event)
{
    auto* zone = dynamic_cast<ActivityZone*>(control);
    if (!zone || !event)
        return false;
    // A message counts as shown, so up and down renew its time instead of opening the guide.
    const bool shown = zone->getMiniguideActive() || zone->getMessageActive();
    switch (event->getType()) {
    case KivoEvent::UpKeyDown:
    case KivoEvent::DownKeyDown:
        if (shown) {
            zone->setActivityTime();
            return false;
        }
        return openMiniGuide(*zone);
    case KivoEvent::LeftKeyDown:
    case KivoEvent::RightKeyDown:
        zone->setActivityTime();
        return false;
    case KivoEvent::Tap: {
        // The source is optional. A tap without one counts as 0, and while something is shown only
        // the zone's own source renews the time.
        const long source = event->getCount() > 2 ? static_cast<long>(event->getParam(2)) : 0;
        if (shown) {
            if (source == ActivityZone::kTapSource)
                zone->setActivityTime();
            return false;
        }
        if (!Utils::isFullscreen())
            return openMiniGuide(*zone);
        return false;
    }
    case KivoEvent::Progress:
        // A progress event without a parameter sets the bar to 0.
        zone->setProgress(event->getCount() > 0 ? static_cast<int>(event->getParam(0)) : 0);
        Events::postEvent(KivoEvent::Render);
        return false;
    default:
        return false;
    }
}
