/*
 * Drives the login facade through its static calls and plays the service client by calling the two
 * static handlers directly. Results land in a file-level list, because the callback is a plain
 * function pointer and cannot capture anything. The fixture empties that list before a test and
 * destroys the login object after it.
 */
#include "vending/CarrierVending.h"
#include "vending/Vending.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Told {
    bool success;
    int code;
    std::string message;
    void* context;
};
std::vector<Told> g_told;

// Copies the fields out, since the AuthInfo is gone once this function returns.
void remember(AuthInfo* info, void* context)
{
    g_told.push_back({info->success, info->errorCode, info->errorMessage, context});
}

class VendingTest : public ::testing::Test {
protected:
    void SetUp() override { g_told.clear(); }
    void TearDown() override { Vending::cleanup(); }
};

TEST_F(VendingTest, AuthenticateNeedsTheObjectAndACallback)
{
    EXPECT_FALSE(Vending::authenticate(remember, nullptr));
    ASSERT_TRUE(Vending::init());
    Vending* first = Vending::getInstance();
    // A second init keeps the existing object, so the pointer stays the same.
    ASSERT_TRUE(Vending::init());
    EXPECT_EQ(Vending::getInstance(), first);
    EXPECT_NE(dynamic_cast<CarrierVending*>(first), nullptr);
    EXPECT_FALSE(Vending::authenticate(nullptr, nullptr));

    // Without the service client the login cannot start and no result comes.
    EXPECT_TRUE(Vending::authenticate(remember, nullptr));
    EXPECT_TRUE(g_told.empty());

    Vending::cleanup();
    EXPECT_EQ(Vending::getInstance(), nullptr);
    EXPECT_FALSE(Vending::authenticate(remember, nullptr));
}

TEST_F(VendingTest, OneResultPerLoginWithTheServiceClientsCodeAndText)
{
    ASSERT_TRUE(Vending::init());
    Vending* vending = Vending::getInstance();
    int context = 0;
    ASSERT_TRUE(Vending::authenticate(remember, &context));

    // What the service client does on a refused login.
    StartupError* error = vending;
    error->errorCode = 401;
    error->errorMessage = "This phone is not subscribed.";
    Vending::onStartupFailure(error);
    // The first failure used up the callback, so these two late reports are dropped and the count
    // stays 1.
    Vending::onStartupSuccess(vending);
    Vending::onStartupFailure(error);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_FALSE(g_told[0].success);
    EXPECT_EQ(g_told[0].code, 401);
    EXPECT_EQ(g_told[0].message, "This phone is not subscribed.");
    EXPECT_EQ(g_told[0].context, &context);

    // The next login starts afresh and may succeed.
    ASSERT_TRUE(Vending::authenticate(remember, nullptr));
    // Starting a login resets the 401 left by the refused one.
    EXPECT_EQ(vending->errorCode, 0);
    Vending::onStartupSuccess(vending);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_TRUE(g_told[1].success);
    EXPECT_EQ(g_told[1].code, 0);
    EXPECT_EQ(g_told[1].message, "");

    // Both handlers return early on null data, so the count stays 2.
    Vending::onStartupSuccess(nullptr);
    Vending::onStartupFailure(nullptr);
    EXPECT_EQ(g_told.size(), 2u);
}

} // namespace
