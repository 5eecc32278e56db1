/*
 * Shows modal alerts, reads the debug switches, runs the simulated progress and sends text
 * messages. Alerts from different threads take turns on one lock, and each is passed to the
 * installed recorder after its box closes. Simulated progress is a chain of one-second callbacks:
 * each tick posts its number and books the next until the limit is passed. A send attempt ends in
 * an alert, so the caller waits until that box is closed.
 */
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"

#include "Debug/Debug.h"
#include "platform/device/SmsSimulator.h"
#include "platform/gfx/Utf8.h"
#include "platform/shell/MessageBox.h"
#include "platform/store/AppFolder.h"

namespace {

// The message centre and recipient fields hold 256 characters.
constexpr std::size_t kAddressChars = 256;

// Cuts by code points, not bytes, so a multi-byte character is never split: 256 two-byte letters
// keep all their 512 bytes.
std::string firstChars(const std::string& utf8, std::size_t count)
{
    std::u32string code = plat::decodeUtf8(utf8);
    if (code.size() > count)
        code.resize(count);
    return plat::encodeUtf8(code);
}

} // namespace

plat::MessageBoxIcon Utils::alertIcon(const std::string& kind)
{
    if (kind == "ERROR")
        return plat::MessageBoxIcon::Error;
    if (kind == "INFO")
        return plat::MessageBoxIcon::Information;
    if (kind == "WARN")
        return plat::MessageBoxIcon::Warning;
    return plat::MessageBoxIcon::None;
}

void Utils::KivoAlert(std::string message, std::string title, std::string kind)
{
    // Held until the recorder has returned, so a recorder that raises an alert on this thread
    // enters the lock again.
    std::lock_guard lock(criticalSection);
    plat::MessageBoxRequest request;
    // Copied, not moved, because the recorder still needs the text after the box has closed.
    request.text = message;
    request.title = std::move(title);
    request.icon = alertIcon(kind);
    request.buttons = plat::MessageBoxButtons::Ok;
    request.owner = mainWnd;

    // A count, not a flag: an alert raised while another is open must not
    // report "no box" when it closes before the first one.
    ++messageBoxUp;
    plat::MessageBox::show(request);
    --messageBoxUp;

    if (const AlertRecorder record = alertRecorder.load())
        record(std::move(message));
}

void Utils::initDebug()
{
    debugFlags = PropertyManager::getProperty("DEBUG");
    if (debugFlags.empty())
        return;
    std::error_code error;
    std::filesystem::path folder;
    // A failure here only leaves the log unopened; the switches themselves stay in force.
    if (plat::AppFolder::ensure(error) && getAppPath(folder))
        Debug::opengLog(folder);
}

// A plain substring test: flags of "NETWORK" also enable the area "NET".
bool Utils::isDebugEnabled(const std::string& area) { return debugFlags.find(area) != std::string::npos; }

void Utils::cleanUpDebug()
{
    if (!debugFlags.empty())
        Debug::closeLog();
}

void Utils::startFakeProgress(int limit)
{
    // A finished run still counts as started, since only stopFakeProgress makes the limit negative
    // again.
    if (fakeProgressLimit >= 0)
        return;
    fakeProgress = 0;
    fakeProgressLimit = limit;
    Callback::addCallback(fakeProgressUpdate, nullptr, 1000);
}

void Utils::stopFakeProgress()
{
    fakeProgress = -1;
    fakeProgressLimit = -1;
    Callback::cancelCallback(fakeProgressUpdate, nullptr);
}

void Utils::fakeProgressUpdate(void*)
{
    // Stopped meanwhile: a delivery already queued must not restart the count.
    if (fakeProgressLimit < 0)
        return;
    ++fakeProgress;
    // With a limit of 3 the ticks post 1, 2 and 3; the fourth posts nothing and books no further
    // callback.
    if (fakeProgress > fakeProgressLimit)
        return;
    Events::postEvent(KivoEvent::Progress, fakeProgress);
    Callback::resetCallback(fakeProgressUpdate, nullptr, 1000);
}

void Utils::SendSMS(const std::string& recipient, const std::string& text, bool statusReport, bool defaultCentre,
                    const std::string& centre)
{
    plat::SmsSimulator& sms = plat::SmsSimulator::instance();
    if (!sms.open())
        return;
    plat::SmsMessage message;
    message.recipient = firstChars(recipient, kAddressChars);
    if (!defaultCentre)
        message.centre = firstChars(centre, kAddressChars);
    message.text = text;
    message.statusReport = statusReport;
    message.messageClass = 1;
    if (sms.send(message))
        KivoAlert("Message send success!", "Success", "INFO");
    else
        KivoAlert("Message send failure!", "Fail", "WARN");
    sms.close();
}
