#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/service/KivoService.h"
#include "Framework/service/Network.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumContentSubScreen.h"
#include "Screens/PremiumContentSubScreenLayout.h"
#include "Screens/PremiumLayoutKit.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "Screens/PremiumPurchaseUnsubScreen.h"
#include "Screens/ScreenManager.h"
#include "platform/core/KeyState.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/RequestKind.h"
#include "testing/service/TestService.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/SubscriptionType.h"
#include "vending/AuthInfo.h"
#include "vending/Vending.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testservice::DemoGuide;
using testservice::RequestKind;

// Stands in for the guide, main menu and streaming screens.
class StandInScreen : public Screen {
public:
    explicit StandInScreen(std::string name) : Screen(std::move(name)) {}
    ~StandInScreen() override
    {
        // Frees the records collected by screenSwitch. They are kept until the screen itself goes,
        // so a test may still look at them after the screen was left.
        for (ChannelInfo* c : channels)
            delete c;
    }
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
    void screenSwitch(bool entering, long parameter) override
    {
        // Leaving passes through here too and must not be counted or hand over a record.
        if (!entering)
            return;
        ++entries;
        if (getName() == "Streaming" && parameter) // the streaming screen owns the record
            channels.push_back(reinterpret_cast<ChannelInfo*>(parameter));
    }
    int entries = 0;
    // Owning pointers: each is deleted once in the destructor, so the same record must not be
    // handed over twice.
    std::vector<ChannelInfo*> channels;
};

// Buying and cancelling the demo guide's movie package on the application,
// against the local test service.
class PurchaseScenario : public ::testing::Test {
protected:
    // The lineup and channel numbers have to match what the demo guide installs on the service; a
    // mismatch shows up as a time-out in startApp or as a null channel in openPurchase.
    static constexpr int kMovies = 300;
    static constexpr int kBought = 11; // in the package

