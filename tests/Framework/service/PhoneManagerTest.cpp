/*
 * Checks how PhoneManager turns phone status words into PhoneStatus events and Utils flags, and
 * what its init reads from the simulated telephony. Status words come in two ways: straight
 * through handlePhoneActivities, or through Telephony::setStatus, which reaches PhoneManager on
 * another thread once init has run. Either way the codes are seen only after the pump has
 * dispatched them. PhoneManager and Utils keep their state in statics, so the tests depend on
 * cleanup and resetFlags to start from a known point.
 */
#include "tests/Framework/service/TempHomeFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/service/PhoneManager.h"

#include <condition_variable>
#include <mutex>

namespace {

using PM = PhoneManager;
using plat::TelephonyStep;

class PhoneManagerTest : public TempHomeFixture {
protected:
    // Sets the state that the expected codes are counted from: radio on, coverage and roaming off.
    // A flag left over from another test would add or suppress a change code.
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        PhoneManager::cleanup();
        PhoneManager::resetFlags();
        Utils::setRadioOn(true);
        Utils::set1xRTTCoverageOn(false);
        Utils::setRoamingOn(false);
    }
    // PhoneManager lets go first, while the rig is still running; the base stops the rig last.
    void TearDown() override
    {
        PhoneManager::cleanup();
        PhoneManager::resetFlags();
        TempHomeFixture::TearDown();
    }
    std::vector<std::uintptr_t> codes() const { return argsOf(KivoEvent::PhoneStatus); }
};

// The defaulted comparison goes member by member, so one EXPECT_EQ covers all three flags. The
// braces used to fill it follow this order: radio, coverage, roaming.
struct Flags {
    bool radioOn, coverage, roaming;
    bool operator==(const Flags&) const = default;
};

Flags utilsFlags() { return {Utils::getRadioOn(), Utils::get1xRTTCoverageOn(), Utils::getRoamingOn()}; }

// The codes are those of all statuses joined together, while the flags are only what holds after
// the last one.
struct Sequence {
    const char* label;
    std::vector<std::uint32_t> statuses;
    std::vector<std::uintptr_t> codes;
    Flags flags;
};

// A status gives a code for each flag that changed, in the order radio (9 off, 8 on), coverage (2
// on, 3 off), roaming (6 on, 7 off), and then one call code, 0 with a call bit set and 1 without.
// The call code comes even if nothing changed, so radio off followed by 0 gives 9, 1, 8, 1.
TEST_F(PhoneManagerTest, StatusSequencesGiveOrderedCodesAndFlags)
{
    const std::uint32_t all = PM::kRadioOff | PM::k1xRTTCoverage | PM::kRoaming | PM::kCallTalking;
    // The last row sets the low 16 bits except radio off and roaming and expects just a 1, so the
    // coverage and call bits must lie above those 16.
    const std::vector<Sequence> cases = {
        {"nothing changes: call code only", {0, 0}, {1, 1}, {true, false, false}},
        {"radio off, then on", {PM::kRadioOff, 0}, {9, 1, 8, 1}, {true, false, false}},
        {"radio stays off", {PM::kRadioOff, PM::kRadioOff | 0x4}, {9, 1, 1}, {false, false, false}},
        {"each call bit", {PM::kCallTalking, PM::kCallCalling, PM::kCallIncoming, 0}, {0, 0, 0, 1},
         {true, false, false}},
        {"coverage and roaming on, then off", {PM::k1xRTTCoverage | PM::kRoaming, 0}, {2, 6, 1, 3, 7, 1},
         {true, false, false}},
        {"everything at once", {all}, {9, 2, 6, 0}, {false, true, true}},
        {"roaming only", {PM::kRoaming, PM::kRoaming}, {6, 1, 1}, {true, false, true}},
        {"other bits are not read", {0xFFFF & ~(PM::kRadioOff | PM::kRoaming)}, {1}, {true, false, false}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.label);
        // Codes are compared as a whole list, so events and flags from the previous row have to go
        // before this one runs.
        received.clear();
        PhoneManager::resetFlags();
        Utils::setRadioOn(true);
        Utils::set1xRTTCoverageOn(false);
        Utils::setRoamingOn(false);
        for (std::uint32_t s : c.statuses)
            PhoneManager::handlePhoneActivities(s);
        pump->runUntilIdle();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(utilsFlags(), c.flags);
        EXPECT_EQ(PhoneManager::isRadioOff(), !c.flags.radioOn);
    }
}

