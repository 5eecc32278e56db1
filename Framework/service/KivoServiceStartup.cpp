/*
 * Logs a user in and reports the outcome through one success or one failure function. Startup
 * stores these functions, queues the session, authorization and, if wanted, new-account requests,
 * and gives each the number of this login as its callback data. The static answer functions check
 * what came back, store the ids and pass the verdict with that number to startupAnswered. There
 * the first failure or the last expected success ends the login, and later answers or those of
 * another login number are ignored.
 */
#include "Framework/service/KivoService.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/NewAccountRequestType.h"
#include "bindings/KivoTalk/ProxyConfigRequestType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

namespace {

constexpr const char* kNoSigningText =
    "A new account cannot be requested because the application has no signing key. Please reinstall the application.";
constexpr const char* kNoAccountText = "The service did not create an account.";
constexpr const char* kNoSessionText = "The service did not start a session.";
constexpr const char* kNoAuthorizationText = "The service did not authorize this phone.";

// Null stands for missing data, no response or a response of another type, so callers need only
// one test.
const KivoTalk::SimpleResponseType* responseOf(const CallbackData* data)
{
    return data ? dynamic_cast<const KivoTalk::SimpleResponseType*>(data->response.get()) : nullptr;
}

// Turns the callback data back into the login number that Startup put there. Without a record it
// gives 0.
std::uintptr_t loginOf(const CallbackData* data)
{
    return data ? reinterpret_cast<std::uintptr_t>(data->data) : 0;
}

} // namespace

// Returns false only when there is no service; a signing failure still returns true and arrives
// through onFailure. The data pointers are kept as they are, so they have to stay valid until the
// result has come or clearStartup has been called.
bool KivoService::Startup(std::string userIdText, std::string vendorUserIdText, std::string extra, bool newAccount,
                          ServiceCallback onSuccess, void* successData, ServiceCallback onFailure,
                          StartupError* failureData)
{
    KivoService* service = instance.get();
    if (!service)
        return false;
    service->startupSuccess = onSuccess;
    service->startupSuccessData = successData;
    service->startupFailure = onFailure;
    service->startupFailureData = failureData;
    // A new login makes answers to an earlier one count for nothing.
    const std::uintptr_t login = ++service->startupLogin;
    // Must equal the number of requests queued below: session and authorization make 2, a new
    // account makes 3. A higher number would leave the login waiting, a lower one would report
    // success too early.
    service->startupExpected = newAccount ? 3 : 2;
    service->startupSucceeded = 0;
    service->startupPending = true;

    void* tag = reinterpret_cast<void*>(login);
    const std::array<ServiceCallback, 8> functions = {
        &KivoService::onStartSessionResponseSuccess, &KivoService::onStartSessionResponseException,
        &KivoService::onAuthorizationResponseSuccess, &KivoService::onAuthorizationResponseException,
        newAccount ? &KivoService::onNewAccountResponseSuccess : nullptr,
        newAccount ? &KivoService::onNewAccountResponseException : nullptr,
        nullptr, nullptr,
    };
    // The last pair stays empty because Startup passes no proxy request.
    const std::array<void*, 8> data = {tag, tag, tag, tag, tag, tag, nullptr, nullptr};
    // For a new account the id is not known yet; onNewAccountResponseSuccess sets it from the
    // answer.
    if (!newAccount)
        service->userId = std::move(userIdText);
    // Only the signature can fail here. The result still comes later, on the
    // UI thread, like any answer.
    if (!queueStartupRequests(true, true, newAccount, vendorUserIdText, extra, nullptr, functions, data))
        Callback::addCallback(&KivoService::onSigningFailed, tag, 0);
    return true;
}

// Receives the bare login number, not a CallbackData record, so there is nothing to adopt. The
// service is looked up again because it may have gone since the call was queued.
void KivoService::onSigningFailed(void* login)
{
    if (KivoService* service = instance.get())
        service->startupAnswered(reinterpret_cast<std::uintptr_t>(login), false, kSigningFailureCode, kNoSigningText);
}