    void SetUp() override
    {
        // The service has to run before startApp, which passes its address to the application. The
        // demo operator and guide script the service and not the application, so a test may call
        // startApp again and keep their answers.
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        demo = std::make_unique<testservice::DemoOperator>(testservice::DemoOperator::Settings{});
        demo->install(*service);
        guide.install(*service);
        startApp({240, 320});
    }
    // The application on a display of `display`, logged in with the guide's
    // top lineup and movies folder loaded; any earlier one is shut down first.
    void startApp(plat::Size display)
    {
        // The old application goes before the new one is made, because the guide, the vending code
        // and the service client are all reached through static calls and two applications would
        // share them.
        harness.reset();
        mainMenu = nullptr;
        streaming = nullptr;
        harness = std::make_unique<harness::HeadlessApp>(display);
        // The pump is part of the harness and has to be fetched again after each restart.
        pump = &harness->pump();
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));
        // The screens made here pass to the screen manager. The fixture keeps plain pointers to
        // two of them, so tests can compare them with current().
        harness->setScreenMaker([this](ScreenType t) -> Screen* {
            switch (t) {
            case ScreenType::MainMenuScreen:
                return mainMenu = new StandInScreen("MainMenu");
            case ScreenType::StreamingScreen:
                return streaming = new StandInScreen("Streaming");
            case ScreenType::GuideScreen:
                return new StandInScreen("Guide");
            case ScreenType::PremiumContentSubScreen:
                return new PremiumContentSubScreen;
            case ScreenType::PremiumPurchaseScreen:
                return new PremiumPurchaseScreen;
            case ScreenType::PremiumPurchaseConfirmScreen:
                return new PremiumPurchaseConfirmScreen;
            case ScreenType::PremiumPurchaseUnsubScreen:
                return new PremiumPurchaseUnsubScreen;
            default:
                return nullptr;
            }
        });
        harness->useService(service->hostValue(), "user-4711");
        ASSERT_TRUE(harness->app().startUp());
        harness->switchTo(ScreenType::MainMenuScreen);
        // The flag is static and outlives both the test and the application; without this reset an
        // earlier login would end the wait below at once.
        loggedIn = false;
        ASSERT_TRUE(Vending::authenticate(&PurchaseScenario::told, nullptr));
        // On a time-out the kinds of all requests received are listed, which shows how far the
        // login came. FAIL then leaves only startApp.
        if (!waitFor([] { return loggedIn; })) {
            for (const auto& b : service->batches())
                for (RequestKind k : b.kinds())
                    ADD_FAILURE() << testservice::kindName(k);
            FAIL();
        }
        // Both lineups arrive after the login through the pump. Tests look up their channels in
        // them right away, so going on without them would give null channels.
        ASSERT_TRUE(waitFor([] { return Guide::getLineup(0, -1) != nullptr; }));
        ASSERT_TRUE(waitFor([] { return Guide::getLineup(kMovies, 0) != nullptr; }));
    }
    void TearDown() override
    {
        // The application goes first, while the service can still take what it sends on shutting
        // down.
        harness.reset();
        service.reset();
    }

    // A static function, since it is passed as a plain callback, so its result travels through the
    // static flag. A null `info` counts as not logged in and adds no failure here; the wait in
    // startApp then runs out.
    static void told(AuthInfo* info, void*)
    {
        loggedIn = info && info->success;
        if (info && !info->success)
            ADD_FAILURE() << "login: " << info->errorCode << " " << info->errorMessage;
    }
    static inline bool loggedIn = false;

    Screen* current() { return harness->app().getCurrentScreen(); }
    // Null both when there is no current screen and when it is of another type, so a single check
    // covers both.
    template <typename T>
    T* currentAs()
    {
        return dynamic_cast<T*>(current());
    }
    // False means that the condition did not come true within the limits. Callers either assert
    // the result or check the state they waited for.
    bool waitFor(const std::function<bool()>& done)
    {
        return pump->runUntil(done, 1000, std::chrono::seconds(10));
    }
    // Counts from the start of the service, or from the last clearBatches, over all batches. Tests
    // therefore compare with an earlier count unless the kind cannot have been sent before.
    std::size_t requestsOf(RequestKind kind) const
    {
        std::size_t n = 0;
        // The comparison yields 0 or 1, so each matching request adds one, also when a batch holds
        // several of them.
        for (const auto& b : service->batches())
            for (RequestKind k : b.kinds())
                n += k == kind;
        return n;
    }
    // Opens the purchase screen for `channelId` of the movies folder.
    PremiumPurchaseScreen* openPurchase(int channelId = kBought)
    {
        // A missing folder or channel ends up as a null current channel, and the switch still
        // happens.
        GuideLineup* movies = Guide::getLineup(kMovies, 0);
        Guide::setCurrentChannel(movies ? movies->getChannelById(channelId) : nullptr, true);
        // The channel has to be set before this switch, because the purchase screen takes its
        // package from the current channel when it is entered.
        harness->switchTo(ScreenType::PremiumPurchaseScreen);
        return currentAs<PremiumPurchaseScreen>();
    }
    // Returns at once if a confirmation is already showing, so each round of a loop must first
    // leave the old one, as openPurchase does. Null when none appears in time.
    PremiumPurchaseConfirmScreen* waitForConfirmation()
    {
        waitFor([&] { return currentAs<PremiumPurchaseConfirmScreen>() != nullptr; });
        // Lets the events behind the switch run before the test reads the screen. It is looked up
        // again afterwards in case one of them switched away.
        pump->runUntilIdle();
        return currentAs<PremiumPurchaseConfirmScreen>();
    }
    // The subscriptions screen with its answer drawn.
    PremiumContentSubScreen* openSubscriptions()
    {
        // Entering the screen starts a new question to the service, so callers use this after a
        // purchase or a cancellation to see the changed list. A time-out is not reported here; it
        // shows in the text or items checked next.
        harness->switchTo(ScreenType::PremiumContentSubScreen);
        auto* subs = currentAs<PremiumContentSubScreen>();
        if (subs)
            waitFor([&] { return subs->getRequestStatus() == PremiumContentSubScreen::Answered; });
        pump->runUntilIdle();
        return subs;
    }
    // A key pressed and let go as the window system delivers it (soft keys
    // included), and what it set off 50 ms later.
    void key(int vk)
    {
        harness->windows().keyPress(vk);
        // The first drain lets the key set its timer, and only then does the clock move. 60 ms
        // lies 10 past the delay of 50, so the second drain finds the callback due.
        pump->runUntilIdle();
        pump->advance(60);
        pump->runUntilIdle();
    }
    // Needed before textOf wherever the text is set while drawing; the box could otherwise still
    // hold the text of the previous visit.
    void render()
    {
        Events::postEvent(KivoEvent::Render);
        pump->runUntilIdle();
    }
    std::string textOf(const char* control)
    {
        auto* box = current() ? dynamic_cast<TextBox*>(current()->getControl(control)) : nullptr;
        // The placeholder names the control, so a comparison that fails because the box is missing
        // says which one was looked for.
        return box ? box->getText() : "(no text box " + std::string(control) + ")";
    }
    // The package of every unsubscribe request the service received, in order.
    std::vector<std::string> unsubscribed() const
    {
        std::vector<std::string> out;
        // Batches without a document and requests of other kinds are passed over. An unsubscribe
        // without a package still counts, as an empty string, so that a comparison notices it.
        for (const auto& b : service->batches())
            for (int i = 0; b.document && i < KivoTalk::Object::arrayGetLength(b.document->requests); ++i)
                if (const auto* r = KivoTalk::Object::arrayGetDataObject(b.document->requests, i); r && r->unsubscribe)
                    out.push_back(r->unsubscribe->package.value_or(""));
        return out;
    }
    // Unlike key, this bypasses the window system: it finds the soft key by its label, left items
    // before right ones, and runs its command directly.
    void press(const std::string& label)
    {
        auto* keys = current() ? dynamic_cast<Softkey*>(current()->getSoftkey()) : nullptr;
        ASSERT_NE(keys, nullptr);
        for (const auto* side : {&keys->getLeftItems(), &keys->getRightItems()})
            for (const auto& item : *side)
                if (item->label == label) {
                    keys->handleItemSelected(item->commandId);
                    // The command takes effect only after the soft key's own delay, so the clock
                    // has to pass it before the events are drained.
                    pump->advance(Softkey::kCallbackDelayMs);
                    pump->runUntilIdle();
                    // Leaving here also ends the walk over the item lists, which belong to a
                    // screen the command may have left.
                    return;
                }
        FAIL() << "no soft key " << label;
    }

    // Members are destroyed in reverse order, so the service, declared first, outlives the
    // application even when TearDown did not get to reset them.
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<harness::HeadlessApp> harness;
    // Belongs to the harness; null until startApp and invalid once the harness is reset.
    plat::HeadlessPump* pump = nullptr;
    std::unique_ptr<testservice::DemoOperator> demo;
    DemoGuide guide;
    StandInScreen* mainMenu = nullptr;  // the screen manager's
    StandInScreen* streaming = nullptr; // the screen manager's
};

