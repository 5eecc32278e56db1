/*
 * Queues requests, sends them in batches as one document and lets the client log travel along.
 * Callers add requests through queuePlainRequest(), which tries to send at once; what cannot go
 * yet stays queued until idleNotification() tries again. A batch moves from `queue` to
 * `sentRequests` when the transport accepts it, and no other batch leaves while that list is
 * filled. init() builds the single instance on a helper thread with a time limit, then connects it
 * to the host.
 */
#include "Framework/service/KivoService.h"

#include "Debug/Debug.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "Framework/service/Logging.h"
#include "Framework/service/Network.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/ByteArrayWriter.h"
#include "bindings/KivoTalk/ClientLogType.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/LogEventType.h"
#include "bindings/KivoTalk/Marshaller.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "platform/core/Deadline.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

std::unique_ptr<KivoService> KivoService::instance;
std::uintptr_t KivoService::nextTicket = 0;

KivoService::KivoService()
{
    kind = KivoControlType::Service;
}

KivoService::~KivoService()
{
    // The worker may still be writing into the transport: stop it before any
    // record or text it could reach is freed.
    if (network)
        network->shutdown();
    network.reset();
}

bool KivoService::init(EventHandler* handler)
{
    // Takes ownership at once, so the handler is freed on the early returns as well.
    std::unique_ptr<EventHandler> owned(handler);
    if (instance)
        return false;

    // What the creator made, or that nobody waits for it any more. Shared, so
    // that a creator that outlives the wait touches nothing of ours.
    struct Creation {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        std::unique_ptr<Control> control;
    };
    auto creation = std::make_shared<Creation>();
    // Started before the thread, so the time needed to start it counts against the limit.
    const plat::Deadline deadline(kInitTimeoutMs);
    std::thread creator;
    try {
        creator = std::thread([creation, h = std::move(owned)]() mutable {
            std::unique_ptr<Control> made(
                Control::createControl(KivoControlType::Service, "KivoService", 0, 0, 0, 0, nullptr, h.release(), -1));
            {
                std::lock_guard guard(creation->lock);
                if (creation->abandoned)
                    return; // too late: what it made is freed here, on the thread that made it
                creation->control = std::move(made);
                creation->finished = true;
            }
            creation->done.notify_all();
        });
    } catch (const std::system_error&) {
        return false; // the handler died with the lambda
    }
    bool inTime = false;
    {
        std::unique_lock guard(creation->lock);
        inTime = deadline.wait(guard, creation->done, [&] { return creation->finished; });
        // Set under the same lock as the check of `finished`. The creator therefore either
        // delivered in time or sees the flag and frees its control; no control falls between the
        // two.
        creation->abandoned = !inTime;
    }
    if (!inTime) {
        // A hung creator must not hang start-up: it is left to end by itself.
        creator.detach();
        return false;
    }
    creator.join();
    // Needs no lock, because the creator has been joined.
    std::unique_ptr<Control> control = std::move(creation->control);
    if (!control)
        return false;
    auto* service = dynamic_cast<KivoService*>(control.get());
    // A control of another kind is still owned by `control` and is freed on this return.
    if (!service)
        return false;
    control.release();
    instance.reset(service);

    service->host = PropertyManager::getProperty("HOST");
    service->vid = PropertyManager::getProperty("VID");
    service->device = PropertyManager::getProperty("DEVICE");
    service->ipk = PropertyManager::getProperty("IPK");
    service->releaseId = PropertyManager::getProperty("RELEASEID");
    service->version = PropertyManager::getProperty("VERSION");
    // False here means that no transport could be made, but the instance stays and can still take
    // requests.
    return service->initNetwork(service->host);
}

void KivoService::cleanup()
{
    instance.reset();
}

bool KivoService::initNetwork(const std::string& hostAndPort)
{
    if (network) {
        // The old transport is stopped before its requests are failed, so no late answer can meet
        // records that are already settled. Requests still in `queue` are not failed and go out
        // over the new transport.
        network->shutdown();
        // Their answer can no longer come.
        if (!sentRequests.empty())
            failRequests(sentRequests, *makeException(kNetworkFailureCode, "The connection was replaced."));
    }
    network.reset();
    // A transport that cannot connect still counts as made; only running out
    // of memory or threads leaves none.
    try {
        network = std::make_unique<Network>(hostAndPort);
    } catch (const std::exception&) {
        network.reset();
    }
    if (!network) {
        alert("Cannot initialize connection with host!");
        return false;
    }
    return true;
}

void KivoService::alert(const std::string& text)
{
    Utils::KivoAlert(text, kAlertTitle, "ERROR");
}

// True means queued, not sent: the result of the send attempt is dropped, and a request held back
// waits for the next idle call.
bool KivoService::queuePlainRequest(int kind, std::unique_ptr<KivoTalk::SimpleRequestType> request,
                                    ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                    void* exceptionData)
{
    // packageAndSendRequest() takes queueLock again further down, so this has to be a lock that
    // one thread may hold twice.
    std::lock_guard lock(queueLock);
    PendingRequest record;
    record.kind = kind;
    record.request = std::move(request);
    record.onSuccess = onSuccess;
    record.successData = successData;
    record.onException = onException;
    record.exceptionData = exceptionData;
    addToReqQue(std::move(record));
    packageAndSendRequest();
    return true;
}

