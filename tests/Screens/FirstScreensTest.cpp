/*
 * Takes the splash, data warning, settings and help screens through layout changes, drawing and
 * input, and checks what is drawn, stored, posted or shown in a message box. A test enters a
 * screen with enter, sends events, draws, and then reads the controls and properties. Static
 * callbacks such as onSettingsDone or onAuth are called directly, in place of the softkey or
 * service reply that would lead to them. The device profile, break timers, URL launcher and screen
 * maker are process-wide, so tests that change them put them back.
 */
#include "tests/Screens/ScreenFixture.h"

#include "Framework/ui/CheckBox.h"
#include "Framework/ui/Softkey.h"
#include "Screens/DataWarningScreen.h"
#include "Screens/HelpScreen.h"
#include "Screens/ScreenManager.h"
#include "Screens/SettingsScreen.h"
#include "Screens/SplashScreen.h"
#include "skins/ImageType.h"
#include "Framework/events/CallbackData.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "platform/device/DeviceProfile.h"
#include "platform/shell/RecordingUrlLauncher.h"
#include "platform/shell/UrlOpener.h"
#include "vending/AuthInfo.h"

#include <algorithm>
#include <functional>

namespace {

using IT = ImageType;
// The order matters: perOrientation in the layout test is indexed by the same position.
constexpr OrientationType kAll[] = {OrientationType::Portrait, OrientationType::Square, OrientationType::Landscape,
                                    OrientationType::Square320};

int tag(IT t) { return static_cast<int>(t); }
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
// rfind with position 0 can match at the start alone, which makes it a prefix test. It suits long
// texts of which just the opening is known.
bool hasPrefix(const std::vector<std::string>& v, const std::string& s)
{
    return std::any_of(v.begin(), v.end(), [&](const std::string& t) { return t.rfind(s, 0) == 0; });
}

class FirstScreensTest : public ScreenFixture {
protected:
    // Enters the screen as the application does: switch, then the layout.
    void enter(Screen& s, OrientationType o)
    {
        s.screenSwitch(true, 0);
        // A failed ASSERT in a helper returns from the helper, not from the test, so the caller
        // carries on after it.
        ASSERT_TRUE(s.selectLayout(o));
    }
    // Gives null both when the name is unknown and when the control is not a check box, so callers
    // check the result before using it.
    CheckBox* box(Screen& s, const char* name) { return dynamic_cast<CheckBox*>(s.getControl(name)); }
};

TEST_F(FirstScreensTest, EveryLayoutBuildsAndDrawsItsControlsInAllFourOrientations)
{
    const std::string dwText = "Press CONTINUE to allow this application to connect to the Dravik Vorlent Network.";
    const std::string fullLabel = "Always open application to full screen mode.";
    const std::string streamLabel = "Continue playing content in the background when application is minimized.";
    // images and texts must be among the things drawn and absent must not be; anything else that
    // is drawn is ignored.
    struct Expect {
        std::vector<int> images;
        std::vector<std::string> texts;
        std::vector<std::string> absent;
    };
    const struct {
        const char* name;
        // A factory, so that each case gets a fresh screen, which then goes through all four
        // orientations in turn.
        std::function<std::unique_ptr<Screen>()> make;
        // One entry for each position in kAll. Settings, for example, expects the full screen
        // label in Portrait and Landscape and its absence in Square and Square320.
        Expect perOrientation[4];
    } cases[] = {
        {"splash",
         [] { return std::make_unique<SplashScreen>(); },
         {{{tag(IT::splashPortrait)}, {}, {}},
          {{tag(IT::splashSquare)}, {}, {}},
          {{tag(IT::splahsLandscape)}, {}, {}},
          {{tag(IT::splashSquare320)}, {}, {}}}},
        {"data warning",
         [] { return std::make_unique<DataWarningScreen>(); },
         {{{tag(IT::genericTitlePort), tag(IT::helpFooterPortrait), tag(IT::checkBoxUnchecked)}, {dwText}, {}},
          {{tag(IT::genericTitlePort), tag(IT::helpFooterPortrait), tag(IT::checkBoxUnchecked)}, {dwText}, {}},
          {{tag(IT::genericTitleLand), tag(IT::helpFooterLandscape), tag(IT::checkBoxUnchecked)}, {dwText}, {}},
          {{tag(IT::genericTitleLand), tag(IT::helpFooterLandscape), tag(IT::checkBoxUnchecked)}, {dwText}, {}}}},
        {"settings",
         [] { return std::make_unique<SettingsScreen>(); },
         {{{tag(IT::settingsTitleBarPortrait), tag(IT::helpFooterPortrait)}, {fullLabel, streamLabel}, {}},
          {{tag(IT::settingsTitleBarPortrait), tag(IT::helpFooterPortrait)}, {streamLabel}, {fullLabel}},
          {{tag(IT::settingsTitleBarLandscape), tag(IT::helpFooterLandscape)}, {fullLabel, streamLabel}, {}},
          {{tag(IT::settingsTitleBarLandscape), tag(IT::helpFooterLandscape)}, {streamLabel}, {fullLabel}}}},
        {"help",
         [] { return std::make_unique<HelpScreen>(); },
         {{{tag(IT::helpTitleBarPortrait), tag(IT::helpFooterPortrait), tag(IT::helpButtonFocusPortrait)},
           {"Play Welcome Movie"}, {}},
          {{tag(IT::helpTitleBarPortrait), tag(IT::helpFooterPortrait), tag(IT::helpButtonFocusPortrait)},
           {"Play Welcome Movie"}, {}},
          {{tag(IT::helpTitleBarLandscape), tag(IT::helpFooterLandscape), tag(IT::helpButtonFocusLandscape)},
           {"Play Welcome Movie"}, {}},
          {{tag(IT::helpTitleBarLandscape), tag(IT::helpFooterLandscape), tag(IT::helpButtonFocusLandscape)},
           {"Play Welcome Movie"}, {}}}},
    };
    for (const auto& c : cases) {
        auto screen = c.make();
        // create() is not called in this test, so the help text has to be composed by hand before
        // a layout is drawn.
        if (auto* help = dynamic_cast<HelpScreen*>(screen.get()))
            help->composeHelpText();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.name) + " orientation " + std::to_string(static_cast<int>(kAll[i])));
            enter(*screen, kAll[i]);
            // A negative result means that drawing stopped early, as it does when a control is
            // missing.
            EXPECT_GE(draw(*screen), 0);
            const auto images = drawnImages();
            for (int t : c.perOrientation[i].images)
                EXPECT_NE(std::find(images.begin(), images.end(), t), images.end()) << "image " << t;
            // Only the latest draw may count here: settings draws the full screen label in
            // Portrait and must be found without it in Square right after.
            const auto texts = drawnTexts();
            for (const auto& t : c.perOrientation[i].texts)
                EXPECT_TRUE(has(texts, t)) << t;
            for (const auto& t : c.perOrientation[i].absent)
                EXPECT_FALSE(has(texts, t)) << t;
        }
        // NoOrientation has no layout, so selecting it has to fail even on a screen that already
        // shows one.
        EXPECT_EQ(screen->selectLayout(OrientationType::NoOrientation), false);
    }
}