TEST_F(PurchaseScenario, RefusalCodesShowTheirTextsWithTheCustomerCareSettings)
{
    harness->setting(PropertyManager::kSettingsKey, "CustomerCarePhone", "1-555-0100");
    harness->setting(PropertyManager::kSettingsKey, "CustomerCareWebSite", "care.example");
    // Read back through the property manager, so the expected texts hold what the application
    // itself sees and not merely what the test wrote.
    const std::string phone = PropertyManager::getProperty("CustomerCarePhone");
    const std::string site = PropertyManager::getProperty("CustomerCareWebSite");
    // Codes 701 to 705 have texts of their own that begin with the number. 700 stands for a code
    // without one and gets the general apology, without a number. The texts are strings because
    // two of the settings are spliced in.
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {701, "701 Purchase Declined: This purchase would put you over your account spending limit.If you are the "
              "person responsible for paying this account, please make a payment on your account or, you can call us "
              "at " + phone + " to have the problem corrected."},
        {702, "702 Purchase Declined: This phone number is not authorized for premium service purchases. Log into " +
                  site + " and select My Personal Information and Authorize Content Catalog Purchases."},
        {703, "703 Purchase Declined: We are sorry, but your Pelcor Service is currently disabled. If you are the "
              "person responsible for paying this account, please pay your current invoice. Or, you can call us at " +
                  phone + " to have the problem corrected."},
        {704, "704 Unable to process request: Application error. We regret this inconvenience. Please try again later."},
        {705, "705 Unable to process request: This product version is not available for purchase on this device."},
        {700, "Sorry! Your subscription request cannot be completed at this moment. Please try again at a later time."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Replaces the refusal of the previous round; the screens and the login stay the same
        // throughout the table.
        service->setException(RequestKind::Subscribe, c.code, "refused");
        PremiumPurchaseScreen* purchase = openPurchase();
        ASSERT_NE(purchase, nullptr);
        EXPECT_EQ(purchase->getPackageName(), DemoGuide::kPackage);
        // Without the hold the answer could arrive during the drain below, and the request would
        // no longer be in progress when that is checked.
        service->hold();
        PremiumPurchaseScreen::handleSubscribe(purchase);
        pump->runUntilIdle();
        EXPECT_TRUE(purchase->requestInProgress());
        service->release();
        PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getKind(), ConfirmationKind::Error);
        EXPECT_EQ(confirm->getConfirmationText(), c.text);
        // The record is filled for a refusal as well, so the confirmation can name the package in
        // either case.
        EXPECT_EQ(confirm->getRecord()->displayName, "Movie Pack");
    }
    // Pressed once after six refusals. Done leads to the main menu here, whereas after a
    // successful purchase it plays the channel.
    press("Done");
    EXPECT_NE(mainMenu, nullptr);
    EXPECT_EQ(current(), mainMenu);
}