void KivoService::addToReqQue(PendingRequest record)
{
    queue.push_back(std::move(record));
}

// Builds the document from copies and leaves the queue alone, so a failed send loses no request.
// Identifiers that are empty are left out of the document.
std::unique_ptr<KivoTalk::KivotalkRequestType> KivoService::packageQueuedRequests() const
{
    auto document = std::make_unique<KivoTalk::KivotalkRequestType>();
    if (!sessionId.empty())
        document->sessionId = sessionId;
    if (!userId.empty())
        document->userId = userId;
    if (!echoValue.empty())
        document->echoValue = echoValue;
    for (const PendingRequest& record : queue) {
        // A record without a request still adds an empty one, which keeps the requests in step
        // with the records, position by position.
        auto copy = record.request ? std::make_unique<KivoTalk::SimpleRequestType>(*record.request)
                                   : std::make_unique<KivoTalk::SimpleRequestType>();
        KivoTalk::Object::arrayAddDataObject(document->requests, std::move(copy));
    }
    return document;
}

void KivoService::addClientLog(KivoTalk::KivotalkRequestType& document, const std::vector<LogInfo>& records)
{
    auto& clientLog = document.clientLog.emplace();
    clientLog.events.emplace(); // present, possibly empty
    for (const LogInfo& record : records) {
        auto event = std::make_unique<KivoTalk::LogEventType>();
        event->time = record.time;
        event->type = record.type;
        event->source = record.source;
        event->category = record.category;
        event->name = record.name;
        event->message = record.message;
        KivoTalk::Object::arrayAddDataObject(clientLog.events, std::move(event));
    }
}

bool KivoService::packageAndSendRequest()
{
    std::lock_guard lock(queueLock);
    // Nothing goes out while an earlier batch is open or its answer is still waiting or being
    // handled, so `sentRequests` describes one batch at a time.
    if (queue.empty() || responseText || handlingAnswer || !network || !sentRequests.empty())
        return false;
    if (network->getStatus() != NetworkStatus::Idle)
        return false;
    // After the first batch the service needs to know who is asking.
    if (batchesSent > 0 && userId.empty() && sessionId.empty())
        return false;

    std::unique_ptr<KivoTalk::KivotalkRequestType> document = packageQueuedRequests();
    // Taking the logs removes them from the log, so each failure after this point must put them
    // back.
    std::vector<LogInfo> logs = Logging::takeLogs();
    addClientLog(*document, logs);
    if (!sendQueuedRequests(std::move(document))) {
        // The records leave the log only with a batch the transport took.
        Logging::restoreLogs(std::move(logs));
        return false;
    }
    // Moved only now, after the transport accepted the batch. The clear() matters because a vector
    // that was moved from has no guaranteed content.
    sentRequests = std::move(queue);
    queue.clear();
    ++batchesSent;
    return true;
}

// Writes the document as text and posts it. True says only that the exchange has started; the
// answer comes later.
bool KivoService::sendQueuedRequests(std::unique_ptr<KivoTalk::KivotalkRequestType> document)
{
    if (!document || !network)
        return false;
    KivoTalk::ByteArray bytes;
    KivoTalk::ByteArrayWriter writer(bytes);
    KivoTalk::Marshaller marshaller(writer);
    if (!marshaller.marshallKivotalkRequest(*document))
        return false;
    // The text is made from the bytes alone, so the document's memory can be freed before that
    // copy is built.
    document.reset();
    const std::string text = bytes.toString();
    if (Utils::isDebugEnabled("kivotalk"))
        Debug::writeRawLog(text.c_str());
    return network->post(kServicePath, text) == Network::Started;
}

// Sends the log by itself, past the queue: the document has no requests or identifiers, and
// `sentRequests` and the batch count stay unchanged.
bool KivoService::sendLogs()
{
    KivoService* service = instance.get();
    if (!service || !service->network || service->network->getStatus() != NetworkStatus::Idle)
        return false;
    // Counted from before the send, so the whole call stays within the bound.
    const plat::Deadline deadline(kSendLogsWaitMs);
    bool sent = false;
    {
        std::lock_guard lock(service->queueLock);
        auto document = std::make_unique<KivoTalk::KivotalkRequestType>();
        std::vector<LogInfo> logs = Logging::takeLogs();
        addClientLog(*document, logs);
        sent = service->sendQueuedRequests(std::move(document));
        if (!sent)
            Logging::restoreLogs(std::move(logs));
    }
    // Waits outside the lock, so other threads can queue meanwhile. The result stays true even if
    // the deadline passes before the exchange ends.
    if (sent)
        service->network->waitForExchangeEnd(deadline);
    return sent;
}

void KivoService::idleNotification()
{
    if (instance)
        instance->handleIdleNotification();
}

void KivoService::handleIdleNotification()
{
    // The answer comes first, because packageAndSendRequest() refuses to send while responseText
    // is set.
    if (responseText)
        unmarshallResponse();
    if (!queue.empty())
        packageAndSendRequest();
}
