/*
 * Checks how a device profile is parsed and which source supplies the one in force. Parsing works
 * on text alone, while the current profile is found through environment variables, read on demand
 * and kept until a reload or a change of the named path. The tests therefore work in a temporary
 * folder, alter the process environment and have to clean up after themselves. The last test feeds
 * in files that can't be read sensibly and expects the defaults plus a message on stderr.
 */
#include "platform/device/DeviceProfile.h"
#include "platform/device/ProfileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include <sys/stat.h>

using namespace plat;

namespace {

TEST(DeviceProfileTest, ParsesKeyValueLines)
{
    // Space around keys and values is dropped, lines without an equals sign or with an empty key
    // are skipped, and the first equals sign splits the line, so "note = a=b" keeps "a=b" as its
    // value.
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
    // mkdtemp replaces the X characters in place, so this has to be a writable array, and the path
    // is taken from it afterwards.
    char pattern[] = "/tmp/dravik-device-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    const char* old = std::getenv("DRAVIKTV_HOME");
    // The value is copied because a later setenv may invalidate the text that getenv pointed to.
    // The pointer itself then serves just to tell an unset variable from an empty one.
    const std::string oldHome = old ? old : "";
    ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
    ::unsetenv(DeviceProfile::kPathVariable);

    DeviceProfile::reload();
    EXPECT_EQ(DeviceProfile::current().oemName(), DeviceProfile::kDefaultOem);
    { std::ofstream(home / DeviceProfile::kFileName) << "oem = VOGU100\n"; }
    EXPECT_EQ(DeviceProfile::current().oemName(), DeviceProfile::kDefaultOem) << "read once";
    DeviceProfile::reload();
    EXPECT_EQ(DeviceProfile::current().oemName(), "VOGU100");
    { std::ofstream(home / DeviceProfile::kFileName) << "oem = TITA200\n"; }
    EXPECT_EQ(DeviceProfile::current().oemName(), "VOGU100") << "not read again";

    { std::ofstream(home / "other.profile") << "oem = TITA100\n"; }
    ::setenv(DeviceProfile::kPathVariable, (home / "other.profile").c_str(), 1);
    // No reload is needed here: the variable now names a different file, and that alone makes the
    // kept profile stale.
    EXPECT_EQ(DeviceProfile::current().oemName(), "TITA100");
    ::unsetenv(DeviceProfile::kPathVariable);

    DeviceProfile installed;
    installed.set(DeviceProfile::kOem, "TEST1");
    DeviceProfile::install(installed);
    EXPECT_EQ(DeviceProfile::current().oemName(), "TEST1");
    DeviceProfile::uninstall();
    // The app folder's file has held TITA200 for a while, unseen because VOGU100 was kept. The
    // profile kept last came from other.profile, so returning to the app folder forces a fresh
    // read.
    EXPECT_EQ(DeviceProfile::current().oemName(), "TITA200") << "another file was named meanwhile: read anew";

    if (old)
        ::setenv("DRAVIKTV_HOME", oldHome.c_str(), 1);
    else
        ::unsetenv("DRAVIKTV_HOME");
    std::filesystem::remove_all(home);
}

// A profile file that is too large, or is not a file at all, leaves the
// defaults in force; none of them may block or exhaust memory.
TEST(DeviceProfileTest, UnreadableProfileFilesGiveTheDefaults)
{
    char pattern[] = "/tmp/dravik-device-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    const std::filesystem::path file = home / "named.profile";
    ::setenv(DeviceProfile::kPathVariable, file.c_str(), 1);

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"over the cap", [&] {
             // The valid line comes first and the filler alone reaches the cap. A reader that
             // merely cut the text at the cap would report VOGU100 and fail the test.
             std::ofstream out(file);
             out << "oem = VOGU100\n" << std::string(ProfileText::kMaxFileBytes, '#') << "\n";
         }},
        {"FIFO with no writer", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Removing a symbolic link deletes the link and not its target, so /dev/zero is untouched.
        std::filesystem::remove(file);
        make();
        // The path is the same in all cases, so without a reload the profile kept from the
        // previous case would answer.
        DeviceProfile::reload();
        // Capturing starts before current(), because that call reads the file and reports the
        // problem.
        testing::internal::CaptureStderr();
        EXPECT_EQ(DeviceProfile::current().oemName(), DeviceProfile::kDefaultOem);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("named.profile"), std::string::npos);
    }
    // The last case left a link to /dev/zero here; without the removal the write below would go to
    // the device instead of a file.
    std::filesystem::remove(file);
    { std::ofstream(file) << "oem = VOGU100\n" << std::string(ProfileText::kMaxFileBytes / 2, '#') << "\n"; }
    DeviceProfile::reload();
    EXPECT_EQ(DeviceProfile::current().oemName(), "VOGU100") << "under the cap";

    ::unsetenv(DeviceProfile::kPathVariable);
    // Drops the profile read from the named file, so that tests run later in this process don't
    // inherit it.
    DeviceProfile::reload();
    std::filesystem::remove_all(home);
}

} // namespace
