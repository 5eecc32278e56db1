/*
 * Exercises the four screens for premium packages: purchase, its confirmation, unsubscribing and
 * the subscription list. The fixture fills the guide through the same callback a lineup answer
 * uses, then choose() sets the current channel and enter() switches a screen in with a parameter.
 * That parameter carries a pointer for the confirmation and unsubscribe screens, and zero stands
 * for a visit from the history. Button handlers are static and are called directly with the
 * screen. With no service client, requests are refused at once, which makes the failure paths
 * predictable.
 */
#include "tests/Screens/ScreenFixture.h"

#include "Framework/events/CallbackData.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/Button.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumContentSubScreen.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "Screens/PremiumPurchaseUnsubScreen.h"
#include "bindings/KivoTalk/LineupChannelType.h"
#include "bindings/KivoTalk/LineupFolderType.h"
#include "bindings/KivoTalk/PackageMapType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "skins/ImageType.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using IT = ImageType;
// The order matters: the control names and title images in the layout test are looked up by the
// same index.
constexpr OrientationType kAll[] = {OrientationType::Portrait, OrientationType::Square, OrientationType::Landscape,
                                    OrientationType::Square320};

int tag(IT t) { return static_cast<int>(t); }
// True when a whole text equals `s`; a part of a longer text does not count.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The screens without a service client, over a guide holding a top lineup
// with one channel of a package (no preview) and one outside it.
class PremiumScreensTest : public ScreenFixture {
protected:
    // The package's channel list is the text "11", which contains the plain channel's "1". Finding
    // channel 1 outside the package thus also shows that ids are compared whole.
    static constexpr int kPackaged = 11;
    static constexpr int kPlain = 1;

    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
        KivoTalk::SimpleResponseType answer;
        KivoTalk::LineupFolderType& folder = answer.lineup.emplace();
        // The arrays are optional members, so they are created before anything is added.
        folder.entries.emplace();
        for (int id : {kPlain, kPackaged}) {
            auto entry = std::make_unique<KivoTalk::LineupChannelType>();
            entry->id = id;
            entry->number = id;
            entry->name = "Channel " + std::to_string(id);
            KivoTalk::Object::arrayAddDataObject(folder.entries, std::move(entry));
        }
        folder.packageMaps.emplace();
        // A preview channel of 0 means there is none, which is what hasPreview() reports later.
        auto package = std::make_unique<KivoTalk::PackageMapType>();
        package->name = "moviepack";
        package->displayName = "Movie Pack";
        package->description = "Four movie channels.";
        package->channelIds = std::to_string(kPackaged);
        package->previewChannelId = 0;
        KivoTalk::Object::arrayAddDataObject(folder.packageMaps, std::move(package));
        auto record = std::make_unique<CallbackData>();
        // The packed request tells the callback which lineup the answer is for. It has to name the
        // same pair, 0 and -1, that getLineup() is asked for below.
        record->data = Guide::packLineupRequest(0, -1);
        record->response = std::make_unique<KivoTalk::SimpleResponseType>(std::move(answer));
        // The callback gets a bare pointer, and after release() nothing in this function frees the
        // record.
        Guide::onLineupResponseSuccess(record.release());
        // Stops here if the answer was not stored, since choose() uses this lineup without a null
        // check.
        ASSERT_NE(Guide::getLineup(0, -1), nullptr);
    }
    void TearDown() override
    {
        IconManager::cleanup();
        Guide::cleanup();
        ScreenFixture::TearDown();
    }
    // Screens read the current channel when entered, so this must come before enter() to have an
    // effect on that visit.
    void choose(int channelId) { Guide::setCurrentChannel(Guide::getLineup(0, -1)->getChannelById(channelId), true); }
    void enter(Screen& s, OrientationType o, long parameter = 0)
    {
        s.screenSwitch(true, parameter);
        ASSERT_TRUE(s.selectLayout(o));
    }
};