TEST_F(FirstScreensTest, DataWarningCheckBoxIsWrittenAtContinueAndCarriedAcrossARotation)
{
    // Only a stored "1" ticks the box, and Continue writes "1" or "0" from the box. So "1" toggled
    // gives "0", an empty value toggled gives "1", and an untouched "2" is rewritten as "0".
    const struct {
        const char* stored;
        bool toggle;
        const char* written;
    } cases[] = {{"1", false, "1"}, {"1", true, "0"}, {"", true, "1"}, {"2", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "' toggle " + std::to_string(c.toggle));
        // Set before the screen is created and entered, because the box must start from the stored
        // value.
        PropertyManager::setProperty("NoDataWarningAtStartup", c.stored);
        DataWarningScreen screen;
        ASSERT_TRUE(screen.create());
        enter(screen, OrientationType::Portrait);
        CheckBox* portrait = box(screen, "DataWarningCheckBox P");
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->getState() == CheckBoxState::Checked, std::string(c.stored) == "1");
        EXPECT_EQ(screen.getFocus(), portrait);
        // Five pixels in from the corner, to be inside the box wherever the layout puts it.
        if (c.toggle)
            deliver(screen, KivoEvent::Tap, portrait->getX() + 5, portrait->getY() + 5);
        draw(screen);

        ASSERT_TRUE(screen.selectLayout(OrientationType::Landscape));
        CheckBox* landscape = box(screen, "DataWarningCheckBox L");
        ASSERT_NE(landscape, nullptr);
        // The Portrait box is still read after the rotation, so selecting a layout must not
        // destroy the controls of the one it replaces.
        EXPECT_EQ(landscape->getState(), portrait->getState());
        EXPECT_EQ(screen.getFocus(), landscape);

        takePosted();
        // The screen is passed as the callback's data. Landscape is showing now, so the value
        // written is the one that was carried over from Portrait.
        DataWarningScreen::onDataWarningContinue(&screen);
        EXPECT_EQ(PropertyManager::getProperty("NoDataWarningAtStartup"), c.written);
        EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, 5));
    }
}

