/*
 * Covers the small helpers of Utils: rounding, random numbers, text and address handling, time,
 * folders and opening links. Most tests run a table of inputs or a short sequence of calls against
 * plain functions. The time, stream address and browser tests work on global state in Utils or the
 * platform layer. Where a test installs a clock, launcher or time function, it takes it out again
 * at the end, so that later tests don't meet it.
 */
#include "Framework/base/Utils.h"

#include "platform/core/Clock.h"
#include "platform/shell/RecordingUrlLauncher.h"
#include "platform/shell/UrlOpener.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Halves go up, not away from zero: 2.5 + 0.5 = 3, but -2.5 + 0.5 = -2, and -1.6 + 0.5 = -1.1 is
// cut to -1. Values outside the range of int are clamped, since converting them directly is
// undefined in C++.
TEST(UtilsTest, RoundAddsHalfAndTruncatesTowardZero)
{
    const struct {
        float in;
        int out;
    } cases[] = {{2.5f, 3}, {-2.5f, -2}, {2.49f, 2}, {-0.4f, 0}, {-1.6f, -1}, {0.0f, 0}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(Utils::round(c.in), c.out) << c.in;
}

// Both bounds are inclusive, so random(5) has six possible results. With 2000 even draws, the
// chance of missing one of them is negligible.
TEST(UtilsTest, RandomStaysWithinItsBounds)
{
    std::set<unsigned> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(Utils::random(0u), 0u);
        const unsigned v = Utils::random(5u);
        ASSERT_LE(v, 5u);
        seen.insert(v);
        const unsigned w = Utils::random(10u, 12u);
        ASSERT_GE(w, 10u);
        ASSERT_LE(w, 12u);
    }
    EXPECT_EQ(seen.size(), 6u); // every value of 0..5 turns up
    // The widest range has no n + 1 to divide by; an inverted range gives its low end.
    Utils::random(UINT_MAX);
    EXPECT_EQ(Utils::random(7u, 7u), 7u);
    EXPECT_EQ(Utils::random(9u, 3u), 9u);
}

