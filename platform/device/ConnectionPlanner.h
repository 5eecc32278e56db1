#pragma once

#include "platform/device/ConnectionDestination.h"
#include "platform/device/ConnectionProfile.h"
#include "platform/device/ConnectionRequest.h"
#include "platform/device/ConnectionStatus.h"
#include "platform/device/ConnectionStep.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace plat {

// The simulated connection manager of the phone: its destinations, and
// opening and releasing data connections as the profile says. Every step
// answers false when the profile says it fails.
//
// The HTTP provider entries live where the platform keeps them, in the
// local-machine registry store under kHttpProvidersKey: one subkey "HTTP-"
// followed by a destination's GUID. A profile put in force writes the entry
// of every destination that has a proxy, unless that entry exists.
//
// Waiting: an establish call blocks for as long as the connection takes (at
// most the caller's limit). On a virtual clock that time is added to the
// clock instead of waited for.
// Thread-safe.
class ConnectionPlanner {
public:
    using Handle = std::uint32_t; // 0: none

    static constexpr std::string_view kHttpProvidersKey =
        "Comm\\ConnMgr\\Providers\\{EF097F4C-DC4B-4c98-8FF6-AEF805DC0E8E}";
    static constexpr std::string_view kEntryPrefix = "HTTP-";
    // The destination that stands for the Internet.
    static constexpr std::string_view kInternetDestination = "{3F9A6C1E-52D4-4B07-A1E8-0C5D7B2F9E46}";

    // The process's connection manager. At first use it takes the profile
    // file in the application folder when there is one, else the defaults.
    static ConnectionPlanner& instance();

    // Replaces the profile, starts the attempts from the first again, forgets
    // what was recorded and writes the proxy entries. Open connections stay.
    void configure(const ConnectionProfile& profile);
    ConnectionProfile profile() const;
    // Reads the profile file of the application folder again (the defaults
    // when there is none). False, keeping the current profile, when the file
    // is malformed.
    bool reload();
    void setFailing(ConnectionStep step, bool fails);

    // The service, as the data connection uses it.
    // The destination at `index`; false past the end and when enumeration fails.
    bool destination(std::size_t index, ConnectionDestination& out);
    // Opens a connection and waits at most `timeoutMs` for it. False when the
    // call fails (no handle) or times out (a handle in `handle`, status
    // Waiting); true with the handle and the status otherwise.
    bool establish(const ConnectionRequest& request, std::uint32_t timeoutMs, Handle& handle,
                   ConnectionStatus& status);
    // Gives the connection back; `cache` would keep it for a later request.
    bool release(Handle handle, bool cache);

    // What happened since the profile was put in force (tests).
    std::vector<ConnectionRequest> requests() const;
    int releaseCount() const;
    int openCount() const;

private:
    ConnectionPlanner();
    static void writeProxyEntries(const ConnectionProfile& profile);
    static void wait(std::uint32_t ms);

    mutable std::mutex m_lock; // guards everything below
    ConnectionProfile m_profile;
    std::size_t m_nextAttempt = 0;
    std::vector<ConnectionRequest> m_requests;
    std::set<Handle> m_open;
    int m_releases = 0;
    Handle m_nextHandle = 1;
};

} // namespace plat
