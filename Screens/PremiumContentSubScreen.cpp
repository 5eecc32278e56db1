/*
 * Fetches the subscriber's packages each time the screen is entered and keeps them as owned items
 * for the layouts. Entering issues a ticket that ties the request to this screen and visit, and
 * its key goes to the service as the data of both callbacks. The callback that runs trades the key
 * for the answer, drops it if the visit is over, and otherwise updates the text, items and status
 * before posting a Render event. Entering and leaving both clear the items.
 */
#include "Screens/PremiumContentSubScreen.h"

#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/service/KivoService.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/PremiumContentSubScreen240x240Layout.h"
#include "Screens/PremiumContentSubScreen240x320Layout.h"
#include "Screens/PremiumContentSubScreen320x240Layout.h"
#include "Screens/PremiumContentSubScreen320x320Layout.h"
#include "Screens/PremiumRequestTickets.h"
#include "Screens/ScreenSoftkey.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <algorithm>

namespace {

// Built on first use and shared by all instances, because the static callbacks have only a key to
// start from.
PremiumRequestTickets& tickets()
{
    static PremiumRequestTickets all;
    return all;
}

} // namespace

// Tickets hold a plain pointer to this screen, so they must go before it does; a callback that
// finds no answer for its key returns at once.
PremiumContentSubScreen::~PremiumContentSubScreen() { tickets().dropOwner(this); }

bool PremiumContentSubScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this, "PremiumPurchaseSoftkey")) {
        const auto post = 0x1 | MenuItemFlag::PostEvent;
        // The target screen's number travels inside the pointer value. It is not an address and
        // must be cast back, never followed.
        const auto screen = [](ScreenType t) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(t)); };
        bar->addMenuItem("Shortcuts", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screen(ScreenType::MainMenuScreen));
        bar->addMenuItem("Settings", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screen(ScreenType::SettingsScreen));
        bar->addMenuItem("Help", post, Softkey::kRight, KivoEvent::SetScreen, nullptr, screen(ScreenType::HelpScreen));
        bar->addMenuItem("Exit", post, Softkey::kRight, KivoEvent::Exit, nullptr, nullptr);
        bar->addMenuItem("Back", post, Softkey::kLeft, KivoEvent::Back, nullptr, nullptr);
        bar->showMenu("Done", "Options");
    }
    return true;
}

void PremiumContentSubScreen::screenSwitch(bool entering, long)
{
    clearSubItems();
    // Counts leaving as well as entering. If entering makes it 5, leaving makes it 6 and coming
    // back 7, so an answer stamped 5 no longer matches.
    ++visit;
    if (!entering) {
        requestStatus = Idle;
        return;
    }
    // Text and status are set before the request is queued, so the callbacks' later values replace
    // them and not the reverse.
    screenText = kRetrieving;
    requestStatus = Pending;
    void* key = tickets().issue({this, visit, {}, {}});
    // Both callbacks get the same key, as just one ticket stands for the request. If queueing
    // fails, the ticket is taken back here because neither callback will do it.
    if (!KivoService::queueEnumSubscriptionsRequest(onRequestSuccess, key, onRequestException, key)) {
        // No answer will come: say so instead of running the progress bar for ever.
        tickets().take(key);
        screenText = kFailed;
        requestStatus = Answered;
    }
}

// The pointers are borrowed and last only until the items are next cleared, which happens on each
// screen switch and on each accepted answer.
std::vector<const SubscriptionItem*> PremiumContentSubScreen::getSubscriptionItems() const
{
    std::vector<const SubscriptionItem*> out;
    for (const auto& item : items)
        out.push_back(item.get());
    return out;
}

// Names need not be unique; the earliest item with an equal name is returned, and null when there
// is none.
const SubscriptionItem* PremiumContentSubScreen::getSubItemByDisplayName(const std::string& name) const
{
    for (const auto& item : items)
        if (item->displayName == name)
            return item.get();
    return nullptr;
}

const SubscriptionItem* PremiumContentSubScreen::getSubItem(const std::string& packageName) const
{
    for (const auto& item : items)
        if (item->packageName == packageName)
            return item.get();
    return nullptr;
}

// Takes ownership, so the caller must neither delete the item nor add it twice. Null is ignored.
void PremiumContentSubScreen::addSubItem(SubscriptionItem* item)
{
    if (item)
        items.emplace_back(item);
}

// Compares addresses, so an item with equal contents held elsewhere does not count as owned.
bool PremiumContentSubScreen::ownsItem(const SubscriptionItem* item) const
{
    return std::any_of(items.begin(), items.end(), [item](const auto& own) { return own.get() == item; });
}

// Destroys the items, which leaves pointers handed out earlier dangling. The generation goes up
// with each clear, so a changed value means such pointers are out of date.
void PremiumContentSubScreen::clearSubItems()
{
    items.clear();
    ++generation;
}

void PremiumContentSubScreen::onRequestSuccess(void* data)
{
    const auto answer = tickets().takeAnswer<PremiumContentSubScreen>(data);
    if (!answer)
        return;
    auto* screen = answer->owner;
    if (answer->ticket.visit != screen->visit)
        return; // an earlier visit's answer
    // The cast and the test below let through only an answer that carries a subscription list.
    const auto* response = dynamic_cast<const KivoTalk::SimpleResponseType*>(answer->record->response.get());
    if (!response || !response->enumSubscriptions)
        return;
    const auto& list = response->enumSubscriptions->subscriptions;
    const int n = KivoTalk::Object::arrayGetLength(list);
    // Old items go before new ones are added, so a repeated answer replaces the list and does not
    // extend it.
    screen->clearSubItems();
    screen->screenText = n == 0 ? kNone : kSome;
    for (int i = 0; i < n; ++i) {
        const KivoTalk::SubscriptionType* element = KivoTalk::Object::arrayGetDataObject(list, i);
        if (!element)
            continue;
        // A missing package name becomes an empty string, and the item is still added.
        const std::string name = element->package.value_or(std::string());
        std::string display = name;
        // The guide's name is used for display only: package P1 mapped to Gold shows as Gold but
        // is still found as P1 by getSubItem. Without a mapping, or with an empty one, the package
        // name is shown.
        if (const ChannelPackageMap* package = Guide::getChannelPackageMap(name); package && !package->displayName.empty())
            display = package->displayName;
        screen->items.push_back(std::make_unique<SubscriptionItem>(name, display, std::string()));
    }
    // Set once the list is complete, and before the redraw is asked for, so that draw sees the
    // finished state.
    screen->requestStatus = Answered;
    Events::postEvent(KivoEvent::Render);
}

void PremiumContentSubScreen::onRequestException(void* data)
{
    const auto answer = tickets().takeAnswer<PremiumContentSubScreen>(data);
    if (!answer)
        return;
    auto* screen = answer->owner;
    // A failure from an earlier visit must not overwrite the text of the present one.
    if (answer->ticket.visit != screen->visit)
        return;
    screen->screenText = kFailed;
    screen->requestStatus = Answered;
    Events::postEvent(KivoEvent::Render);
}

Layout* PremiumContentSubScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<PremiumContentSubScreen240x320Layout, PremiumContentSubScreen240x240Layout,
                                      PremiumContentSubScreen320x240Layout, PremiumContentSubScreen320x320Layout>;
    // Gives null for an orientation without a layout, or when memory runs out.
    return Leaves::make(orientation);
}
