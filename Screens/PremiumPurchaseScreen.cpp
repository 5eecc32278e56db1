/*
 * Carries a subscription from the button press to its outcome. Entering the screen copies the
 * package of the guide's current channel; handleSubscribe then issues a ticket and queues the
 * request, and the service answers one of two static callbacks with that ticket's key. Both
 * callbacks fill the shared confirmationRecord(), then open the confirmation or, if the visit
 * number has moved on, show an alert. A success may first park in awaitingDetail until
 * doTransitionToConfirmation is told of the right channel.
 */
#include "Screens/PremiumPurchaseScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/service/KivoService.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen240x240Layout.h"
#include "Screens/PremiumPurchaseScreen240x320Layout.h"
#include "Screens/PremiumPurchaseScreen320x240Layout.h"
#include "Screens/PremiumPurchaseScreen320x320Layout.h"
#include "Screens/PremiumRequestTickets.h"
#include "Screens/ScreenSoftkey.h"
#include "bindings/KivoTalk/ExceptionType.h"

#include <cstdint>
#include <memory>

namespace {

// One table for all instances, built on first use. The service callbacks are static and receive
// only a key, so the table has to be reachable without a screen.
PremiumRequestTickets& tickets()
{
    static PremiumRequestTickets all;
    return all;
}

std::string successText(const ConfirmationInfo& info)
{
    return "You have successfully subscribed to " + info.displayName + ".";
}

} // namespace

// Tickets hold a raw pointer to their screen and a request may still be running now, so they must
// not outlive it.
PremiumPurchaseScreen::~PremiumPurchaseScreen() { tickets().dropOwner(this); }

// A single record: each new outcome overwrites the last. It is static because openConfirmation
// posts its address in an event, which a local would not survive.
ConfirmationInfo& PremiumPurchaseScreen::confirmationRecord()
{
    static ConfirmationInfo record;
    return record;
}

// Callers pass 0 when there is no code to go by; that and any number outside 701 to 705 get the
// general text.
std::string PremiumPurchaseScreen::refusalMessage(int code)
{
    switch (code) {
    case 701:
        return "701 Purchase Declined: This purchase would put you over your account spending limit.If you are the "
               "person responsible for paying this account, please make a payment on your account or, you can call us "
               "at " +
               PropertyManager::getProperty("CustomerCarePhone") + " to have the problem corrected.";
    case 702:
        return "702 Purchase Declined: This phone number is not authorized for premium service purchases. Log into " +
               PropertyManager::getProperty("CustomerCareWebSite") +
               " and select My Personal Information and Authorize Content Catalog Purchases.";
    case 703:
        return "703 Purchase Declined: We are sorry, but your Pelcor Service is currently disabled. If you are the "
               "person responsible for paying this account, please pay your current invoice. Or, you can call us at " +
               PropertyManager::getProperty("CustomerCarePhone") + " to have the problem corrected.";
    case 704:
        return "704 Unable to process request: Application error. We regret this inconvenience. Please try again later.";
    case 705:
        return "705 Unable to process request: This product version is not available for purchase on this device.";
    default:
        return "Sorry! Your subscription request cannot be completed at this moment. Please try again at a later time.";
    }
}

// A missing softkey bar is not a failure: the screen is then created without the Back menu.
bool PremiumPurchaseScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this, "PremiumPurchaseSoftkey")) {
        bar->addMenuItem("Back", 0x1 | MenuItemFlag::PostEvent, Softkey::kLeft, KivoEvent::Back, nullptr, nullptr);
        bar->showMenu("Back", "");
    }
    return true;
}

void PremiumPurchaseScreen::screenSwitch(bool entering, long)
{
    // Leaving while the bought channel's detail is awaited: the purchase went
    // through, so say so rather than drop it.
    if (!entering && awaitingDetail)
        Utils::KivoAlert(successText(confirmationRecord()), kAlertTitle, "INFO");
    // Has to come after the check above, which still needs to know whether a detail was awaited.
    awaitingDetail.reset();
    // Counted on leaving as well as on entering: a request sent in visit 1 finds 2 once the user
    // has left and 3 when they are back, so its answer is not taken for one of the new visit.
    ++visit;
    shown = entering;
    if (entering) {
        // A channel without a package must not offer the last one's.
        packageName.clear();
        packageDisplayName.clear();
        packageDescription.clear();
        channelIdList.clear();
        previewChannelId = 0;
        // The result can be ignored: without a package the fields stay as cleared above, and
        // handleSubscribe refuses an empty packageName.
        getPackageInfo();
        Logging::logMsoTVAppShowScreen("Premium Purchase",
                                       "[package=" + packageName + ",subscription=" + packageDescription + "]");
    }
    inProgress = false;
}

// Both lookups come before the first copy, so on false the members keep what they held. That is
// why screenSwitch clears them beforehand.
bool PremiumPurchaseScreen::getPackageInfo()
{
    const ChannelInfo* channel = Guide::getCurrentChannel(true);
    if (!channel)
        return false;
    const ChannelPackageMap* package = Guide::getChannelPackageMap(channel->lineupId, channel->channelId);
    if (!package)
        return false;
    packageName = package->name;
    packageDisplayName = package->displayName;
    packageDescription = package->description;
    channelIdList = package->channelIds;
    previewChannelId = package->previewChannelId;
    return true;
}

// An id of 0 means no preview channel. Any other id is looked up in the guide on each call, as the
// id alone does not prove there is something to play.
bool PremiumPurchaseScreen::hasPreview() const
{
    if (previewChannelId == 0)
        return false;
    const ChannelInfo* preview = Guide::findPreviewChannel(previewChannelId);
    return preview && !preview->url.empty();
}