TEST_F(PremiumScreensTest, EveryLayoutBuildsAndDrawsItsControlsInAllFourOrientations)
{
    // The purchase screen finds "moviepack" through this channel; without it the description would
    // be missing.
    choose(kPackaged);
    // Declared outside the table because the confirmation screen is given its address and needs it
    // through all four visits.
    ConfirmationInfo outcome{"Movie Pack", "Refused here.", 0, ConfirmationKind::Error};
    const struct {
        const char* name;
        std::function<std::unique_ptr<Screen>()> make;
        long parameter;
        std::vector<std::string> texts;
        const char* control[4]; // one named control per orientation
        const char* softkey;    // the name of the screen's bar
    } cases[] = {
        {"purchase", [] { return std::make_unique<PremiumPurchaseScreen>(); }, 0,
         {"Four movie channels.", "Preview", "Subscribe"},
         {"Subscribe Button P", "PPBSubSquare240", "Subscribe Button L", "Subscribe Button BS"},
         "PremiumPurchaseSoftkey"},
        {"confirmation", [] { return std::make_unique<PremiumPurchaseConfirmScreen>(); },
         reinterpret_cast<long>(&outcome), {"Refused here."},
         {"Confirmation Text P", "PPCTextSquare240", "Confirmation Text L", "Confirmation Text BS"},
         "PremiumPurchaseConfirmSoftkey"},
        {"unsubscribe", [] { return std::make_unique<PremiumPurchaseUnsubScreen>(); }, 0,
         {"It does not appear that this package has any descriptions.", "Unsubscribe"},
         {"Unsubscribe Button P", "PPUBUnsubSquare240", "Unsubscribe Button L", "Unsubscribe Button BS"},
         "PremiumPurchaseSoftkey"},
        // Without a service client the request is refused at once.
        {"subscriptions", [] { return std::make_unique<PremiumContentSubScreen>(); }, 0,
         {PremiumContentSubScreen::kFailed},
         {"Subscriptions P", "PCSubListSquare240", "Subscriptions L", "Subscriptions BS"},
         "PremiumPurchaseSoftkey"},
    };
    // Square shares the portrait title bar and Square320 the landscape one.
    const int titles[] = {tag(IT::premiumTitleBarPortrait), tag(IT::premiumTitleBarPortrait),
                          tag(IT::premiumTitleBarLandscape), tag(IT::premiumTitleBarLandscape)};
    for (const auto& c : cases) {
        auto screen = c.make();
        ASSERT_TRUE(screen->create());
        ASSERT_NE(screen->getSoftkey(), nullptr) << c.name;
        // The bar can also be found by name, and must be the same object as the one getSoftkey()
        // returns.
        EXPECT_EQ(screen->getControl(c.softkey), screen->getSoftkey()) << c.name;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.name) + " orientation " + std::to_string(i));
            enter(*screen, kAll[i], c.parameter);
            EXPECT_NE(screen->getControl(c.control[i]), nullptr);
            EXPECT_GE(draw(*screen), 0);
            const auto images = drawnImages();
            EXPECT_NE(std::find(images.begin(), images.end(), titles[i]), images.end());
            const auto texts = drawnTexts();
            for (const auto& t : c.texts)
                EXPECT_TRUE(has(texts, t)) << t;
            // Leaves the screen before the next orientation enters it, so one instance goes
            // through four complete visits.
            screen->screenSwitch(false, 0);
        }
        // A layout that does not exist is refused with false.
        EXPECT_FALSE(screen->selectLayout(OrientationType::NoOrientation));
    }
}

TEST_F(PremiumScreensTest, ConfirmationTextAndDoneFollowTheKindTakenOnEntry)
{
    // Subscribed and Unsubscribed build their sentence from the display name, while Error shows
    // the record's message unchanged. None gives no text, and then Done posts no screen change.
    const struct {
        ConfirmationInfo record;
        std::string text;
        std::optional<int> next; // the screen Done asks for
    } cases[] = {
        {{"Movie Pack", "", 0, ConfirmationKind::Subscribed}, "You have successfully subscribed to Movie Pack.", 7},
        {{"Movie Pack", "", 0, ConfirmationKind::Unsubscribed}, "You have successfully unsubscribed from Movie Pack.",
         7},
        {{"Movie Pack", "803 Unable to process request", 0, ConfirmationKind::Error}, "803 Unable to process request",
         7},
        {{"Movie Pack", "", 0, ConfirmationKind::None}, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PremiumPurchaseConfirmScreen screen;
        ASSERT_TRUE(screen.create());
        // A local copy whose address goes to the screen. It stays in scope through the second
        // visit, which passes 0 and must still show this outcome.
        ConfirmationInfo record = c.record;
        enter(screen, OrientationType::Portrait, reinterpret_cast<long>(&record));
        EXPECT_EQ(screen.getConfirmationText(), c.text);
        // From the history: the same outcome again.
        screen.screenSwitch(false, 0);
        screen.screenSwitch(true, 0);
        EXPECT_EQ(screen.getConfirmationText(), c.text);
        // Clears what entering posted, so a SetScreen found afterwards comes from Done.
        takePosted();
        PremiumPurchaseConfirmScreen::onConfirmDone(&screen);
        if (c.next)
            EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, *c.next));
        else
            EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
    }
    // Strings are read every frame.
    PremiumPurchaseConfirmScreen screen;
    ASSERT_TRUE(screen.create());
    ConfirmationInfo record{"", "first", 0, ConfirmationKind::Error};
    enter(screen, OrientationType::Landscape, reinterpret_cast<long>(&record));
    draw(screen);
    // Changed in place with no call to the screen. The next draw shows "second", so the screen
    // holds the caller's record rather than a copy, and the record must outlive its display.
    record.message = "second";
    draw(screen);
    EXPECT_TRUE(has(drawnTexts(), "second"));
}

