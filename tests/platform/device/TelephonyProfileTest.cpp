/*
 * Checks the simulated phone's profile text and the shared phone object that acts on it. A profile
 * is parsed as a whole, so an error anywhere leaves the target as it was, and the same holds when
 * the phone reloads its file. A successful reload also publishes the status number in the
 * registry, which is where the test reads it. Questions about lines need a session: initialize,
 * open a line, ask, close it, shut down.
 */
#include "platform/device/Telephony.h"
#include "platform/device/TelephonyProfile.h"
#include "platform/store/RegKey.h"
#include "platform/store/RegistryStore.h"

#include "tests/platform/store/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using plat::TelephonyProfile;
using plat::TelephonyStep;

TEST(TelephonyProfileTest, ParsesEveryKey)
{
    // Numbers may be decimal or hexadecimal, so 65536 and 0x10000 are the same value. Spaces
    // around list entries are dropped, the trailing comma adds no empty connection, and an empty
    // number is accepted as an empty string.
    const std::string text = "# simulated phone\n"
                             "lines = Modem Line ,Cellular Line\r\n"
                             "\n"
                             "apiVersion = 0x20001\n"
                             "extensionVersion=65536\n"
                             "serial = 3569 ü\n"
                             "operator = Tessivo Mobile\n"
                             "operatorNumber = 31026\n"
                             "number =\n"
                             "systemType = 0x14\n"
                             "connections = Work, Dravik Network,\n"
                             "fail = currentOperator, addressCaps\n"
                             "status = 0x200\n";
    TelephonyProfile p;
    std::string why;
    ASSERT_TRUE(TelephonyProfile::parse(text, p, why)) << why;
    EXPECT_EQ(p.lines, (std::vector<std::string>{"Modem Line", "Cellular Line"}));
    EXPECT_EQ(p.apiVersion, 0x20001u);
    EXPECT_EQ(p.extensionVersion, 0x10000u);
    EXPECT_EQ(p.serialNumber, "3569 ü");
    EXPECT_EQ(p.operatorName, "Tessivo Mobile");
    EXPECT_EQ(p.operatorNumber, "31026");
    EXPECT_EQ(p.phoneNumber, "");
    EXPECT_EQ(p.systemType, 0x14u);
    EXPECT_EQ(p.connections, (std::vector<std::string>{"Work", "Dravik Network"}));
    EXPECT_EQ(p.failing, (std::set<TelephonyStep>{TelephonyStep::CurrentOperator, TelephonyStep::AddressCaps}));
    EXPECT_EQ(p.status, 0x200u);
}

TEST(TelephonyProfileTest, RejectsMalformedTextAndKeepsTheTarget)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"serial 123", "line 1: no '='"},
        {"# ok\ncolour = red", "line 2: unknown key 'colour'"},
        {"status = 12x", "line 1: bad number '12x'"},
        {"status = 0x", "line 1: bad number '0x'"},
        {"systemType = 99999999999", "line 1: bad number '99999999999'"},
        {"fail = openLine, explode", "line 1: unknown step 'explode'"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TelephonyProfile p;
        // This marker would disappear if a failed parse wrote a partial result or reset the
        // target.
        p.serialNumber = "kept";
        std::string why;
        EXPECT_FALSE(TelephonyProfile::parse(text, p, why));
        EXPECT_EQ(why, message);
        EXPECT_EQ(p.serialNumber, "kept");
    }
}

TEST(TelephonyProfileTest, EveryStepHasAName)
{
    // The bound has to be the last enumerator, with the values running from 0 without gaps; a step
    // placed after it would not be covered. The round trip also catches two steps sharing one
    // name, as one of them would come back as the other.
    for (int i = 0; i <= static_cast<int>(TelephonyStep::ConnectionStatus); ++i) {
        const auto step = static_cast<TelephonyStep>(i);
        EXPECT_EQ(plat::telephonyStepFromName(plat::telephonyStepName(step)), step);
    }
}

class TelephonyReloadTest : public storetest::StoreTest {
protected:
    void TearDown() override
    {
        // The phone outlives the test, so the default profile is put back for whichever test comes
        // next.
        plat::Telephony::instance().configure(TelephonyProfile{});
        StoreTest::TearDown();
    }
    void writeProfile(const std::string& text)
    {
        std::filesystem::create_directories(home);
        // Opening truncates an older profile, and the unnamed stream closes at the end of the
        // statement, so a reload right after this call sees the complete text.
        std::ofstream(home / TelephonyProfile::kFileName) << text;
    }
};

TEST_F(TelephonyReloadTest, ProfileFileDrivesThePhoneAndItsStatus)
{
    auto& phone = plat::Telephony::instance();
    writeProfile("number = 4915550000\nstatus = 0x10\n");
    ASSERT_TRUE(phone.reload());
    EXPECT_EQ(phone.profile().phoneNumber, "4915550000");
    plat::RegKey key;
    ASSERT_EQ(plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, plat::Telephony::kStatusKey, key),
              plat::RegStatus::Ok);
    EXPECT_EQ(key.getNumber(plat::Telephony::kStatusValue), 0x10u);

    // The first line is valid by itself, but the second has no equals sign. The phone must keep
    // the old number instead of taking over the 1.
    writeProfile("number = 1\nbogus\n");
    EXPECT_FALSE(phone.reload());
    EXPECT_EQ(phone.profile().phoneNumber, "4915550000");

    // A missing file is not an error: reload succeeds and returns to the default profile, unlike a
    // malformed file, which keeps the previous one.
    std::filesystem::remove(home / TelephonyProfile::kFileName);
    ASSERT_TRUE(phone.reload());
    EXPECT_EQ(phone.profile().phoneNumber, TelephonyProfile{}.phoneNumber);
}

TEST_F(TelephonyReloadTest, StepsAnswerOnlyInsideASession)
{
    auto& phone = plat::Telephony::instance();
    phone.configure(TelephonyProfile{});
    std::string name;
    EXPECT_FALSE(phone.lineName(0, name));
    std::uint32_t count = 0;
    ASSERT_TRUE(phone.initialize(count));
    EXPECT_EQ(count, 1u);
    plat::Telephony::LineId line = 0;
    ASSERT_TRUE(phone.openLine(0, 0x20000, line));
    std::string serial;
    EXPECT_TRUE(phone.serialNumber(line, serial));
    // Reading the serial number depends on the GeneralInfo step, so making that step fail blocks
    // it although the line is open.
    phone.setFailing(TelephonyStep::GeneralInfo, true);
    EXPECT_FALSE(phone.serialNumber(line, serial));
    phone.closeLine(line);
    // The simulated failure is lifted first, so that the refusal below can come only from the
    // closed line.
    phone.setFailing(TelephonyStep::GeneralInfo, false);
    EXPECT_FALSE(phone.serialNumber(line, serial)); // closed
    phone.shutdown();
    EXPECT_FALSE(phone.openLine(0, 0x20000, line));
}

} // namespace
