#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "app/Application.h"
#include "app/ApplicationHooks.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/Telephony.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace plat;

namespace {

// The executable's application wiring on a headless window system, with the
// settings store of a temporary application folder.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::temp_directory_path() / ("dravik-application-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
        RegistryStore::setShared(nullptr);
        Telephony::instance().configure(TelephonyProfile{});
        EventLoop::instance().reset();
        pump = std::make_unique<HeadlessPump>();
        windows = std::make_unique<WindowSystem>(std::make_unique<HeadlessBackend>());
        windows->open();
        windows->registerClass(WindowClass{"DravikTV"});
        WindowSpec spec;
        spec.kind = WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        window = windows->createWindow(spec);
        installApplication();
    }
    void TearDown() override
    {
        applicationHooks() = ApplicationHooks{};
        windows.reset();
        pump.reset();
        EventLoop::instance().reset();
        RegistryStore::setShared(nullptr);
        std::filesystem::remove_all(home);
        ::unsetenv("DRAVIKTV_HOME");
    }
    void store(const char* name, const char* value)
    {
        RegKey key;
        ASSERT_EQ(RegistryStore::shared()->createKey(RegRoot::LocalMachine, "Software\\DravikTV", key,
                                                     RegKeyOption::Persistent, nullptr),
                  RegStatus::Ok);
        ASSERT_EQ(key.setValue(name, RegValue::fromString(value)), RegStatus::Ok);
    }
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
        while (EventLoop::instance().peekMessage(m, true)) {
            if (m.id == toNumber(KivoEvent::SetScreen))
                return static_cast<int>(m.wParam);
        }
        return -1;
    }

    std::filesystem::path home;
    std::unique_ptr<HeadlessPump> pump;
    std::unique_ptr<WindowSystem> windows;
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
        EXPECT_EQ(stored("Session"), "1");
        Utils::setCurrentScreen(c.lastScreen);
        applicationHooks().shutDown();
        EXPECT_EQ(stored("Session"), "0");
        EXPECT_EQ(stored("FTR"), c.ftrAfter);
    }
}

} // namespace