// The change is a plain function pointer, which works because the lambdas in the table capture
// nothing. Rows that expect failure leave the remaining fields at their defaults, as those are
// compared only when init succeeds.
struct InitCase {
    const char* label;
    void (*change)(plat::TelephonyProfile&);
    bool ok;
    const char* carrier = "";
    const char* number = "";
    const char* networkType = "";
    int bandwidth = 0;
};

// Some facts are required and some are not. Without a line, a version, a serial number or a
// carrier init fails; an unreadable number or system type only leaves "" or "unknown" with
// bandwidth 0.
TEST_F(PhoneManagerTest, InitReadsTheFactsAndFailsWhereItMust)
{
    using P = plat::TelephonyProfile;
    const std::vector<InitCase> cases = {
        {"working phone", [](P&) {}, true, "Dravik", "15555550100", "GPRS", 85},
        {"cellular line is not the first device", [](P& p) { p.lines = {"Modem Line", "Cellular Line"}; }, true,
         "Dravik", "15555550100", "GPRS", 85},
        {"telephony cannot start", [](P& p) { p.failing = {TelephonyStep::Initialize}; }, false},
        {"no cellular line", [](P& p) { p.lines = {"Modem Line"}; }, false},
        {"version refused", [](P& p) { p.failing = {TelephonyStep::NegotiateVersion}; }, false},
        {"old telephony version", [](P& p) { p.apiVersion = 0x10004; }, false},
        {"device names unreadable", [](P& p) { p.failing = {TelephonyStep::DeviceCaps}; }, false},
        {"line cannot open", [](P& p) { p.failing = {TelephonyStep::OpenLine}; }, false},
        {"no extension version", [](P& p) { p.failing = {TelephonyStep::NegotiateExtension}; }, false},
        {"no serial number", [](P& p) { p.failing = {TelephonyStep::GeneralInfo}; }, false},
        {"operator from a connection",
         [](P& p) {
             // With the operator unreadable, the carrier is looked up among the connection names:
             // "Work VPN" is passed over and the second entry yields "Dravik".
             p.failing = {TelephonyStep::CurrentOperator};
             p.connections = {"Work VPN", "Dravik Pelcor Quorvel", "Tessivo"};
         },
         true, "Dravik", "15555550100", "GPRS", 85},
        {"connection description compared exactly",
         [](P& p) {
             // One name differs in case and the other has a trailing space, so neither matches and
             // init has no carrier.
             p.failing = {TelephonyStep::CurrentOperator};
             p.connections = {"dravik network", "Tessivo "};
         },
         false},
        {"neither operator nor connections",
         [](P& p) { p.failing = {TelephonyStep::CurrentOperator, TelephonyStep::ConnectionStatus}; }, false},
        {"system type unreadable", [](P& p) { p.failing = {TelephonyStep::SystemType}; }, true, "Dravik",
         "15555550100", "unknown", 0},
        {"GPRS with another bit", [](P& p) { p.systemType = 16 | 4; }, true, "Dravik", "15555550100", "HSPDA", 128},
        {"phone number unreadable", [](P& p) { p.failing = {TelephonyStep::AddressCaps}; }, true, "Dravik", "",
         "GPRS", 85},
        {"long address keeps 24 characters", [](P& p) { p.phoneNumber = "123456789012345678901234567890"; }, true,
         "Dravik", "123456789012345678901234", "GPRS", 85},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row changes a fresh default profile, so faults do not pile up from row to row.
        plat::TelephonyProfile profile;
        c.change(profile);
        plat::Telephony::instance().configure(profile);
        EXPECT_EQ(PhoneManager::init(), c.ok);
        EXPECT_FALSE(PhoneManager::init()); // the phone manager stays, even after a failure
        // Telephony is open only during init, whatever happened.
        EXPECT_EQ(plat::Telephony::instance().openLineCount(), 0);
        EXPECT_FALSE(plat::Telephony::instance().isInitialised());
        if (c.ok) {
            EXPECT_EQ(PhoneManager::getCarrierName(), c.carrier);
            EXPECT_EQ(PhoneManager::getPhoneNumber(), c.number);
            EXPECT_EQ(PhoneManager::getNetworkType(), c.networkType);
            EXPECT_EQ(PhoneManager::getMaxBandWidth(), c.bandwidth);
            EXPECT_EQ(PhoneManager::getDeviceSerialNumber(), profile.serialNumber);
            EXPECT_EQ(PhoneManager::getDeviceModelName(), Utils::getDeviceName());
        }
        // Needed after failures too, because until then a further init is refused.
        PhoneManager::cleanup();
    }
    // The last row left a 24-digit number and a carrier, so these defaults show that cleanup
    // cleared them.
    EXPECT_EQ(PhoneManager::getPhoneNumber(), "");
    EXPECT_EQ(PhoneManager::getCarrierName(), "unknown");
}

