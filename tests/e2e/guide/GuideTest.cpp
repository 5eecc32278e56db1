#include "tests/e2e/login/LoginRig.h"

#include "Framework/guide/Guide.h"
#include "testing/service/DemoOperator.h"

#include <fstream>

namespace {

// The application logs in to the demo operator, fetches its guide over HTTP
// and keeps it in the file cache when it shuts down.
class GuideTest : public LoginRig {};

TEST_F(GuideTest, TheDemoGuideIsFetchedAndCachedAtShutDown)
{
    testservice::DemoOperator demo(testservice::DemoOperator::Settings{});
    demo.install(*service);
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_TRUE(screen->outcomes.at(0).success);

    GuideLineup* top = nullptr;
    ASSERT_TRUE(pump->runUntil([&] { return (top = Guide::getLineup(0, -1)) != nullptr; }, 1000,
                               std::chrono::seconds(10)));
    ASSERT_GE(top->getChannelCount(), 6);
    EXPECT_EQ(top->getChannel(0)->name, "News");
    GuideLineup* news = nullptr;
    ASSERT_TRUE(pump->runUntil([&] { return (news = Guide::getLineup(100, 0)) != nullptr; }, 1000,
                               std::chrono::seconds(10)));
    EXPECT_EQ(news->channels.back()->name, "Back to Guide");

    app->shutDown();
    EXPECT_EQ(stored("Session"), "0");
    const std::filesystem::path file = harness->home().path() / "cache" / "lineups" / "l100";
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text.rfind("News\n100\n0\n1\n3\n4\n5\n6\n100001\n", 0), 0u) << text;
}

} // namespace
