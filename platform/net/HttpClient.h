#pragma once

#include "platform/net/HttpEndpoint.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

#include <atomic>
#include <condition_variable>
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
// libcurl is loaded and set up by the worker, off the caller's thread, at the
// first exchange or shortly after the client is made; when that fails, the
// reason goes to stderr once and every exchange fails (HttpOutcome::Failed,
// the reason in its detail).
//
// Threads: start, cancel and shutdown may be called from any thread but the
// worker; the completion runs on the worker and must not touch UI state.
// Between exchanges the worker sleeps in libcurl's poll, and start, cancel and
// shutdown wake it with libcurl's wake-up; until libcurl is set up (for good
// when that failed) it waits on a condition variable instead.
class HttpClient {
public:
    using Completion = std::function<void(HttpResult result)>;

    HttpClient(HttpEndpoint endpoint, HttpOptions options);
    ~HttpClient(); // shutdown()
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // False when the host is not a valid name or the worker could not start.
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
    static constexpr int kSetUpDelayMs = 150; // the worker's wait before loading libcurl unasked

    struct Curl;
    struct Job {
        HttpRequest request;
        Completion done;
    };

    void run();
    // On the worker: loads libcurl, makes the handles and checks the wake-up;
    // false on failure, with the reason in the worker's state.
    bool setUp();
    // With m_lock held: wakes the worker from whichever wait it is in.
    void wakeWorkerLocked();
    HttpResult perform(Job& job);
    // Sets the options every exchange shares on a new easy handle (a CURL*).
    bool configure(void* easy) const;

    const HttpEndpoint m_endpoint;
    const HttpOptions m_options;
    std::unique_ptr<Curl> m_curl; // used by the worker only (the wake-up excepted)
    bool m_valid = false;

    mutable std::mutex m_lock; // guards m_job, m_active, m_stopping, m_wakeable
    std::condition_variable m_wake; // the idle worker's wait while m_wakeable is null
    std::optional<Job> m_job; // queued, not yet taken by the worker
    bool m_active = false;    // the worker is performing an exchange
    bool m_stopping = false;
    // The worker's multi handle (a CURLM*) once libcurl is set up and its
    // wake-up works; set once, by the worker. Null: the worker waits on m_wake.
    void* m_wakeable = nullptr;
    std::atomic<bool> m_cancel{false}; // the exchange in hand is to end
    std::thread m_worker; // last: started once everything above exists
};

} // namespace plat
