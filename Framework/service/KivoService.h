#pragma once

#include "Framework/service/KivoServiceCallback.h"
#include "Framework/service/ServiceRequestKind.h"
#include "Framework/service/StartupError.h"
#include "Framework/ui/Control.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Network;
struct CallbackData;
struct LogInfo;

namespace KivoTalk {
class ExceptionType;
class KivotalkRequestType;
class KivotalkResponseType;
class ProxyConfigRequestType;
class SimpleRequestType;
class SimpleResponseType;
} // namespace KivoTalk

// The one client of the operator's service. Requests are queued through the
// static queue functions; all queued requests leave together in one batch
// document with the identifiers, the echo value and the usage-log records, one
// batch at a time. Each answer element is matched to its request by position
// and handed to the request's success or failure function through the timer
// table, with a new CallbackData that the function owns.
//
// A control only so that it can own its handler (KivoServiceHandler), which
// brings the transport's events back here. UI thread only, except init's
// short creator thread.
class KivoService : public Control {
public:
    static constexpr const char* kServicePath = "/?action=kivotalk&pad=0";
    static constexpr const char* kAlertTitle = "KivoService";
    static constexpr unsigned kInitTimeoutMs = 10000;
    static constexpr unsigned kSendLogsWaitMs = 3000;
    // Codes of the exceptions the client makes itself, for requests that got
    // no answer of their own.
    static constexpr int kMissingAnswerCode = -1; // also: a new-account answer without a user id
    static constexpr int kNetworkFailureCode = -2;
    static constexpr int kSigningFailureCode = -3; // no signing key: no new account can be asked for
    // Longest texts taken from an answer, in bytes. Each is kept and sent
    // back with every later batch, stored, or carried by the usage log, so an
    // answer holding a longer one is refused like an unreadable answer.
    static constexpr std::size_t kMaxSessionIdBytes = 4096;
    static constexpr std::size_t kMaxEchoValueBytes = 4096;
    static constexpr std::size_t kMaxUserIdBytes = 4096; // a new account's user id and customer id
    static constexpr std::size_t kMaxExceptionMessageBytes = 4096; // the batch's and each element's

    // One queued request.
    struct PendingRequest {
        int kind = 0; // ServiceRequestKind
        std::unique_ptr<KivoTalk::SimpleRequestType> request;
        ServiceCallback onSuccess = nullptr;
        void* successData = nullptr; // not owned
        ServiceCallback onException = nullptr;
        void* exceptionData = nullptr; // not owned
        // Reported in the answer's usage-log record; nothing here changes them.
        std::array<long, 4> logNumbers{};
    };

    KivoService();
    ~KivoService() override;

    // ---- Singleton
    // Creates the service control with `handler` (which it then owns, also
    // when init fails) and its transport to the HOST setting. False when the
    // client already exists, the control could not be made within
    // kInitTimeoutMs (of the platform clock or of real time; a creator still
    // busy then is left to end alone and frees what it made), or the
    // transport could not be made.
    static bool init(EventHandler* handler);
    // Cancels the transport and joins its worker before anything is freed.
    static void cleanup();
    static KivoService* getInstance() { return instance.get(); }

    bool create() override { return true; }

    // The transport to `hostAndPort` ("host:port"); alerts and answers false
    // when it cannot be made.
    bool initNetwork(const std::string& hostAndPort);
    Network* getNetwork() const { return network.get(); }

    // ---- Identifiers and settings (copies)
    std::string getUserId() const { return userId; }
    std::string getVID() const { return vid; }
    std::string getHost() const { return host; }
    std::string getDevice() const { return device; }
    std::string getIPK() const { return ipk; }
    std::string getReleaseId() const { return releaseId; }
    std::string getVersion() const { return version; }
    std::string getVendorUserId() const { return vendorUserId; }
    std::string getSessionId() const { return sessionId; }
    std::string getEchoValue() const { return echoValue; }
    void setMso(std::string value) { mso = std::move(value); }
    void setHeadEndId(std::string value) { headEndId = std::move(value); }
    void setUserId(std::string value) { userId = std::move(value); }
    void setVID(std::string value) { vid = std::move(value); }
    void setVendorUserId(std::string value) { vendorUserId = std::move(value); }
    void setHost(std::string value) { host = std::move(value); }
    void setDevice(std::string value) { device = std::move(value); }
    void setIPK(std::string value) { ipk = std::move(value); }
    void setReleaseId(std::string value) { releaseId = std::move(value); }
    void setVersion(std::string value) { version = std::move(value); }

