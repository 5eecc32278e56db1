/*
 * Checks how the screen size is read from text and from the environment. The parser takes only an
 * exact spelling of a size that has a layout; the environment reader builds on the same set,
 * reports a bad value through its error string and falls back to 240x320 when the variable is
 * unset. The fixture restores the variable after each test.
 */
#include "platform/window/WindowConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace plat;

namespace {

TEST(WindowConfigTest, DisplaySizeIsOneOfTheLaidOutSizes)
{
    // The match is strict: an upper-case X passes, but spaces, a sign, a leading zero or a third
    // number do not, even where the numbers themselves would fit, as in 0240x320.
    const struct {
        const char* text;
        std::optional<Size> size;
    } cases[] = {
        {"240x320", Size{240, 320}}, {"240x240", Size{240, 240}}, {"320x240", Size{320, 240}},
        {"320x320", Size{320, 320}}, {"320X240", Size{320, 240}},
        // Sizes without a layout of their own, and malformed text.
        {"480x640", std::nullopt}, {"640x480", std::nullopt}, {"320x480", std::nullopt},
        {"176x220", std::nullopt}, {"240", std::nullopt}, {"240x", std::nullopt}, {"x320", std::nullopt},
        {" 240x320", std::nullopt}, {"240x320 ", std::nullopt}, {"240x320x2", std::nullopt},
        {"0240x320", std::nullopt}, {"+240x320", std::nullopt}, {"240*320", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowConfig::parseDisplaySize(c.text), c.size) << '"' << c.text << '"';
}

class WindowConfigEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        if (const char* v = std::getenv("DRAVIKTV_DISPLAY"))
            m_saved = v;
    }
    void TearDown() override
    {
        // An unset variable has to be unset again: an empty value would be a different state.
        if (m_saved)
            ::setenv("DRAVIKTV_DISPLAY", m_saved->c_str(), 1);
        else
            ::unsetenv("DRAVIKTV_DISPLAY");
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(WindowConfigEnvironment, AnUnknownSizeIsAnErrorNamingTheAcceptedOnes)
{
    ::setenv("DRAVIKTV_DISPLAY", "480x640", 1);
    std::string error;
    EXPECT_FALSE(WindowConfig::fromEnvironment(error).has_value());
    // Compared word for word, so a change to the accepted sizes has to be made here and in the
    // table above.
    EXPECT_EQ(error, "DravikTV: DRAVIKTV_DISPLAY=480x640 is not a screen size DravikTV lays out; "
                     "use one of 240x320, 240x240, 320x240, 320x320");

    ::setenv("DRAVIKTV_DISPLAY", "320x240", 1);
    // Cleared so that a failure below prints only its own message.
    error.clear();
    const std::optional<WindowConfig> config = WindowConfig::fromEnvironment(error);
    ASSERT_TRUE(config.has_value()) << error;
    EXPECT_EQ(config->display.naturalSize, (Size{320, 240}));

    ::unsetenv("DRAVIKTV_DISPLAY");
    EXPECT_EQ(WindowConfig::fromEnvironment(error)->display.naturalSize, (Size{240, 320}));
}

} // namespace
