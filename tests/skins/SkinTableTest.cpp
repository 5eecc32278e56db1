/*
 * Checks the skin's in-memory table without decoding any picture. Each record is compared with its
 * row in the listing, then the names and resources that records share are pinned down, and last
 * the name lookup is tried inside and outside the table.
 */
#include "skins/Skin.h"
#include "tests/skins/ListedPictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using skintest::Drawn;
using skintest::listed;

TEST(SkinTable, EveryRecordMatchesTheListing)
{
    const ImageMap* map = Skin::getMap();
    ASSERT_NE(map, nullptr);
    for (const auto& row : listed) {
        SCOPED_TRACE(row.type);
        const ImageMap& record = map[row.type];
        EXPECT_EQ(static_cast<int>(record.type), row.type);
        EXPECT_EQ(record.resourceKind, ImageMap::pngResource);
        EXPECT_EQ(record.resourceId, row.resourceId);
        EXPECT_EQ(record.name, row.name);
        EXPECT_EQ(record.alpha, row.drawn == Drawn::alpha);
        EXPECT_EQ(record.colorKeyed, row.drawn == Drawn::keyed);
        // The key is packed with red in the low byte: 0x00FC00FF is red 255, green 0, blue 252.
        // Records that are not keyed must hold 0.
        EXPECT_EQ(record.colorKey, row.drawn == Drawn::keyed ? 0x00FC00FFu : 0u);
    }
}

TEST(SkinTable, SharedNamesAndResources)
{
    const ImageMap* map = Skin::getMap();
    ASSERT_NE(map, nullptr);
    auto at = [map](ImageType t) -> const ImageMap& { return map[static_cast<int>(t)]; };

    // The interactive cell is the plain Subscribe button's picture.
    EXPECT_EQ(at(ImageType::guideSliceInteractive).resourceId, at(ImageType::interactiveRight).resourceId);
    // Here both name and resource are shared, while the title bars below share the name alone, so
    // a name cannot serve as a key to a picture.
    EXPECT_EQ(at(ImageType::guideSliceInteractive).name, at(ImageType::interactiveRight).name);
    // The premium title bars carry the help bars' names but pictures of their own.
    EXPECT_EQ(at(ImageType::premiumTitleBarPortrait).name, at(ImageType::helpTitleBarPortrait).name);
    EXPECT_EQ(at(ImageType::premiumTitleBarLandscape).name, at(ImageType::helpTitleBarLandscape).name);
    EXPECT_NE(at(ImageType::premiumTitleBarPortrait).resourceId, at(ImageType::helpTitleBarPortrait).resourceId);
    EXPECT_NE(at(ImageType::premiumTitleBarLandscape).resourceId, at(ImageType::helpTitleBarLandscape).resourceId);

    // Apart from that one pair, no two records share a resource; only the
    // first record has none.
    std::set<std::int32_t> seen;
    for (int t = 1; t < Skin::imageCount; ++t) {
        // This record repeats the id of interactiveRight, so the insert below would report it as a
        // duplicate.
        if (t == static_cast<int>(ImageType::guideSliceInteractive))
            continue;
        EXPECT_NE(map[t].resourceId, 0) << t;
        EXPECT_TRUE(seen.insert(map[t].resourceId).second) << t;
    }
    EXPECT_EQ(map[0].resourceId, 0);
}

TEST(SkinTable, GetNameCopiesTheRecordNameAndAnswersEmptyOutsideTheTable)
{
    EXPECT_EQ(Skin::getName(ImageType::icon), "icon");
    EXPECT_EQ(Skin::getName(ImageType::splahsLandscape), "splahsLandscape");
    EXPECT_EQ(Skin::getName(ImageType::interactiveLeftFocusLand), "interactiveLeftFocusLand.png");
    EXPECT_EQ(Skin::getName(ImageType::frameTopAlpha240), "frameTopAlpha240");
    // Valid types run from 0 to 102, so -1 and 103 are the nearest values outside. The extremes
    // catch a range check that only works close to the table.
    for (int outside : { -1, 103, 104, INT_MIN, INT_MAX })
        EXPECT_EQ(Skin::getName(static_cast<ImageType>(outside)), "") << outside;
}
