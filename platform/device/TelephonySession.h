#pragma once

#include "platform/device/Telephony.h"

#include <cstdint>

namespace plat {

// One use of the telephony service: started on construction when the service
// initialises, the line (when one was opened) closed and the service shut
// down on destruction, on every path.
class TelephonySession {
public:
    explicit TelephonySession(Telephony& telephony);
    ~TelephonySession();
    TelephonySession(const TelephonySession&) = delete;
    TelephonySession& operator=(const TelephonySession&) = delete;

    bool started() const { return m_started; }
    std::uint32_t deviceCount() const { return m_deviceCount; }
    Telephony& telephony() { return m_telephony; }

    bool openLine(std::uint32_t device, std::uint32_t version);
    Telephony::LineId line() const { return m_line; }
    void close();

private:
    Telephony& m_telephony;
    bool m_started = false;
    std::uint32_t m_deviceCount = 0;
    Telephony::LineId m_line = 0;
};

} // namespace plat
