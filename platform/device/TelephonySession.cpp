/*
 * Starts the telephony service on construction and undoes in close, which the destructor also
 * calls, whatever m_started and m_line say is still open.
 */
#include "platform/device/TelephonySession.h"

namespace plat {

TelephonySession::TelephonySession(Telephony& telephony) : m_telephony(telephony)
{
    m_started = m_telephony.initialize(m_deviceCount);
}

TelephonySession::~TelephonySession()
{
    close();
}

bool TelephonySession::openLine(std::uint32_t device, std::uint32_t version)
{
    if (!m_started || m_line != 0)
        return false;
    Telephony::LineId line = 0;
    if (!m_telephony.openLine(device, version, line))
        return false;
    m_line = line;
    return true;
}

void TelephonySession::close()
{
    // The line goes before the service; resetting both markers makes a second call do nothing.
    if (m_line != 0) {
        m_telephony.closeLine(m_line);
        m_line = 0;
    }
    if (m_started) {
        m_telephony.shutdown();
        m_started = false;
    }
}

} // namespace plat