TEST_F(PurchaseScenario, AcceptedPurchaseWaitsForTheChannelDetailThenDonePlaysTheChannel)
{
    PremiumPurchaseScreen* purchase = openPurchase();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->getPackageDisplayName(), "Movie Pack");
    EXPECT_EQ(purchase->getPackageDescription(), "Four movie channels, day and night.");
    // No detail is awaited yet: a detail event for the channel changes nothing.
    purchase->doTransitionToConfirmation(kBought);
    pump->runUntilIdle();
    EXPECT_EQ(current(), purchase);

    // Loading the guide may have asked for details already, so only an increase over this count
    // shows that the purchase asked for one.
    const std::size_t detailsBefore = requestsOf(RequestKind::LineupDetail);
    PremiumPurchaseScreen::handleSubscribe(purchase);
    PremiumPurchaseScreen::handleSubscribe(purchase); // still in progress: not sent again
    PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
    ASSERT_NE(confirm, nullptr);
    // One request although the handler ran twice: the second call found the first still open.
    EXPECT_EQ(requestsOf(RequestKind::Subscribe), 1u);
    EXPECT_GT(requestsOf(RequestKind::LineupDetail), detailsBefore);
    EXPECT_EQ(confirm->getConfirmationText(), "You have successfully subscribed to Movie Pack.");
    // The record is shared by the purchase and confirmation screens, and its channel is what Done
    // later plays.
    EXPECT_EQ(PremiumPurchaseScreen::confirmationRecord().channelId, kBought);

    // A filled URL shows that the detail has reached the guide, which Done needs to play the
    // channel. Lineup and channel are looked up on each turn, so no pointer is kept across guide
    // updates.
    waitFor([&] {
        GuideLineup* movies = Guide::getLineup(kMovies, 0);
        GuideChannel* bought = movies ? movies->getChannelById(kBought) : nullptr;
        return bought && !bought->url.empty();
    });
    press("Done");
    // Null until the screen manager first asks for the streaming screen, so this alone shows that
    // Done led there.
    ASSERT_NE(streaming, nullptr);
    EXPECT_EQ(current(), streaming);
}

TEST_F(PurchaseScenario, NoRequestWithoutAPackageAndAnOutcomeAfterLeavingIsAnAlert)
{
    PremiumPurchaseScreen* purchase = openPurchase();
    ASSERT_NE(purchase, nullptr);
    // Drawing a real description first gives the later check something that could wrongly linger
    // in the text box.
    render();
    EXPECT_EQ(textOf("Description Text P"), "Four movie channels, day and night.");
    // A channel outside every package: neither the last package's text nor
    // the package itself is offered, and Subscribe says why it cannot act.
    GuideLineup* top = Guide::getLineup(0, -1);
    ASSERT_NE(top, nullptr);
    Guide::setCurrentChannel(top->getChannelById(1), true);
    // The detour makes the purchase screen be entered a second time, which is when it reads the
    // channel again. The screen object is reused, so `purchase` stays valid.
    harness->switchTo(ScreenType::MainMenuScreen);
    harness->switchTo(ScreenType::PremiumPurchaseScreen);
    EXPECT_EQ(purchase->getPackageName(), "");
    render();
    EXPECT_EQ(textOf("Description Text P"), PremiumLayoutKit::kNoDescription);
    // Select goes to the focused control, so the key below tests Subscribe only if the button has
    // the focus.
    ASSERT_EQ(current()->getFocus(), current()->getControl("Subscribe Button P"));
    key(plat::vk::Select);
    // No open request, none sent and exactly one box: the button explained itself without starting
    // anything.
    EXPECT_FALSE(purchase->requestInProgress());
    EXPECT_EQ(requestsOf(RequestKind::Subscribe), 0u);
    ASSERT_EQ(harness->boxes().records().size(), 1u);
    EXPECT_EQ(harness->boxes().records()[0].text, "Sorry. There is no subscription information for this channel");
    EXPECT_EQ(harness->boxes().records()[0].title, "Subscription");
    EXPECT_EQ(harness->boxes().records()[0].icon, plat::MessageBoxIcon::Error);
    EXPECT_EQ(current(), purchase);
    // The next part waits for a box to appear, so the one just checked has to go.
    harness->boxes().clear();

    // Leaving before a refusal arrives: the refusal is told, not switched to.
    service->setException(RequestKind::Subscribe, 704, "refused");
    // The same object again, now with a channel that has a package, so the request below really
    // goes out.
    ASSERT_EQ(openPurchase(), purchase);
    service->hold();
    PremiumPurchaseScreen::handleSubscribe(purchase);
    harness->switchTo(ScreenType::MainMenuScreen);
    EXPECT_EQ(current(), mainMenu);
    // No box while the answer is held: the alert comes from the outcome, not from leaving the
    // screen.
    EXPECT_TRUE(harness->boxes().records().empty());
    service->release();
    ASSERT_TRUE(waitFor([&] { return !harness->boxes().records().empty(); }));
    // The refusal reads the same as it would on the confirmation screen; only the place where it
    // is shown differs.
    EXPECT_EQ(harness->boxes().records().front().text, PremiumPurchaseScreen::refusalMessage(704));
    pump->runUntilIdle();
    EXPECT_EQ(current(), mainMenu);
}

