#pragma once

#include "platform/device/SmsMessage.h"

#include <mutex>
#include <vector>

namespace plat {

// The phone's SMS service, simulated: opening and sending can be told to
// fail; sent messages are recorded. Any thread.
class SmsSimulator {
public:
    static SmsSimulator& instance();

    bool open();
    // False when not open or told to fail.
    bool send(const SmsMessage& message);
    void close();

    void setOpenFails(bool fails);
    void setSendFails(bool fails);
    std::vector<SmsMessage> sent() const;
    bool isOpen() const;
    int openCount() const;
    int closeCount() const;
    // Forgets messages, counts and failures.
    void reset();

private:
    mutable std::mutex m_mutex; // guards the fields below
    bool m_open = false;
    bool m_openFails = false;
    bool m_sendFails = false;
    int m_opens = 0;
    int m_closes = 0;
    std::vector<SmsMessage> m_sent;
};

} // namespace plat
