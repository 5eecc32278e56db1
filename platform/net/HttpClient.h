#pragma once

#include "platform/net/HttpEndpoint.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

// An HTTP/1.1 client for one host with its own worker thread; a connection
// used less than two seconds ago is used again. One exchange at a time, and
// each request leaves at most once: when a connection dies before the answer,
// the exchange fails and the request is never sent again on another one.
//
// Every exchange is direct (no proxy, whatever the environment says), never
// follows a redirect, sends no "Expect" header, and over HTTPS needs TLS 1.2
// or later with the peer's certificate and name verified. Only 2xx answers
// succeed; by default the answer must carry a Content-Length above 0 that its
// body matches, and no body may exceed options.maxBody.
//
// Threads: start, cancel and shutdown may be called from any thread but the
// worker; the completion runs on the worker and must not touch UI state.
// Between exchanges the worker sleeps in libcurl's poll; start, cancel and
// shutdown wake it with libcurl's wake-up.
class HttpClient {
public:
    using Completion = std::function<void(HttpResult result)>;

    HttpClient(HttpEndpoint endpoint, HttpOptions options);
    ~HttpClient(); // shutdown()
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // False when the HTTP library or the worker could not be set up.
    bool isValid() const { return m_valid; }
    const HttpEndpoint& endpoint() const { return m_endpoint; }
    const HttpOptions& options() const { return m_options; }

    // Hands one exchange to the worker; `done` is called there exactly once.
    // False, and `done` is never called, when an exchange is queued or under
    // way, the request is malformed, or the client is shut down.
    bool start(HttpRequest request, Completion done);
    // True from a successful start until just before its completion runs.
    bool isBusy() const;
    // Ends the exchange in hand (queued or under way) with HttpOutcome::Cancelled.
    void cancel();
    // Cancels, then stops and joins the worker. Later starts answer false.
    // Idempotent; never from the worker itself.
    void shutdown();

    static bool isValidRequest(const HttpRequest& request);

private:
    static constexpr long kMaxIdleReuseSeconds = 1; // libcurl: reused while idle under 2 s
    static constexpr int kIdleWaitMs = 60000; // an idle worker's poll; a wake-up ends it early

    struct Curl;
    struct Job {
        HttpRequest request;
        Completion done;
    };

    void run();
    HttpResult perform(Job& job);
    // Sets the options every exchange shares on a new easy handle (a CURL*).
    bool configure(void* easy) const;

    const HttpEndpoint m_endpoint;
    const HttpOptions m_options;
    std::unique_ptr<Curl> m_curl; // used by the worker only (the wake-up excepted)
    bool m_valid = false;

    mutable std::mutex m_lock; // guards m_job, m_active, m_stopping
    std::optional<Job> m_job; // queued, not yet taken by the worker
    bool m_active = false;    // the worker is performing an exchange
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false}; // the exchange in hand is to end
    std::thread m_worker; // last: started once everything above exists
};

} // namespace plat
