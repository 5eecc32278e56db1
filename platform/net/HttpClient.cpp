#include "platform/net/HttpClient.h"

#include "platform/core/AsciiText.h"
#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

HttpOutcome outcomeOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpOutcome::Ok;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpOutcome::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HttpOutcome::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpOutcome::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpOutcome::TlsFailed;
    case CURLE_PARTIAL_FILE:
        return HttpOutcome::WrongLength;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpOutcome::TooLarge;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return HttpOutcome::ConnectionLost;
    default:
        return HttpOutcome::Failed;
    }
}

} // namespace

// The worker's libcurl state. Connections and TLS sessions are cached in the
// multi and share handles across exchanges; every exchange gets an easy handle
// of its own, so nothing a former answer left in one can reach the next.
// The library is loaded and these handles made by the worker, before its
// first exchange; `failure` says why that did not work. Only the worker
// touches this, except that start() uses it between its claim of the client
// and the hand-over, and a waker reads `api` and `multi` once it has seen
// HttpClient::m_wakeable set under the lock; neither changes after that.
struct HttpClient::Curl {
    std::shared_ptr<const CurlLibrary> api;
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    std::string failure;
    char error[CURL_ERROR_SIZE] = {};

    ~Curl()
    {
        if (multi)
            api->multi_cleanup(multi);
        if (share)
            api->share_cleanup(share);
    }
};

namespace {

struct EasyHandle {
    const CurlLibrary& api;
    CURL* easy = api.easy_init();
    explicit EasyHandle(const CurlLibrary& library) : api(library) {}
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    ~EasyHandle()
    {
        if (easy)
            api.easy_cleanup(easy);
    }
};

} // namespace

namespace {

// What the callbacks of one exchange share with the worker's loop.
struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResult* result = nullptr;
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    std::atomic<bool>* cancel = nullptr;
    std::optional<HttpOutcome> abort; // why a callback ended the exchange
    bool headersDone = false;
    std::int64_t statedLength = -1; // Content-Length of the header block being read
    int attempts = 0;               // times libcurl was about to send the request
    bool closesConnection = false;  // the answer being read says its connection ends with it
    SteadyClock::time_point lastActivity;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;

    void touch() { lastActivity = SteadyClock::now(); }
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    t.touch();
    const std::string_view line(data, bytes);
    const std::string_view content = trim(line);

    if (AsciiText::startsWithNoCase(line, "http/")) {
        // A new header block (an interim 1xx answer may come first).
        t.statedLength = -1;
        t.closesConnection = AsciiText::startsWithNoCase(line, "http/1.0");
        return bytes;
    }
    if (AsciiText::startsWithNoCase(line, "connection:")) {
        // Any "close" among its tokens (taken loosely: a wrong guess only
        // costs the next exchange its start on the caller's thread).
        std::string lower(content);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        t.closesConnection = t.closesConnection || lower.find("close", std::strlen("connection:")) != std::string::npos;
        return bytes;
    }
    if (AsciiText::startsWithNoCase(line, "content-length:")) {
        std::string_view value = trim(line.substr(std::strlen("content-length:")));
        std::int64_t length = -1;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error != std::errc() || end != value.data() + value.size() || length < 0 ||
            (t.statedLength >= 0 && t.statedLength != length)) {
            t.abort = HttpOutcome::WrongLength;
            return 0;
        }
        t.statedLength = length;
        return bytes;
    }
    if (!content.empty())
        return bytes;

    // The blank line that ends a header block.
    long status = 0;
    t.curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200)
        return bytes;
    t.result->status = status;
    t.result->contentLength = t.statedLength;
    if (status < 200 || status > 299) {
        t.abort = HttpOutcome::BadStatus;
        return 0;
    }
    if (t.request->requireLength) {
        if (t.statedLength < 0) {
            t.abort = HttpOutcome::NoLength;
            return 0;
        }
        if (t.statedLength == 0) {
            t.abort = HttpOutcome::ZeroLength;
            return 0;
        }
    }
    if (t.statedLength > static_cast<std::int64_t>(t.maxBody)) {
        t.abort = HttpOutcome::TooLarge;
        return 0;
    }
    if (t.statedLength > 0)
        t.result->body.reserve(static_cast<std::size_t>(t.statedLength));
    t.headersDone = true;
    if (t.request->onHeaders)
        t.request->onHeaders();
    return bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    t.touch();
    if (!t.headersDone)
        return 0;
    HttpResult& r = *t.result;
    if (r.received + bytes > t.maxBody) {
        t.abort = HttpOutcome::TooLarge;
        return 0;
    }
    if (t.request->requireLength && static_cast<std::int64_t>(r.received + bytes) > r.contentLength) {
        t.abort = HttpOutcome::WrongLength;
        return 0;
    }
    r.body.append(data, bytes);
    r.received += bytes;
    if (t.request->onChunk && !t.request->onChunk(std::string_view(data, bytes), r.received)) {
        t.abort = HttpOutcome::Stopped;
        return 0;
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto& t = *static_cast<Transfer*>(user);
    if (down != t.lastDown || up != t.lastUp) {
        t.lastDown = down;
        t.lastUp = up;
        t.touch();
    }
    if (t.cancel->load()) {
        t.abort = HttpOutcome::Cancelled;
        return 1;
    }
    return 0;
}

