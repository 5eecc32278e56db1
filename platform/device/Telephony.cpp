/*
 * Simulates the phone's telephone service, answering from a TelephonyProfile. Callers initialize,
 * open a line and query it by its id; closeLine ends one id and shutdown ends them all. Each step
 * can be told to fail through the profile, and output arguments are written only on success.
 * m_lock guards the profile and the line state, while the phone status goes to the registry store.
 */
#include "platform/device/Telephony.h"

#include "platform/store/AppFolder.h"
#include "platform/store/RegKey.h"
#include "platform/store/RegistryStore.h"

#include <algorithm>
#include <cstdio>

namespace plat {

Telephony& Telephony::instance()
{
    static Telephony phone;
    return phone;
}

Telephony::Telephony()
{
    // The first use of instance therefore reads the profile file and writes the phone status. The
    // result is dropped, so a rejected file does not stop construction.
    reload();
}

void Telephony::configure(const TelephonyProfile& profile)
{
    std::lock_guard guard(m_lock);
    // Replaces everything in the profile, including what setFailing changed. Open lines and the
    // initialised state stay.
    m_profile = profile;
}

TelephonyProfile Telephony::profile() const
{
    std::lock_guard guard(m_lock);
    return m_profile;
}

bool Telephony::reload()
{
    TelephonyProfile profile;
    const std::filesystem::path folder = AppFolder::path();
    // With no application folder, or no file in it, the default profile is put in force.
    if (!folder.empty()) {
        bool ok = true;
        std::string why;
        auto loaded = TelephonyProfile::load(folder / TelephonyProfile::kFileName, ok, why);
        if (!ok) {
            std::fprintf(stderr, "telephony: %s ignored: %s\n", std::string(TelephonyProfile::kFileName).c_str(),
                         why.c_str());
            // Leaves before configure, so a rejected file changes neither the profile nor the
            // registry status.
            return false;
        }
        if (loaded)
            profile = std::move(*loaded);
    }
    configure(profile);
    // False here means that the status could not be written; the new profile is in force all the
    // same.
    return setStatus(profile.status);
}

void Telephony::setFailing(TelephonyStep step, bool failing)
{
    std::lock_guard guard(m_lock);
    if (failing)
        m_profile.failing.insert(step);
    else
        m_profile.failing.erase(step);
}

// Writes only to the registry. m_profile.status keeps its value, and the next successful load
// writes the profile's own status over this one.
bool Telephony::setStatus(std::uint32_t status)
{
    auto store = RegistryStore::shared();
    if (!store)
        return false;
    // Each level is made volatile on its own, so that no persistent key (and
    // no write of the store's file) comes from the phone status.
    RegKey key;
    std::string path;
    // The path grows from "System" to "System\State" to "System\State\Phone", and key ends up on
    // the last, where the value is set.
    for (std::string_view part : {"System", "State", "Phone"}) {
        path += path.empty() ? "" : "\\";
        path += part;
        if (store->createKey(RegRoot::LocalMachine, path, key, RegKeyOption::Volatile) != RegStatus::Ok)
            return false;
    }
    return key.setValue(kStatusValue, RegValue::fromNumber(status)) == RegStatus::Ok;
}

bool Telephony::fails(TelephonyStep step) const
{
    // Reads the profile without locking; callers already hold m_lock.
    return m_profile.failing.count(step) != 0;
}

bool Telephony::lineIsOpen(LineId line) const
{
    // Callers hold m_lock. The id 0 is refused without a search.
    return line != 0 && std::find(m_openLines.begin(), m_openLines.end(), line) != m_openLines.end();
}

bool Telephony::initialize(std::uint32_t& deviceCount)
{
    std::lock_guard guard(m_lock);
    if (fails(TelephonyStep::Initialize))
        return false;
    // Calling again is allowed: it reports the count once more and leaves open lines alone.
    m_initialised = true;
    deviceCount = static_cast<std::uint32_t>(m_profile.lines.size());
    return true;
}

bool Telephony::negotiateVersion(std::uint32_t device, std::uint32_t low, std::uint32_t high, std::uint32_t& version)
{
    std::lock_guard guard(m_lock);
    // The index is checked against the present profile at each call, because configure may have
    // changed the lines since initialize gave the count.
    if (!m_initialised || device >= m_profile.lines.size() || fails(TelephonyStep::NegotiateVersion))
        return false;
    // The answer is the highest version both sides accept. With a profile version of 5, the range
    // 3 to 4 gives 4, 3 to 9 gives 5, and 6 to 9 fails.
    if (m_profile.apiVersion < low)
        return false;
    version = std::min(high, m_profile.apiVersion);
    return true;
}

bool Telephony::lineName(std::uint32_t device, std::string& name)
{
    std::lock_guard guard(m_lock);
    if (!m_initialised || device >= m_profile.lines.size() || fails(TelephonyStep::DeviceCaps))
        return false;
    name = m_profile.lines[device];
    return true;
}

bool Telephony::openLine(std::uint32_t device, std::uint32_t version, LineId& line)
{
    std::lock_guard guard(m_lock);
    // A version from negotiateVersion is at most apiVersion, so it passes here while the profile
    // stays the same.
    if (!m_initialised || device >= m_profile.lines.size() || version > m_profile.apiVersion ||
        fails(TelephonyStep::OpenLine))
        return false;
    line = m_nextLine++;
    // Ids count upwards. A counter that wraps to 0 moves on to 1, since lineIsOpen never accepts
    // 0.
    if (m_nextLine == 0)
        m_nextLine = 1;
    m_openLines.push_back(line);
    return true;
}

bool Telephony::negotiateExtensionVersion(LineId line, std::uint32_t low, std::uint32_t high, std::uint32_t& version)
{
    std::lock_guard guard(m_lock);
    // An open line is proof enough of initialize, because shutdown clears the list; the other
    // queries by line rely on this too.
    if (!lineIsOpen(line) || fails(TelephonyStep::NegotiateExtension))
        return false;
    // Same rule as in negotiateVersion, applied to the extension version.
    if (m_profile.extensionVersion < low)
        return false;
    version = std::min(high, m_profile.extensionVersion);
    return true;
}

bool Telephony::serialNumber(LineId line, std::string& serial)
{
    std::lock_guard guard(m_lock);
    if (!lineIsOpen(line) || fails(TelephonyStep::GeneralInfo))
        return false;
    serial = m_profile.serialNumber;
    return true;
}

bool Telephony::currentOperator(LineId line, std::string& longName, std::string& numericName)
{
    std::lock_guard guard(m_lock);
    if (!lineIsOpen(line) || fails(TelephonyStep::CurrentOperator))
        return false;
    longName = m_profile.operatorName;
    numericName = m_profile.operatorNumber;
    return true;
}

bool Telephony::systemType(LineId line, std::uint32_t& bits)
{
    std::lock_guard guard(m_lock);
    if (!lineIsOpen(line) || fails(TelephonyStep::SystemType))
        return false;
    bits = m_profile.systemType;
    return true;
}

bool Telephony::lineAddress(LineId line, std::uint32_t addressIndex, std::string& address)
{
    std::lock_guard guard(m_lock);
    // Each line has a single address, at index 0.
    if (!lineIsOpen(line) || addressIndex != 0 || fails(TelephonyStep::AddressCaps))
        return false;
    address = m_profile.phoneNumber;
    return true;
}

void Telephony::closeLine(LineId line)
{
    std::lock_guard guard(m_lock);
    // An id that is unknown or already closed removes nothing, so closing twice does no harm.
    m_openLines.erase(std::remove(m_openLines.begin(), m_openLines.end(), line), m_openLines.end());
}

void Telephony::shutdown()
{
    std::lock_guard guard(m_lock);
    // Lines left open are closed as well. The id counter is not set back, so lines opened after a
    // new initialize do not start again from the old ids.
    m_openLines.clear();
    m_initialised = false;
}

bool Telephony::connectionDescriptions(std::vector<std::string>& out)
{
    std::lock_guard guard(m_lock);
    // Needs neither initialize nor an open line.
    if (fails(TelephonyStep::ConnectionStatus))
        return false;
    out = m_profile.connections;
    return true;
}

int Telephony::openLineCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_openLines.size());
}

bool Telephony::isInitialised() const
{
    std::lock_guard guard(m_lock);
    return m_initialised;
}

} // namespace plat
