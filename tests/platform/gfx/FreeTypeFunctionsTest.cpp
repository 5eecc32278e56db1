#include "platform/gfx/FreeTypeFunctions.h"

#include <gtest/gtest.h>

using plat::FreeTypeFunctions;

TEST(FreeTypeFunctionsTest, LoadsOnceWithEveryFunction)
{
    std::string error;
    const FreeTypeFunctions* first = FreeTypeFunctions::load(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(first->FT_Init_FreeType, nullptr);
    EXPECT_NE(first->FT_Render_Glyph, nullptr);
    EXPECT_EQ(FreeTypeFunctions::load(error, FreeTypeFunctions::kName), first);
}

// Without FreeType the client says why it draws no text rather than end the
// process at its start.
TEST(FreeTypeFunctionsTest, AMissingLibraryIsAnErrorThatNamesIt)
{
    std::string error;
    EXPECT_EQ(FreeTypeFunctions::load(error, "libdravik-no-such-freetype.so.6"), nullptr);
    EXPECT_NE(error.find("libdravik-no-such-freetype.so.6"), std::string::npos) << error;
}
