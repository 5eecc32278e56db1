/*
 * Collects usage-log records in a queue in memory until they are taken out for sending. The
 * builders turn an event into a message text and pass it to log(), which adds the time and appends
 * the record if there is room. Records leave one at a time through popLogInfo or all together
 * through takeLogs, and restoreLogs puts a batch back in front. The queue exists only between init
 * and cleanup; outside that span nothing is recorded. One mutex guards this shared state, so the
 * functions can be called from several threads.
 */
#include "Framework/service/Logging.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "bindings/KivoTalk/ExceptionType.h"

#include <algorithm>
#include <climits>
#include <cstdint>

std::mutex Logging::lock;
std::unique_ptr<std::deque<LogInfo>> Logging::queue;
int Logging::maxSize = static_cast<int>(Logging::kMaxRecords);

namespace {

std::string num(long long v) { return std::to_string(v); }

// The pointer leads into the exception and is valid only as long as that lives. Null means no
// exception or no message; an empty message is not null and is still written.
const std::string* messageOf(const KivoTalk::ExceptionType* e)
{
    return e && e->message ? &*e->message : nullptr;
}

} // namespace

// Returns true only when it created the queue. A second call returns false and keeps the records
// already there.
bool Logging::init()
{
    // The recorder stays registered after cleanup; an alert that comes then finds no queue and is
    // not recorded.
    Utils::setAlertRecorder(&Logging::logAlertScreen);
    std::lock_guard guard(lock);
    if (queue)
        return false;
    queue = std::make_unique<std::deque<LogInfo>>();
    return true;
}

void Logging::cleanup()
{
    std::lock_guard guard(lock);
    queue.reset();
}

// Empties the queue but leaves logging switched on, unlike cleanup.
void Logging::clearLogs()
{
    std::lock_guard guard(lock);
    if (queue)
        queue->clear();
}

// The caller must already hold the lock. Locking again in here would deadlock, because a
// std::mutex cannot be taken twice by one thread. When the queue is full the new record is refused
// and the older ones stay.
bool Logging::addLog(LogInfo record)
{
    if (!queue || queue->size() >= kMaxRecords)
        return false;
    queue->push_back(std::move(record));
    return true;
}

// Returns the time given to the record, or 0 when there was no queue at the start. The time is
// also returned when the record was dropped for lack of room, so a value other than 0 does not
// prove that it was stored.
long Logging::log(std::string type, std::string source, std::string category, std::string name, std::string message)
{
    const long long now = Utils::getEpochTime();
    {
        // This early look saves decoding a message that would be dropped anyway. The block
        // releases the lock before it is taken again below; holding it till then would deadlock.
        std::lock_guard guard(lock);
        if (!queue)
            return 0;
        if (queue->size() >= kMaxRecords)
            return static_cast<long>(now);
    }
    // Decoded outside the lock; the cap is checked again when appending.
    Utils::decodeEncodedString(message);
    std::lock_guard guard(lock);
    // The queue may have filled up or been removed while the lock was free, and addLog tests for
    // both.
    addLog(LogInfo{num(now), std::move(type), std::move(source), std::move(category), std::move(name),
                   std::move(message)});
    return static_cast<long>(now);
}

long Logging::logReporting(std::string source, std::string category, std::string name, std::string message)
{
    return log(std::string(kReporting), std::move(source), std::move(category), std::move(name), std::move(message));
}

int Logging::getLogCount()
{
    std::lock_guard guard(lock);
    return queue ? static_cast<int>(queue->size()) : 0;
}

// Returns a copy, so the caller can keep it after other threads have changed the queue. An index
// is only good for the moment: popLogInfo moves all later records down by one.
std::optional<LogInfo> Logging::getLogInfo(int index)
{
    std::lock_guard guard(lock);
    if (!queue || index < 0 || static_cast<std::size_t>(index) >= queue->size())
        return std::nullopt;
    return (*queue)[static_cast<std::size_t>(index)];
}

