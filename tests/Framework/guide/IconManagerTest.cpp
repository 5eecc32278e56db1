/*
 * Checks how IconManager finds an icon, first in the cache directory and then by asking for it,
 * and how it treats what comes back. Each icon has two files, one for the picture and one for its
 * version. The tests write or read these files, mark ids as asked for, and call the success
 * callback directly with answers they built, so no server takes part.
 */
#include "tests/Framework/guide/GuideFixture.h"

#include "bindings/KivoTalk/IconResponseType.h"

#include <fstream>

// Reaches the manager's record of requests on their way, so that a test can pretend an icon was
// asked for without sending anything.
struct IconManagerTestAccess {
    static void mark(int id) { IconManager::instance->iconRequests.asked(id); }
    static bool marked(int id) { return IconManager::instance->findIconRequest(id); }
};

namespace {

namespace fs = std::filesystem;

class IconManagerTest : public GuideFixture {
protected:
    fs::path iconFile(int id) const { return cache() / "icons" / ("i" + std::to_string(id)); }
    fs::path versionFile(int id) const { return cache() / "icons" / ("iv" + std::to_string(id)); }
    static void spit(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    // Delivers one answer holding the given icons, all with version 3. release() hands the
    // callback record over, so the callback is responsible for it.
    static void answer(std::initializer_list<std::pair<int, std::string>> icons)
    {
        KivoTalk::SimpleResponseType r;
        KivoTalk::IconResponseType& list = r.icon.emplace();
        for (const auto& [id, bytes] : icons) {
            auto icon = std::make_unique<KivoTalk::IconType>();
            icon->iconId = id;
            icon->version = 3;
            icon->content = KivoTalk::ByteArray(std::string_view(bytes));
            KivoTalk::Object::arrayAddDataObject(list.icons, std::move(icon));
        }
        IconManager::onIconResponseSuccess(record(nullptr, r).release());
    }
};

TEST_F(IconManagerTest, CachedIconIsDecodedWithoutAsking)
{
    spit(iconFile(55), asText(png(0xFF0000FF)));
    spit(versionFile(55), "4");
    Image* image = IconManager::getIcon(55, true);
    ASSERT_NE(image, nullptr);
    // The decoded picture is kept by ImageManager, and getIcon returns that same object and not a
    // copy.
    EXPECT_EQ(image, ImageManager::getIcon(55));
    EXPECT_FALSE(IconManagerTestAccess::marked(55));
}

TEST_F(IconManagerTest, SpoiltCacheFileIsDeleted)
{
    spit(iconFile(56), "not a picture");
    spit(versionFile(56), "4");
    // No client: the request is refused, and the mark is cleared again.
    EXPECT_EQ(IconManager::getIcon(56, true), nullptr);
    EXPECT_FALSE(fs::exists(iconFile(56)));
    EXPECT_FALSE(fs::exists(versionFile(56)));
    EXPECT_FALSE(IconManagerTestAccess::marked(56));
}

TEST_F(IconManagerTest, AnswersAreTakenOnlyForIconsAskedFor)
{
    const std::string good = asText(png(0xFF00FF00));
    IconManagerTestAccess::mark(57);
    IconManagerTestAccess::mark(58);
    // One icon for each outcome: 57 was asked for and decodes, 58 was asked for but does not
    // decode, and 59 decodes but was not asked for.
    answer({{57, good}, {58, "garbage"}, {59, good}});
    ASSERT_NE(ImageManager::getIcon(57), nullptr);
    EXPECT_FALSE(IconManagerTestAccess::marked(57));
    std::ifstream in(iconFile(57), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
    std::ifstream version(versionFile(57));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(version), {}), "3");

    EXPECT_EQ(ImageManager::getIcon(58), nullptr);
    // An undecodable answer is a failure: no longer on its way, asked again after the wait.
    EXPECT_FALSE(IconManagerTestAccess::marked(58));
    EXPECT_GT(IconManager::retryIn(58), 0);
    EXPECT_FALSE(fs::exists(iconFile(58)));
    EXPECT_EQ(ImageManager::getIcon(59), nullptr);
    EXPECT_FALSE(fs::exists(iconFile(59)));
    // The wait after the failure is still running, so this returns null.
    EXPECT_EQ(IconManager::getIcon(58, true), nullptr);
}

} // namespace