TEST_F(FirstScreensTest, AMissingControlStopsTheDataWarningDraw)
{
    DataWarningScreen screen;
    enter(screen, OrientationType::Square);
    // Takes the footer away after the layout was built, so the layout still expects a control that
    // is gone.
    ASSERT_TRUE(screen.freeControl("DW Footer S"));
    record.clear();
    // The layout is rendered directly to read its own result. The check box label must be missing
    // afterwards, which shows that rendering stopped at the gap instead of skipping it.
    EXPECT_EQ(screen.getOrientationLayout(OrientationType::Square)->render(&dc, 0), -1);
    EXPECT_FALSE(has(drawnTexts(), "Don't show this message again"));
}

TEST_F(FirstScreensTest, DataWarningSoftKeysExitOrContinue)
{
    // The box starts ticked, so the key press below leaves it different from the stored value.
    PropertyManager::setProperty("NoDataWarningAtStartup", "1");
    DataWarningScreen screen;
    ASSERT_TRUE(screen.create());
    auto* keys = dynamic_cast<Softkey*>(screen.getSoftkey());
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->getLeftItems().size(), 1u);
    EXPECT_EQ(keys->getLeftItems()[0]->label, "Exit");
    EXPECT_EQ(keys->getRightItems()[0]->label, "Continue");
    enter(screen, OrientationType::Portrait);
    deliver(screen, KivoEvent::SelectKeyDown); // unticks the focused box
    draw(screen);
    // Runs Exit through its command id, the way a chosen softkey item is handled.
    keys->handleItemSelected(keys->getLeftItems()[0]->commandId);
    // Lets a delayed callback run before the property is read.
    pump->advance(60);
    // The box is unticked but "1" is still stored: Exit discards the choice, and Continue is what
    // saves it.
    EXPECT_EQ(PropertyManager::getProperty("NoDataWarningAtStartup"), "1");
}