// Gives the oldest record to the caller, who then owns it. Null means the queue is empty or does
// not exist.
std::unique_ptr<LogInfo> Logging::popLogInfo()
{
    std::lock_guard guard(lock);
    if (!queue || queue->empty())
        return nullptr;
    auto record = std::make_unique<LogInfo>(std::move(queue->front()));
    queue->pop_front();
    return record;
}

// Takes all records in one locked step, oldest first. A record logged at the same time is either
// in this batch or stays for the next, so none is lost or taken twice.
std::vector<LogInfo> Logging::takeLogs()
{
    std::lock_guard guard(lock);
    std::vector<LogInfo> taken;
    if (!queue)
        return taken;
    taken.reserve(queue->size());
    for (LogInfo& record : *queue)
        taken.push_back(std::move(record));
    queue->clear();
    return taken;
}

// Puts a batch obtained from takeLogs back, for example when it could not be delivered. It goes to
// the front because its records are older than those logged since. If both together exceed the
// cap, the newest are cut: with a cap of 100, 80 restored before 30 newer ones make 110, and the
// last 10 go. Without a queue the batch is discarded.
void Logging::restoreLogs(std::vector<LogInfo> records)
{
    std::lock_guard guard(lock);
    if (!queue)
        return;
    queue->insert(queue->begin(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    if (queue->size() > kMaxRecords)
        queue->resize(kMaxRecords);
}

void Logging::setMaxSize(int size)
{
    std::lock_guard guard(lock);
    maxSize = size;
}

int Logging::getMaxSize()
{
    std::lock_guard guard(lock);
    return maxSize;
}

// Gives bits per second: the factor 8000 is 8 bits per byte times 1000 milliseconds per second.
// 1000 bytes in 500 milliseconds give 8000000 / 500 = 16000. A time below 1 or a negative byte
// count gives -1, while zero bytes give a real rate of 0.
int Logging::toBitrate(int bytes, long milliseconds)
{
    if (milliseconds < 1 || bytes < 0)
        return -1;
    // Widened before multiplying, since 300000 bytes already give 2400000000, more than an int
    // holds. The result is then limited to INT_MAX.
    const long long bits = static_cast<long long>(bytes) * 8000 / milliseconds;
    return static_cast<int>(std::min<long long>(bits, INT_MAX));
}

// Message layouts.

std::string Logging::toMessageSimpleRequest(long l1, long l2, long, long, int tryCount,
                                            const KivoTalk::ExceptionType* e, const std::string& willRetry)
{
    // The difference of the first two numbers is written, not the numbers themselves. With 100 and
    // 350, one try and "false" for willRetry, the text is "queued=250,try=1,willRetry=false". A
    // negative try count or an empty willRetry leaves its part out.
    std::string m = "queued=" + num(static_cast<long long>(l2) - static_cast<long long>(l1));
    if (const std::string* text = messageOf(e))
        m += ",exception=" + *text;
    if (tryCount >= 0)
        m += ",try=" + num(tryCount);
    if (!willRetry.empty())
        m += ",willRetry=" + willRetry;
    return m;
}

std::string Logging::toMessageUrlArg(const std::string&, int network, const std::string& key, const std::string& value)
{
    return "'network=" + num(network) + "," + key + "='" + value + "'";
}

std::string Logging::toMessageUrlResponseExcep(const std::string&, int network, const std::string& response,
                                               int tryCount, const KivoTalk::ExceptionType* e,
                                               const std::string& willRetry)
{
    std::string m = "'network=" + num(network) + ",response='" + response;
    if (const std::string* text = messageOf(e))
        m += "',excep=" + *text;
    m += ",try=" + num(tryCount);
    if (!willRetry.empty())
        m += ",willRetry=" + willRetry;
    return m;
}

// Zero means not set and leaves the part out. The banner's display time depends on the banner id:
// start 100, no end, banner 7 and display time 5 give
// "guideStartTime=100,bannerId=7,bannerDisplayTime=5".
std::string Logging::toMessageGuide(const GuideLogEvent& event)
{
    std::string m = "guideStartTime=" + num(event.guideStartTime);
    if (event.guideEndTime != 0)
        m += ",guideEndTime=" + num(event.guideEndTime);
    if (event.bannerId != 0)
        m += ",bannerId=" + num(event.bannerId) + ",bannerDisplayTime=" + num(event.bannerDisplayTime);
    return m;
}

// The offer, the result and the three times after it are written even when they are 0. The
// channel, clip and telescoping values appear only when they are not 0, and each is tested on its
// own.
std::string Logging::toMessageInteraction(const InteractionLogEvent& event)
{
    std::string m = "offerId=" + num(event.offerId);
    if (event.channelId != 0)
        m += ",channelId=" + num(event.channelId);
    if (event.clipId != 0)
        m += ",clipId=" + num(event.clipId);
    m += ",result=" + event.result + ",displayStartTime=" + num(event.displayStartTime) +
         ",startTime=" + num(event.startTime) + ",endTime=" + num(event.endTime);
    if (event.telescopingInventoryId != 0)
        m += ",telescopingInventoryId=" + num(event.telescopingInventoryId);
    if (event.telescopingStartTime != 0)
        m += ",telescopingStartTime=" + num(event.telescopingStartTime);
    if (event.telescopingEndTime != 0)
        m += ",telescopingEndTime=" + num(event.telescopingEndTime);
    return m;
}

// Builders. The first eight go through log() with the reporting type.

void Logging::logMediaException(std::string category, std::string, std::string message)
{
    log(std::string(kReporting), "Media", std::move(category), "media.exception", std::move(message));
}

void Logging::logScreenChanged(std::string oldScreen, std::string newScreen)
{
    log(std::string(kReporting), "Framework", "framework", "framework.setScreen",
        "oldScreen=" + oldScreen + ",newScreen=" + newScreen);
}

void Logging::logSoftKeyPress(std::string screen, std::string command)
{
    log(std::string(kReporting), "SoftKeys", "softKeys", "softkeys.onFired", "screen=" + screen + ",command=" + command);
}

void Logging::logSendSMS(std::string keyword, std::string number, std::string category)
{
    log(std::string(kReporting), "SMS", std::move(category), "sms.success", "Keyword:" + keyword + " Number:" + number);
}

void Logging::logSendSMSException(std::string keyword, std::string number, std::string category)
{
    log(std::string(kReporting), "SMS", std::move(category), "sms.exception",
        "Keyword:" + keyword + " Number:" + number);
}

void Logging::logMediaStateChange(std::string state)
{
    log(std::string(kReporting), "Media", "stateChange", "media.state", std::move(state));
}

void Logging::logLowBitrate(int actual, int required)
{
    log(std::string(kReporting), "Network", "lowBitrate", "net.bitrate",
        "actual bitrate=" + num(actual) + ",required=" + num(required));
}

void Logging::logFreeMemory(std::string category, long freeBytes, long totalBytes, long maxAllocRate)
{
    const long long f = freeBytes, t = totalBytes;
    // Shifting by 10 divides by 1024 and drops the rest. Used memory is computed in bytes first,
    // so the parts need not add up: 1536 free of 4096 gives free=1, total=4 and used=2. The
    // allocation rate is written unscaled.
    log(std::string(kReporting), "Memory", std::move(category), "memory",
        "free=" + num(f >> 10) + ",total=" + num(t >> 10) + ",used=" + num((t - f) >> 10) +
            ",max_alloc_rate=" + num(maxAllocRate));
}

// Called through the recorder that init registers. It takes the lock by way of log(), so it must
// not be reached by a thread that already holds the lock.
void Logging::logAlertScreen(std::string text)
{
    logReporting("App", "app", "app.alert", std::move(text));
}

void Logging::logStartup(std::string customerId, std::string userId, std::string vidId, std::string vuidId,
                         std::string releaseId)
{
    logReporting("App", "startup", "app.ids",
                 ",customerId=" + customerId + ",userId=" + userId + ",vidId=" + vidId + ",vuidId=" + vuidId +
                     ",releaseId=" + releaseId);
}

// A negative bitrate means unknown and is left out, while 0 is written. The address goes through
// Utils::truncateUrl first, and downshift appears only when it is true.
void Logging::logShowChannel(std::string channelName, int bitrate, std::string url, bool downshift)
{
    std::string m = "channelName=" + channelName;
    if (bitrate >= 0)
        m += ",bitrate=" + num(bitrate);
    m += ",rtspUrl=" + Utils::truncateUrl(url);
    if (downshift)
        m += ",downshift=true";
    logReporting("App", "rtsp", "rtsp.play", std::move(m));
}

// Uses the same event name as logShowChannel; only result=success tells the two records apart.
void Logging::logShowChannelSuccess(std::string channelName)
{
    logReporting("App", "rtsp", "rtsp.play", "channelName=" + channelName + ",result=success");
}

void Logging::logShowChannelFailed(std::string channelName, std::string url)
{
    logReporting("App", "rtsp", "rtsp.error",
                 "channelName=" + channelName + ",rtspUrl=" + Utils::truncateUrl(url) + ",result=error");
}

// Summarizes a whole batch, while the single requests have records of their own. Three requests
// answered with 512 bytes and no exception give "n=3, bytes=512" under kivotalk.success.
void Logging::logKivotalkRequestResult(int, int, int requests, int bytes, const KivoTalk::ExceptionType* e)
{
    std::string m = "n=" + num(requests) + ", bytes=" + num(bytes);
    const std::string* text = messageOf(e);
    if (text)
        m += "," + *text;
    logReporting("Kivotalk", "kivotalk", text ? "kivotalk.exception" : "kivotalk.success", std::move(m));
}

void Logging::logGuide(GuideLogEvent event)
{
    logReporting("App", "guide", "GUIDE_SESSION", toMessageGuide(event));
}

// Has the same layout as logGuide; the event name is the only difference between the two records.
void Logging::logFeatureBanner(GuideLogEvent event)
{
    logReporting("App", "guide", "BANNER_IMPRESSION", toMessageGuide(event));
}

// navigationTime is read from the clock here, and log() reads it again for the record's own time,
// so the two can differ slightly.
void Logging::logPremiumPurchase(int, std::string fromScreen, std::string toScreen, int channelId)
{
    logReporting("App", "premiumPurchase", "PREMIUM_PURCHASE_NAVIGATION",
                 "navigationTime=" + Utils::epochToString(Utils::getEpochTime()) + ",fromScreen=" + fromScreen +
                     ",toScreen=" + toScreen + ",channelId=" + num(channelId));
}

// The extra text needs no comma in front, because one is added here when the text is not empty.
// logSmsInteraction relies on this.
void Logging::logInteraction(InteractionLogEvent event, std::string extra)
{
    std::string m = toMessageInteraction(event);
    if (!extra.empty())
        m += "," + extra;
    logReporting("App", "interaction", "OFFER_INTERACTION", std::move(m));
}

void Logging::logInteractionImpression(std::string screen, std::string extra)
{
    std::string m = "navigationTime=" + Utils::epochToString(Utils::getEpochTime()) + ",screen=" + screen;
    if (!extra.empty())
        m += "," + extra;
    logReporting("App", "interaction", "OFFER_IMPRESSION", std::move(m));
}

void Logging::logSmsInteraction(InteractionLogEvent event, std::string smsText)
{
    logInteraction(std::move(event), "smsMessage=" + smsText);
}

void Logging::logAuthSuccess(std::string, std::string, int)
{
    logReporting("AuthLogic", "auth", "authorization.success", "");
}

// An empty message leaves the record's details empty instead of writing a bare "message=".
void Logging::logAuthFailure(std::string, std::string, int, std::string message)
{
    logReporting("AuthLogic", "auth", "authorization.failure", message.empty() ? "" : "message=" + message);
}

void Logging::logSubscribeSuccess(std::string unused, int network, std::string response)
{
    logReporting("Vending", "subscribe", "subscribe.success", toMessageUrlArg(unused, network, "response", response));
}

void Logging::logSubscribeException(std::string unused, int network, std::string response,
                                    const KivoTalk::ExceptionType* e)
{
    // No tries are counted for this request, so the record carries try=0, and the empty last
    // argument leaves willRetry out.
    logReporting("Vending", "subscribe", "subscribe.exception",
                 toMessageUrlResponseExcep(unused, network, response, 0, e, ""));
}

void Logging::logUnsubscribeSuccess(std::string unused, int network, std::string response)
{
    logReporting("Vending", "unsubscribe", "unsubscribe.success",
                 toMessageUrlArg(unused, network, "response", response));
}

void Logging::logUnsubscribeException(std::string unused, int network, std::string response,
                                      const KivoTalk::ExceptionType* e)
{
    logReporting("Vending", "unsubscribe", "unsubscribe.exception",
                 toMessageUrlResponseExcep(unused, network, response, 0, e, ""));
}

// Shares the event name app.ids with logStartup but adds more fields. The device name and the FTR
// property are read at the time of the call, so a change to that property has to come after this
// call if the record is to show the old value.
void Logging::logMsoTVAppStartup(std::string customerId, std::string userId, std::string vidId, std::string vuidId,
                                 std::string releaseId, std::string msoId, std::string lineupId)
{
    logReporting("App", "startup", "app.ids",
                 ",customerId=" + customerId + ",userId=" + userId + ",vidId=" + vidId + ",vuidId=" + vuidId +
                     ",msoId=" + msoId + ",lineupId=" + lineupId + ",releaseId=" + releaseId +
                     ",device=" + Utils::getDeviceName() + ",firstTime=" + PropertyManager::getProperty("FTR"));
}

void Logging::logMsoTVAppCommandFired(std::string command)
{
    logReporting("App", "command", "command.fired", std::move(command));
}

void Logging::logMsoTVAppShowScreen(std::string name, std::string description)
{
    logReporting("App", "screen", "screen.show", "name=" + name + ", description=" + description);
}

void Logging::logMsoTVAppGuideSelect(std::string type, bool premium, std::string name, int id)
{
    logReporting("App", "command", "command.select.guideItem",
                 "name=" + name + ", id=" + num(id) + ", type=" + type +
                     (premium ? ", premium=true" : ", premium=false"));
}

// Passes no exception and an empty willRetry, so a success record holds only the queue time and
// the try count.
void Logging::logSimpleRequestSuccess(std::string typeName, long l1, long l2, long l3, long l4, int tryCount)
{
    logReporting("Kivotalk", "request", "request." + typeName + ".success",
                 toMessageSimpleRequest(l1, l2, l3, l4, tryCount, nullptr, ""));
}

// willRetry is written here in both cases, as true or false, because the text passed on is never
// empty.
void Logging::logSimpleRequestException(std::string typeName, long l1, long l2, long l3, long l4, int tryCount,
                                        const KivoTalk::ExceptionType* e, bool willRetry)
{
    logReporting("Kivotalk", "request", typeName + ".exception",
                 toMessageSimpleRequest(l1, l2, l3, l4, tryCount, e, willRetry ? "true" : "false"));
}

// The try count of -1 and the empty willRetry leave both parts out, and the two zeros fill
// arguments the layout ignores. With 10, 40 and the message "down" the text is
// "queued=30,exception=down".
void Logging::logFatalException(long l1, long l2, const KivoTalk::ExceptionType* e)
{
    logReporting("Kivotalk", "request", "fatalException", toMessageSimpleRequest(l1, l2, 0, 0, -1, e, ""));
}
