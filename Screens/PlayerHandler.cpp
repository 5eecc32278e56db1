/*
 * Passes bit rate and stop events to the static Player functions, after checking that its control
 * is a player.
 */
#include "Screens/PlayerHandler.h"

#include "Framework/events/Event.h"
#include "Player/Player.h"

bool PlayerHandler::registerEvents()
{
    // If the first registration fails, the second is not tried.
    return registerEvent(KivoEvent::BitRate, false) && registerEvent(KivoEvent::StopPlayer, false);
}

bool PlayerHandler::handleEvent(Event* event)
{
    if (!control || control->getKind() != KivoControlType::Player || !event)
        return false;
    switch (event->getType()) {
    case KivoEvent::BitRate:
        // An event without parameters sets the rate to 0.
        Player::setCurrentBitRate(event->getCount() > 0 ? static_cast<long>(event->getParam(0)) : 0);
        return true;
    case KivoEvent::StopPlayer:
        Player::stop();
        return true;
    default:
        return false;
    }
}