TEST_F(PurchaseScenario, SubscriptionsListLeadsToUnsubscribeWithItsCodesAndSuccess)
{
    // Nothing bought yet.
    PremiumContentSubScreen* subs = openSubscriptions();
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->getScreenText(), PremiumContentSubScreen::kNone);
    EXPECT_TRUE(subs->getSubscriptionItems().empty());

    // Buying through the screen gives the demo service a subscription to list, instead of
    // scripting one.
    PremiumPurchaseScreen::handleSubscribe(openPurchase());
    ASSERT_NE(waitForConfirmation(), nullptr);

    subs = openSubscriptions();
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->getScreenText(), PremiumContentSubScreen::kSome);
    ASSERT_EQ(subs->getSubscriptionItems().size(), 1u);
    EXPECT_EQ(subs->getSubscriptionItems()[0]->displayName, "Movie Pack");
    auto* layout = dynamic_cast<PremiumContentSubScreenLayout*>(subs->getOrientationLayout(subs->getOrientation()));
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->getListBox()->getItems(), 1);

    // Three codes have texts that begin with the number. 801 stands for the codes without one and
    // gets the general apology.
    const struct {
        int code;
        const char* text;
    } refusals[] = {
        {800, "800 License is inactive"},
        {802, "802 License does not exist"},
        {803, "803 Unable to process request"},
        {801, "Sorry! Your unsubscription request cannot be completed at this moment. Please try again at a later "
              "time."},
    };
    // Goes through the list each time, because the unsubscribe screen is given its package by the
    // row selected there. With one row, the highlighted one is the right one. Null when the list
    // or its layout is missing.
    auto openUnsubscribe = [&]() -> PremiumPurchaseUnsubScreen* {
        PremiumContentSubScreen* list = openSubscriptions();
        auto* l = list ? dynamic_cast<PremiumContentSubScreenLayout*>(list->getOrientationLayout(list->getOrientation()))
                       : nullptr;
        if (!l)
            return nullptr;
        PremiumContentSubScreenLayout::onSubscriptionItemSelected(l);
        pump->runUntilIdle();
        return currentAs<PremiumPurchaseUnsubScreen>();
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.code);
        service->setException(RequestKind::Unsubscribe, r.code, "refused");
        PremiumPurchaseUnsubScreen* unsub = openUnsubscribe();
        ASSERT_NE(unsub, nullptr);
        // The name comes from the service's list, the description from the guide entry for that
        // name.
        EXPECT_EQ(unsub->getPackageName(), DemoGuide::kPackage);
        EXPECT_EQ(unsub->getPackageDescription(), "Four movie channels, day and night.");
        PremiumPurchaseUnsubScreen::handleUnsubscribe(unsub);
        PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getConfirmationText(), r.text);
    }

    // Without this the last refusal, 801, would still answer the request below.
    guide.install(*service); // the demo guide answers again
    PremiumPurchaseUnsubScreen* unsub = openUnsubscribe();
    ASSERT_NE(unsub, nullptr);
    PremiumPurchaseUnsubScreen::handleUnsubscribe(unsub);
    // The second call comes while the first is still open and must not send another request.
    PremiumPurchaseUnsubScreen::handleUnsubscribe(unsub);
    PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getConfirmationText(), "You have successfully unsubscribed from Movie Pack.");
    // Four refusals and one success make 5; a double press that sent twice would make 6.
    EXPECT_EQ(requestsOf(RequestKind::Unsubscribe), std::size(refusals) + 1);
    press("Done");
    EXPECT_EQ(current(), mainMenu);

    // The service, asked anew, no longer lists the package, so the cancellation took effect there
    // and not only on the screen.
    subs = openSubscriptions();
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->getScreenText(), PremiumContentSubScreen::kNone);
}

