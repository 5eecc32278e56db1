/*
 * Checks how lineups, their entries and the menu are written to small files below the cache folder
 * and read back. answerLineup() feeds the guide and leaves a write pending, cacheGuide() carries
 * it out, and checkLineupCache() or getMenuItems() reads the result. Tests for damaged or odd
 * content put the files there themselves with spit(). The size and deletion tests work on the same
 * folder, which lies in the temporary home of the fixture.
 */
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/guide/GuideCacheFile.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void spit(const fs::path& p, const std::string& text)
{
    // The stream does not create folders, so a missing parent would make the write fail without a
    // sign.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class GuideCacheTest : public GuideFixture {
protected:
    fs::path lineupFile(int id) const { return cache() / "lineups" / ("l" + std::to_string(id)); }
    // Each entry has a folder of its own, named by its id: entry 41 is channels/41/c41.
    fs::path channelFile(int id) const
    {
        return cache() / "channels" / std::to_string(id) / ("c" + std::to_string(id));
    }
};

TEST_F(GuideCacheTest, LineupAndEntryRecords)
{
    answerLineup(0, -1, {{12, "News", true}});
    answerLineup(12, 0, {{40, "Forty", false, true}, {41, "Locked\nline", false, false, true}});
    EXPECT_TRUE(Guide::cacheGuide());
    EXPECT_FALSE(GuideTestAccess::cachePending());
    // The name, the id, the parent and the schedule flag come first, then one entry id per line.
    // The flag is 1 because entry 40 has a schedule, and 12001 is the back entry that the guide
    // added itself.
    EXPECT_EQ(slurp(lineupFile(12)), "News\n12\n0\n1\n40\n41\n12001\n");
    // Premium without schedule; the line break inside the name became a blank.
    EXPECT_EQ(slurp(channelFile(41)), "Locked line\n41\n-1\n41\n0\n0\n1\n0\n0\n0\n0\n-1\n12\nloading...");
    EXPECT_FALSE(Guide::cacheGuide()) << "nothing pending";

    // Read back in a new run.
    Guide::cleanup();
    // cleanup() dropped the lineups held in memory, so whatever is found from here on came from
    // the files.
    ASSERT_TRUE(Guide::init());
    // Without a client the request is refused, but the copy read from the file stays.
    EXPECT_EQ(Guide::getLineup(12, 0), nullptr);
    GuideLineup* read = GuideTestAccess::find(12);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "News");
    EXPECT_TRUE(read->hasSchedules);
    EXPECT_EQ(names(*read), (std::vector<std::string>{"40 Forty", "41 Locked line", "12001 Back to Guide"}));
    // The index is not a stored position to trust blindly: it has to match the order of ids in the
    // lineup file, where 41 is second.
    EXPECT_EQ(read->getChannelById(41)->index, 1);
    EXPECT_TRUE(read->getChannelById(41)->premium);
    EXPECT_TRUE(read->getChannelById(12001)->backEntry);
    EXPECT_EQ(read->getChannelById(12001)->targetLineupId, 0);
    EXPECT_EQ(read->getChannelById(40)->lineup, read);
}

