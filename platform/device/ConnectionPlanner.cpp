/*
 * Simulates a connection manager from a ConnectionProfile, which sets the known destinations, the
 * outcome and delay of attempts, and the steps that fail. configure installs a profile, restarts
 * the attempt sequence and records, and writes proxy entries to the registry store; establish then
 * plays out the next attempt and hands out a handle for release. m_lock guards the profile,
 * handles and counters, and is not held while an attempt waits or the store is written.
 */
#include "platform/device/ConnectionPlanner.h"

#include "platform/core/Clock.h"
#include "platform/store/AppFolder.h"
#include "platform/store/RegKey.h"
#include "platform/store/RegistryStore.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace plat {

ConnectionPlanner& ConnectionPlanner::instance()
{
    static ConnectionPlanner planner;
    return planner;
}

ConnectionPlanner::ConnectionPlanner()
{
    // reload fails only on a file it rejects, and then configures nothing, so the default profile
    // is installed here.
    if (!reload())
        configure(ConnectionProfile{});
}

void ConnectionPlanner::configure(const ConnectionProfile& profile)
{
    {
        std::lock_guard guard(m_lock);
        m_profile = profile;
        // Open handles and m_nextHandle are left alone, so a handle from before the change can
        // still be released and its number is not handed out again.
        m_nextAttempt = 0;
        m_requests.clear();
        m_releases = 0;
    }
    writeProxyEntries(profile);
}

ConnectionProfile ConnectionPlanner::profile() const
{
    std::lock_guard guard(m_lock);
    return m_profile;
}

bool ConnectionPlanner::reload()
{
    ConnectionProfile profile;
    const std::filesystem::path folder = AppFolder::path();
    if (!folder.empty()) {
        bool ok = true;
        std::string why;
        auto loaded = ConnectionProfile::load(folder / ConnectionProfile::kFileName, ok, why);
        if (!ok) {
            std::fprintf(stderr, "connection: %s ignored: %s\n", std::string(ConnectionProfile::kFileName).c_str(),
                         why.c_str());
            // Leaves the current profile in force. When ok is true but nothing was loaded, the
            // default profile is configured instead.
            return false;
        }
        if (loaded)
            profile = std::move(*loaded);
    }
    configure(profile);
    return true;
}

void ConnectionPlanner::setFailing(ConnectionStep step, bool fails)
{
    std::lock_guard guard(m_lock);
    if (fails)
        m_profile.failing.insert(step);
    else
        m_profile.failing.erase(step);
}

void ConnectionPlanner::writeProxyEntries(const ConnectionProfile& profile)
{
    auto store = RegistryStore::shared();
    if (!store)
        return;
    // A first run makes every entry: one write of the store for all of them.
    RegistryStore::Batch batch(store);
    RegKey providers;
    if (store->createKey(RegRoot::LocalMachine, kHttpProvidersKey, providers) != RegStatus::Ok)
        return;
    for (const ConnectionDestination& d : profile.destinations) {
        if (d.proxy.empty())
            continue;
        RegKey entry;
        bool created = false;
        // Only a newly created entry is filled in; one already in the store keeps its values, even
        // where the profile now names another proxy.
        if (providers.createSubKey(std::string(kEntryPrefix) + d.guid, entry, RegKeyOption::Persistent, &created) !=
                RegStatus::Ok ||
            !created)
            continue;
        entry.setValue("SrcId", RegValue::fromString(d.guid));
        entry.setValue("DestId", RegValue::fromString(kInternetDestination));
        entry.setValue("Proxy", RegValue::fromString(d.proxy));
        entry.setValue("Enable", RegValue::fromNumber(1));
        entry.setValue("Type", RegValue::fromNumber(0));
    }
}

bool ConnectionPlanner::destination(std::size_t index, ConnectionDestination& out)
{
    std::lock_guard guard(m_lock);
    // A failing Enumerate step answers just like an index past the end, so the caller sees an
    // empty list.
    if (m_profile.failing.count(ConnectionStep::Enumerate) || index >= m_profile.destinations.size())
        return false;
    out = m_profile.destinations[index];
    return true;
}

bool ConnectionPlanner::establish(const ConnectionRequest& request, std::uint32_t timeoutMs, Handle& handle,
                                  ConnectionStatus& status)
{
    handle = 0;
    status = ConnectionStatus::Unknown;
    ConnectionAttempt attempt;
    std::uint32_t delay;
    {
        std::lock_guard guard(m_lock);
        // Recorded before the failure check, so requests() also shows calls that were made to
        // fail.
        m_requests.push_back(request);
        if (m_profile.failing.count(ConnectionStep::Establish))
            return false;
        const auto& attempts = m_profile.attempts;
        // The last attempt repeats once the list is used up: with Timeout, Connected the first
        // call times out and all later ones connect. An empty list means connected.
        attempt = attempts.empty() ? ConnectionAttempt::Connected
                                   : attempts[std::min(m_nextAttempt, attempts.size() - 1)];
        ++m_nextAttempt;
        delay = m_profile.delayMs;
        // The handle is registered before the outcome is played, so a call that times out also
        // leaves one open for the caller to release.
        handle = m_nextHandle++;
        m_open.insert(handle);
    }
    switch (attempt) {
    case ConnectionAttempt::Unavailable:
        status = ConnectionStatus::Disconnected;
        return true;
    case ConnectionAttempt::Timeout:
        wait(timeoutMs);
        status = ConnectionStatus::Waiting;
        return false;
    case ConnectionAttempt::Connected:
        // A delay equal to the limit still connects: with a limit of 500, a delay of 500 connects
        // and 501 waits 500 and times out.
        if (delay > timeoutMs) {
            wait(timeoutMs);
            status = ConnectionStatus::Waiting;
            return false;
        }
        wait(delay);
        status = ConnectionStatus::Connected;
        return true;
    }
    return false;
}

bool ConnectionPlanner::release(Handle handle, bool)
{
    std::lock_guard guard(m_lock);
    // erase finds nothing for an unknown or already released handle, so a second release fails and
    // is not counted. A failing Release step leaves the handle open.
    if (m_profile.failing.count(ConnectionStep::Release) || !m_open.erase(handle))
        return false;
    ++m_releases;
    return true;
}

std::vector<ConnectionRequest> ConnectionPlanner::requests() const
{
    std::lock_guard guard(m_lock);
    return m_requests;
}

int ConnectionPlanner::releaseCount() const
{
    std::lock_guard guard(m_lock);
    return m_releases;
}

int ConnectionPlanner::openCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_open.size());
}

void ConnectionPlanner::wait(std::uint32_t ms)
{
    if (ms == 0)
        return;
    // On a virtual clock the delay moves the clock instead of sleeping, so it costs no real time.
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(&Clock::current())) {
        virtualClock->advance(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace plat
