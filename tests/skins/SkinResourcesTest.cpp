/*
 * Checks the set of resources the skin library holds, from both sides. The library's own list must
 * match a set of ids spelled out here, and the ids used by the skin's table must come to the same
 * set, so neither a stray resource nor a dangling record goes unnoticed.
 */
#include "skins/Skin.h"
#include "tests/skins/ListedPictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<std::int32_t> listedIds()
{
    // 102 to 214 without 108-111, 138, 175, 178, 201 and 203-206
    std::set<std::int32_t> ids;
    // The range has 214 - 102 + 1 = 113 ids, and the 12 erased below leave 101.
    for (std::int32_t id = 102; id <= 214; ++id)
        ids.insert(id);
    for (std::int32_t id : { 108, 109, 110, 111, 138, 175, 178, 201, 203, 204, 205, 206 })
        ids.erase(id);
    return ids;
}

} // namespace

TEST(SkinResources, TheModuleHandleIsSetWhenTheLibraryIsLoaded)
{
    EXPECT_NE(Skin::getInstance(), nullptr);
}

TEST(SkinResources, HoldExactlyTheListedPngResources)
{
    const ResourceModule* module = Skin::getInstance();
    ASSERT_NE(module, nullptr);
    std::set<std::int32_t> ids;
    for (const ModuleResource& r : module->resources()) {
        EXPECT_EQ(r.type, "PNG") << r.id;
        EXPECT_EQ(r.language, 1033) << r.id;
        EXPECT_FALSE(r.bytes.empty()) << r.id;
        // The insert reports a repeated id, which comparing the sets alone would hide.
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate " << r.id;
    }
    EXPECT_EQ(module->resources().size(), 101u);
    EXPECT_EQ(ids, listedIds());
}

TEST(SkinResources, EveryResourceIsNamedByTheTable)
{
    const ResourceModule* module = Skin::getInstance();
    const ImageMap* map = Skin::getMap();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(map, nullptr);
    std::set<std::int32_t> named;
    // Starts at 1 because record 0 has no resource. Two records may name the same id, which the
    // set absorbs.
    for (int t = 1; t < Skin::imageCount; ++t) {
        EXPECT_FALSE(module->find(Skin::resourceType, map[t].resourceId).empty()) << t;
        named.insert(map[t].resourceId);
    }
    EXPECT_EQ(named, listedIds());
}

TEST(SkinResources, FindAnswersEmptyForWhatTheLibraryDoesNotHold)
{
    const ResourceModule* module = Skin::getInstance();
    ASSERT_NE(module, nullptr);
    // Shows that the lookup works at all, so the empty answers below mean something. They cover an
    // id in a gap (108), one past the last (215) and a type that differs only in case.
    ASSERT_FALSE(module->find("PNG", 102).empty());
    EXPECT_TRUE(module->find("PNG", 0).empty());
    EXPECT_TRUE(module->find("PNG", 108).empty());
    EXPECT_TRUE(module->find("PNG", 215).empty());
    EXPECT_TRUE(module->find("PNG", -1).empty());
    EXPECT_TRUE(module->find("png", 102).empty());
    EXPECT_TRUE(module->find("BITMAP", 102).empty());
    EXPECT_TRUE(module->find("", 102).empty());
}