    // ---- Queue and batches
    // Appends a request (which passes to the queue) and tries to send; true.
    bool queuePlainRequest(int kind, std::unique_ptr<KivoTalk::SimpleRequestType> request, ServiceCallback onSuccess,
                           void* successData, ServiceCallback onException, void* exceptionData);
    // Appends without the lock and without sending.
    void addToReqQue(PendingRequest record);
    // A new batch document: identifiers and copies of the queued requests,
    // without the client log.
    std::unique_ptr<KivoTalk::KivotalkRequestType> packageQueuedRequests() const;
    // Sends the queue as one batch when the client is ready for it.
    bool packageAndSendRequest();
    // Marshals the document and hands it to the transport; true when the
    // transport took it.
    bool sendQueuedRequests(std::unique_ptr<KivoTalk::KivotalkRequestType> document);
    // One batch of the queued usage-log records alone, then a wait of at most
    // kSendLogsWaitMs for its exchange to end. For shut-down.
    static bool sendLogs();

    // The guide's idle callback: handles a waiting answer, then sends.
    static void idleNotification();
    void handleIdleNotification();

    int getBatchesSent() const { return batchesSent; }
    std::size_t getQueuedCount() const { return queue.size(); }
    std::size_t getSentCount() const { return sentRequests.size(); }
    bool isAnswerWaiting() const { return responseText.has_value(); }

    // ---- Answers
    // On ServiceResponse: takes the transport's answer and handles it.
    void handleRequestComplete();
    // On NetworkError: the sent requests fail with a network exception and
    // the transport is made idle again, so the next batch can leave.
    void handleNetworkError();
    void unmarshallResponse();
    // which: 0 success, 1 failure. Kinds that reach no callback free the copies.
    void dispatchCallback(PendingRequest& record, std::unique_ptr<KivoTalk::SimpleResponseType> response,
                          std::unique_ptr<KivoTalk::ExceptionType> exception, int which);

    // The kind's name text; "" for a number without one.
    static std::string getTypeName(int kind) { return serviceRequestKindName(kind); }

    // ---- Request kinds. Each returns false, queueing nothing, without the
    // client or when its refusal condition holds; the four callback arguments
    // come last.
    static bool queueIconRequest(std::string iconSpec, ServiceCallback onSuccess, void* successData,
                                 ServiceCallback onException, void* exceptionData);
    // Refused without a user id.
    static bool queueLineupRequest(std::string lineupKind, int lineupId, int value, ServiceCallback onSuccess,
                                   void* successData, ServiceCallback onException, void* exceptionData);
    static bool queueLineupDetailRequest(std::string lineupKind, std::string channelIds, int begin, int end, bool b1,
                                         bool b2, bool b3, bool b4, bool b5, bool b6, ServiceCallback onSuccess,
                                         void* successData, ServiceCallback onException, void* exceptionData);
    static bool queueSMSServiceConfigRequest(bool on, ServiceCallback onSuccess, void* successData,
                                             ServiceCallback onException, void* exceptionData);
    static bool queueSMSRegistrationRequest(bool on, ServiceCallback onSuccess, void* successData,
                                            ServiceCallback onException, void* exceptionData);
    // Refused without a session id.
    static bool queueFindResourceRequest(std::string name, bool flag, ServiceCallback onSuccess, void* successData,
                                         ServiceCallback onException, void* exceptionData);
    static bool queueBreakTimerConfigRequest(ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                             void* exceptionData);
    static bool queueEndSessionRequest(ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                       void* exceptionData);
    // Refused without a session id.
    static bool queueInteractionScheduleRequest(std::string channelId, int start, int window,
                                                ServiceCallback onSuccess, void* successData,
                                                ServiceCallback onException, void* exceptionData);
    // Refused without a session id.
    static bool queueWebPurchaseModelRequest(std::string text, ServiceCallback onSuccess, void* successData,
                                             ServiceCallback onException, void* exceptionData);
    // Refused without a session id.
    static bool queueEnumSubscriptionsRequest(ServiceCallback onSuccess, void* successData,
                                              ServiceCallback onException, void* exceptionData);
    // Refused for an empty package name.
    static bool queueSubscribeRequest(std::string package, ServiceCallback onSuccess, void* successData,
                                      ServiceCallback onException, void* exceptionData);
    // Refused for an empty package name.
    static bool queueUnsubscribeRequest(std::string package, ServiceCallback onSuccess, void* successData,
                                        ServiceCallback onException, void* exceptionData);
    // Carries the VERSION setting as it is now.
    static bool queueUpgradeRequest(ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                    void* exceptionData);
    static bool queueGraphicsStreamRequest(int a, int b, bool c, int d, int e, ServiceCallback onSuccess,
                                           void* successData, ServiceCallback onException, void* exceptionData);
    // Null texts are left out.
    static bool queueInteractionRequest(int channelId, const char* artist, const char* album, const char* title,
                                        const char* fileFormat, const char* bitRate, ServiceCallback onSuccess,
                                        void* successData, ServiceCallback onException, void* exceptionData);

