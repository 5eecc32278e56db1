/*
 * Turns one answer of the service into callbacks for the requests that were sent with it. A
 * completed or failed network notice takes the list of sent requests, pairs each with its element
 * of the answer or with an exception, and leaves the result in a table of deliveries under a
 * ticket number. The callback queue later hands the ticket back, and only then does the
 * requester's function run. One flag, handlingAnswer, keeps a second notice out while an answer is
 * being worked through, and both paths end by calling packageAndSendRequest.
 */
#include "Framework/service/KivoService.h"

#include "Debug/Debug.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "Framework/service/Logging.h"
#include "Framework/service/Network.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/Unmarshaller.h"

namespace {

// Used when the answer could be read but holds no element for a request and no batch message
// explains why; kUnreadableText covers an answer that was rejected as a whole.
constexpr const char* kNoAnswerText = "The service did not answer this request.";
constexpr const char* kUnreadableText = "The service sent an answer that could not be read.";
constexpr const char* kNetworkText =
    "There was a problem connecting to the network. Please make sure your network connection is active and restart "
    "the application.";

// Clears a flag when it goes out of scope, whatever path leaves.
class FlagGuard {
public:
    // Guards on the same flag must not be nested, since the inner one would clear the flag while
    // the outer is still at work. The callers therefore test the flag before they make a guard.
    explicit FlagGuard(bool& flag) : flag(flag) { flag = true; }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
};

} // namespace

// Decides by request number whether an answer is handed on at all. Numbers outside the listed
// cases and the range 21 to 29 are dropped by dispatchCallback, even if functions were registered:
// 19 and 21 pass, 20 and 30 do not. A new request kind that needs its callbacks has to be added
// here.
bool KivoService::reachesCallbacks(int kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 4: case 6: case 7: case 8: case 11: case 13: case 15:
    case 16: case 18: case 19:
        return true;
    default:
        return kind >= 21 && kind <= 29;
    }
}

std::unique_ptr<KivoTalk::ExceptionType> KivoService::makeException(int code, std::string message)
{
    auto e = std::make_unique<KivoTalk::ExceptionType>();
    e->code = code;
    e->message = std::move(message);
    return e;
}

void KivoService::handleRequestComplete()
{
    // A second notice while this answer is in hand (an alert's nested loop).
    if (handlingAnswer)
        return;
    // Returning here leaves sentRequests as it is, so those requests can still be answered or
    // failed by a later notice.
    if (!network || network->getStatus() != NetworkStatus::Complete) {
        alert("Network State out of sync!");
        return;
    }
    // unmarshallResponse empties this buffer as it starts, so text found here has not been taken
    // yet and must not be overwritten.
    if (responseText) {
        alert("Response buffer full.");
        return;
    }
    std::optional<std::string> body = network->getLastRequestBuffer();
    if (!body) {
        // The list is taken before the alert, so anything that runs inside the alert finds no sent
        // requests and cannot fail them a second time.
        RequestList sent = std::move(sentRequests);
        sentRequests.clear();
        {
            // The guard ends with this block, before packageAndSendRequest. If it lasted longer, a
            // notice arriving during that call would be ignored.
            FlagGuard guard(handlingAnswer);
            alert(kNetworkText);
            failRequests(sent, *makeException(kNetworkFailureCode, kNetworkText));
        }
        packageAndSendRequest();
        return;
    }
    // This has to be set before unmarshallResponse, which takes its input from the member and
    // returns at once when it is empty.
    responseText = std::move(body);
    if (Utils::isDebugEnabled("kivotalk"))
        Debug::writeRawLog(responseText->c_str());
    unmarshallResponse();
    packageAndSendRequest();
}