TEST_F(FirstScreensTest, SettingsDoneStoresBothChoicesAndNoticesAFullScreenChange)
{
    // "2" is neither on nor off, and the full screen box shows it as unticked.
    PropertyManager::setProperty("FullScreenModeByDefault", "2");
    PropertyManager::setProperty("AllowStreamingInBackground", "0");
    {
        // The inner scope ends the screen's life before the last check, which is about its
        // destructor.
        SettingsScreen screen;
        ASSERT_TRUE(screen.create());
        enter(screen, OrientationType::Portrait);
        CheckBox* full = box(screen, "Always Fullscreen P");
        CheckBox* streaming = box(screen, "Allow Streaming P");
        ASSERT_TRUE(full && streaming);
        EXPECT_EQ(full->getState(), CheckBoxState::Unchecked);

        // Down moves to the streaming box and stops there.
        EventHandler* keys = screen.getOrientationLayout(OrientationType::Portrait)->getEventHandler();
        ASSERT_NE(keys, nullptr);
        Event down(KivoEvent::DownKeyDown);
        // There are two options, 0 and 1. The first press goes from 0 to 1 and is taken; the
        // second has nowhere to go and is refused.
        EXPECT_TRUE(keys->handleEvent(&down));
        EXPECT_FALSE(keys->handleEvent(&down));
        EXPECT_EQ(screen.focusedOption, 1);
        draw(screen);
        // Compared after a draw, not straight after the key, which is checked through
        // focusedOption.
        EXPECT_EQ(screen.getFocus(), streaming);
        // Toggles the focused streaming box from the stored "0" to ticked.
        deliver(screen, KivoEvent::SelectKeyDown);
        // Ticks the full screen box and makes it the current option again, so both boxes differ
        // from what was stored when Done is called.
        deliver(screen, KivoEvent::Tap, full->getX() + 3, full->getY() + 3);
        EXPECT_EQ(screen.focusedOption, 0);
        draw(screen);

        takePosted();
        SettingsScreen::onSettingsDone(&screen);
        EXPECT_EQ(PropertyManager::getProperty("AllowStreamingInBackground"), "1");
        EXPECT_EQ(PropertyManager::getProperty("FullScreenModeByDefault"), "1");
        // Full screen went from unticked to ticked, and that change brings up one notice.
        ASSERT_EQ(answerer->records().size(), 1u);
        EXPECT_EQ(answerer->records()[0].title, "DravikTV");
        EXPECT_TRUE(wasPosted(KivoEvent::Back));

        // A second visit in a one-box layout: Done keeps the full-screen choice.
        screen.layoutExit();
        // The Square layout has no full screen box, so the streaming box is its single option and
        // shows the "1" that Done stored.
        enter(screen, OrientationType::Square);
        EXPECT_EQ(screen.optionCount, 1);
        CheckBox* square = box(screen, "Allow Streaming S");
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->getState(), CheckBoxState::Checked);
        deliver(screen, KivoEvent::Tap, square->getX() + 3, square->getY() + 3);
        draw(screen);
        EXPECT_EQ(screen.getFocus(), square);
        SettingsScreen::onSettingsDone(&screen);
        EXPECT_EQ(PropertyManager::getProperty("AllowStreamingInBackground"), "0");
        // Done had no full screen box to read here, so the earlier choice must survive.
        EXPECT_TRUE(SettingsScreen::getFullScreenChoice());
        // Still the one notice from the first visit, since the full screen choice did not change
        // this time.
        EXPECT_EQ(answerer->records().size(), 1u);
        // Overwrites the property while the screen still lives, so that the "1" found after the
        // scope can come from nowhere but the destructor.
        PropertyManager::setProperty("FullScreenModeByDefault", "0");
    }
    // The destructor writes the process-wide choice.
    EXPECT_EQ(PropertyManager::getProperty("FullScreenModeByDefault"), "1");
}

TEST_F(FirstScreensTest, SettingsCancelWritesNothingAndTheNextVisitShowsTheStoredValues)
{
    PropertyManager::setProperty("AllowStreamingInBackground", "1");
    SettingsScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Landscape);
    CheckBox* streaming = box(screen, "Allow Streaming L");
    ASSERT_NE(streaming, nullptr);
    // Unticks the box, which started from the stored "1".
    deliver(screen, KivoEvent::Tap, streaming->getX() + 3, streaming->getY() + 3);
    draw(screen);
    // The screen's own flag follows the box before anything is stored.
    EXPECT_FALSE(screen.streamingChecked);
    EXPECT_FALSE(deliver(screen, KivoEvent::Tap, 300, 180)); // on no box
    // Leaving without onSettingsDone is what counts as a cancel.
    screen.layoutExit();
    enter(screen, OrientationType::Landscape);
    // The same box object is used on the second visit, so it has to be set back from the stored
    // value or it would still show the dropped change.
    EXPECT_EQ(streaming->getState(), CheckBoxState::Checked);
    EXPECT_EQ(PropertyManager::getProperty("AllowStreamingInBackground"), "1");
}

