/*
 * Checks how ConnectionManager opens, switches and closes its connection, using a scripted
 * ConnectionPlanner, a test clock and a registry store. A test hands a ConnectionProfile to the
 * planner, calls init(), and then reads the outcome from three sides: the manager's own state, the
 * requests and releases the planner counted, and the provider entries in the store. Manager and
 * planner are static state shared by the tests, so configure() has to come before init(), and
 * cleanup() has to run before init() can connect again.
 */
#include "Framework/service/ConnectionManager.h"
#include "platform/core/Clock.h"
#include "platform/device/ConnectionGuid.h"
#include "platform/device/ConnectionPlanner.h"
#include "tests/Framework/service/TempHomeFixture.h"

#include <gtest/gtest.h>

using plat::ConnectionAttempt;
using plat::ConnectionPlanner;
using plat::ConnectionProfile;
using plat::ConnectionStep;

namespace {

class ConnectionManagerTest : public TempHomeFixture {
protected:
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        planner().configure(ConnectionProfile{});
    }
    void TearDown() override
    {
        // Shut-down can still write provider entries, so it runs before the base fixture is torn
        // down. The planner is a single instance, so its profile is reset to keep one test's
        // script out of the next.
        ConnectionManager::cleanup();
        planner().configure(ConnectionProfile{});
        TempHomeFixture::TearDown();
    }

    static ConnectionPlanner& planner() { return ConnectionPlanner::instance(); }
    std::string entryKey(std::string_view guid) const
    {
        // Prefix and guid are joined without a separator, so an empty guid would give the bare
        // prefix as the key name. The last test looks for exactly that key.
        return std::string(ConnectionManager::kProvidersKey) + "\\" + std::string(ConnectionManager::kEntryPrefix) +
               std::string(guid);
    }
    std::optional<std::uint32_t> carrierEnable()
    {
        // A missing value and a value that is not a number both come back as nullopt, so a
        // comparison with 0 or 1 fails in either case.
        auto v = storedValue(entryKey(ConnectionProfile::kCarrierGuid), "Enable");
        return v ? v->asNumber() : std::nullopt;
    }
    bool hasProxylessEntry()
    {
        plat::RegKey key;
        return store()->openKey(plat::RegRoot::LocalMachine, entryKey(ConnectionProfile::kIspGuid), key) ==
               plat::RegStatus::Ok;
    }
};

