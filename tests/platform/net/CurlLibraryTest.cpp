#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

using plat::CurlLibrary;

TEST(CurlLibraryTest, LoadsOnceAndKeepsWhatItLoaded)
{
    std::string error;
    const std::shared_ptr<const CurlLibrary> first = CurlLibrary::load(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(first->easy_setopt, nullptr);
    EXPECT_NE(first->multi_wakeup, nullptr);
    EXPECT_EQ(CurlLibrary::load(error), first);
}

// A client must say why it cannot make exchanges rather than end the process
// at its start.
TEST(CurlLibraryTest, AMissingLibraryIsAnErrorThatNamesIt)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_EQ(CurlLibrary::load(error, "libdravik-no-such-curl.so.4"), nullptr);
        EXPECT_NE(error.find("libdravik-no-such-curl.so.4"), std::string::npos) << error;
    }
}
