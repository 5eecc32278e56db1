#pragma once

#include "platform/device/ConnectionPlanner.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The ways to the Internet.
enum class ConnectionType : int {
    Proxy = 0,     // through the carrier's destination and its HTTP proxy
    Proxyless = 1, // through our own HTTP provider entry for the ISP destination
    None = 2,
};

// The phone's data connection, opened at start-up before anything uses the
// network and kept until shut-down. At start it connects without proxy, in
// two attempts of up to kEstablishTimeoutMs each with a release between them;
// switching to the proxy way and back rewrites the provider entries of the
// registry store, and shut-down puts back the way the run started with.
//
// A singleton behind static functions, for the UI thread only (an establish
// call blocks it for up to kEstablishTimeoutMs).
class ConnectionManager {
public:
    static constexpr std::string_view kProvidersKey = plat::ConnectionPlanner::kHttpProvidersKey;
    static constexpr std::string_view kEntryPrefix = plat::ConnectionPlanner::kEntryPrefix;
    static constexpr std::uint32_t kEstablishTimeoutMs = 60000;

    // The descriptions that name the two destinations, compared exactly:
    // row 0 the carrier's, row 1 the ISP's.
    static const std::array<std::string_view, 2> destinationNames;

    // False when the connection manager exists already, or when neither
    // attempt connected (it is still made then; nothing is retried later).
    static bool init();
    static void cleanup();

    // Switches the connection; true at once when already that way, false
    // without a connection manager or while no connection is open.
    static bool establishProxyConnection();
    static bool establishProxylessConnection();
    static ConnectionType getCurrentConnectionType();

    // Diagnostics and tests.
    static ConnectionType getStartConnectionType();
    static std::string getCarrierDestination();
    static std::string getIspDestination();
    static bool isConnected();

    ConnectionManager() = default;

private:
    // Bit 1: carrier destination found; bit 2: ISP destination found.
    unsigned long getNetworkGUIDs();
    bool establishConnection(bool proxy);
    void releaseConnection();
    // Each registry step needs the destination it names and is false without it.
    bool setupProxylessConnection();
    bool cleanupProxylessConnection();
    bool toggleLinkoraConnection(bool enable);

    std::string carrierDestination; // GUID text; empty when the phone has none
    std::string ispDestination;
    plat::ConnectionPlanner::Handle connection = 0;
    ConnectionType currentType = ConnectionType::None;
    ConnectionType startType = ConnectionType::None;

    static std::unique_ptr<ConnectionManager> instance;
};
