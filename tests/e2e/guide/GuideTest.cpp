/*
 * Checks the guide first in memory and then on disk, using the login fixture with the demo
 * operator added. Each test logs in and waits for the top lineup, examines what was fetched, and
 * then shuts the application down, because the cache files are read only after that. One test
 * follows the ordinary demo guide; the other serves an oversized lineup to see that the same limit
 * holds in both places.
 */
#include "tests/e2e/login/LoginRig.h"

#include "Framework/guide/Guide.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/RequestKind.h"

#include <fstream>

namespace {

// The application logs in to the demo operator, fetches its guide over HTTP
// and keeps it in the file cache when it shuts down.
class GuideTest : public LoginRig {
protected:
    void SetUp() override
    {
        // The base fixture creates the service, so it has to run before the demo operator can be
        // installed on it.
        ASSERT_NO_FATAL_FAILURE(LoginRig::SetUp());
        demo.install(*service);
    }
    // A returning subscriber logs in to the demo operator; `top` is the top
    // lineup once it came.
    void logInForTopLineup(GuideLineup*& top)
    {
        // The user id must be stored before the application starts and the login begins.
        setting(PropertyManager::kSettingsKey, "UID", "user-4711");
        startApp();
        ASSERT_TRUE(waitForOutcome());
        ASSERT_TRUE(screen->outcomes.at(0).success);
        // The condition itself stores the lineup in the caller's variable, which stays null if the
        // time runs out.
        ASSERT_TRUE(pump->runUntil([&] { return (top = Guide::getLineup(0, -1)) != nullptr; }, 1000,
                                   std::chrono::seconds(10)));
    }

    testservice::DemoOperator demo{testservice::DemoOperator::Settings{}};
};

TEST_F(GuideTest, TheDemoGuideIsFetchedAndCachedAtShutDown)
{
    GuideLineup* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(logInForTopLineup(top));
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
    // Four header lines come first, then one line per entry: 3, 4, 5, 6 and 100001, the last being
    // "Back to Guide". Only the beginning is compared, and a file that could not be read gives
    // empty text and fails.
    EXPECT_EQ(text.rfind("News\n100\n0\n1\n3\n4\n5\n6\n100001\n", 0), 0u) << text;
}

TEST_F(GuideTest, AHugeLineupIsHeldAndCachedWithinItsBound)
{
    constexpr int kBase = 100000;
    constexpr int kServed = 8000;
    const testservice::DemoGuide guide;
    service->setAnswer(testservice::RequestKind::Lineup, [guide](const KivoTalk::SimpleRequestType& r,
                                                                 const testservice::RecordedBatch&) {
        KivoTalk::SimpleResponseType a = guide.lineupAnswer(r);
        // An absent kind or id falls back to a value that does not match, so such requests get the
        // ordinary answer.
        if (r.lineup->lineupKind.value_or("") != "mobile" || r.lineup->lineupId.value_or(-1) != 0)
            return a;
        // The demo entries are dropped, leaving an empty list for the 8000 generated ones.
        a.lineup->entries.emplace();
        for (int i = 0; i < kServed; ++i) {
            auto c = std::make_unique<KivoTalk::LineupChannelType>();
            c->id = kBase + i;
            c->name = "Channel " + std::to_string(i);
            c->number = i;
            KivoTalk::Object::arrayAddDataObject(a.lineup->entries, std::move(c));
        }
        return a;
    });
    GuideLineup* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(logInForTopLineup(top));
    ASSERT_EQ(top->getChannelCount(), Guide::kMaxLineupEntries);
    // Entry i has id kBase + i, so this id in the last place shows that the surplus was cut from
    // the end and the order kept.
    EXPECT_EQ(top->getChannel(Guide::kMaxLineupEntries - 1)->id, kBase + Guide::kMaxLineupEntries - 1);

    app->shutDown();
    const std::filesystem::path cache = harness->home().path() / "cache";
    std::ifstream in(cache / "lineups" / "l0", std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(in, line))
        ++lines;
    EXPECT_EQ(lines, 4 + Guide::kMaxLineupEntries);
    int entryFiles = 0;
    // Folder names are channel ids and must be numeric for stoi. Comparing with kBase leaves out
    // channels with lower ids, such as those of the demo folders.
    for (const auto& folder : std::filesystem::directory_iterator(cache / "channels"))
        entryFiles += std::stoi(folder.path().filename().string()) >= kBase;
    EXPECT_EQ(entryFiles, Guide::kMaxLineupEntries);
}

} // namespace
