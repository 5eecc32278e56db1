/*
 * Carries the cancelling of one package from the button press to its outcome. handleUnsubscribe
 * issues a ticket and queues the request; both service callbacks end in answered, which takes the
 * ticket back, fills the shared confirmationRecord() and leaves it to tell to choose between
 * confirmation and alert. The choice rests on the visit number, which screenSwitch moves on each
 * time it also takes or frees the item.
 */
#include "Screens/PremiumPurchaseUnsubScreen.h"

#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/service/KivoService.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/PremiumPurchaseUnsubScreen240x240Layout.h"
#include "Screens/PremiumPurchaseUnsubScreen240x320Layout.h"
#include "Screens/PremiumPurchaseUnsubScreen320x240Layout.h"
#include "Screens/PremiumPurchaseUnsubScreen320x320Layout.h"
#include "Screens/PremiumRequestTickets.h"
#include "Screens/ScreenSoftkey.h"
#include "bindings/KivoTalk/ExceptionType.h"

namespace {

// Separate from the purchase screen's table of the same name, so a key issued here is only good
// for this screen's callbacks.
PremiumRequestTickets& tickets()
{
    static PremiumRequestTickets all;
    return all;
}

} // namespace

// A request may outlive the screen, and its ticket points back here.
PremiumPurchaseUnsubScreen::~PremiumPurchaseUnsubScreen() { tickets().dropOwner(this); }

ConfirmationInfo& PremiumPurchaseUnsubScreen::confirmationRecord()
{
    static ConfirmationInfo record;
    return record;
}

// 801 has no text of its own and gets the general one, as does the 0 that answered passes when
// there is no code.
std::string PremiumPurchaseUnsubScreen::refusalMessage(int code)
{
    switch (code) {
    case 800:
        return "800 License is inactive";
    case 802:
        return "802 License does not exist";
    case 803:
        return "803 Unable to process request";
    default:
        return "Sorry! Your unsubscription request cannot be completed at this moment. Please try again at a later "
               "time.";
    }
}

bool PremiumPurchaseUnsubScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this, "PremiumPurchaseSoftkey")) {
        bar->addMenuItem("Back", 0x1 | MenuItemFlag::PostEvent, Softkey::kLeft, KivoEvent::Back, nullptr, nullptr);
        bar->showMenu("Back", "");
    }
    return true;
}

void PremiumPurchaseUnsubScreen::screenSwitch(bool entering, long parameter)
{
    // Moves on leaving too, so a request from an earlier visit can no longer match.
    ++visit;
    if (!entering)
        item.reset();
    else if (parameter != 0)
        item.reset(reinterpret_cast<SubscriptionItem*>(parameter));
    inProgress = false;
}

void PremiumPurchaseUnsubScreen::handleUnsubscribe(void* data)
{
    auto* screen = static_cast<PremiumPurchaseUnsubScreen*>(data);
    if (!screen || !screen->item || screen->inProgress || screen->item->packageName.empty())
        return;
    // The ticket carries copies of the names, because leaving the screen deletes the item while
    // the request may still run.
    void* key = tickets().issue({screen, screen->visit, screen->item->packageName, screen->item->displayName});
    screen->inProgress = KivoService::queueUnsubscribeRequest(screen->item->packageName, onUnsubscribeSuccess, key,
                                                              onUnsubscribeException, key);
    if (!screen->inProgress)
        tickets().take(key);
    Events::postEvent(KivoEvent::Render);
}

void PremiumPurchaseUnsubScreen::onUnsubscribeSuccess(void* data) { answered(data, true); }

void PremiumPurchaseUnsubScreen::onUnsubscribeException(void* data) { answered(data, false); }

void PremiumPurchaseUnsubScreen::answered(void* data, bool success)
{
    const auto answer = tickets().takeAnswer<PremiumPurchaseUnsubScreen>(data);
    if (!answer)
        return;
    auto* screen = answer->owner;
    // Leaving also changes the count, so equal numbers mean the screen has not been left since the
    // request was sent.
    const bool stillHere = answer->ticket.visit == screen->visit;
    // A late answer must not clear the flag, which may by now belong to a request of the new
    // visit.
    if (stillHere)
        screen->inProgress = false;
    Events::postEvent(KivoEvent::Render);
    ConfirmationInfo& info = confirmationRecord();
    info.displayName = answer->ticket.displayName;
    if (success) {
        info.kind = ConfirmationKind::Unsubscribed;
        info.message.clear();
        Logging::logUnsubscribeSuccess("", static_cast<int>(Utils::getEpochTime()), "Success");
        Guide::refreshPackage(answer->ticket.packageName);
    } else {
        const auto* exception = dynamic_cast<const KivoTalk::ExceptionType*>(answer->record->exception.get());
        info.kind = ConfirmationKind::Error;
        // An exception of another type, or one without a code, counts as 0.
        info.message = refusalMessage(exception && exception->code ? *exception->code : 0);
        Logging::logUnsubscribeException("", static_cast<int>(Utils::getEpochTime()), "exception", nullptr);
    }
    tell(stillHere, info, success ? "INFO" : "ERROR");
}

// The address of info travels in the posted event, so callers must pass the static record and not
// a local.
void PremiumPurchaseUnsubScreen::tell(bool stillHere, const ConfirmationInfo& info, const char* alertKind)
{
    // The user has moved on: taking the application away from wherever
    // they are now would lose their place.
    if (!stillHere) {
        // A success has its message cleared, so the alert's sentence is put together here from the
        // display name.
        const std::string text = info.kind == ConfirmationKind::Error
                                     ? info.message
                                     : "You have successfully unsubscribed from " + info.displayName + ".";
        Utils::KivoAlert(text, kAlertTitle, alertKind);
        return;
    }
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::PremiumPurchaseConfirmScreen), &info);
}

// Each orientation gets its own leaf from these four; all of them serve this one screen.
Layout* PremiumPurchaseUnsubScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<PremiumPurchaseUnsubScreen240x320Layout, PremiumPurchaseUnsubScreen240x240Layout,
                                      PremiumPurchaseUnsubScreen320x240Layout, PremiumPurchaseUnsubScreen320x320Layout>;
    return Leaves::make(orientation);
}