TEST_F(FirstScreensTest, HelpTextEndsWithTheIdentifiersAndTheMovieButtonWaitsForTheAddress)
{
    // Both identifiers must be set before create(), because they become part of the help text.
    PropertyManager::setProperty("RELEASEID", "R-42");
    PropertyManager::setProperty("CID", "C-7");
    HelpScreen screen;
    ASSERT_TRUE(screen.create());
    const std::string text = screen.getHelpText();
    EXPECT_EQ(text.rfind("WATCH TV ON YOUR PHONE\n", 0), 0u);
    EXPECT_NE(text.find("VOLUME CONTROL\n"), std::string::npos);
    const std::string tail = "Release ID: R-42\n\nCustomer ID: C-7\n\n";
    ASSERT_GE(text.size(), tail.size());
    // Comparing the last characters shows that nothing follows the identifiers.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    auto* keys = dynamic_cast<Softkey*>(screen.getSoftkey());
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->getRightItems().size(), 4u);

    for (OrientationType o : {OrientationType::Portrait, OrientationType::Square320}) {
        enter(screen, o);
        draw(screen);
        EXPECT_TRUE(hasPrefix(drawnTexts(), "WATCH TV ON YOUR PHONE"));
        Control* focus = screen.getFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->getKind(), KivoControlType::Button);
        // Each layout has its own movie button, and the focus must be on the one that belongs to
        // the layout now showing.
        EXPECT_EQ(focus->getName(), o == OrientationType::Portrait ? "ButtonPortrait" : "ButtonSquare320");
    }
    takePosted();
    // The loop ended in Square320 with its movie button focused, so this key presses that button.
    deliver(screen, KivoEvent::SelectKeyDown);
    // Waits out the callback delay; without it the check below would pass merely because nothing
    // had run yet.
    pump->advance(60);
    EXPECT_FALSE(wasPosted(KivoEvent::SetScreen)); // no welcome address known
}

TEST_F(FirstScreensTest, TheManagerMakesTheseScreensUnlessATestMakerIsInstalled)
{
    ScreenManager manager(0);
    ASSERT_TRUE(manager.create());
    Screen* settings = manager.getScreen(ScreenType::SettingsScreen);
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(dynamic_cast<SettingsScreen*>(settings), nullptr);
    EXPECT_NE(dynamic_cast<DataWarningScreen*>(manager.getScreen(ScreenType::DataWarningScreen)), nullptr);
    EXPECT_NE(dynamic_cast<HelpScreen*>(manager.getScreen(ScreenType::HelpScreen)), nullptr);
    // No login can start here, so the splash screen is not kept.
    EXPECT_EQ(manager.getScreen(ScreenType::SplashScreen), nullptr);

    // An installed maker replaces the built-in choice of screens, and its null is handed on as "no
    // screen".
    ScreenManager::setMaker([](ScreenType) -> Screen* { return nullptr; });
    // The first manager has already made its help screen, so a new one is asked.
    ScreenManager other(0);
    ASSERT_TRUE(other.create());
    EXPECT_EQ(other.getScreen(ScreenType::HelpScreen), nullptr);
    // The maker is static and would otherwise leave later tests without screens.
    ScreenManager::setMaker(nullptr);
}

} // namespace