TEST_F(GuideCacheTest, DamagedFilesAreIgnored)
{
    // A complete entry record: thirteen lines, then the description, which runs to the end of the
    // file without a line break.
    const std::string good = "Name\n5\n-1\n5\n0\n0\n0\n0\n0\n0\n0\n-1\n3\nAbout";
    struct Case {
        const char* what;
        std::string lineup;
        std::string entry;
        int entries; // read back, -1: no lineup
    };
    // Damage in the lineup file costs the whole lineup (-1), while damage in an entry file costs
    // just that entry and leaves a lineup with 0 entries. A missing final line break counts as
    // damage, because a last id of 5 could be the start of a longer number that was cut off.
    const Case cases[] = {
        {"sound", "L\n3\n0\n0\n5\n", good, 1},
        {"name none", "none\n3\n0\n0\n5\n", good, 1},
        {"short header", "L\n3\n0\n", good, -1},
        {"no final break", "L\n3\n0\n0\n5", good, -1},
        {"wrong lineup id", "L\n4\n0\n0\n5\n", good, -1},
        {"wrong entry id", "L\n3\n0\n0\n5\n", "Name\n6\n-1\n5\n0\n0\n0\n0\n0\n0\n0\n-1\n3\nAbout", 0},
        {"short entry", "L\n3\n0\n0\n5\n", "Name\n5\n-1\n5\n0\n0", 0},
        {"empty entry", "L\n3\n0\n0\n5\n", "", 0},
        {"too big", "L\n3\n0\n0\n5\n" + std::string(GuideCacheFile::kMaxFileBytes, '7') + "\n", good, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew in each case, so nothing of the previous case is read.
        spit(lineupFile(3), c.lineup);
        spit(channelFile(5), c.entry);
        std::unique_ptr<GuideLineup> l = Guide::checkLineupCache(3);
        if (c.entries < 0) {
            EXPECT_EQ(l, nullptr);
            continue;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getChannelCount(), c.entries);
        if (std::string(c.what) == "name none") {
            EXPECT_EQ(l->name, " ");
        }
        if (c.entries == 1) {
            // The entry has no schedule, so its description is carried by a placeholder program.
            ASSERT_NE(l->getChannel(0)->placeholder, nullptr);
            EXPECT_EQ(l->getChannel(0)->placeholder->description, "About");
        }
    }
}

TEST_F(GuideCacheTest, MenuCacheKeepsWhatReads)
{
    // The count says 3 but mi1 is missing. The gap is skipped and not taken as the end, so mi0 and
    // mi2 give two items and "Third" moves up to index 1.
    spit(cache() / "menu" / "mc", "3");
    spit(cache() / "menu" / "mi0", "/root/@0/@11\nFirst");
    spit(cache() / "menu" / "mi2", "/root/@0/@13\nThird");
    BookmarkList* items = Guide::getMenuItems(nullptr);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1]->name, "Third");
    EXPECT_EQ((*items)[1]->channelId, 13);
    EXPECT_EQ((*items)[1]->description, "");

    // A huge count is capped instead of walking billions of names.
    spit(cache() / "menu" / "mc", "2000000000");
    // The files mi0 and mi2 are still there, so the same two items are read again.
    EXPECT_TRUE(Guide::checkMenuItemsCache());
    EXPECT_EQ(GuideTestAccess::bookmarks().size(), 2u);
}

TEST_F(GuideCacheTest, HeldArrowKeyInterruptsAPassThatResumes)
{
    Utils::setCurrentScreen(ScreenType::GuideScreen);
    answerLineup(0, -1, {{1, "A", true}, {2, "B", true}});
    answerLineup(1, 0, {{10, "Ten"}});
    answerLineup(2, 0, {{20, "Twenty"}});
    Guide::setKeydown(true);
    // An interrupted pass still answers true; that work remains shows in the pending flag alone.
    EXPECT_TRUE(Guide::cacheGuide());
    EXPECT_TRUE(GuideTestAccess::cachePending());
    EXPECT_FALSE(fs::exists(lineupFile(0)));

    Guide::setKeydown(false);
    plat::KeyState::setDown(plat::vk::Down, true);
    // A key held in the key state is enough to make the guide busy, even with its own keydown flag
    // cleared.
    EXPECT_FALSE(Guide::isIdle());
    plat::KeyState::setDown(plat::vk::Down, false);
    EXPECT_TRUE(Guide::cacheGuide());
    EXPECT_FALSE(GuideTestAccess::cachePending());
    for (int id : {0, 1, 2})
        EXPECT_TRUE(fs::exists(lineupFile(id))) << id;

    // Shut-down writes even while a key is held.
    answerLineup(2, 0, {{21, "New"}});
    plat::KeyState::setDown(plat::vk::Left, true);
    EXPECT_TRUE(Guide::cacheGuide(true));
    EXPECT_TRUE(fs::exists(channelFile(21)));
    EXPECT_FALSE(GuideTestAccess::cachePending());
}