TEST_F(PremiumScreensTest, PurchaseWithoutPreviewKeepsTheFocusOnSubscribe)
{
    choose(kPackaged);
    PremiumPurchaseScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Portrait);
    EXPECT_EQ(screen.getPackageName(), "moviepack");
    EXPECT_FALSE(screen.hasPreview());
    Control* subscribe = screen.getControl("Subscribe Button P");
    EXPECT_EQ(screen.getFocus(), subscribe);
    // Without a preview there is no second button to move to, so the focus stays on Subscribe.
    deliver(screen, KivoEvent::LeftKeyDown);
    EXPECT_EQ(screen.getFocus(), subscribe);
    draw(screen);
    auto* label = dynamic_cast<TextBox*>(screen.getControl("Preview Text P"));
    ASSERT_NE(label, nullptr);
    // The Preview label is still drawn, in grey. Its handler does nothing either, as the missing
    // screen change below shows.
    EXPECT_EQ(label->getTextColor(), plat::rgb(128, 128, 128));
    takePosted();
    PremiumPurchaseScreen::handlePreview(&screen);
    EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
}

TEST_F(PremiumScreensTest, SubscribeSendsNothingWithoutAPackageAndARefusedQueueEndsTheProgress)
{
    PremiumPurchaseScreen screen;
    ASSERT_TRUE(screen.create());
    // Chosen after create() and still picked up, because the package is looked up on entry.
    choose(kPackaged);
    enter(screen, OrientationType::Portrait);
    EXPECT_EQ(screen.getPackageName(), "moviepack");
    // No service client: the queue refuses, so nothing is left running, and
    // the user is told rather than left with a button that does nothing.
    plat::ScriptedMessageBoxAnswerer boxes;
    PremiumPurchaseScreen::handleSubscribe(&screen);
    EXPECT_FALSE(screen.requestInProgress());
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, PremiumPurchaseScreen::refusalMessage(0));
    EXPECT_EQ(boxes.records()[0].title, "Subscription");

    // A channel outside the package: the last package is not kept.
    screen.screenSwitch(false, 0);
    // The switch to another channel happens while the screen is left. On the next entry both name
    // and description must be empty, not those of "moviepack".
    choose(kPlain);
    enter(screen, OrientationType::Portrait);
    EXPECT_EQ(screen.getPackageName(), "");
    EXPECT_EQ(screen.getPackageDescription(), "");
    takePosted();
    PremiumPurchaseScreen::handleSubscribe(&screen);
    EXPECT_FALSE(screen.requestInProgress());
    // With no package the handler stops at the alert: no progress is started and no redraw is
    // posted.
    EXPECT_FALSE(wasPosted(KivoEvent::Render));
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[1].text, PremiumPurchaseScreen::kNoPackage);
}

TEST_F(PremiumScreensTest, UnsubscribeOwnsItsItemOnlyUntilItIsLeft)
{
    PremiumPurchaseUnsubScreen screen;
    ASSERT_TRUE(screen.create());
    // No channel is chosen in this test, so the texts come from the item. The test keeps no
    // pointer to it: the screen takes it over, and each visit that needs one gets a new item.
    enter(screen, OrientationType::Portrait,
          reinterpret_cast<long>(new SubscriptionItem("moviepack", "Movie Pack", "Four movie channels.")));
    EXPECT_EQ(screen.getPackageDisplayName(), "Movie Pack");
    EXPECT_EQ(screen.getFocus(), screen.getControl("Unsubscribe Button P"));
    draw(screen);
    EXPECT_TRUE(has(drawnTexts(), "Four movie channels."));
    screen.screenSwitch(false, 0);
    // Leaving drops the item, so a later visit cannot act on it.
    EXPECT_EQ(screen.getItem(), nullptr);

    // A package without a description: not the last package's text.
    enter(screen, OrientationType::Portrait, reinterpret_cast<long>(new SubscriptionItem("other", "Other", "")));
    // An empty description counts as a known answer and replaces the old text with the fallback
    // sentence, unlike a visit without an item, which leaves the text alone.
    draw(screen);
    EXPECT_FALSE(has(drawnTexts(), "Four movie channels."));
    EXPECT_TRUE(has(drawnTexts(), "It does not appear that this package has any descriptions."));
    screen.screenSwitch(false, 0);
    // A package's text again, for the history visit below to keep.
    enter(screen, OrientationType::Portrait,
          reinterpret_cast<long>(new SubscriptionItem("moviepack", "Movie Pack", "Four movie channels.")));
    draw(screen);
    screen.screenSwitch(false, 0);

    // Back from the history: no item, Unsubscribe does nothing, the text stays.
    enter(screen, OrientationType::Portrait);
    takePosted();
    PremiumPurchaseUnsubScreen::handleUnsubscribe(&screen);
    EXPECT_FALSE(screen.isRequestInProgress());
    EXPECT_FALSE(wasPosted(KivoEvent::Render));
    draw(screen);
    EXPECT_TRUE(has(drawnTexts(), "Four movie channels."));
}

} // namespace