// libcurl sends a request again, for instance on a new connection after a
// kept one died without an answer, and it asks here before every attempt.
// The host may have acted on the request already (a purchase), so a request
// is never sent a second time: the exchange fails instead.
int onPrerequest(void* user, char*, char*, int, int)
{
    auto& t = *static_cast<Transfer*>(user);
    if (t.attempts++ == 0)
        return CURL_PREREQFUNC_OK;
    t.abort = HttpOutcome::ConnectionLost;
    return CURL_PREREQFUNC_ABORT;
}

struct HeaderList {
    const CurlLibrary& api;
    curl_slist* list = nullptr;
    explicit HeaderList(const CurlLibrary& library) : api(library) {}
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    ~HeaderList() { api.slist_free_all(list); }
    bool add(const std::string& line)
    {
        curl_slist* next = api.slist_append(list, line.c_str());
        if (!next)
            return false;
        list = next;
        return true;
    }
};

} // namespace

// libcurl's callbacks point into it, so it stays where it was made.
struct HttpClient::Exchange {
    HttpRequest request;
    Completion done;
    // From the first step on.
    std::optional<EasyHandle> handle;
    std::optional<HeaderList> headers;
    std::string url;
    Transfer transfer;
    HttpResult result;
    bool begun = false;
    bool added = false; // in the multi handle
};

HttpClient::HttpClient(HttpEndpoint endpoint, HttpOptions options)
    : m_endpoint(std::move(endpoint))
    , m_options(std::move(options))
    , m_curl(std::make_unique<Curl>())
{
    if (!HttpEndpoint::isValidHost(m_endpoint.host))
        return;
    m_valid = true;
    m_worker = std::thread([this] { run(); });
}

bool HttpClient::setUp()
{
    Curl& c = *m_curl;
    c.api = CurlLibrary::load(c.failure, m_options.curlLibrary.empty() ? nullptr : m_options.curlLibrary.c_str());
    if (!c.api)
        return false;
    c.multi = c.api->multi_init();
    c.share = c.api->share_init();
    if (!c.multi || !c.share) {
        c.failure = "libcurl could not make its handles";
        return false;
    }
    // One thread at a time uses the share handle (see HttpClient::m_curl), so
    // it needs no lock functions.
    // Every option is set on a trial handle once, so that an exchange cannot
    // meet a setting this libcurl refuses.
    EasyHandle trial(*c.api);
    if (c.api->share_setopt(c.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK || !trial.easy
        || !configure(trial.easy)) {
        c.failure = "libcurl refuses a setting every exchange needs";
        return false;
    }
    // From here on a worker in libcurl's poll is woken this way. This
    // wake-up stays pending, so the first exchange's first poll returns at once.
    if (c.api->multi_wakeup(c.multi) != CURLM_OK) {
        c.failure = "libcurl's wake-up does not work";
        return false;
    }
    // Published under the lock that guards the state the worker checks
    // before each wait: a change made before this is seen by that check, one
    // made after it wakes the poll.
    const curl_version_info_data* version = c.api->version_info(CURLVERSION_NOW);
    const bool quickLookup = version && (version->features & CURL_VERSION_ASYNCHDNS) != 0;
    std::lock_guard guard(m_lock);
    m_wakeable = c.multi;
    m_quickLookup = quickLookup;
    return true;
}

void HttpClient::wakeWorkerLocked()
{
    m_wake.notify_one();
    if (m_wakeable && m_active)
        m_curl->api->multi_wakeup(static_cast<CURLM*>(m_wakeable));
}

bool HttpClient::configure(void* handle) const
{
    CURL* e = handle;
    const CurlLibrary& api = *m_curl->api;
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(api.easy_setopt(e, CURLOPT_ERRORBUFFER, m_curl->error));
    set(api.easy_setopt(e, CURLOPT_SHARE, m_curl->share));
    // An empty proxy name also overrides the proxy variables of the environment.
    set(api.easy_setopt(e, CURLOPT_PROXY, ""));
    set(api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(api.easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeoutMs)));
    set(api.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.totalTimeoutMs)));
    // A kept connection idle for longer may be closed by the host just as a
    // request goes out on it; that request fails, as it is never sent twice.
    set(api.easy_setopt(e, CURLOPT_MAXAGE_CONN, kMaxIdleReuseSeconds));
    set(api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBody)));
    set(api.easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
    set(api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!m_options.caFile.empty())
        set(api.easy_setopt(e, CURLOPT_CAINFO, m_options.caFile.c_str()));
    if (!m_options.userAgent.empty())
        set(api.easy_setopt(e, CURLOPT_USERAGENT, m_options.userAgent.c_str()));
    set(api.easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader));
    set(api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody));
    set(api.easy_setopt(e, CURLOPT_PREREQFUNCTION, &onPrerequest));
    set(api.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress));
    set(api.easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
    return ok;
}