void KivoService::handleNetworkError()
{
    // A notice without a failed network behind it is ignored, so a stray call cannot fail requests
    // that are still waiting for their answer.
    if (handlingAnswer || !network || network->getStatus() != NetworkStatus::Failed)
        return;
    RequestList sent = std::move(sentRequests);
    sentRequests.clear();
    network->resetAfterFailure();
    {
        FlagGuard guard(handlingAnswer);
        failRequests(sent, *makeException(kNetworkFailureCode, kNetworkText));
    }
    packageAndSendRequest();
}

// Gives all requests in the list the same failure. Each callback owns its exception, so each gets
// a copy while the caller's original serves for the log. Dispatching moves the request out of the
// record but leaves kind and logNumbers, which the log line after it still reads.
void KivoService::failRequests(RequestList& requests, const KivoTalk::ExceptionType& exception)
{
    for (PendingRequest& record : requests) {
        dispatchCallback(record, nullptr, std::make_unique<KivoTalk::ExceptionType>(exception), 1);
        Logging::logSimpleRequestException(getTypeName(record.kind), record.logNumbers[0], record.logNumbers[1],
                                           record.logNumbers[2], record.logNumbers[3], 1, &exception, false);
    }
    requests.clear();
}

// Pairs answers with requests by position: element 0 belongs to the first request sent, element 1
// to the second. If three were sent and two elements came with the batch message "busy", the first
// two get their own results and the third gets kMissingAnswerCode with "busy". When the whole
// answer is rejected, each request fails with kUnreadableText.
void KivoService::unmarshallResponse()
{
    if (!responseText || handlingAnswer)
        return;
    FlagGuard guard(handlingAnswer);
    // Into locals before any alert: its nested loop may come back here.
    std::string text = std::move(*responseText);
    responseText.reset();
    // Measured now because the text is moved into the unmarshaller below, while the size is still
    // needed for the closing log record.
    const std::size_t textSize = text.size();
    RequestList sent = std::move(sentRequests);
    sentRequests.clear();

    std::unique_ptr<KivoTalk::KivotalkResponseType> answer =
        KivoTalk::Unmarshaller(std::move(text)).unmarshallKivotalkResponse();
    // Nothing of an answer over the bounds is kept, echoed or logged.
    if (answer && !withinBounds(*answer, sent.size()))
        answer.reset();
    if (!answer)
        alert("Cannot Unmarshall Kivotalk Response");
    else if (answer->exception)
        alert("Kivotalk Response has batch exception");
    // An answer without an echo value leaves the earlier one in place.
    if (answer && answer->echoValue)
        echoValue = *answer->echoValue;

    // Points into the answer, which therefore has to live until the last log call.
    const KivoTalk::ExceptionType* batchException = answer ? answer->exception.get() : nullptr;
    const std::string missingText = !answer ? kUnreadableText
                                    : batchException && batchException->message && !batchException->message->empty()
                                        ? *batchException->message
                                        : kNoAnswerText;
    int index = 0;
    for (PendingRequest& record : sent) {
        KivoTalk::SimpleResponseType* element =
            answer ? KivoTalk::Object::arrayGetDataObject(answer->responses, index) : nullptr;
        ++index;
        const std::string name = getTypeName(record.kind);
        const auto& n = record.logNumbers;
        if (!element) {
            // Nobody waits for ever: a missing answer is a failure of its own.
            auto synthetic = makeException(kMissingAnswerCode, missingText);
            // Logged before dispatching, because dispatching gives the exception away. The next
            // branch can log afterwards since it hands over a copy.
            Logging::logSimpleRequestException(name, n[0], n[1], n[2], n[3], 1, synthetic.get(), false);
            dispatchCallback(record, nullptr, std::move(synthetic), 1);
        } else if (element->exception) {
            dispatchCallback(record, nullptr, std::make_unique<KivoTalk::ExceptionType>(*element->exception), 1);
            Logging::logSimpleRequestException(name, n[0], n[1], n[2], n[3], 1, element->exception.get(), false);
        } else {
            // The answer is ours alone: its element moves to the callback instead of being copied.
            dispatchCallback(record, std::make_unique<KivoTalk::SimpleResponseType>(std::move(*element)), nullptr, 0);
            Logging::logSimpleRequestSuccess(name, n[0], n[1], n[2], n[3], 1);
        }
    }
    // The loop moves data out of the records but removes none, so sent.size() is still the number
    // of requests in the batch.
    Logging::logKivotalkRequestResult(0, 0, static_cast<int>(sent.size()), static_cast<int>(textSize),
                                      batchException);
}

