#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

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

// The system's libcurl is set up without OpenSSL's crypto engines: neither
// its TLS (the GnuTLS build) nor its SCP and SFTP (libssh2, set up without
// crypto) set them up, for exchanges that use none of them.
TEST(CurlLibraryTest, TheSystemsLibrarySetsUpNoCryptoEngines)
{
    std::string error;
    const std::shared_ptr<const CurlLibrary> lib = CurlLibrary::load(error);
    ASSERT_NE(lib, nullptr) << error;
    if (lib->file != CurlLibrary::kGnuTlsName) {
        ASSERT_EQ(::dlopen(CurlLibrary::kGnuTlsName, RTLD_NOW | RTLD_LOCAL), nullptr)
            << "the GnuTLS build is installed but " << lib->file << " was taken";
        GTEST_SKIP() << "only " << lib->file << " is installed";
    }
    void* crypto = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!crypto)
        return; // OpenSSL is not even loaded
    using First = void* (*)();
    using Free = int (*)(void*);
    auto first = reinterpret_cast<First>(::dlsym(crypto, "ENGINE_get_first"));
    auto release = reinterpret_cast<Free>(::dlsym(crypto, "ENGINE_free"));
    ASSERT_TRUE(first && release);
    void* engine = first();
    EXPECT_EQ(engine, nullptr) << "OpenSSL's crypto engines were set up";
    if (engine)
        release(engine);
}
