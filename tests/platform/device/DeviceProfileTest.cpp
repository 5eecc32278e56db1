#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace plat;

namespace {

TEST(DeviceProfileTest, ParsesKeyValueLines)
{
    const DeviceProfile p = DeviceProfile::parse("# a phone\n"
                                                 "  oem =  VOGU100  \r\n"
                                                 "\n"
                                                 "no equals sign\n"
                                                 " = empty key\n"
                                                 "note = a=b\n"
                                                 "oem = VOGU200\n");
    EXPECT_EQ(p.oemName(), "VOGU200"); // the last line wins
    EXPECT_EQ(p.model(), "VOGU200");   // the model defaults to the OEM name
    EXPECT_EQ(p.get("note"), "a=b");
    EXPECT_FALSE(p.has(""));
    EXPECT_FALSE(p.has("no equals sign"));
    EXPECT_EQ(p.get("missing"), "");
    EXPECT_EQ(DeviceProfile::parse(p.toText()).get("note"), "a=b");

    const DeviceProfile none = DeviceProfile::parse("");
    EXPECT_EQ(none.oemName(), DeviceProfile::kDefaultOem);
    EXPECT_EQ(DeviceProfile::parse("oem = X\nmodel = Y\n").model(), "Y");
}

// The profile in force: installed, else the file the environment names, else
// the app folder's, else the defaults.
TEST(DeviceProfileTest, CurrentProfileComesFromTheAppFolderUnlessOneIsInstalled)
{
    char pattern[] = "/tmp/dravik-device-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    const char* old = std::getenv("DRAVIKTV_HOME");
    const std::string oldHome = old ? old : "";
    ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
    ::unsetenv(DeviceProfile::kPathVariable);

    EXPECT_EQ(DeviceProfile::current().oemName(), DeviceProfile::kDefaultOem);
    { std::ofstream(home / DeviceProfile::kFileName) << "oem = VOGU100\n"; }
    EXPECT_EQ(DeviceProfile::current().oemName(), "VOGU100");

    { std::ofstream(home / "other.profile") << "oem = TITA100\n"; }
    ::setenv(DeviceProfile::kPathVariable, (home / "other.profile").c_str(), 1);
    EXPECT_EQ(DeviceProfile::current().oemName(), "TITA100");
    ::unsetenv(DeviceProfile::kPathVariable);

    DeviceProfile installed;
    installed.set(DeviceProfile::kOem, "TEST1");
    DeviceProfile::install(installed);
    EXPECT_EQ(DeviceProfile::current().oemName(), "TEST1");
    DeviceProfile::uninstall();
    EXPECT_EQ(DeviceProfile::current().oemName(), "VOGU100");

    if (old)
        ::setenv("DRAVIKTV_HOME", oldHome.c_str(), 1);
    else
        ::unsetenv("DRAVIKTV_HOME");
    std::filesystem::remove_all(home);
}

} // namespace