// The layout's handler calls this for every detail and every failure it hears of. While 42 is
// awaited, 17 is ignored, 42 opens the confirmation, and a second 42 finds awaitingDetail empty.
void PremiumPurchaseScreen::doTransitionToConfirmation(long channelId)
{
    if (!awaitingDetail || *awaitingDetail != channelId || confirmationRecord().channelId != channelId)
        return;
    openConfirmation();
}

void PremiumPurchaseScreen::openConfirmation()
{
    // Cleared before the switch is posted; otherwise screenSwitch would take the leaving for an
    // abandoned wait and show the success alert on top of the confirmation.
    awaitingDetail.reset();
    inProgress = false;
    Events::postEvent(KivoEvent::Render);
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::PremiumPurchaseConfirmScreen),
                      &confirmationRecord());
}

void PremiumPurchaseScreen::handlePreview(void* data)
{
    auto* screen = static_cast<PremiumPurchaseScreen*>(data);
    if (!screen || !screen->hasPreview())
        return;
    const ChannelInfo* preview = Guide::findPreviewChannel(screen->previewChannelId);
    const ChannelInfo* bought = Guide::getCurrentChannel(true);
    if (!preview || !bought)
        return;
    // A mix of two channels: id and url come from the preview channel so that its stream plays,
    // while name, number, icon and description are those of the channel on offer.
    auto channel = std::make_unique<ChannelInfo>();
    channel->channelId = preview->channelId;
    channel->description = bought->description;
    channel->icon = bought->icon;
    channel->name = bought->name;
    channel->number = bought->number;
    channel->url = preview->url;
    channel->vod = true;
    // The streaming screen takes the record.
    if (!Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen), channel.get()))
        return;
    // Given up only once the post has succeeded; on the return above the unique_ptr still frees
    // the record.
    channel.release();
}

void PremiumPurchaseScreen::handleSubscribe(void* data)
{
    auto* screen = static_cast<PremiumPurchaseScreen*>(data);
    if (!screen || screen->inProgress) // the progress bar already says a request runs
        return;
    if (screen->packageName.empty()) {
        Utils::KivoAlert(kNoPackage, kAlertTitle, "ERROR");
        return;
    }
    // The names are copied into the ticket because the members may describe another package by the
    // time the answer comes. Both callbacks get the same key, as either may be the one to answer.
    void* key = tickets().issue({screen, screen->visit, screen->packageName, screen->packageDisplayName});
    screen->inProgress =
        KivoService::queueSubscribeRequest(screen->packageName, onSubscribeSuccess, key, onSubscribeException, key);
    Events::postEvent(KivoEvent::Render);
    if (!screen->inProgress) {
        // The request was not queued, so its ticket is taken back here rather than left in the
        // table.
        tickets().take(key);
        Utils::KivoAlert(refusalMessage(0), kAlertTitle, "ERROR");
    }
}

void PremiumPurchaseScreen::onSubscribeSuccess(void* data)
{
    // An empty answer ends the callback before the record, the log or the guide is touched.
    const auto answer = tickets().takeAnswer<PremiumPurchaseScreen>(data);
    if (!answer)
        return;
    auto* screen = answer->owner;
    ConfirmationInfo& info = confirmationRecord();
    info.displayName = answer->ticket.displayName;
    info.kind = ConfirmationKind::Subscribed;
    info.message.clear();
    Logging::logSubscribeSuccess("", static_cast<int>(Utils::getEpochTime()), "Success");
    Guide::refreshPackage(answer->ticket.packageName);

    const ChannelInfo* bought = Guide::getCurrentChannel(true);
    // 0 when the guide has no current channel; lineup is then null too and the confirmation opens
    // without waiting.
    info.channelId = bought ? bought->channelId : 0;
    if (!screen->isCurrentVisit(answer->ticket.visit)) {
        Utils::KivoAlert(successText(info), kAlertTitle, "INFO");
        return;
    }
    GuideLineup* lineup = bought ? Guide::getLineup(bought->lineupId, bought->parentLineupId) : nullptr;
    if (lineup && lineup->getChannelLineupDetail(bought->channelId)) {
        // inProgress stays true during the wait, so the progress bar remains and another press of
        // Subscribe does nothing until openConfirmation or screenSwitch clears it.
        screen->awaitingDetail = info.channelId;
        return;
    }
    // No detail will come: nothing to wait for.
    screen->openConfirmation();
}

void PremiumPurchaseScreen::onSubscribeException(void* data)
{
    const auto answer = tickets().takeAnswer<PremiumPurchaseScreen>(data);
    if (!answer)
        return;
    auto* screen = answer->owner;
    // The cast gives null for an exception of another type as well as for none; either way, or
    // when its code is unset, the code becomes 0.
    const auto* exception = dynamic_cast<const KivoTalk::ExceptionType*>(answer->record->exception.get());
    const int code = exception && exception->code ? *exception->code : 0;
    ConfirmationInfo& info = confirmationRecord();
    info.displayName = answer->ticket.displayName;
    info.kind = ConfirmationKind::Error;
    info.message = refusalMessage(code);
    Logging::logSubscribeException("", static_cast<int>(Utils::getEpochTime()), "Exception", nullptr);
    if (!screen->isCurrentVisit(answer->ticket.visit)) {
        Utils::KivoAlert(info.message, kAlertTitle, "ERROR");
        return;
    }
    screen->openConfirmation();
}

// The four leaves differ only in size and in their table of parts, so a change to how the offer
// behaves belongs in PremiumPurchaseScreenLayout.
Layout* PremiumPurchaseScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<PremiumPurchaseScreen240x320Layout, PremiumPurchaseScreen240x240Layout,
                                      PremiumPurchaseScreen320x240Layout, PremiumPurchaseScreen320x320Layout>;
    return Leaves::make(orientation);
}