// Makes the service forget the caller's functions and data, for use before these become invalid.
// Requests already queued are not withdrawn; their answers still arrive, but startupAnswered drops
// them because no login is pending.
void KivoService::clearStartup()
{
    KivoService* service = instance.get();
    if (!service)
        return;
    service->startupSuccess = nullptr;
    service->startupSuccessData = nullptr;
    service->startupFailure = nullptr;
    service->startupFailureData = nullptr;
    service->startupPending = false;
}

// Each request uses one pair of slots in functions and data: session 0 and 1, authorization 2 and
// 3, new account 4 and 5, proxy 6 and 7. Returns false when there is no service or a signature is
// empty, and in both cases nothing has been queued.
bool KivoService::queueStartupRequests(bool startSession, bool authorization, bool newAccount,
                                       const std::string& vendorUserIdText, const std::string& extra,
                                       std::unique_ptr<KivoTalk::ProxyConfigRequestType> proxy,
                                       const std::array<ServiceCallback, 8>& functions,
                                       const std::array<void*, 8>& data)
{
    KivoService* service = instance.get();
    if (!service)
        return false;

    // Signed first: without a signature nothing of this login is sent.
    std::unique_ptr<KivoTalk::NewAccountRequestType> account;
    if (newAccount) {
        account = std::make_unique<KivoTalk::NewAccountRequestType>();
        account->vendorUserId = vendorUserIdText;
        const std::string signature = Utils::HMAC_SHA1(vendorUserIdText);
        if (signature.empty())
            return false;
        account->vendorUserIdSignature = signature;
        // Extra data is optional, but if present it needs its own signature. Without it both
        // fields stay unset.
        if (!extra.empty()) {
            const std::string extraSignature = Utils::HMAC_SHA1(extra);
            if (extraSignature.empty())
                return false;
            account->extra = extra;
            account->extraSignature = extraSignature;
        }
        account->vid = service->vid;
        account->device = service->device;
        account->ipk = service->ipk;
        account->releaseId = service->releaseId;
        account->version = service->version;
    }

    // Pair 2, for example, takes its success function from slot 4 and its exception function from
    // slot 5. An empty slot is allowed, since dispatchCallback skips a missing function.
    auto append = [&](ServiceRequestKind kind, std::unique_ptr<KivoTalk::SimpleRequestType> request, int pair) {
        PendingRequest record;
        record.kind = toNumber(kind);
        record.request = std::move(request);
        record.onSuccess = functions[2 * pair];
        record.successData = data[2 * pair];
        record.onException = functions[2 * pair + 1];
        record.exceptionData = data[2 * pair + 1];
        service->addToReqQue(std::move(record));
    };
    if (startSession) {
        auto request = std::make_unique<KivoTalk::SimpleRequestType>();
        request->startSession = "";
        append(ServiceRequestKind::StartSession, std::move(request), 0);
    }
    if (authorization) {
        auto request = std::make_unique<KivoTalk::SimpleRequestType>();
        auto& auth = request->authorization.emplace();
        auth.vid = service->vid;
        auth.vendorUserId = vendorUserIdText;
        auth.token = "";
        append(ServiceRequestKind::Authorization, std::move(request), 1);
    }
    // Set only when a new account was asked for and all its signatures succeeded.
    if (account) {
        auto request = std::make_unique<KivoTalk::SimpleRequestType>();
        request->newAccount = std::move(account);
        append(ServiceRequestKind::NewAccount, std::move(request), 2);
    }
    if (proxy) {
        auto request = std::make_unique<KivoTalk::SimpleRequestType>();
        request->proxyConfig = std::move(proxy);
        append(ServiceRequestKind::ProxyConfig, std::move(request), 3);
    }
    // Called once after all the appends, so the requests of a login are queued together before
    // anything is sent.
    service->packageAndSendRequest();
    return true;
}

