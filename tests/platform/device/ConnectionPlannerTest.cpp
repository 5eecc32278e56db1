/*
 * Checks how a connection profile is read from text and how the shared planner then plays it out.
 * The planner takes its profile from a file in the app folder or directly through configure, and
 * each establish call uses the next scripted attempt and spends its time on the installed clock.
 * The fixture supplies a virtual clock and a test store, so delays can be measured exactly and
 * registry entries inspected. Because the planner and the installed clock are shared, both are put
 * back before the store fixture is torn down.
 */
#include "platform/core/Clock.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/ConnectionProfile.h"
#include "tests/platform/store/StoreFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace plat;
namespace fs = std::filesystem;

namespace {

TEST(ConnectionProfileTest, ParsesDestinationsAttemptsDelayAndFailures)
{
    ConnectionProfile p;
    std::string why;
    ASSERT_TRUE(ConnectionProfile::parse("# phone\n"
                                         "destination = Linkora, {5d3a2c10-7b41-4e8e-9c1f-2a6b0d4e8f01}, wap.example:8080\n"
                                         "destination = Other , {00000000-0000-4000-8000-000000000001}\r\n"
                                         "attempts = timeout, unavailable, connected\n"
                                         "delay = 250\n"
                                         "fail = enumerate, release\n",
                                         p, why))
        << why;
    ASSERT_EQ(p.destinations.size(), 2u);
    // The GUID was written in lower case and is stored in upper case. The proxy is an optional
    // third field, left empty for the second destination.
    EXPECT_EQ(p.destinations[0],
              (ConnectionDestination{"Linkora", "{5D3A2C10-7B41-4E8E-9C1F-2A6B0D4E8F01}", "wap.example:8080"}));
    EXPECT_EQ(p.destinations[1].description, "Other");
    EXPECT_EQ(p.destinations[1].proxy, "");
    EXPECT_EQ(p.attempts, (std::vector<ConnectionAttempt>{ConnectionAttempt::Timeout, ConnectionAttempt::Unavailable,
                                                          ConnectionAttempt::Connected}));
    EXPECT_EQ(p.delayMs, 250u);
    EXPECT_EQ(p.failing, (std::set<ConnectionStep>{ConnectionStep::Enumerate, ConnectionStep::Release}));

    // The target still holds the two destinations parsed above, so an empty value must replace
    // them rather than add nothing.
    ASSERT_TRUE(ConnectionProfile::parse("destination =\n", p, why));
    EXPECT_TRUE(p.destinations.empty());

    // In turn: an unknown key, a malformed GUID, an unknown attempt, an unknown step, a delay that
    // is no number and a line without an equals sign.
    for (const char* bad : {"speed = 3\n", "destination = Linkora, 1234\n", "attempts = maybe\n",
                            "fail = everything\n", "delay = soon\n", "destination\n"}) {
        SCOPED_TRACE(bad);
        ConnectionProfile kept;
        // The 7 is a marker: if a failed parse touched the target, even just to reset it, the
        // marker would be lost.
        kept.delayMs = 7;
        EXPECT_FALSE(ConnectionProfile::parse(bad, kept, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(kept.delayMs, 7u);
    }
}

class ConnectionPlannerTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clock::install(&clock);
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, so it must be uninstalled before it is destroyed;
        // otherwise later users of Clock would reach a dead object.
        Clock::install(nullptr);
        std::error_code ec;
        // The error code overload doesn't throw, so a failed removal can't stop the rest of the
        // clean-up.
        fs::remove(home / ConnectionProfile::kFileName, ec);
        ConnectionPlanner::instance().configure(ConnectionProfile{});
        StoreTest::TearDown();
    }
    // Reads the carrier's entry back from the store. A missing key gives nullopt, which compares
    // unequal to any number, so an absent entry and one set to 0 stay distinct.
    std::optional<std::uint32_t> carrierEnable()
    {
        RegKey key;
        if (RegistryStore::shared()->openKey(RegRoot::LocalMachine,
                                             std::string(ConnectionPlanner::kHttpProvidersKey) + "\\HTTP-" +
                                                 std::string(ConnectionProfile::kCarrierGuid),
                                             key) != RegStatus::Ok)
            return std::nullopt;
        return key.getNumber("Enable");
    }

    VirtualClock clock;
};

TEST_F(ConnectionPlannerTest, ProfileFileOfTheAppFolderIsReadAndTheCarrierEntryWrittenOnce)
{
    fs::create_directories(home);
    // The unnamed stream is destroyed at the end of the statement, which closes the file and puts
    // the text on disk before reload reads it.
    std::ofstream(home / ConnectionProfile::kFileName)
        << "destination = Linkora, " << ConnectionProfile::kCarrierGuid << ", wap.example:8080\n"
        << "attempts = unavailable\n";
    auto& planner = ConnectionPlanner::instance();
    ASSERT_TRUE(planner.reload());
    ASSERT_EQ(planner.profile().destinations.size(), 1u);
    ConnectionDestination d;
    EXPECT_TRUE(planner.destination(0, d));
    EXPECT_EQ(d.proxy, "wap.example:8080");
    EXPECT_FALSE(planner.destination(1, d));
    EXPECT_EQ(carrierEnable(), 1u);

    // An entry that exists is the phone's own: it is not written again.
    RegKey entry;
    ASSERT_EQ(RegistryStore::shared()->openKey(RegRoot::LocalMachine,
                                               std::string(ConnectionPlanner::kHttpProvidersKey) + "\\HTTP-" +
                                                   std::string(ConnectionProfile::kCarrierGuid),
                                               entry),
              RegStatus::Ok);
    // The first reload wrote 1. Changing it to 0 makes a second write visible: the value would
    // jump back to 1.
    entry.setValue("Enable", RegValue::fromNumber(0));
    ASSERT_TRUE(planner.reload());
    EXPECT_EQ(carrierEnable(), 0u);

    // Opening the stream truncates the old file. The new text names no valid attempt, so reload
    // fails and the profile read earlier stays in force.
    std::ofstream(home / ConnectionProfile::kFileName) << "attempts = later\n";
    EXPECT_FALSE(planner.reload());
    EXPECT_EQ(planner.profile().attempts, std::vector<ConnectionAttempt>{ConnectionAttempt::Unavailable});
}

TEST_F(ConnectionPlannerTest, EstablishTakesItsTimeOnTheVirtualClockAndHandlesAreReleasedOnce)
{
    auto& planner = ConnectionPlanner::instance();
    ConnectionProfile profile;
    // Each establish call takes the next entry. The first connects after the 300 ms delay; the
    // second uses up its whole 1000 ms limit, so the clock ends at 300 + 1000 = 1300.
    profile.attempts = {ConnectionAttempt::Connected, ConnectionAttempt::Timeout};
    profile.delayMs = 300;
    planner.configure(profile);

    ConnectionRequest request;
    ConnectionPlanner::Handle first = 0, second = 0;
    ConnectionStatus status{};
    const std::uint32_t start = clock.tickMs();
    EXPECT_TRUE(planner.establish(request, 1000, first, status));
    EXPECT_EQ(status, ConnectionStatus::Connected);
    EXPECT_EQ(clock.tickMs() - start, 300u);
    EXPECT_FALSE(planner.establish(request, 1000, second, status));
    EXPECT_EQ(status, ConnectionStatus::Waiting);
    EXPECT_EQ(clock.tickMs() - start, 1300u);
    EXPECT_NE(first, 0u);
    // An attempt that ran out of time still hands out a handle, and it counts as open until
    // released.
    EXPECT_NE(second, 0u);
    EXPECT_EQ(planner.openCount(), 2);

    EXPECT_TRUE(planner.release(first, false));
    EXPECT_FALSE(planner.release(first, false));
    // A failing release leaves the handle open, so the same handle can be released later. Of the
    // four release calls two succeed, and the count is 2.
    planner.setFailing(ConnectionStep::Release, true);
    EXPECT_FALSE(planner.release(second, false));
    planner.setFailing(ConnectionStep::Release, false);
    EXPECT_TRUE(planner.release(second, false));
    EXPECT_EQ(planner.releaseCount(), 2);
    EXPECT_EQ(planner.openCount(), 0);

    planner.setFailing(ConnectionStep::Establish, true);
    // The handle starts at 9 so that the 0 below proves establish clears it on failure. The failed
    // call is still recorded, making three requests.
    ConnectionPlanner::Handle none = 9;
    EXPECT_FALSE(planner.establish(request, 1000, none, status));
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(planner.requests().size(), 3u);
}

} // namespace
