#include "tests/Framework/service/KivoServiceFixture.h"

#include "Framework/guide/Guide.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/ImageManager.h"
#include "platform/gfx/DrawContext.h"
#include "testing/service/DemoGuide.h"

namespace {

// The guide against the demo catalogue of the local test service over HTTP.
class GuideServiceTest : public KivoServiceFixture {
protected:
    void SetUp() override
    {
        KivoServiceFixture::SetUp();
        testservice::DemoGuide().install(*service);
        startClient();
        client().setUserId("demo-user-1");
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&dc);
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
    }
    void TearDown() override
    {
        pump->runUntilIdle();
        IconManager::cleanup();
        Guide::cleanup();
        ImageManager::cleanup();
        KivoServiceFixture::TearDown();
    }
    // Pumps until `lineupId` is held by the guide, answered by the service.
    GuideLineup* fetch(int lineupId, int parentId)
    {
        GuideLineup* lineup = nullptr;
        pump->runUntil(
            [&] {
                lineup = Guide::getLineup(lineupId, parentId);
                return lineup != nullptr;
            },
            1000, std::chrono::seconds(10));
        return lineup;
    }
    std::size_t requestsOf(testservice::RequestKind kind) const
    {
        std::size_t n = 0;
        for (const auto& b : service->batches())
            for (auto k : b.kinds())
                n += k == kind;
        return n;
    }

    plat::Surface surface{4, 4};
    plat::DrawContext dc{surface};
};

TEST_F(GuideServiceTest, DemoLineupsArriveWithBackEntriesProgramsAndIcons)
{
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr); // still on its way: not asked again
    GuideLineup* top = fetch(0, -1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(requestsOf(testservice::RequestKind::Lineup), 1u);
    ASSERT_GE(top->getChannelCount(), 6);
    EXPECT_TRUE(top->getChannel(0)->folder);
    EXPECT_EQ(top->getChannel(0)->name, "News");
    EXPECT_NE(top->getChannelPackageMap("moviepack"), nullptr);

    GuideLineup* classics = nullptr;
    ASSERT_NE(fetch(400, 0), nullptr);
    classics = fetch(410, 400);
    ASSERT_NE(classics, nullptr);
    EXPECT_EQ(classics->name, "Classics");
    const int n = classics->getChannelCount();
    EXPECT_EQ(classics->getChannel(n - 2)->name, "Back to Music");
    EXPECT_EQ(classics->getChannel(n - 1)->name, "Back to Guide");

    // Program data for the visible rows.
    const int begin = 36000;
    ASSERT_TRUE(classics->checkProgramData(begin, 7200, 0, 3, 0));
    GuideChannel* symphony = classics->getChannelById(19);
    ASSERT_NE(symphony, nullptr);
    ASSERT_TRUE(pump->runUntil([&] { return !symphony->programs.empty(); }, 1000, std::chrono::seconds(10)));
    EXPECT_EQ(symphony->url, "rtsp://127.0.0.1:8554/ch19");
    EXPECT_EQ(symphony->programs.front()->duration, 1800);
    EXPECT_FALSE(symphony->getPrograms(begin, 7200).empty());

    // The channel's icon, once asked for, decodes into the image manager and the cache.
    EXPECT_EQ(IconManager::getIcon(symphony->iconId, true), nullptr);
    ASSERT_TRUE(pump->runUntil([&] { return ImageManager::getIcon(symphony->iconId) != nullptr; }, 1000,
                               std::chrono::seconds(10)));
    EXPECT_EQ(IconManager::getIcon(symphony->iconId, true), ImageManager::getIcon(symphony->iconId));
    EXPECT_EQ(requestsOf(testservice::RequestKind::Icon), 1u);
    EXPECT_TRUE(std::filesystem::exists(home / "cache" / "icons" / ("i" + std::to_string(symphony->iconId))));
}

} // namespace