    // ---- Start-up login
    // Queues start session, authorization and, with newAccount, a signed new
    // account request. Exactly one result follows, on the UI thread: onSuccess
    // (successData) once every start-up answer succeeded, or onFailure with
    // failureData after its error fields were filled. False (and no result
    // ever) without the client.
    static bool Startup(std::string userId, std::string vendorUserId, std::string extra, bool newAccount,
                        ServiceCallback onSuccess, void* successData, ServiceCallback onFailure,
                        StartupError* failureData);
    // Forgets the login's functions and data (their owner is going away).
    static void clearStartup();
    // Pairs 0-3 of functions/data: start session, authorization, new account,
    // proxy configuration (success, failure each). False, queueing nothing,
    // without the client or when the new account request cannot be signed.
    static bool queueStartupRequests(bool startSession, bool authorization, bool newAccount,
                                     const std::string& vendorUserId, const std::string& extra,
                                     std::unique_ptr<KivoTalk::ProxyConfigRequestType> proxy,
                                     const std::array<ServiceCallback, 8>& functions,
                                     const std::array<void*, 8>& data);

    static void onStartSessionResponseSuccess(void* callbackData);
    static void onAuthorizationResponseSuccess(void* callbackData);
    static void onNewAccountResponseSuccess(void* callbackData);
    // One failure operation under three names.
    static void onStartupResponseException(void* callbackData);
    static void onStartSessionResponseException(void* callbackData) { onStartupResponseException(callbackData); }
    static void onAuthorizationResponseException(void* callbackData) { onStartupResponseException(callbackData); }
    static void onNewAccountResponseException(void* callbackData) { onStartupResponseException(callbackData); }
    // Nothing passes these; they free their data.
    static void onLineupResponseSuccess(void* callbackData);
    static void onLineupDetailResponseSuccess(void* callbackData);

private:
    using RequestList = std::deque<PendingRequest>;
    struct Delivery {
        ServiceCallback function = nullptr;
        std::unique_ptr<CallbackData> data;
    };

    static bool reachesCallbacks(int kind);
    // False when an element the client reads (the first `elements`) or the
    // batch itself holds a text longer than its bound.
    static bool withinBounds(const KivoTalk::KivotalkResponseType& answer, std::size_t elements);
    static std::unique_ptr<KivoTalk::ExceptionType> makeException(int code, std::string message);
    static void addClientLog(KivoTalk::KivotalkRequestType& document, const std::vector<LogInfo>& records);
    static void deliverCallback(void* ticket);
    static void onSigningFailed(void* login);
    static void alert(const std::string& text);

    // The requests of one exchange all fail with copies of `exception`.
    void failRequests(RequestList& requests, const KivoTalk::ExceptionType& exception);
    void startupAnswered(std::uintptr_t login, bool ok, int code, const std::string& message);

    static std::unique_ptr<KivoService> instance;

    std::unique_ptr<Network> network;
    std::optional<std::string> responseText; // an answer taken from the transport, not yet handled
    int batchesSent = 0;
    std::string mso;
    std::string headEndId;
    std::string userId;
    std::string vid;
    std::string vendorUserId;
    std::string echoValue;
    std::string sessionId;
    std::string host;
    std::string device;
    std::string ipk;
    std::string releaseId;
    std::string version;
    RequestList queue;        // waiting for the next batch, oldest first
    RequestList sentRequests; // the batch on its way, in sent order
    // Set while an answer (or a failed exchange) is being handled: alerts run
    // a nested loop, and nothing may handle the same answer again or send the
    // next batch before the callbacks of this one are queued.
    bool handlingAnswer = false;
    std::recursive_mutex queueLock; // guards the queue and the sending of a batch

    // Start-up login: one result per login, identified by `startupLogin`.
    ServiceCallback startupSuccess = nullptr;
    void* startupSuccessData = nullptr;
    ServiceCallback startupFailure = nullptr;
    StartupError* startupFailureData = nullptr;
    std::uintptr_t startupLogin = 0;
    int startupExpected = 0;
    int startupSucceeded = 0;
    bool startupPending = false;

    // Callback records posted to the timer table and not yet run; freed with
    // the client if they never run.
    std::map<std::uintptr_t, Delivery> deliveries;
    static std::uintptr_t nextTicket;
};
