/*
 * These tests pin down the text that a number yields in the dictionary. Numbers 0 to 117 are
 * covered between the first two tests: most by their full text, the long ones by length and
 * opening, and 114 just by not being empty. The other two tests check that numbers past the end
 * give an empty string and that a caller may alter what it receives without changing the
 * dictionary.
 */
#include "dictionaries/english/CDictionary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>

namespace {

// The texts are compared character for character, so spelling, the four leading blanks of 83 and
// the double blanks in 74 all count. The numbers left out here, 15, 20, 77, 78, 80, 81 and 114,
// are looked up in the next test.
TEST(CDictionaryTest, FixedTextsByNumber)
{
    // Number and text are stored side by side, so a gap in the numbering does not shift the rows
    // after it. Some texts occur under several numbers, such as "Back" under 3 and 61, and each is
    // listed separately.
    struct Case {
        unsigned id;
        const char* text;
    } cases[] = {
        {0, "First"},
        {1, "KivoTV"},
        {2, "Done"},
        {3, "Back"},
        {4, "Exit"},
        {5, "Options"},
        {6, "Mute"},
        {7, "Unmute"},
        {8, "Help/Settings"},
        {9, "softkey"},
        {10, "Subscriptions"},
        {11, "No description."},
        {12, "Preview"},
        {13, "Subscribe"},
        {14, "Continue"},
        {16, "Don't show this again."},
        {17, "Error"},
        {18, "Could not get the Web Purchase URL."},
        {19, "Help"},
        {21, "About:"},
        {22, "Develop Name"},
        {23, "Application Name"},
        {24, "Quarnel Radio Mobile"},
        {25, "Version"},
        {26, "X.X.X.XXXXX"},
        {27, "EULA"},
        {28, "Privacy Policy"},
        {29, "TitlePortrait"},
        {30, "HelpScreenPortait"},
        {31, "AboutPortrait"},
        {32, "DevnamePortrait"},
        {33, "AppnamePortrait"},
        {34, "RadioPortrait"},
        {35, "VersionPortrait"},
        {36, "VersionnoPortrait"},
        {37, "EulaPortrait"},
        {38, "PPPortrait"},
        {39, "TitleLand"},
        {40, "HelpScreenLand"},
        {41, "AboutLand"},
        {42, "KivoTVLand"},
        {43, "DevnameLand"},
        {44, "AppnameLand"},
        {45, "RadioLand"},
        {46, "VersionLand"},
        {47, "VersionnoLand"},
        {48, "EulaLand"},
        {49, "PPLand"},
        {50, "TitleSq"},
        {51, "HelpScreenSq"},
        {52, "AboutSq"},
        {53, "KivoTVSq"},
        {54, "DevnameSq"},
        {55, "AppnameSq"},
        {56, "RadioSq"},
        {57, "VersionSq"},
        {58, "VersionnoSq"},
        {59, "EulaSq"},
        {60, "PPSq"},
        {61, "Back"},
        {62, "Options"},
        {63, "Send"},
        {64, "Done"},
        {65, "Guide"},
        {66, "Mute"},
        {67, "Exit"},
        {68, "Subscriptions"},
        {69, "My Premium Subscriptions"},
        {70, "-Lifestyle Pack"},
        {71, "-Sports Pack"},
        {72, "Manage Subscriptions"},
        {73, "Send to a Friend"},
        {74, "Send your friend a free trial of KivoTV.  Enter your friend's 10-digit mobile number: [space for number (10 digits max)]"},
        {75, "Standard text message rates will apply."},
        {76, "End User License Agreement"},
        {79, "Privacy Policy"},
        {82, "Subscriptions"},
        {83, "    You will need to exit the application to complete your subscription."},
        {84, "URL is NULL"},
        {85, "Error"},
        {86, "Open URL error"},
        {87, "KivoTV"},
        {88, "Help/Settings"},
        {89, "Help"},
        {90, "Settings"},
        {91, "Subscriptions"},
        {92, "EULA"},
        {93, "About"},
        {94, "Privacy Policy"},
        {95, "Send to a Friend"},
        {96, "Now Playing"},
        {97, "Get Wallpaper"},
        {98, "Get Ringtone"},
        {99, "No Thanks"},
        {100, "Application Initialization"},
        {101, "Send me SMS Media Alerts!"},
        {102, "Read Privacy Policy"},
        {103, "Play Welcome Movie"},
        {104, "Press Any Key to Return"},
        {105, "Mute Enabled"},
        {106, "Press * to see larger album art"},
        {107, "Merchandise"},
        {108, "Click OK to continue watching TV!"},
        {109, "Warning"},
        {110, "Roam Warning"},
        {111, "You are currently roaming off the Orvane mobile network.  This service is not available while roaming.  Please try again later."},
        {112, "Select"},
        {113, "Buy"},
        {115, "Accept"},
        {116, "Privacy Policy"},
        {117, "EULA"},
    };
    for (const auto& c : cases) {
        // Names the number in a failure, which the text alone could not do where it is shared by
        // several entries.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CDictionary::getString(c.id), c.text);
    }
}

// For long texts, length and opening stand in for a full copy. A change in the middle that keeps
// the length goes unnoticed; an added or lost character does not.
TEST(CDictionaryTest, LongTextsHaveTheirLengthsAndOpenings)
{
    struct Case {
        unsigned id;
        // Counted in bytes, as std::string::size() does, with line ends included.
        std::size_t length;
        const char* opening;
    } cases[] = {
        {15, 332, "Warning: THIS PRODUCT WILL USE A LARGE AMOUNT OF DATA AND YOU ARE RESPONSIBLE FOR ALL DATA CHARGES."},
        {20, 240, "Help content. e.g.:"},
        {77, 512, "END USER LICENSE AGREEMENT\n"},
        {78, 46, "For more info, contact us at\n <"},
        {80, 572, "Kivo Networks, Inc."},
        {81, 46, "For more info, contact us at\n <"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string text = CDictionary::getString(c.id);
        EXPECT_EQ(text.size(), c.length);
        // rfind with position 0 can match at the very start only, so it returns 0 for a text that
        // begins with the opening and npos for any other, without searching the rest.
        EXPECT_EQ(text.rfind(c.opening, 0), 0u);
    }
    // The contact text exists under two numbers, so an edit to one has to be made to the other as
    // well.
    EXPECT_EQ(CDictionary::getString(78), CDictionary::getString(81));
    // Together with the opening, which ends in '<', this shows that the bracket is closed by the
    // last character.
    EXPECT_EQ(CDictionary::getString(78).back(), '>');
    // The licence text stops inside a word.
    const std::string licence = CDictionary::getString(77);
    // The cast is needed because std::isalpha is undefined for negative values, which a plain char
    // may hold.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(licence.back())));
    EXPECT_NE(CDictionary::getString(114), "");
}

// 117 is the last number with a text. Larger ones are valid arguments and give "", so callers need
// no range check of their own.
TEST(CDictionaryTest, NumbersFromTheClosingEntryOnAreEmpty)
{
    // The first number past the texts, its neighbour, one far away and the largest an unsigned can
    // hold; the last is also what -1 becomes when converted.
    for (unsigned id : {118u, 119u, 1000u, UINT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CDictionary::getString(id), "");
    }
}

// The result is altered and the same number asked again: if the string were shared, the second
// call would give "Back changed".
TEST(CDictionaryTest, EachCallHandsOutItsOwnCopy)
{
    std::string first = CDictionary::getString(3);
    first += " changed";
    EXPECT_EQ(CDictionary::getString(3), "Back");
    // Entry 61 has the same text as entry 3 and must be just as unaffected.
    EXPECT_EQ(CDictionary::getString(61), "Back");
    EXPECT_NE(CDictionary::getInstance(), nullptr);
}

} // namespace