TEST_F(PurchaseScenario, AnAnswerForAnEarlierVisitOfTheSubscriptionsScreenIsDropped)
{
    PremiumPurchaseScreen::handleSubscribe(openPurchase());
    ASSERT_NE(waitForConfirmation(), nullptr);

    // In and out again before the answer can arrive.
    const std::size_t asked = requestsOf(RequestKind::EnumSubscriptions);
    service->hold();
    // Both switches are posted before the pump runs, so the screen is entered and left in one
    // drain, with the answer still held.
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::PremiumContentSubScreen));
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
    pump->runUntilIdle();
    EXPECT_EQ(current(), mainMenu);
    service->release();
    // Taken from the screen manager, because the screen is no longer the current one.
    auto* subs = dynamic_cast<PremiumContentSubScreen*>(
        harness->app().getScreenManager()->getScreen(ScreenType::PremiumContentSubScreen));
    ASSERT_NE(subs, nullptr);
    // Waits until the request has reached the service and the client has nothing open and an idle
    // network, so the answer has come in. Checked sooner, an empty list would prove nothing.
    ASSERT_TRUE(waitFor([&] {
        KivoService* client = KivoService::getInstance();
        return requestsOf(RequestKind::EnumSubscriptions) > asked && client && client->getSentCount() == 0 &&
               client->getNetwork()->getStatus() == NetworkStatus::Idle;
    }));
    pump->runUntilIdle();
    // A package was bought above, so an accepted answer would have left one item here.
    EXPECT_TRUE(subs->getSubscriptionItems().empty());
    // Idle and not Answered: the late answer did not even change the state of the visit it missed.
    EXPECT_EQ(subs->getRequestStatus(), PremiumContentSubScreen::Idle);
}

TEST_F(PurchaseScenario, AFailedChannelDetailStillOpensTheConfirmation)
{
    // Set after the guide has loaded, so just the detail asked for by the purchase fails. The
    // confirmation waits for an outcome of that request, not for its success, as the purchase
    // itself went through.
    service->setException(RequestKind::LineupDetail, 500, "no detail");
    PremiumPurchaseScreen::handleSubscribe(openPurchase());
    PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getConfirmationText(), "You have successfully subscribed to Movie Pack.");
}

TEST_F(PurchaseScenario, RowsCarryTheirItemsAndAPackageUnknownToTheGuideKeepsTheServicesName)
{
    // The second package is not in the guide, so it is listed under its
    // plain name, which here equals the first one's display name.
    KivoTalk::SimpleResponseType answer = testservice::emptyAnswer(RequestKind::EnumSubscriptions);
    // The list inside the answer is optional and has to be created before elements can be added.
    answer.enumSubscriptions->subscriptions.emplace();
    for (const char* name : {DemoGuide::kPackage, "Movie Pack"}) {
        auto element = std::make_unique<KivoTalk::SubscriptionType>();
        element->package = name;
        KivoTalk::Object::arrayAddDataObject(answer.enumSubscriptions->subscriptions, std::move(element));
    }
    service->setAnswer(RequestKind::EnumSubscriptions, answer);
    PremiumContentSubScreen* subs = openSubscriptions();
    ASSERT_NE(subs, nullptr);
    ASSERT_EQ(subs->getSubscriptionItems().size(), 2u);
    auto* layout = dynamic_cast<PremiumContentSubScreenLayout*>(subs->getOrientationLayout(subs->getOrientation()));
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->getListBox()->getItems(), 2);

    // Both rows read "Movie Pack", so a lookup by the shown text could find the first. Only the
    // item tied to row 1 leads to the second package.
    layout->getListBox()->setHighlightIndex(1);
    PremiumContentSubScreenLayout::onSubscriptionItemSelected(layout);
    pump->runUntilIdle();
    auto* unsub = currentAs<PremiumPurchaseUnsubScreen>();
    ASSERT_NE(unsub, nullptr);
    EXPECT_EQ(unsub->getPackageName(), "Movie Pack");
    // Descriptions come from the guide, which does not know this name.
    EXPECT_EQ(unsub->getPackageDescription(), "");

    // A new visit fills the list again, so the screen and its layout are fetched anew instead of
    // using the earlier pointers.
    subs = openSubscriptions();
    layout = dynamic_cast<PremiumContentSubScreenLayout*>(subs->getOrientationLayout(subs->getOrientation()));
    ASSERT_NE(layout, nullptr);
    layout->getListBox()->setHighlightIndex(0);
    PremiumContentSubScreenLayout::onSubscriptionItemSelected(layout);
    pump->runUntilIdle();
    unsub = currentAs<PremiumPurchaseUnsubScreen>();
    ASSERT_NE(unsub, nullptr);
    EXPECT_EQ(unsub->getPackageName(), DemoGuide::kPackage);
    EXPECT_EQ(unsub->getPackageDescription(), "Four movie channels, day and night.");
    // Puts the description into the text box, where the last part of the test checks that it does
    // not remain.
    render();
    EXPECT_EQ(textOf("Subscriptions textBox P"), "Four movie channels, day and night.");

    // The package without a description does not show the one seen before.
    openSubscriptions();
    // From row 0 one step down reaches the second package, this time by real keys through the
    // window system.
    key(plat::vk::Down);
    key(plat::vk::Select);
    unsub = currentAs<PremiumPurchaseUnsubScreen>();
    ASSERT_NE(unsub, nullptr);
    EXPECT_EQ(unsub->getPackageName(), "Movie Pack");
    render();
    // The unsubscribe screen is the same object as before, so its box held the other package's
    // description until this drawing replaced it.
    EXPECT_EQ(textOf("Subscriptions textBox P"), PremiumLayoutKit::kNoDescription);
}

