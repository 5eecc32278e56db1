/*
 * Runs the application's start and end through its hooks and checks what they leave in the
 * settings store. Each case writes settings, starts the application, then reads either the first
 * screen it asks for or the values stored after shutdown. The hooks are global, so they are
 * installed once the rig is up and reset before it stops.
 */
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "app/Application.h"
#include "app/ApplicationHooks.h"
#include "platform/core/EventLoop.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plat;

namespace {

// The executable's application wiring on a headless window system, with the
// settings store of a temporary application folder.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start({.home = "dravik-application"})) << rig.error();
        window = rig.main();
        installApplication();
    }
    void TearDown() override
    {
        applicationHooks() = ApplicationHooks{};
        rig.stop();
    }
    // Creates the key when it is absent, so it works on an empty store. Values are written as
    // strings, since that is how stored() reads them back.
    void store(const char* name, const char* value)
    {
        RegKey key;
        ASSERT_EQ(RegistryStore::shared()->createKey(RegRoot::LocalMachine, "Software\\DravikTV", key,
                                                     RegKeyOption::Persistent, nullptr),
                  RegStatus::Ok);
        ASSERT_EQ(key.setValue(name, RegValue::fromString(value)), RegStatus::Ok);
    }
    // Gives no value when the key itself is missing, which keeps that case apart from an empty
    // string.
    std::optional<std::string> stored(const char* name)
    {
        RegKey key;
        if (RegistryStore::shared()->openKey(RegRoot::LocalMachine, "Software\\DravikTV", key) != RegStatus::Ok)
            return std::nullopt;
        return key.getString(name);
    }
    bool start() { return applicationHooks().start(StartContext{window, nullptr, nullptr}); }
    // The screen of the SetScreen the shell posts first.
    int firstScreen()
    {
        applicationHooks().postFirstScreen();
        Message m;
        // Messages ahead of the first SetScreen are taken off the queue and dropped. If none is
        // found the result is -1, which matches no expected screen.
        while (EventLoop::instance().peekMessage(m, true)) {
            if (m.id == toNumber(KivoEvent::SetScreen))
                return static_cast<int>(m.wParam);
        }
        return -1;
    }

    rig::HeadlessRig rig;
    ScriptedMessageBoxAnswerer boxes;
    WindowId window = 0;
};

TEST_F(ApplicationTest, FirstScreenFollowsTheFirstRunAndWarningSettings)
{
    struct Case {
        const char* ftr;
        const char* noWarning;
        int screen;
    } cases[] = {
        {nullptr, nullptr, 8}, {"0", "1", 5}, {nullptr, "1", 5}, {"1", "1", 8}, {"1", nullptr, 8}, {"0", "0", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ftr ? c.ftr : "-") + "/" + (c.noWarning ? c.noWarning : "-"));
        // Restarts the rig inside the loop, so values of the previous case can't stand in for ones
        // this case leaves out. The calls stay paired, as the framework adds the first SetUp and
        // the last TearDown.
        TearDown();
        SetUp();
        if (c.ftr)
            store("FTR", c.ftr);
        if (c.noWarning)
            store("NoDataWarningAtStartup", c.noWarning);
        ASSERT_TRUE(start());
        EXPECT_EQ(firstScreen(), c.screen);
        applicationHooks().shutDown();
    }
}

TEST_F(ApplicationTest, SessionMarksAndFirstRunEnd)
{
    struct Case {
        ScreenType lastScreen;
        const char* ftrAfter;
    } cases[] = {
        {ScreenType::DataWarningScreen, "1"},
        {ScreenType::SplashScreen, "1"},
        {ScreenType::MainMenuScreen, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lastScreen));
        TearDown();
        SetUp();
        store("FTR", "1");
        ASSERT_TRUE(start());
        applicationHooks().sessionCheck();
        // The mark is "1" while the application runs and "0" after an orderly end, so both states
        // are checked around shutDown().
        EXPECT_EQ(stored("Session"), "1");
        // Set before shutting down, because the screen current at that moment decides whether the
        // first run is over.
        Utils::setCurrentScreen(c.lastScreen);
        applicationHooks().shutDown();
        EXPECT_EQ(stored("Session"), "0");
        EXPECT_EQ(stored("FTR"), c.ftrAfter);
    }
}

} // namespace
