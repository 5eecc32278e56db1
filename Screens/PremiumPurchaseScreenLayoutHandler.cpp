/*
 * Turns key and guide events into calls on the purchase layout and, through it, on its screen. The
 * layout is found through control, which must be set before events arrive. Each event that reaches
 * a layout ends in a redraw.
 */
#include "Screens/PremiumPurchaseScreenLayoutHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "Screens/PremiumPurchaseScreenLayout.h"

bool PremiumPurchaseScreenLayoutHandler::registerEvents()
{
    // Select and Tap have no case in handleEvent: they are registered for the redraw alone.
    for (KivoEvent e : {KivoEvent::LeftKeyDown, KivoEvent::RightKeyDown, KivoEvent::SelectKeyDown, KivoEvent::Tap,
                        KivoEvent::ChannelDetailReceived, KivoEvent::LineupDetailFailed})
        registerEvent(e, true);
    return true;
}

bool PremiumPurchaseScreenLayoutHandler::handleEvent(Event* event)
{
    if (!event)
        return false;
    auto* layout = dynamic_cast<PremiumPurchaseScreenLayout*>(control);
    if (!layout)
        return false;
    switch (event->getType()) {
    case KivoEvent::LeftKeyDown:
        if (layout->isPreviewAvailable())
            layout->setFocus(0);
        break;
    case KivoEvent::RightKeyDown:
        if (layout->isPreviewAvailable())
            layout->setFocus(1);
        break;
    case KivoEvent::ChannelDetailReceived:
    case KivoEvent::LineupDetailFailed:
        // Received and failed share this step, so a failed detail cannot leave the purchase
        // waiting; parameter 0 is the channel id.
        if (PremiumPurchaseScreen* screen = layout->purchaseScreen())
            screen->doTransitionToConfirmation(static_cast<long>(event->getParam(0)));
        break;
    default:
        break;
    }
    Events::postEvent(KivoEvent::Render);
    return false;
}
