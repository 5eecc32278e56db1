#pragma once

#include "platform/device/TelephonyProfile.h"
#include "platform/device/TelephonyStep.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The simulated telephony service of the phone: line devices, one cellular
// line with its serial number, operator, system type and address, the data
// connections' descriptions, and the phone status value. Every step answers
// false when the profile says it fails.
//
// The phone status lives where the shell keeps it: the number "Status" in the
// volatile key System\State\Phone of the local-machine registry store, so
// changes reach watchers on the store's notification thread.
// Thread-safe.
class Telephony {
public:
    using LineId = std::uint32_t; // 0: no line

    static constexpr std::string_view kStatusKey = "System\\State\\Phone";
    static constexpr std::string_view kStatusValue = "Status";

    // The process's phone. At first use it takes the profile file in the
    // application folder when there is one, else the built-in working phone.
    static Telephony& instance();

    // Replaces the profile; open sessions are kept. Tests and the profile file.
    void configure(const TelephonyProfile& profile);
    TelephonyProfile profile() const;
    // Reads the profile file of the application folder again (built-in phone
    // when there is none) and writes its status. False, keeping the current
    // profile, when the file is malformed.
    bool reload();
    void setFailing(TelephonyStep step, bool fails);

    // Writes the phone status value (watchers are told when it changes).
    bool setStatus(std::uint32_t status);

    // The service, as the phone manager uses it.
    bool initialize(std::uint32_t& deviceCount);
    bool negotiateVersion(std::uint32_t device, std::uint32_t low, std::uint32_t high, std::uint32_t& version);
    bool lineName(std::uint32_t device, std::string& name);
    bool openLine(std::uint32_t device, std::uint32_t version, LineId& line);
    bool negotiateExtensionVersion(LineId line, std::uint32_t low, std::uint32_t high, std::uint32_t& version);
    bool serialNumber(LineId line, std::string& serial);
    bool currentOperator(LineId line, std::string& longName, std::string& numericName);
    bool systemType(LineId line, std::uint32_t& bits);
    bool lineAddress(LineId line, std::uint32_t addressIndex, std::string& address);
    void closeLine(LineId line);
    void shutdown();
    bool connectionDescriptions(std::vector<std::string>& out);

    // What is open now (tests check that nothing is left open).
    int openLineCount() const;
    bool isInitialised() const;

private:
    Telephony();
    bool fails(TelephonyStep step) const; // needs m_lock
    bool lineIsOpen(LineId line) const;   // needs m_lock

    mutable std::mutex m_lock; // guards everything below
    TelephonyProfile m_profile;
    bool m_initialised = false;
    std::vector<LineId> m_openLines;
    LineId m_nextLine = 1;
};

} // namespace plat
