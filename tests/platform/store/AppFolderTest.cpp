/*
 * Tests where the application keeps its data. DRAVIKTV_HOME comes first, then XDG_DATA_HOME, then
 * HOME, and ensure() creates the folder that this lookup gives. The tests steer the lookup only
 * through environment variables, each handled by its own guard.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace storetest;

namespace {

TEST(AppFolder, LookupOrder)
{
    EnvGuard own("DRAVIKTV_HOME");
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");

    struct Case {
        const char* own;  // null: unset
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // DRAVIKTV_HOME is used as it is, apart from resolving "..", while the other two get the
    // application's name appended. An empty variable counts as unset, and a relative XDG_DATA_HOME
    // is skipped in favour of HOME.
    const Case cases[] = {
        {"/srv/dravik", "/data", "/home/u", "/srv/dravik"},
        {"/srv/dravik/../dravik2/", nullptr, "/home/u", "/srv/dravik2/"},
        {"", "/data", "/home/u", "/data/DravikTV"},
        {nullptr, "/data", "/home/u", "/data/DravikTV"},
        {nullptr, "relative/data", "/home/u", "/home/u/.local/share/DravikTV"},
        {nullptr, "", "/home/u", "/home/u/.local/share/DravikTV"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/DravikTV"},
    };
    for (const Case& c : cases) {
        // Null and "" are kept apart, because an unset and an empty variable are separate cases.
        auto apply = [](EnvGuard& g, const char* v) {
            if (v)
                g.set(v);
            else
                g.unset();
        };
        apply(own, c.own);
        apply(xdg, c.xdg);
        apply(home, c.home);
        EXPECT_EQ(plat::AppFolder::path(), c.expected) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }

    // A relative DRAVIKTV_HOME is taken from the working folder.
    own.set("rel");
    EXPECT_EQ(plat::AppFolder::path(), fs::current_path() / "rel");
    // Without HOME the user database names the home folder.
    own.unset();
    xdg.unset();
    home.unset();
    fs::path fallback = plat::AppFolder::path();
    // The answer depends on the machine: it is empty if the user database gives no home folder.
    EXPECT_TRUE(fallback.empty() || fallback.filename() == "DravikTV");
}

TEST_F(StoreTest, EnsureMakesAnOwnerOnlyFolder)
{
    env.set((home / "deeper").string());
    std::error_code ec;
    ASSERT_TRUE(plat::AppFolder::ensure(ec)) << ec.message();
    EXPECT_EQ(fs::status(home / "deeper").permissions() & fs::perms::all, fs::perms::owner_all);
    // A folder that already exists counts as success.
    EXPECT_TRUE(plat::AppFolder::ensure(ec));

    // A plain file where a parent folder is needed makes creation fail on any system.
    writeBytes(base / "file", {'x'});
    env.set((base / "file" / "sub").string());
    EXPECT_FALSE(plat::AppFolder::ensure(ec));
    EXPECT_TRUE(ec);
}

} // namespace
