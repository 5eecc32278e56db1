/*
 * Checks that the shared SMS simulator records a message only when a session is open and sending
 * isn't set to fail, and that a repeated close counts once.
 */
#include "platform/device/SmsSimulator.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(SmsSimulatorTest, RecordsWhatItSendsAndFailsWhenTold)
{
    SmsSimulator& sms = SmsSimulator::instance();
    sms.reset();
    const SmsMessage m{"+15555550123", std::nullopt, "JOIN", true, 1};

    EXPECT_FALSE(sms.send(m)); // not open
    sms.setOpenFails(true);
    EXPECT_FALSE(sms.open());
    sms.setOpenFails(false);
    ASSERT_TRUE(sms.open());
    EXPECT_TRUE(sms.send(m));
    sms.setSendFails(true);
    EXPECT_FALSE(sms.send(m));
    sms.close();
    sms.close(); // once only

    // Three sends were tried; one succeeded and was recorded. The failed open isn't counted
    // either.
    ASSERT_EQ(sms.sent().size(), 1u);
    EXPECT_EQ(sms.sent()[0].recipient, "+15555550123");
    EXPECT_EQ(sms.sent()[0].text, "JOIN");
    EXPECT_EQ(sms.openCount(), 1);
    EXPECT_EQ(sms.closeCount(), 1);
    sms.reset();
    EXPECT_TRUE(sms.sent().empty());
}

} // namespace