// Collects the verdicts of one login. With three expected, the first two successes only raise the
// count to 1 and 2, and the third calls startupSuccess. If the second answer is a failure instead,
// startupFailure runs at once and the third answer finds nothing pending.
void KivoService::startupAnswered(std::uintptr_t login, bool ok, int code, const std::string& message)
{
    if (!startupPending || login != startupLogin)
        return;
    if (!ok) {
        // The first failure is the login's result.
        startupPending = false;
        // The error record is filled before the function runs, so the function can read it.
        // Without a record the function is still called, with a null pointer.
        if (startupFailureData) {
            startupFailureData->errorCode = code;
            startupFailureData->errorMessage = message;
        }
        if (startupFailure)
            startupFailure(startupFailureData);
        return;
    }
    if (++startupSucceeded < startupExpected)
        return;
    // Cleared before the callback, as in the failure case, because the callback may call Startup
    // again; clearing it afterwards would cancel that new login.
    startupPending = false;
    if (startupSuccess)
        startupSuccess(startupSuccessData);
}

void KivoService::onStartSessionResponseSuccess(void* callbackData)
{
    // Adopting comes first so that the record is freed on each way out, including the one without
    // a service.
    const auto data = CallbackData::adopt(callbackData);
    KivoService* service = instance.get();
    if (!service)
        return;
    // Only an answer of its own kind, with a session, counts: an element of
    // another kind (answers swapped) or an empty one is no session.
    const KivoTalk::SimpleResponseType* response = responseOf(data.get());
    const KivoTalk::StartSessionResponseType* session = response ? response->startSession.get() : nullptr;
    if (!session || !session->sessionId || session->sessionId->empty()) {
        service->startupAnswered(loginOf(data.get()), false, kMissingAnswerCode, kNoSessionText);
        return;
    }
    // Stored before the verdict is passed on, because this may be the last success and the
    // caller's function may need the session at once.
    service->sessionId = *session->sessionId;
    Utils::setSessionID(service->sessionId);
    service->startupAnswered(loginOf(data.get()), true, 0, {});
}

void KivoService::onAuthorizationResponseSuccess(void* callbackData)
{
    const auto data = CallbackData::adopt(callbackData);
    KivoService* service = instance.get();
    if (!service)
        return;
    const KivoTalk::SimpleResponseType* response = responseOf(data.get());
    // The presence of an authorization part is enough for success; its contents are not looked at
    // here.
    if (!response || !response->authorization) {
        service->startupAnswered(loginOf(data.get()), false, kMissingAnswerCode, kNoAuthorizationText);
        return;
    }
    service->startupAnswered(loginOf(data.get()), true, 0, {});
}

void KivoService::onNewAccountResponseSuccess(void* callbackData)
{
    const auto data = CallbackData::adopt(callbackData);
    KivoService* service = instance.get();
    if (!service)
        return;
    const KivoTalk::SimpleResponseType* response = responseOf(data.get());
    const KivoTalk::NewAccountResponseType* account = response ? response->newAccount.get() : nullptr;
    // The user id is required, while a missing customer id is stored as an empty text below.
    if (!account || !account->userId || account->userId->empty()) {
        service->startupAnswered(loginOf(data.get()), false, kMissingAnswerCode, kNoAccountText);
        return;
    }
    // Both ids are in place before startupAnswered, so the success function already finds them.
    service->userId = *account->userId;
    PropertyManager::setProperty("UID", service->userId);
    PropertyManager::setProperty("CID", account->customerId.value_or(""));
    service->startupAnswered(loginOf(data.get()), true, 0, {});
}

// Passes the service's own code and text on as the login's failure. An exception without a code
// gives 0 and one without a message an empty text; if the exception itself is missing, the code is
// kMissingAnswerCode.
void KivoService::onStartupResponseException(void* callbackData)
{
    const auto data = CallbackData::adopt(callbackData);
    KivoService* service = instance.get();
    if (!service || !data)
        return;
    const auto* e = dynamic_cast<const KivoTalk::ExceptionType*>(data->exception.get());
    const int code = e ? e->code.value_or(0) : kMissingAnswerCode;
    const std::string message = e ? e->message.value_or("") : std::string();
    service->startupAnswered(loginOf(data.get()), false, code, message);
}

void KivoService::onLineupResponseSuccess(void* callbackData)
{
    // The result is not used, but the record has to be adopted all the same, or it would leak.
    CallbackData::adopt(callbackData);
}

void KivoService::onLineupDetailResponseSuccess(void* callbackData)
{
    CallbackData::adopt(callbackData);
}