TEST(UtilsTest, DecodeEncodedStringReplacesEachKindUntilNoneIsLeft)
{
    // Replacing goes on until the entity is gone: "&amp;amp;" becomes "&amp;" and then "&". In
    // "&lt;amp;" there is no ampersand left once the "<" is decoded, so "amp;" stays. An entity
    // without its semicolon is left alone.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a &lt;b&gt; &amp;amp; c", "a <b> & c"},
        {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
        {"&amp;lt;", "<"}, // &amp; first, so the &lt; it leaves is decoded too
        {"&lt;amp;", "<amp;"},
        {"no entities &amp", "no entities &amp"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        Utils::decodeEncodedString(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(UtilsTest, TruncateUrlKeepsWhatPrecedesTheFirstQuestionMark)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"rtsp://h/s.3gp?a=1?b=2", "rtsp://h/s.3gp"},
        {"http://h/p", "http://h/p"},
        {"?x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::truncateUrl(c.in), c.out) << c.in;
}

TEST(UtilsTest, UniqueNamesNeverRepeat)
{
    std::set<std::string> names;
    const std::string first = Utils::uniqueName("part");
    // rfind with position 0 looks only at the start, so this asks whether the name begins with the
    // prefix.
    ASSERT_EQ(first.rfind("part", 0), 0u);
    EXPECT_NE(first.find_first_of("0123456789"), std::string::npos);
    names.insert(first);
    // Well past 256, where a one-character counter would come round again.
    for (int i = 0; i < 600; ++i)
        names.insert(Utils::uniqueName("part"));
    // The first name plus 600 more; the set would be smaller if one had come twice.
    EXPECT_EQ(names.size(), 601u);
    for (const auto& n : names)
        EXPECT_EQ(n.find('\0'), std::string::npos);
}

TEST(UtilsTest, EpochToStringUsesTheInstalledLocalTime)
{
    Utils::setSystime(nullptr);
    EXPECT_EQ(Utils::epochToString(1234), "00:00:00");
    // The fields are computed from the seconds alone, so the expected text doesn't depend on the
    // time zone of the machine. For example, 25509 seconds give 7 hours, 5 minutes and 9 seconds.
    Utils::setSystime([](std::int64_t seconds, SystemTime& t) {
        t.hour = static_cast<int>(seconds / 3600 % 24);
        t.minute = static_cast<int>(seconds / 60 % 60);
        t.second = static_cast<int>(seconds % 60);
    });
    EXPECT_EQ(Utils::epochToString(7 * 3600 + 5 * 60 + 9), "07:05:09");
    EXPECT_EQ(Utils::epochToString(23 * 3600 + 59 * 60 + 59), "23:59:59");
    Utils::setSystime(nullptr);

    Utils::setEpoch(nullptr);
    EXPECT_EQ(Utils::getEpochTime(), 0);
    Utils::setEpoch([] { return std::int64_t{4'000'000'000}; }); // beyond 2038
    EXPECT_EQ(Utils::getEpochTime(), 4'000'000'000);
    Utils::setEpoch(nullptr);
}

TEST(UtilsTest, GetTimeIsRightAcrossTheTickWrap)
{
    plat::VirtualClock clock;
    plat::Clock::install(&clock);
    clock.setTick(0xFFFFFFF6u); // 10 ms before the wrap
    // Has to follow the clock's installation, because the start time is read from the clock in
    // use.
    Utils::resetAppStartTime();
    clock.setTick(5); // 5 ms after it
    // Unsigned subtraction carries over the wrap: 5 - 0xFFFFFFF6 modulo 2^32 is 15.
    EXPECT_EQ(Utils::getTime(), 15);
    clock.advance(1000);
    EXPECT_EQ(Utils::getTime(), 1015);
    // The clock is a local object, so it is taken out before it goes away. The start time is then
    // reset, as the one held came from the virtual clock.
    plat::Clock::install(nullptr);
    Utils::resetAppStartTime();
}

// setChannel starts a wait for one channel. An empty address or one for another channel is refused
// and leaves the wait open; only a match is stored and ends it.
TEST(UtilsTest, AwaitedStreamAddressIsTakenOnlyForTheAwaitedChannel)
{
    Utils::setChannel(42);
    EXPECT_FALSE(Utils::setGetUrl(42, ""));
    EXPECT_FALSE(Utils::isGetUrl());
    EXPECT_FALSE(Utils::setGetUrl(41, "rtsp://h/other"));
    EXPECT_FALSE(Utils::isGetUrl());
    EXPECT_TRUE(Utils::setGetUrl(42, "rtsp://h/42"));
    EXPECT_TRUE(Utils::isGetUrl());
    EXPECT_EQ(Utils::getChannelUrl(), "rtsp://h/42");
    Utils::setChannel(43); // a new wait starts unanswered
    EXPECT_FALSE(Utils::isGetUrl());
    EXPECT_EQ(Utils::getChannelID(), 43);
}

TEST(UtilsTest, WideTextRoundTripsThroughUtf8)
{
    const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xBA";
    const std::wstring wide = Utils::Char2WChar(utf8);
    // Each character takes one element, including 0x1F4FA, which needs a wchar_t of more than 16
    // bits. The UTF-8 forms have one to four bytes.
    EXPECT_EQ(wide, (std::wstring{L'C', L'a', L'f', 0xE9, L' ', 0x20AC, L' ', 0x1F4FA}));
    EXPECT_EQ(Utils::WChar2Char(wide), utf8);
    EXPECT_EQ(Utils::WChar2String(nullptr), "");
}

TEST(UtilsTest, CreatePathMakesEveryMissingLevel)
{
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/dravik-utils-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    EXPECT_TRUE(Utils::createPath(root)); // exists already
    const std::filesystem::path deep = root / "a" / "b" / "c";
    EXPECT_TRUE(Utils::createPath(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A plain file in the way cannot become a folder.
    { std::ofstream(root / "file") << "x"; }
    EXPECT_FALSE(Utils::createPath(root / "file" / "sub"));
    EXPECT_FALSE(Utils::createPath(""));
    std::filesystem::remove_all(root);
}

TEST(UtilsTest, OpenUrlPassesOnlyWebAddressesToTheBrowser)
{
    plat::RecordingUrlLauncher browser;
    plat::UrlOpener::setLauncher(&browser);
    // The cast selects the const char* overload, which has to cope with null itself.
    EXPECT_FALSE(Utils::openURL(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(Utils::openURL("market://details?id=1"));
    EXPECT_FALSE(Utils::openURL(std::string("/usr/bin/xterm")));
    EXPECT_TRUE(Utils::openURL("https://upgrade.example/DravikTV.cab"));
    // The refused addresses must be absent here, not just reported as failed.
    EXPECT_EQ(browser.launched(), (std::vector<std::string>{"https://upgrade.example/DravikTV.cab"}));
    plat::UrlOpener::setLauncher(nullptr);
}

} // namespace