// Checks the lengths of the strings listed here against their limits. A missing string fits, and a
// string of exactly the limit still fits. Elements beyond the number of requests sent are not
// measured, because unmarshallResponse does not read past that count. One string too long rejects
// the whole answer, not just its element.
bool KivoService::withinBounds(const KivoTalk::KivotalkResponseType& answer, std::size_t elements)
{
    const auto fits = [](const std::optional<std::string>& text, std::size_t limit) {
        return !text || text->size() <= limit;
    };
    const auto messageFits = [&](const KivoTalk::ExceptionType* e) {
        return !e || fits(e->message, kMaxExceptionMessageBytes);
    };
    if (!fits(answer.echoValue, kMaxEchoValueBytes) || !messageFits(answer.exception.get()))
        return false;
    for (std::size_t i = 0; i < elements; ++i) {
        const KivoTalk::SimpleResponseType* element =
            KivoTalk::Object::arrayGetDataObject(answer.responses, static_cast<int>(i));
        if (!element)
            break;
        if (!messageFits(element->exception.get()))
            return false;
        if (element->startSession && !fits(element->startSession->sessionId, kMaxSessionIdBytes))
            return false;
        if (element->newAccount
            && (!fits(element->newAccount->userId, kMaxUserIdBytes)
                || !fits(element->newAccount->customerId, kMaxUserIdBytes)))
            return false;
    }
    return true;
}

// Prepares a result for later delivery instead of calling the requester directly. Zero in which
// selects the success function and its data, any other value the exception pair. With no function
// to call, response and exception are freed on return and the request stays in the record.
void KivoService::dispatchCallback(PendingRequest& record, std::unique_ptr<KivoTalk::SimpleResponseType> response,
                                   std::unique_ptr<KivoTalk::ExceptionType> exception, int which)
{
    if (!reachesCallbacks(record.kind))
        return;
    const ServiceCallback function = which == 0 ? record.onSuccess : record.onException;
    if (!function)
        return;
    auto data = std::make_unique<CallbackData>();
    data->data = which == 0 ? record.successData : record.exceptionData;
    data->request = std::move(record.request);
    data->response = std::move(response);
    data->exception = std::move(exception);

    // The record stays ours until it runs, so one that never runs is freed
    // with the client rather than lost with a dropped timer record.
    const std::uintptr_t ticket = ++nextTicket;
    deliveries.emplace(ticket, Delivery{function, std::move(data)});
    // The ticket is a number dressed as a pointer and must not be dereferenced. If it cannot be
    // queued nobody will ask for the entry, so it is erased and its data freed.
    if (!Callback::addCallback(&KivoService::deliverCallback, reinterpret_cast<void*>(ticket), 0))
        deliveries.erase(ticket);
}

// An unknown ticket or a missing service means there is nothing left to deliver, and both end
// quietly.
void KivoService::deliverCallback(void* ticket)
{
    KivoService* service = instance.get();
    if (!service)
        return;
    auto it = service->deliveries.find(reinterpret_cast<std::uintptr_t>(ticket));
    if (it == service->deliveries.end())
        return;
    // The entry leaves the table before the function runs, so the function may queue new
    // deliveries or even end the service without touching the one in progress.
    Delivery delivery = std::move(it->second);
    service->deliveries.erase(it);
    // Ownership passes to the function through a raw pointer; it has to adopt the record, or the
    // record leaks.
    delivery.function(delivery.data.release());
}