namespace {

// Wraps a reply element in the record that the request callbacks receive. Callers release the
// pointer into the callback, which frees the record.
std::unique_ptr<CallbackData> answer(KivoTalk::SimpleResponseType element)
{
    auto data = std::make_unique<CallbackData>();
    data->response = std::make_unique<KivoTalk::SimpleResponseType>(std::move(element));
    return data;
}
// Address and message are filled in even when no upgrade is available, so a test can tell that the
// flag decides and not the presence of the data.
KivoTalk::SimpleResponseType upgrade(bool available, bool mandatory)
{
    KivoTalk::SimpleResponseType e;
    e.upgrade = std::make_unique<KivoTalk::UpgradeServiceResponseType>();
    e.upgrade->upgradeAvailable = available;
    e.upgrade->mandatory = mandatory;
    e.upgrade->url = "https://upgrade.example/client";
    e.upgrade->message = "A new version is ready.";
    return e;
}

class SplashTest : public FirstScreensTest {
protected:
    void SetUp() override
    {
        FirstScreensTest::SetUp();
        // The opener is given the address of a member of this fixture, so TearDown must take it
        // back before the fixture is destroyed.
        plat::UrlOpener::setLauncher(&urls);
    }
    void TearDown() override
    {
        plat::UrlOpener::setLauncher(nullptr);
        FirstScreensTest::TearDown();
    }
    // Looks for a posted Destroy message, the sign that the run is to end. It takes the whole
    // queue, so posts made before the call are gone afterwards, whatever the answer.
    bool exited()
    {
        for (const auto& [id, w] : takePosted())
            if (id == plat::msg::Destroy)
                return true;
        return false;
    }
    plat::RecordingUrlLauncher urls;
};

TEST_F(SplashTest, AnOfferedUpgradeIsOpenedAndEndsTheRunOnlyWhenAcceptedOrMandatory)
{
    // goesOn stands for both opening the address and ending the run, which must happen together.
    // An optional upgrade asks Yes or No and goes on just for Yes; a mandatory one offers Ok
    // alone. With none available, mandatory being true changes nothing.
    const struct {
        const char* name;
        bool available, mandatory;
        plat::MessageBoxResult reply;
        plat::MessageBoxButtons buttons;
        bool goesOn;
    } cases[] = {
        {"optional, no", true, false, plat::MessageBoxResult::No, plat::MessageBoxButtons::YesNo, false},
        {"optional, yes", true, false, plat::MessageBoxResult::Yes, plat::MessageBoxButtons::YesNo, true},
        {"mandatory", true, true, plat::MessageBoxResult::Ok, plat::MessageBoxButtons::Ok, true},
        {"none available", false, true, plat::MessageBoxResult::Ok, plat::MessageBoxButtons::Ok, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerer->clear();
        urls.clear();
        takePosted();
        // The reply is queued first, because the message box is answered while the callback is
        // still running.
        answerer->answer(c.reply);
        SplashScreen::onUpgradeRequestSuccess(answer(upgrade(c.available, c.mandatory)).release());
        if (c.available) {
            ASSERT_EQ(answerer->records().size(), 1u);
            EXPECT_EQ(answerer->records()[0].text, "A new version is ready.");
            EXPECT_EQ(answerer->records()[0].title, "DravikTV");
            EXPECT_EQ(answerer->records()[0].buttons, c.buttons);
        } else {
            EXPECT_TRUE(answerer->records().empty());
            // No box was shown, so the queued reply is unused and must not be left for a later
            // one.
            answerer->clear();
        }
        EXPECT_EQ(urls.launched(),
                  c.goesOn ? std::vector<std::string>{"https://upgrade.example/client"} : std::vector<std::string>{});
        EXPECT_EQ(exited(), c.goesOn);
    }
    // Without an answer nothing shows; the record is freed either way.
    SplashScreen::onUpgradeRequestSuccess(new CallbackData);
    // A failed upgrade request is silent too: it shows no message box.
    SplashScreen::onUpgradeRequestException(new CallbackData);
    EXPECT_TRUE(answerer->records().empty());
}

TEST_F(SplashTest, BreakTimerSecondsBecomeMilliseconds)
{
    // 600 seconds become 600000 milliseconds. The largest 32-bit value becomes 2147483647000,
    // which no longer fits in 32 bits, so the product has to be computed in a wider type.
    const struct {
        int warning, shutdown;
        long warningMs, shutdownMs;
    } cases[] = {{600, 660, 600000, 660000}, {2147483647, 0, 2147483647000L, 0}};
    for (const auto& c : cases) {
        KivoTalk::SimpleResponseType e;
        e.breakTimerConfig = std::make_unique<KivoTalk::BreakTimerConfigResponseType>();
        e.breakTimerConfig->warningInterval = c.warning;
        e.breakTimerConfig->shutdownInterval = c.shutdown;
        SplashScreen::onBreakTimerConfigRequestSuccess(answer(std::move(e)).release());
        EXPECT_EQ(Utils::getBreakTimerWarning(), c.warningMs);
        EXPECT_EQ(Utils::getBreakTimerShutdown(), c.shutdownMs);
    }
    // The timers live in Utils and outlast the test, so they are set back to 0.
    Utils::setBreakTimerWarning(0);
    Utils::setBreakTimerShutdown(0);
}

TEST_F(SplashTest, TheLoginOutcomeOpensTheMainMenuOrShowsTheServicesMessageAndExits)
{
    // success is not set, so the login counts as refused and errorMessage is the text the user
    // sees.
    AuthInfo refused;
    refused.errorMessage = "Your account is suspended.";
    SplashScreen screen;
    SplashScreen::onAuth(&refused, &screen);
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].text, "Your account is suspended.");
    EXPECT_EQ(answerer->records()[0].title, "Error");
    // Besides checking for the exit, this empties the queue before the successful logins below.
    EXPECT_TRUE(exited());