TEST_F(PurchaseScenario, SelectOnAScrolledSubscriptionsListCancelsThePackageOfTheHighlightedRow)
{
    // More packages than any display shows at once; none of them is in the
    // guide, so each is listed and cancelled under its service name.
    KivoTalk::SimpleResponseType answer = testservice::emptyAnswer(RequestKind::EnumSubscriptions);
    answer.enumSubscriptions->subscriptions.emplace();
    // Gives "Package 0" to "Package 7", so the number in a name is also its row.
    for (int i = 0; i < 8; ++i) {
        auto element = std::make_unique<KivoTalk::SubscriptionType>();
        element->package = "Package " + std::to_string(i);
        KivoTalk::Object::arrayAddDataObject(answer.enumSubscriptions->subscriptions, std::move(element));
    }
    // Each display shape brings a layout with its own list control, found by the name given here.
    // The list of the 320 by 320 layout is the one that does not scroll.
    const struct {
        plat::Size display;
        const char* list;
        bool scrolls;
    } sizes[] = {
        {{240, 320}, "Subscriptions P", true},
        {{320, 240}, "Subscriptions L", true},
        {{240, 240}, "PCSubListSquare240", true},
        {{320, 320}, "Subscriptions BS", false},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.list);
        // Only the application restarts; the service keeps running and keeps the batches of the
        // earlier displays.
        startApp(c.display);
        // A fixed answer: all eight packages are listed for every display, although each round
        // cancels one.
        service->setAnswer(RequestKind::EnumSubscriptions, answer);
        // An empty answer is taken as success, so packages that were never bought can be
        // cancelled.
        service->setAnswer(RequestKind::Unsubscribe, testservice::emptyAnswer(RequestKind::Unsubscribe));
        // Drops the cancellations of earlier displays, so that unsubscribed() below returns this
        // round's alone.
        service->clearBatches();
        ASSERT_NE(openSubscriptions(), nullptr);
        auto* list = dynamic_cast<ListBox*>(current()->getControl(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems(), 8);
        const int fit = list->getRowsThatFit(); // 0 without auto-scroll
        // True only for 1 to 7 rows: 0 means no auto-scroll, and with 8 or more everything fits
        // and nothing has to move.
        EXPECT_EQ(fit > 0 && fit < 8, c.scrolls) << fit;

        // Down past the window's lower edge, then one up: the highlight sits
        // inside a window that no longer starts at the top.
        for (int i = 0; i < 6; ++i)
            key(plat::vk::Down);
        // Six steps down from row 0 reach row 6, and one up gives row 5, hence "Package 5".
        key(plat::vk::Up);
        if (c.scrolls) {
            EXPECT_GT(list->getFirstVisibleRow(), 0);
        }
        // Both pointers are followed on the next line, so a missing item or row has to stop the
        // test here.
        ASSERT_NE(list->getCurrentItem(), nullptr);
        ASSERT_NE(list->getCurrentItem()->row, nullptr);
        // Copied, because selecting the row leaves the screen and the list may change while the
        // text is still needed.
        const std::string shown = list->getCurrentItem()->row->getText();
        EXPECT_EQ(shown, "Package 5");

        key(plat::vk::Select);
        auto* unsub = currentAs<PremiumPurchaseUnsubScreen>();
        ASSERT_NE(unsub, nullptr);
        EXPECT_EQ(unsub->getPackageDisplayName(), shown);
        key(plat::vk::Select); // the Unsubscribe button has the focus
        PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
        ASSERT_NE(confirm, nullptr);
        // The row as shown and the package as sent must agree. Taking the row's place in the
        // window for its place in the list would cancel another package once the list has
        // scrolled.
        EXPECT_EQ(unsubscribed(), std::vector<std::string>{shown});
        EXPECT_EQ(confirm->getConfirmationText(), "You have successfully unsubscribed from " + shown + ".");
    }
}