HttpClient::~HttpClient()
{
    shutdown();
}

bool HttpClient::isValidRequest(const HttpRequest& request)
{
    if (request.method != "GET" && request.method != "POST")
        return false;
    if (request.path.empty() || request.path.front() != '/')
        return false;
    for (unsigned char c : request.path) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    for (const std::string& line : request.headers) {
        if (line.find_first_of("\r\n") != std::string::npos || line.find(':') == std::string::npos)
            return false;
    }
    return true;
}

bool HttpClient::start(HttpRequest request, Completion done)
{
    if (!m_valid || !isValidRequest(request))
        return false;
    auto exchange = std::make_unique<Exchange>();
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    {
        std::lock_guard guard(m_lock);
        if (m_stopping || m_job || m_active)
            return false;
        const bool here = m_wakeable && m_quickLookup && exchange->request.method == "POST" &&
                          SteadyClock::now() < m_keptUntil;
        if (!here) {
            m_job = std::move(exchange);
            wakeWorkerLocked();
            return true;
        }
        // Claimed: the worker stays idle and other starts are refused until
        // the hand-over below, so libcurl's handles are this thread's.
        m_active = true;
    }
    begin(*exchange);
    if (exchange->added) {
        int running = 0;
        m_curl->api->multi_perform(m_curl->multi, &running);
    }
    std::lock_guard guard(m_lock);
    m_job = std::move(exchange);
    m_wake.notify_one();
    return true;
}

bool HttpClient::isBusy() const
{
    std::lock_guard guard(m_lock);
    return m_job != nullptr || m_active;
}

void HttpClient::cancel()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_job && !m_active)
            return;
        m_cancel.store(true);
        wakeWorkerLocked();
    }
}

void HttpClient::shutdown()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        if (m_job || m_active)
            m_cancel.store(true);
        wakeWorkerLocked();
    }
    if (m_worker.joinable())
        m_worker.join();
}

void HttpClient::run()
{
    // Loading the library maps two dozen libraries, which would compete with
    // the process's first picture: it waits for the first exchange, or for
    // the start-up to have had a moment.
    {
        std::unique_lock guard(m_lock);
        m_wake.wait_for(guard, std::chrono::milliseconds(kSetUpDelayMs),
                        [this] { return m_stopping || m_job != nullptr; });
        if (m_stopping && !m_job)
            return;
    }
    const bool ready = setUp();
    if (!ready)
        std::fprintf(stderr, "DravikTV: no HTTP exchange can be made: %s\n", m_curl->failure.c_str());
    for (;;) {
        std::unique_ptr<Exchange> exchange;
        {
            std::unique_lock guard(m_lock);
            // A start() that claimed the client hands its exchange over even
            // when a shutdown came meanwhile.
            m_wake.wait(guard, [this] { return m_job != nullptr || (m_stopping && !m_active); });
            if (!m_job)
                return; // stopping with nothing in hand
            exchange = std::move(m_job);
            m_active = true;
        }
        HttpResult result;
        if (ready) {
            result = perform(*exchange);
        } else {
            result.outcome = HttpOutcome::Failed;
            result.detail = m_curl->failure;
        }
        {
            std::lock_guard guard(m_lock);
            m_active = false;
            m_cancel.store(false);
            // A failed or cancelled exchange may have closed its connection,
            // and an answer may have said that it closes it.
            const bool kept = result.outcome == HttpOutcome::Ok && !exchange->transfer.closesConnection;
            m_keptUntil = kept ? SteadyClock::now() + kKeptFor : SteadyClock::time_point{};
        }
        // Not busy any more: the completion may already start the next exchange.
        if (exchange->done)
            exchange->done(std::move(result));
    }
}