    // Without a guide no welcome address can come, so a first run goes on too.
    AuthInfo ok;
    ok.success = true;
    // Both values must lead to the main menu here.
    for (const char* ftr : {"0", "1"}) {
        SCOPED_TRACE(std::string("FTR ") + ftr);
        PropertyManager::setProperty("FTR", ftr);
        SplashScreen::onAuth(&ok, &screen);
        EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::MainMenuScreen)));
    }
    // A first run whose welcome answer has no address opens the main menu.
    SplashScreen::WelcomeURLCallback("");
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::MainMenuScreen)));
}

} // namespace

namespace {

TEST_F(FirstScreensTest, HelpIntroductionFollowsTheDeviceModelAndTheFullScreenSectionItsAbility)
{
    // The whole model name has to match: "VOGU100" gets the long introduction, while "VOGU1000",
    // which merely begins with it, gets the short one, as does an empty name.
    const struct {
        const char* oem;
        bool longIntro;
    } cases[] = {{"VOGU100", true}, {"VOGU1000", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oem);
        plat::DeviceProfile profile;
        profile.set(plat::DeviceProfile::kOem, c.oem);
        // The profile goes in before the cache is cleared, so that the next lookup reads the new
        // model.
        plat::DeviceProfile::install(profile);
        Utils::cleanUp(); // forget the cached device facts
        HelpScreen screen;
        screen.composeHelpText();
        const std::string text = screen.getHelpText();
        EXPECT_EQ(text.find("without interrupting your viewing") != std::string::npos, c.longIntro);
        // The two introductions exclude each other, so the channel number hint appears exactly
        // when the long text does not.
        EXPECT_EQ(text.find("Type in a channel number") != std::string::npos, !c.longIntro);
        // Compared with what Utils reports rather than with a fixed answer, so the check holds
        // whether or not the device can do full screen.
        EXPECT_EQ(text.find("FULL SCREEN\n") != std::string::npos, Utils::doesFullscreen());
    }
    plat::DeviceProfile::uninstall();
    // Clears the cached facts once more, or later tests would still see the last model tried here.
    Utils::cleanUp();
}

TEST_F(FirstScreensTest, HelpOptionsOpenTheirScreens)
{
    HelpScreen screen;
    ASSERT_TRUE(screen.create());
    auto* keys = dynamic_cast<Softkey*>(screen.getSoftkey());
    ASSERT_NE(keys, nullptr);
    const struct {
        const char* label;
        KivoEvent event;
        // Done posts Back, which has no parameter to compare, hence the optional.
        std::optional<std::uintptr_t> param;
    } cases[] = {{"Shortcuts", KivoEvent::SetScreen, 7}, {"Subscriptions", KivoEvent::SetScreen, 1},
                 {"Settings", KivoEvent::SetScreen, 10}, {"Done", KivoEvent::Back, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        takePosted();
        bool found = false;
        // Both sides of the softkey menu are searched, because the table does not say on which one
        // an item sits.
        for (const auto* side : {&keys->getLeftItems(), &keys->getRightItems()})
            for (const auto& item : *side)
                if (item->label == c.label) {
                    found = true;
                    keys->handleItemSelected(item->commandId);
                }
        // Tells a missing label apart from an item that posts the wrong event.
        ASSERT_TRUE(found);
        // Read without advancing pump: these items post their events at once, unlike the delayed
        // callbacks.
        EXPECT_TRUE(wasPosted(c.event, c.param));
    }
}

} // namespace
