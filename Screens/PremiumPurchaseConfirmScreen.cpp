/*
 * Shows how a subscribe or unsubscribe request ended and decides where "Done" leads. The screen
 * switch delivers the record, the layout asks for the text on each draw, and the softkey calls
 * back into the screen. The kind steers both the wording and the next step: after a subscription
 * the guide is searched for the bought channel, while the other outcomes go to the main menu.
 */
#include "Screens/PremiumPurchaseConfirmScreen.h"

#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideChannel.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/PremiumPurchaseConfirmScreen240x240Layout.h"
#include "Screens/PremiumPurchaseConfirmScreen240x320Layout.h"
#include "Screens/PremiumPurchaseConfirmScreen320x240Layout.h"
#include "Screens/PremiumPurchaseConfirmScreen320x320Layout.h"
#include "Screens/ScreenSoftkey.h"

// Succeeds even without a softkey bar; the menu is then simply left out.
bool PremiumPurchaseConfirmScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this, "PremiumPurchaseConfirmSoftkey")) {
        bar->addMenuItem("Done", 0x1 | MenuItemFlag::Callback, Softkey::kLeft, KivoEvent::None, onConfirmDone, this);
        bar->showMenu("Done", "");
    }
    return true;
}

void PremiumPurchaseConfirmScreen::screenSwitch(bool entering, long parameter)
{
    if (!entering || parameter == 0)
        return;
    // The pointer is borrowed, so the sender must keep the record alive while this screen can
    // still draw its text. The kind is copied and can be read without it.
    record = reinterpret_cast<const ConfirmationInfo*>(parameter);
    kind = record->kind;
}

// A subscribed record with display name "Sports" gives "You have successfully subscribed to
// Sports." Before any record has come the kind is None and the text is empty.
std::string PremiumPurchaseConfirmScreen::getConfirmationText() const
{
    switch (kind) {
    case ConfirmationKind::Subscribed:
        return "You have successfully subscribed" + (record ? " to " + record->displayName + "." : std::string());
    case ConfirmationKind::Unsubscribed:
        return "You have successfully unsubscribed" + (record ? " from " + record->displayName + "." : std::string());
    case ConfirmationKind::Error:
        return record ? record->message : std::string();
    default:
        return {};
    }
}

// With kind None nothing is posted and the screen stays.
void PremiumPurchaseConfirmScreen::performDoneButtonAction()
{
    switch (kind) {
    case ConfirmationKind::Error:
    case ConfirmationKind::Unsubscribed:
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
        break;
    case ConfirmationKind::Subscribed:
        subscriptionDoneButtonAction();
        break;
    default:
        break;
    }
}

void PremiumPurchaseConfirmScreen::onConfirmDone(void* screen)
{
    if (screen)
        static_cast<PremiumPurchaseConfirmScreen*>(screen)->performDoneButtonAction();
}

// Tries three ways in turn: open a folder, play a stream, or fall back to the main menu.
void PremiumPurchaseConfirmScreen::subscriptionDoneButtonAction()
{
    // The purchase channel is still the one just bought.
    const ChannelInfo* bought = Guide::getCurrentChannel(true);
    // A null at any step of the lookup carries through to entry, which skips both branches below
    // and ends at the main menu.
    GuideLineup* lineup = bought ? Guide::getLineup(bought->lineupId, bought->parentLineupId) : nullptr;
    GuideChannel* entry = lineup ? lineup->getChannelById(bought->channelId) : nullptr;
    // Tested before the url, so an entry with both is opened as a folder.
    if (entry && entry->folder) {
        // The ids are copied first because the next call changes the current channel, which is
        // where `bought` came from.
        const int lineupId = bought->lineupId;
        const int channelId = bought->channelId;
        Guide::setCurrentChannel(entry, false);
        Guide::jump(lineupId, channelId);
        Events::postEvent(KivoEvent::Render);
        Events::postEvent(KivoEvent::SelectKeyDown); // the guide view opens the folder
        return;
    }
    if (entry && !entry->url.empty()) {
        // Set before the switch is posted, so the streaming screen starts with the bought channel
        // as the current one.
        Guide::setCurrentChannel(entry, false);
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen));
        return;
    }
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
}

Layout* PremiumPurchaseConfirmScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<PremiumPurchaseConfirmScreen240x320Layout,
                                      PremiumPurchaseConfirmScreen240x240Layout,
                                      PremiumPurchaseConfirmScreen320x240Layout,
                                      PremiumPurchaseConfirmScreen320x320Layout>;
    return Leaves::make(orientation);
}