TEST_F(PhoneManagerTest, StatusChangesFromTheNotificationThreadArriveInOrder)
{
    ASSERT_TRUE(PhoneManager::init());
    auto& phone = plat::Telephony::instance();
    ASSERT_TRUE(phone.setStatus(PM::kRadioOff));
    ASSERT_TRUE(phone.setStatus(PM::kRadioOff | PM::kRoaming | PM::kCallIncoming));
    ASSERT_TRUE(phone.setStatus(PM::k1xRTTCoverage));
    // The three statuses give 9, 1, then 6, 0, then 8, 2, 7, 1. The second adds no radio code
    // because the radio was already off, and init itself contributes none.
    const std::vector<std::uintptr_t> expected = {9, 1, 6, 0, 8, 2, 7, 1};
    ASSERT_TRUE(pump->runUntil([&] { return codes().size() >= expected.size(); }, 1000));
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(utilsFlags(), (Flags{true, true, false}));
}

TEST_F(PhoneManagerTest, NoStatusIsHandledAfterCleanup)
{
    ASSERT_TRUE(PhoneManager::init());
    PhoneManager::cleanup();

    // A watcher registered later is told after any earlier one, so its call
    // marks the point by which a stale callback would have run.
    std::mutex m;
    std::condition_variable cv;
    bool seen = false;
    auto id = store()->watchValue(plat::RegRoot::LocalMachine, plat::Telephony::kStatusKey,
                                  plat::Telephony::kStatusValue, [&](const std::optional<plat::RegValue>&) {
                                      std::lock_guard g(m);
                                      seen = true;
                                      cv.notify_all();
                                  });
    ASSERT_TRUE(plat::Telephony::instance().setStatus(PM::kRadioOff));
    {
        std::unique_lock g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(5), [&] { return seen; }));
    }
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    store()->unwatch(id);
    // Gives an event posted by a stale callback the chance to be dispatched; without this the
    // empty list would prove little.
    pump->runUntilIdle();
    EXPECT_TRUE(codes().empty());
    EXPECT_FALSE(PhoneManager::isRadioOff());
}

TEST_F(PhoneManagerTest, StatusStoreIsVolatile)
{
    ASSERT_TRUE(plat::Telephony::instance().setStatus(PM::kRoaming));
    restart();
    plat::RegKey key;
    // Looks for the top key and not just the value, so nothing under "System" may have reached the
    // folder that the new store reads.
    EXPECT_EQ(store()->openKey(plat::RegRoot::LocalMachine, "System", key), plat::RegStatus::NotFound);
}

} // namespace
