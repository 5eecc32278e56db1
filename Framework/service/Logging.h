#pragma once

#include "Framework/service/GuideLogEvent.h"
#include "Framework/service/InteractionLogEvent.h"
#include "Framework/service/LogInfo.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KivoTalk {
class ExceptionType;
}

// The usage log: records queued in memory, oldest first, until the service
// client carries them to the service. At most kMaxRecords are held; further
// records are dropped, never older ones. Records made before init or after
// cleanup are not kept. Thread-safe: one mutex guards the queue.
//
// Hand-over to the service client: takeLogs() moves every queued record into
// the caller's batch. When the batch was handed to the transport the records
// are gone for good; when it was not, restoreLogs() puts them back in front of
// anything queued meanwhile, so no record is lost and the order stays. The
// cap holds after a restore: the newest records beyond it are dropped.
class Logging {
public:
    static constexpr std::size_t kMaxRecords = 128;
    static constexpr std::string_view kReporting = "reporting";

    static bool init();
    static void cleanup();

    // Queues one record with the current epoch time and answers that time;
    // 0 without a queue. The message's character references (&amp; &apos;
    // &quot; &gt; &lt;) are decoded first.
    static long log(std::string type, std::string source, std::string category, std::string name,
                    std::string message);
    static long logReporting(std::string source, std::string category, std::string name, std::string message);

    static int getLogCount();
    // A copy of the record at `index` (0 the oldest), left queued.
    static std::optional<LogInfo> getLogInfo(int index);
    // Removes the oldest record; the caller owns it. Null when none.
    static std::unique_ptr<LogInfo> popLogInfo();
    static std::vector<LogInfo> takeLogs();
    static void restoreLogs(std::vector<LogInfo> records);
    // Stored only: the cap stays kMaxRecords.
    static void setMaxSize(int size);
    static int getMaxSize();

    // Bits per second for `bytes` in `milliseconds`; -1 for no time or negative bytes.
    static int toBitrate(int bytes, long milliseconds);

    // The builders: fixed sources, categories and names the service reads.
    static void logMediaException(std::string category, std::string unused, std::string message);
    static void logScreenChanged(std::string oldScreen, std::string newScreen);
    static void logSoftKeyPress(std::string screen, std::string command);
    static void logSendSMS(std::string keyword, std::string number, std::string category);
    static void logSendSMSException(std::string keyword, std::string number, std::string category);
    static void logMediaStateChange(std::string state);
    static void logLowBitrate(int actual, int required);
    static void logFreeMemory(std::string category, long freeBytes, long totalBytes, long maxAllocRate);
    static void logAlertScreen(std::string text);
    static void logStartup(std::string customerId, std::string userId, std::string vidId, std::string vuidId,
                           std::string releaseId);
    static void logShowChannel(std::string channelName, int bitrate, std::string url, bool downshift);
    static void logShowChannelSuccess(std::string channelName);
    static void logShowChannelFailed(std::string channelName, std::string url);
    static void logKivotalkRequestResult(int unused1, int unused2, int requests, int bytes,
                                         const KivoTalk::ExceptionType* e);
    static void logGuide(GuideLogEvent event);
    static void logFeatureBanner(GuideLogEvent event);
    static void logPremiumPurchase(int unused, std::string fromScreen, std::string toScreen, int channelId);
    static void logInteraction(InteractionLogEvent event, std::string extra);
    static void logInteractionImpression(std::string screen, std::string extra);
    static void logSmsInteraction(InteractionLogEvent event, std::string smsText);
    static void logAuthSuccess(std::string unused1, std::string unused2, int unused3);
    static void logAuthFailure(std::string unused1, std::string unused2, int unused3, std::string message);
    static void logSubscribeSuccess(std::string unused, int network, std::string response);
    static void logSubscribeException(std::string unused, int network, std::string response,
                                      const KivoTalk::ExceptionType* e);
    static void logUnsubscribeSuccess(std::string unused, int network, std::string response);
    static void logUnsubscribeException(std::string unused, int network, std::string response,
                                        const KivoTalk::ExceptionType* e);
    static void logMsoTVAppStartup(std::string customerId, std::string userId, std::string vidId,
                                   std::string vuidId, std::string releaseId, std::string msoId,
                                   std::string lineupId);
    static void logMsoTVAppCommandFired(std::string command);
    static void logMsoTVAppShowScreen(std::string name, std::string description);
    static void logMsoTVAppGuideSelect(std::string type, bool premium, std::string name, int id);
    static void logSimpleRequestSuccess(std::string typeName, long l1, long l2, long l3, long l4, int tryCount);
    static void logSimpleRequestException(std::string typeName, long l1, long l2, long l3, long l4, int tryCount,
                                          const KivoTalk::ExceptionType* e, bool willRetry);
    static void logFatalException(long l1, long l2, const KivoTalk::ExceptionType* e);

private:
    static std::string toMessageSimpleRequest(long l1, long l2, long l3, long l4, int tryCount,
                                              const KivoTalk::ExceptionType* e, const std::string& willRetry);
    static std::string toMessageUrlArg(const std::string& unused, int network, const std::string& key,
                                       const std::string& value);
    static std::string toMessageUrlResponseExcep(const std::string& unused, int network, const std::string& response,
                                                 int tryCount, const KivoTalk::ExceptionType* e,
                                                 const std::string& willRetry);
    static std::string toMessageGuide(const GuideLogEvent& event);
    static std::string toMessageInteraction(const InteractionLogEvent& event);
    static bool addLog(LogInfo record); // needs lock held
    static void clearLogs();

    static std::mutex lock; // guards queue
    static std::unique_ptr<std::deque<LogInfo>> queue;
    static int maxSize;
};
