/*
 * Simulates a message service with one open state shared by the whole process. send needs a
 * successful open before it and records what it accepts; the failure switches act on later calls,
 * and one mutex guards all the state.
 */
#include "platform/device/SmsSimulator.h"

namespace plat {

SmsSimulator& SmsSimulator::instance()
{
    static SmsSimulator sms;
    return sms;
}

bool SmsSimulator::open()
{
    std::lock_guard lock(m_mutex);
    // A refused open changes nothing: a service that was already open stays open.
    if (m_openFails)
        return false;
    m_open = true;
    // Opening again while open still counts, but close counts only when it ends an open state. Two
    // opens and two closes give 2 and 1.
    ++m_opens;
    return true;
}

bool SmsSimulator::send(const SmsMessage& message)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || m_sendFails)
        return false;
    m_sent.push_back(message);
    return true;
}

void SmsSimulator::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    ++m_closes;
}

void SmsSimulator::setOpenFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_openFails = fails;
}

void SmsSimulator::setSendFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_sendFails = fails;
}

std::vector<SmsMessage> SmsSimulator::sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

bool SmsSimulator::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

int SmsSimulator::openCount() const
{
    std::lock_guard lock(m_mutex);
    return m_opens;
}

int SmsSimulator::closeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_closes;
}

void SmsSimulator::reset()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_openFails = false;
    m_sendFails = false;
    m_opens = 0;
    m_closes = 0;
    m_sent.clear();
}

} // namespace plat