TEST_F(ConnectionManagerTest, StartUpMakesTwoAttemptsWithAReleaseBetween)
{
    using A = ConnectionAttempt;
    struct Case {
        const char* name;
        std::vector<A> attempts;
        std::uint32_t delayMs;
        bool establishFails;
        bool connected;
        std::uint32_t elapsedMs;
        std::size_t calls;
        int releases;
    };
    // Each attempt may take 60000 ms, and the last entry of attempts repeats. With {Timeout} alone
    // both attempts time out, giving 2 * 60000 = 120000 ms. A delay of 70000 ms exceeds the limit,
    // so even Connected ends as two timeouts. Unavailable costs no time. When the call itself
    // fails there is nothing to release, hence 2 calls but 0 releases.
    const Case cases[] = {
        {"first connects", {A::Connected}, 250, false, true, 250, 1, 0},
        {"first times out", {A::Timeout, A::Connected}, 0, false, true, 60000, 2, 1},
        {"first is down", {A::Unavailable, A::Connected}, 0, false, true, 0, 2, 1},
        {"both time out", {A::Timeout}, 0, false, false, 120000, 2, 2},
        {"slower than the limit", {A::Connected}, 70000, false, false, 120000, 2, 2},
        {"both down", {A::Unavailable}, 0, false, false, 0, 2, 2},
        {"the call fails", {A::Connected}, 0, true, false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionProfile profile;
        profile.attempts = c.attempts;
        profile.delayMs = c.delayMs;
        if (c.establishFails)
            profile.failing.insert(ConnectionStep::Establish);
        // The expected calls and releases are per case, which relies on configure() starting the
        // planner's counts afresh.
        planner().configure(profile);

        const std::uint32_t before = pump->clock().tickMs();
        EXPECT_EQ(ConnectionManager::init(), c.connected);
        EXPECT_EQ(pump->clock().tickMs() - before, c.elapsedMs);
        EXPECT_EQ(ConnectionManager::getCurrentConnectionType(),
                  c.connected ? ConnectionType::Proxyless : ConnectionType::None);
        // The start type stays Proxyless even when both attempts failed; only the current type
        // falls back to None.
        EXPECT_EQ(ConnectionManager::getStartConnectionType(), ConnectionType::Proxyless);
        EXPECT_EQ(ConnectionManager::isConnected(), c.connected);
        EXPECT_EQ(planner().releaseCount(), c.releases);
        const auto requests = planner().requests();
        ASSERT_EQ(requests.size(), c.calls);
        for (const auto& r : requests) {
            EXPECT_EQ(r.destination, ConnectionPlanner::kInternetDestination);
            EXPECT_FALSE(r.viaProxy);
            EXPECT_EQ(r.priority, 0x8000u);
            EXPECT_FALSE(r.exclusive);
        }
        // The start-up never touches the provider entries.
        EXPECT_FALSE(hasProxylessEntry());
        // The store lives on through the loop, so from the second pass on these two checks also
        // show that the previous cleanup() wrote nothing when no switch had taken place.
        EXPECT_EQ(carrierEnable(), 1u);

        // The refusal holds after a failed start-up too, not just after a connected one. The
        // cleanup() below is what lets the next pass call init() again.
        EXPECT_FALSE(ConnectionManager::init()); // only once
        ConnectionManager::cleanup();
        EXPECT_EQ(planner().openCount(), 0);
        EXPECT_EQ(ConnectionManager::getCurrentConnectionType(), ConnectionType::None);
    }
}

TEST_F(ConnectionManagerTest, DestinationsAreFoundByTheirExactDescription)
{
    struct Case {
        const char* name;
        std::vector<plat::ConnectionDestination> destinations;
        bool enumerationFails;
        std::string carrier, isp;
    };
    const std::string a = "{00000000-0000-4000-8000-00000000000A}";
    const std::string b = "{00000000-0000-4000-8000-00000000000B}";
    // The match is case-sensitive, so "my isp" leaves the ISP empty. With two equal descriptions
    // the later guid wins, here b over a. A failed enumeration leaves both empty although the
    // profile lists a carrier.
    const Case cases[] = {
        {"both", {{"Linkora", a, "p:1"}, {"My ISP", b, ""}}, false, a, b},
        {"no ISP", {{"Linkora", a, "p:1"}, {"my isp", b, ""}}, false, a, ""},
        {"the later of two", {{"My ISP", a, ""}, {"My ISP", b, ""}}, false, "", b},
        {"enumeration fails", {{"Linkora", a, "p:1"}}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionProfile profile;
        profile.destinations = c.destinations;
        if (c.enumerationFails)
            profile.failing.insert(ConnectionStep::Enumerate);
        planner().configure(profile);
        EXPECT_TRUE(ConnectionManager::init()); // connects whatever was found
        EXPECT_EQ(ConnectionManager::getCarrierDestination(), c.carrier);
        EXPECT_EQ(ConnectionManager::getIspDestination(), c.isp);
        ConnectionManager::cleanup();
    }
}

TEST_F(ConnectionManagerTest, SwitchingWaysRewritesTheProviderEntriesAndShutDownRestoresTheStart)
{
    EXPECT_FALSE(ConnectionManager::establishProxyConnection()); // no connection manager yet
    ASSERT_TRUE(ConnectionManager::init());
    // Asking for the way already in use reports success without a new request, so the count stays
    // at the single one made by init().
    EXPECT_TRUE(ConnectionManager::establishProxylessConnection()); // already that way
    EXPECT_EQ(planner().requests().size(), 1u);

    ASSERT_TRUE(ConnectionManager::establishProxyConnection());
    EXPECT_EQ(ConnectionManager::getCurrentConnectionType(), ConnectionType::Proxy);
    EXPECT_TRUE(planner().requests().back().viaProxy);
    // The one release is the start's proxyless connection, given up for the proxy one.
    EXPECT_EQ(planner().releaseCount(), 1);
    EXPECT_EQ(carrierEnable(), 1u);
    EXPECT_FALSE(hasProxylessEntry());

    ASSERT_TRUE(ConnectionManager::establishProxylessConnection());
    EXPECT_EQ(ConnectionManager::getCurrentConnectionType(), ConnectionType::Proxyless);
    EXPECT_FALSE(planner().requests().back().viaProxy);
    // Going proxyless swaps the entries: the carrier's Enable drops from 1 to 0, and an entry for
    // the ISP guid appears with its own Enable at 1.
    EXPECT_EQ(carrierEnable(), 0u);
    const std::string entry = entryKey(ConnectionProfile::kIspGuid);
    const auto text = [&](const char* name) {
        auto v = storedValue(entry, name);
        return v ? v->asString() : std::nullopt;
    };
    EXPECT_EQ(text("SrcId"), std::string(ConnectionProfile::kIspGuid));
    // The test cannot know this guid in advance, so only its form is checked, whereas SrcId must
    // be the ISP guid itself.
    ASSERT_TRUE(text("ConnectionGUID"));
    EXPECT_TRUE(plat::ConnectionGuid::isValid(*text("ConnectionGUID")));
    for (const char* empty : {"ExtraInfo", "Override", "Username", "Proxy"})
        EXPECT_EQ(text(empty), "") << empty;
    EXPECT_EQ(storedValue(entry, "Enable"), plat::RegValue::fromNumber(1));
    EXPECT_EQ(storedValue(entry, "Type"), plat::RegValue::fromNumber(0));
    EXPECT_EQ(text("DestId"), std::string(ConnectionPlanner::kInternetDestination));

    // Back to the proxy and shut down: the start's proxyless way is written back.
    ASSERT_TRUE(ConnectionManager::establishProxyConnection());
    // The switch back to the proxy removes the ISP entry, so finding it after cleanup() proves
    // that shut-down wrote it anew.
    EXPECT_FALSE(hasProxylessEntry());
    ConnectionManager::cleanup();
    EXPECT_TRUE(hasProxylessEntry());
    EXPECT_EQ(carrierEnable(), 0u);
    EXPECT_EQ(planner().openCount(), 0);

    // The proxyless entry is volatile: the next run does not find it.
    restart();
    EXPECT_FALSE(hasProxylessEntry());
    // Unlike the entry, the carrier's Enable survives the restart with the 0 written at shut-down.
    EXPECT_EQ(carrierEnable(), 0u);
}

TEST_F(ConnectionManagerTest, WithoutConnectionOrDestinationsTheRegistryIsLeftAlone)
{
    ConnectionProfile profile;
    profile.attempts = {ConnectionAttempt::Timeout};
    planner().configure(profile);
    ASSERT_FALSE(ConnectionManager::init());
    // Without a connection from start-up, both switches refuse at once and do not try to connect
    // by themselves.
    EXPECT_FALSE(ConnectionManager::establishProxyConnection());
    EXPECT_FALSE(ConnectionManager::establishProxylessConnection());
    EXPECT_EQ(planner().requests().size(), 2u); // no attempt beyond the start-up's
    ConnectionManager::cleanup();

    // No destination known: the switch still connects, and shut-down writes
    // no entry for a destination it does not know.
    profile = ConnectionProfile{};
    profile.destinations.clear();
    planner().configure(profile);
    ASSERT_TRUE(ConnectionManager::init());
    ASSERT_TRUE(ConnectionManager::establishProxyConnection());
    ConnectionManager::cleanup();
    plat::RegKey providers;
    // Opening the parent key first makes the NotFound below meaningful: the providers key is
    // there, and just the entry with an empty guid is absent.
    ASSERT_EQ(store()->openKey(plat::RegRoot::LocalMachine, ConnectionManager::kProvidersKey, providers),
              plat::RegStatus::Ok);
    plat::RegKey bare;
    EXPECT_EQ(providers.openSubKey(ConnectionManager::kEntryPrefix, bare), plat::RegStatus::NotFound);
    EXPECT_FALSE(hasProxylessEntry());
}

} // namespace