void HttpClient::begin(Exchange& x)
{
    const CurlLibrary& api = *m_curl->api;
    x.begun = true;
    const HttpRequest& request = x.request;
    CURL* e = x.handle.emplace(api).easy;
    m_curl->error[0] = '\0';
    x.url = m_endpoint.origin() + request.path;
    HeaderList& headers = x.headers.emplace(api);
    bool ok = e && configure(e) && headers.add("Expect:");
    for (const std::string& line : request.headers)
        ok = ok && headers.add(line);

    Transfer& t = x.transfer;
    t.request = &request;
    t.result = &x.result;
    t.curl = &api;
    t.easy = e;
    t.maxBody = m_options.maxBody;
    t.cancel = &m_cancel;
    t.touch();

    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(api.easy_setopt(e, CURLOPT_URL, x.url.c_str()));
    set(api.easy_setopt(e, CURLOPT_HTTPHEADER, headers.list));
    if (request.method == "POST") {
        // Not copied: the body outlives the exchange. A small one leaves in
        // the same write as the headers.
        set(api.easy_setopt(e, CURLOPT_POST, 1L));
        set(api.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
        set(api.easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data()));
    } else {
        set(api.easy_setopt(e, CURLOPT_HTTPGET, 1L));
        // A GET (a measuring download, cut short on purpose) opens a
        // connection of its own, so that cutting it never closes the kept one.
        set(api.easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L));
    }
    set(api.easy_setopt(e, CURLOPT_PREREQDATA, &t));
    set(api.easy_setopt(e, CURLOPT_HEADERDATA, &t));
    set(api.easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(api.easy_setopt(e, CURLOPT_XFERINFODATA, &t));
    x.added = ok && api.multi_add_handle(m_curl->multi, e) == CURLM_OK;
}

HttpResult HttpClient::perform(Exchange& x)
{
    if (!x.begun && m_cancel.load()) {
        HttpResult result;
        result.outcome = HttpOutcome::Cancelled;
        return result;
    }
    if (!x.begun)
        begin(x);
    HttpResult& result = x.result;
    if (!x.added) {
        x.handle.reset();
        x.headers.reset();
        result.outcome = HttpOutcome::InvalidRequest;
        return std::move(result);
    }
    const CurlLibrary& api = *m_curl->api;
    const HttpRequest& request = x.request;
    CURL* e = x.handle->easy;
    Transfer& t = x.transfer;

    std::optional<CURLcode> code;
    int running = 1;
    while (!code) {
        if (api.multi_perform(m_curl->multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = api.multi_info_read(m_curl->multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == e)
                code = msg->data.result;
        }
        if (code || running == 0)
            break;
        if (m_cancel.load()) {
            t.abort = HttpOutcome::Cancelled;
            break;
        }
        const auto idle = SteadyClock::now() - t.lastActivity;
        const auto stall = std::chrono::milliseconds(m_options.stallTimeoutMs);
        if (idle >= stall) {
            t.abort = HttpOutcome::TimedOut;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stall - idle).count();
        api.multi_poll(m_curl->multi, nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 100)), nullptr);
    }
    // Removing the handle ends an unfinished exchange and closes its
    // connection; a finished one leaves its connection in the multi's cache.
    api.multi_remove_handle(m_curl->multi, e);

    result.detail = m_curl->error;
    if (t.abort) {
        result.outcome = *t.abort;
    } else if (!code) {
        result.outcome = HttpOutcome::Failed;
    } else {
        result.outcome = outcomeOf(*code);
        if (result.detail.empty() && *code != CURLE_OK)
            result.detail = api.easy_strerror(*code);
    }
    if (result.outcome == HttpOutcome::Ok) {
        if (!t.headersDone || result.status < 200 || result.status > 299)
            result.outcome = HttpOutcome::BadStatus;
        else if (request.requireLength && static_cast<std::int64_t>(result.received) != result.contentLength)
            result.outcome = HttpOutcome::WrongLength;
    }
    if (result.outcome != HttpOutcome::Ok)
        result.body.clear();
    // Gone before the worker lets go of libcurl's handles.
    x.handle.reset();
    x.headers.reset();
    return std::move(result);
}

} // namespace plat