TEST_F(GuideCacheTest, WritesLeaveNoTemporaryFiles)
{
    answerLineup(6, 0, {{60, "Sixty"}});
    ASSERT_TRUE(Guide::cacheGuide());
    for (const auto& item : fs::recursive_directory_iterator(cache()))
        EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();
    // The last argument forbids replacing: the file exists, so the write is refused and its
    // content must stay.
    EXPECT_FALSE(GuideCacheFile::write(lineupFile(6), "x", false)) << "no replace";
    EXPECT_NE(slurp(lineupFile(6)), "x");
}

TEST_F(GuideCacheTest, TheCacheStaysWithinItsTotalSize)
{
    constexpr std::uintmax_t kBlock = GuideCacheFile::kBlockBytes;
    // A big file (sparse, so it costs no writing) leaves room for ten blocks.
    const fs::path big = cache() / "icons" / "i1";
    spit(big, "");
    // Twelve entries and the lineup file would need 13 blocks and 10 are free. The lineup file
    // takes one and entries 30 to 38 take nine, so 39, 40 and 41 are left out.
    fs::resize_file(big, GuideCacheFile::kMaxCacheBytes - 10 * kBlock);
    answerLineup(3, -1, {{30, "A"}, {31, "B"}, {32, "C"}, {33, "D"}, {34, "E"}, {35, "F"},
                         {36, "G"}, {37, "H"}, {38, "I"}, {39, "J"}, {40, "K"}, {41, "L"}});
    startLog();
    // The pass ends: what does not fit is left out, not tried again and again.
    EXPECT_TRUE(Guide::cacheGuide(true));
    EXPECT_FALSE(GuideTestAccess::cachePending());
    EXPECT_EQ(GuideCacheFile::usage(), GuideCacheFile::kMaxCacheBytes);
    EXPECT_TRUE(fs::exists(lineupFile(3)));
    EXPECT_TRUE(fs::exists(channelFile(38)));
    EXPECT_FALSE(fs::exists(channelFile(39)));
    EXPECT_NE(logText().find("GuideCacheFile: the cache holds"), std::string::npos);
    std::unique_ptr<GuideLineup> read = Guide::checkLineupCache(3);
    ASSERT_NE(read, nullptr);
    // The lineup file lists ids whose entry files were not written; the reader drops those and
    // keeps the nine it finds.
    EXPECT_EQ(read->getChannelCount(), 9);

    // A full cache takes nothing, and room made takes again.
    EXPECT_EQ(GuideCacheFile::store(lineupFile(4), "x"), GuideCacheFile::Stored::OverBudget);
    // Gives back exactly one block. A file of one full block fits into it, and a single byte more
    // rounds up to two.
    EXPECT_TRUE(GuideCacheFile::remove(channelFile(38)));
    EXPECT_TRUE(GuideCacheFile::write(lineupFile(4), std::string(kBlock, 'x')));
    EXPECT_FALSE(GuideCacheFile::write(lineupFile(4), std::string(kBlock + 1, 'x'))) << "two blocks";
    EXPECT_TRUE(Guide::deleteCache());
    EXPECT_EQ(GuideCacheFile::usage(), 0u);
}

TEST_F(GuideCacheTest, DeleteCacheRemovesEverythingButNeverFollowsLinks)
{
    const fs::path outside = home / "outside";
    spit(outside / "keep", "precious");
    spit(cache() / "lineups" / "l1", "x");
    spit(cache() / "channels" / "5" / "c5", "y");
    // Links inside the cache must be removed as links; walking through them would delete files
    // that belong to someone else.
    fs::create_directory_symlink(outside, cache() / "channels" / "link");
    fs::create_symlink(outside / "keep", cache() / "fileLink");
    EXPECT_TRUE(Guide::deleteCache());
    EXPECT_FALSE(fs::exists(cache()));
    EXPECT_EQ(slurp(outside / "keep"), "precious");

    fs::create_directories(cache());
    EXPECT_FALSE(Guide::deleteCache()) << "an empty folder stays";
    EXPECT_TRUE(fs::exists(cache()));

    fs::remove(cache());
    // Here the cache folder is itself a link, and its target has to survive as well.
    fs::create_directory_symlink(outside, cache());
    EXPECT_TRUE(Guide::deleteCache());
    EXPECT_EQ(slurp(outside / "keep"), "precious");
}

} // namespace
