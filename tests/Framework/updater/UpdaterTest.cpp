/*
 * Checks how component file names split into a name and a version, how the updater weighs a server
 * listing against versions stored in the registry, and which names it accepts as registry keys. No
 * FTP connection is made: a fake lister hands back whatever the test put in lister->files. The
 * listing tests store versions with Updater::setVersion, call Updater::update, then read its
 * return value, Updater::items and the copies collected in g_reports. Those last two outlive a
 * single test, so the fixture empties them between tests.
 */
#include "tests/Framework/service/TempHomeFixture.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "Framework/updater/ComponentFile.h"
#include "Framework/updater/Updater.h"

#include <string>
#include <vector>

namespace {

// Serves a fixed listing and remembers the login it was given.
class FakeLister : public FtpLister {
public:
    bool list(const Login& l, const std::string& directory, const std::string& suffix,
              std::vector<FtpFileEntry>& out) override
    {
        // The arguments are copied so a test can check them after update() returns. The listing is
        // handed over even when ok is false, so only the return value tells the caller of a
        // failure.
        ++calls;
        login = l;
        dir = directory;
        pattern = suffix;
        out = files;
        return ok;
    }
    std::vector<FtpFileEntry> files;
    bool ok = true;
    int calls = 0;
    Login login;
    std::string dir, pattern;
};

// At namespace scope because report() is a plain function and cannot reach the fixture. Each
// UpdateInfo is copied, so the checks do not depend on how long the pointer stays valid.
std::vector<UpdateInfo> g_reports;
void report(UpdateInfo* info) { g_reports.push_back(*info); }

class UpdaterTest : public TempHomeFixture {
protected:
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        g_reports.clear();
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
        // Host and password are set but no user, which is why the login test can expect the
        // default user name.
        PropertyManager::setProperty("UpdaterHost", "updates.example");
        PropertyManager::setProperty("UpdaterPassword", "s3cret");
        auto owned = std::make_unique<FakeLister>();
        // The raw pointer is taken before the move, which leaves owned null. The updater holds the
        // fake from then on, so lister must not be used once TearDown has replaced it.
        lister = owned.get();
        Updater::setLister(std::move(owned));
    }
    void TearDown() override
    {
        Updater::setLister(nullptr);
        Updater::items.clear();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        Logging::cleanup();
        TempHomeFixture::TearDown();
    }
    FakeLister* lister = nullptr;
};

TEST(ComponentFileTest, NamesSplitIntoComponentAndVersion)
{
    struct Case {
        const char* file;
        const char* component; // null: not a component file
        std::uint32_t major, minor, build;
    };
    // The component is the text before the first underscore plus the extension without its dot, so
    // Kivo_Core_v_2_0_7.dll gives Kivodll. The refused names have two numbers instead of three, a
    // part that is not a number, a build beyond 32 bits (99999999999 is over 4294967295), a
    // hyphen, a path, or no version at all.
    const Case cases[] = {
        {"Screens_v_1_5_20.dll", "Screensdll", 1, 5, 20},
        {"Kivo_Core_v_2_0_7.dll", "Kivodll", 2, 0, 7},
        {"Player_v_1_5.dll", nullptr, 0, 0, 0},
        {"Player_v_1_x_3.dll", nullptr, 0, 0, 0},
        {"Player_v_1_2_99999999999.dll", nullptr, 0, 0, 0},
        {"Bad-name_v_1_0_0.dll", nullptr, 0, 0, 0},
        {"..\\Up_v_1_0_0.dll", nullptr, 0, 0, 0},
        {"Screens.dll", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto parsed = ComponentFile::parse(c.file);
        ASSERT_EQ(parsed.has_value(), c.component != nullptr);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->component, c.component);
        EXPECT_EQ(std::tie(parsed->major, parsed->minor, parsed->build), std::tie(c.major, c.minor, c.build));
    }
}