TEST_F(PurchaseScenario, AnUnsubscribeOutcomeAfterLeavingIsAnAlertAndSwitchesNothing)
{
    PremiumPurchaseScreen::handleSubscribe(openPurchase());
    ASSERT_NE(waitForConfirmation(), nullptr);
    // The order matters: a refusal leaves the package in place for the next round, while a success
    // removes it. An empty `refusal` means that the service accepts.
    const struct {
        const char* name;
        std::optional<int> refusal;
        std::string text;
        plat::MessageBoxIcon icon;
    } outcomes[] = {
        {"refusal", 800, "800 License is inactive", plat::MessageBoxIcon::Error},
        {"success", std::nullopt, "You have successfully unsubscribed from Movie Pack.",
         plat::MessageBoxIcon::Information},
    };
    for (const auto& o : outcomes) {
        SCOPED_TRACE(o.name);
        // Clears the refusal set in the previous round; without it the success row would be
        // refused too.
        guide.install(*service);
        if (o.refusal)
            service->setException(RequestKind::Unsubscribe, *o.refusal, "refused");
        PremiumContentSubScreen* subs = openSubscriptions();
        ASSERT_NE(subs, nullptr);
        // Holds in the second round as well, because the first cancellation was refused.
        ASSERT_EQ(subs->getSubscriptionItems().size(), 1u);
        key(plat::vk::Select);
        auto* unsub = currentAs<PremiumPurchaseUnsubScreen>();
        ASSERT_NE(unsub, nullptr);
        ASSERT_EQ(unsub->getPackageName(), DemoGuide::kPackage);

        harness->boxes().clear();
        service->hold();
        // Taken before the key, so the wait below is for one request more than were already held.
        const std::size_t held = service->heldCount();
        key(plat::vk::Select); // Unsubscribe
        // Back may be pressed only once the request is with the service; leaving earlier would not
        // test an outcome that arrives late.
        ASSERT_TRUE(service->waitForHeld(held + 1));
        EXPECT_TRUE(unsub->isRequestInProgress());
        key(plat::vk::F1); // Back, while the answer is held
        EXPECT_EQ(current(), subs) << (current() ? current()->getName() : "none");
        service->release();
        ASSERT_TRUE(waitFor([&] { return !harness->boxes().records().empty(); }));
        // Drains what follows the first box, so a second box or a late switch would show in the
        // checks below.
        pump->runUntilIdle();
        ASSERT_EQ(harness->boxes().records().size(), 1u);
        EXPECT_EQ(harness->boxes().records()[0].text, o.text);
        EXPECT_EQ(harness->boxes().records()[0].title, "Subscription");
        EXPECT_EQ(harness->boxes().records()[0].icon, o.icon);
        // Still on the list: neither outcome opened the confirmation screen.
        EXPECT_EQ(current(), subs);
    }
}

TEST_F(PurchaseScenario, AServiceThatDropsTheLineAfterTakingThePurchaseIsChargedOnceAndShowsAFailure)
{
    // The line is dropped in two ways, by an ordinary close and by a reset, and both must end
    // alike for the user.
    for (const auto misbehaviour : {testservice::Misbehaviour::Close, testservice::Misbehaviour::Reset}) {
        SCOPED_TRACE(misbehaviour == testservice::Misbehaviour::Close ? "closed" : "reset");
        PremiumPurchaseScreen* purchase = openPurchase();
        ASSERT_NE(purchase, nullptr);
        // Nothing else on its way, so the purchase is the next batch, on the
        // connection the exchanges before it kept open.
        KivoService* client = KivoService::getInstance();
        // The misbehaviour applies to the next batch, whatever it holds. A detail or log batch
        // still on its way would use it up, and the purchase would then succeed.
        ASSERT_TRUE(waitFor([&] {
            return client->getQueuedCount() == 0 && client->getSentCount() == 0 &&
                   client->getNetwork()->getStatus() == NetworkStatus::Idle;
        }));
        // The second round starts with the first purchase already counted.
        const std::size_t before = requestsOf(RequestKind::Subscribe);
        service->queueMisbehaviour(misbehaviour);
        PremiumPurchaseScreen::handleSubscribe(purchase);

        PremiumPurchaseConfirmScreen* confirm = waitForConfirmation();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getKind(), ConfirmationKind::Error);
        EXPECT_EQ(confirm->getConfirmationText(), PremiumPurchaseScreen::refusalMessage(KivoService::kNetworkFailureCode));
        // The client must see a connection lost after sending, and not some other network failure,
        // in both rounds.
        EXPECT_EQ(client->getNetwork()->getLastOutcome(), plat::HttpOutcome::ConnectionLost);
        pump->runUntilIdle();
        // The service did receive the purchase although the client saw a failure. Sending it again
        // automatically would make `before` + 2, and the user could pay twice.
        EXPECT_EQ(requestsOf(RequestKind::Subscribe), before + 1);
        // Leaves the failed confirmation, so the next round cannot take it for its own.
        harness->switchTo(ScreenType::MainMenuScreen);
    }
}

} // namespace
