/*
 * Tests the path an address takes to the system's browser. UrlOpener first checks that it is an
 * absolute http or https address, then passes it to the launcher that is set. One launcher only
 * records, while the other runs xdg-open, which the tests replace with a script of their own or
 * make impossible to find through PATH. Launcher and PATH are process-wide, so each test puts them
 * back.
 */
#include "platform/shell/RecordingUrlLauncher.h"
#include "platform/shell/UrlOpener.h"
#include "platform/shell/XdgOpenLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace plat;

namespace {

TEST(UrlOpenerTest, OnlyAbsoluteHttpAndHttpsAddressesArePassedOn)
{
    RecordingUrlLauncher launcher;
    UrlOpener::setLauncher(&launcher);
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://upgrade.example/dravik.cab", true},
        {"HTTPS://Upgrade.Example:8443/a?b=1&c=2#x", true},
        {"https://user@host/", true},
        {"ftp://host/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"//host/path", false},
        {"upgrade.example/dravik.cab", false},
        {"http://", false},
        {"http:///path", false},
        {"https://:80/", false},
        {"http://host/a b", false},
        {"http://host/\n--new-window", false},
        {" http://host/", false},
        {"-http://host/", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(UrlOpener::open(c.url), c.allowed) << c.url;
        if (c.allowed)
            expected.push_back(c.url);
    }
    EXPECT_EQ(launcher.launched(), expected);

    // An allowed address still gives false when the launcher fails.
    launcher.setFails(true);
    EXPECT_FALSE(UrlOpener::open("http://host/"));
    // The setter holds a pointer to a local object, so it is cleared before that object goes.
    UrlOpener::setLauncher(nullptr);
}

TEST(UrlOpenerTest, XdgOpenGetsTheAddressAsItsOneArgument)
{
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char pattern[] = "/tmp/dravik-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path out = dir / "args";
    // A stand-in for the real program that writes its argument count and arguments.
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    }
    ::chmod((dir / "xdg-open").c_str(), 0700);
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // Shell syntax in an address must stay inert.
    const std::string url = "https://host/a?b=1&c=$(touch${IFS}" + (dir / "pwned").string() + ");d='x'|e`id`";
    // ${IFS} stands where a shell command would have a space, so the address passes the check and
    // does reach the launcher.
    ASSERT_TRUE(UrlOpener::isAllowed(url));
    XdgOpenLauncher launcher(true);
    UrlOpener::setLauncher(&launcher);
    EXPECT_TRUE(UrlOpener::open(url));
    UrlOpener::setLauncher(nullptr);
    ::setenv("PATH", oldPath.c_str(), 1);

    // The file is read straight after open() returns, so the script must have finished by then.
    std::ifstream in(out);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An argument count of 1, then the address exactly as given.
    EXPECT_EQ(text, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_EQ(XdgOpenLauncher::commandFor(url), (std::vector<std::string>{"xdg-open", url}));
    std::filesystem::remove_all(dir);
}

TEST(UrlOpenerTest, MissingProgramIsAFailure)
{
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent-dravik", 1);
    XdgOpenLauncher launcher(true);
    // Calls the launcher directly; a program that cannot be found must come back as false.
    EXPECT_FALSE(launcher.launch("http://host/"));
    ::setenv("PATH", oldPath.c_str(), 1);
}

} // namespace