TEST_F(UpdaterTest, VersionsCompareAsMajorMinorBuild)
{
    struct Case {
        const char* label;
        bool installed;
        unsigned long major, minor, build;
        bool outOfDate; // against the server's 2.0.0
    };
    // 1.99.99 shows that the major number decides before a larger minor or build is looked at.
    // 2.1.0 shows that a version newer than the server's is not replaced by an older one.
    const Case cases[] = {
        {"1.9.9 is older", true, 1, 9, 9, true},
        {"2.0.0 is current", true, 2, 0, 0, false},
        {"2.1.0 is newer", true, 2, 1, 0, false},
        {"1.99.99 is older", true, 1, 99, 99, true},
        {"no key", false, 0, 0, 0, true},
    };
    lister->files = {{"Player_v_2_0_0.dll", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The version stored by the row before would otherwise still be there and stand in for the
        // missing key of the last row.
        plat::RegistryStore::shared()->deleteKey(plat::RegRoot::LocalMachine, "Software\\KivoTV\\Versions\\Playerdll");
        if (c.installed) {
            ASSERT_TRUE(Updater::setVersion(L"Playerdll", c.major, c.minor, c.build));
        }
        EXPECT_EQ(Updater::update(true, nullptr), c.outOfDate);
    }
    EXPECT_EQ(lister->login.host, "updates.example");
    EXPECT_EQ(lister->login.user, "kivotv"); // the default for an empty setting
    EXPECT_EQ(lister->login.password, "s3cret");
    EXPECT_EQ(lister->dir, "/www/kivotv");
    EXPECT_EQ(lister->pattern, ".dll");
}

TEST_F(UpdaterTest, OutOfDateComponentsAreListedAndReportedOncePerCall)
{
    ASSERT_TRUE(Updater::setVersion(L"Screensdll", 1, 5, 20));
    ASSERT_TRUE(Updater::setVersion(L"Playerdll", 1, 0, 0));
    // Screens matches its stored version and Odd_name has no version in its name, so neither is
    // listed. Player is one build behind and Guide has no stored version. Guide's size of
    // 4294967496 bytes keeps its low 32 bits, 200, so the total is 300 + 200 = 500.
    lister->files = {{"Screens_v_1_5_20.dll", 100}, {"Player_v_1_0_1.dll", 300},
                     {"Odd_name.dll", 50},          {"Guide_v_1_0_0.dll", (1ull << 32) + 200}};
    for (int call = 0; call < 2; ++call) {
        g_reports.clear();
        EXPECT_TRUE(Updater::update(false, report));
        ASSERT_EQ(Updater::items.size(), 2u); // emptied at each call
        EXPECT_EQ(Updater::items[0].componentName, L"Playerdll");
        EXPECT_EQ(Updater::items[0].fileName, L"Player_v_1_0_1.dll");
        EXPECT_EQ(Updater::items[0].build, 1u);
        EXPECT_EQ(Updater::items[1].fileSize, 200u); // the low 32 bits
        ASSERT_EQ(g_reports.size(), 2u);
        EXPECT_EQ(g_reports[1].itemIndex, 1);
        EXPECT_EQ(g_reports[1].itemCount, 2);
        EXPECT_EQ(g_reports[1].itemSize, 200u);
        EXPECT_EQ(g_reports[1].totalSize, 500u);
    }

    // With checkOnly the listing ends at the first one: nothing is listed.
    EXPECT_TRUE(Updater::update(true, report));
    EXPECT_TRUE(Updater::items.empty());

    // A later file that is current does not hide an earlier one out of date.
    lister->files = {{"Player_v_1_0_1.dll", 300}, {"Screens_v_1_5_20.dll", 100}};
    EXPECT_TRUE(Updater::update(false, nullptr));
    EXPECT_EQ(Updater::items.size(), 1u);
    lister->files = {{"Screens_v_1_5_20.dll", 100}};
    EXPECT_FALSE(Updater::update(false, report));

    lister->ok = false;
    EXPECT_FALSE(Updater::update(false, report));
    PropertyManager::setProperty("UpdaterHost", "");
    // The lister is still set to fail, so a false result alone would prove nothing. The unchanged
    // call count shows that an empty host ends the update before the lister is asked.
    const int calls = lister->calls;
    EXPECT_FALSE(Updater::update(false, report));
    EXPECT_EQ(lister->calls, calls);
}

TEST_F(UpdaterTest, RegistryNamesAreLettersAndDigitsOnly)
{
    // A backslash in the name would reach a different registry key than the component's own, so
    // such names are refused for writing and for reading.
    for (const wchar_t* name : {L"", L"..\\Screensdll", L"Screens dll", L"Screens\\x"}) {
        // Starting from 9 shows that a refused read sets its three outputs to 0 rather than
        // leaving them as they were.
        unsigned long a = 9, b = 9, c = 9;
        EXPECT_FALSE(Updater::setVersion(name, 1, 2, 3));
        EXPECT_FALSE(Updater::getVersion(name, a, b, c));
        EXPECT_EQ(a + b + c, 0u);
    }
    EXPECT_FALSE(Updater::setVersion(nullptr, 1, 2, 3));
    ASSERT_TRUE(Updater::setVersion(L"Screensdll", 1, 2, 3));
    unsigned long a = 0, b = 0, c = 0;
    ASSERT_TRUE(Updater::getVersion(L"Screensdll", a, b, c));
    // One number checks the values and their order: 1 * 100 + 2 * 10 + 3 = 123, while swapped
    // parts would give another sum.
    EXPECT_EQ(a * 100 + b * 10 + c, 123u);
    EXPECT_EQ(storedValue("Software\\KivoTV\\Versions\\Screensdll", "build"), plat::RegValue::fromNumber(3));
}

} // namespace
