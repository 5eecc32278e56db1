#pragma once

#include "platform/net/HttpEndpoint.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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
// worker; the completion runs on the worker and must not touch UI state. A
// POST started while the last exchange's connection is still kept leaves
// from start() itself, on the caller's thread, as far as the socket takes it
// without waiting, so no thread wake-up lies between the call and the
// request on the wire; the worker takes the exchange over from there. Any
// other exchange, and the loading of libcurl, is the worker's. (Should the
// host have closed the kept connection just before, start() opens the new
// one without waiting: it does this only with a libcurl whose name lookup
// does not block.) libcurl's handles are used by one thread at a time: the
// caller only between start()'s claim of the client and its hand-over, the
// worker only with an exchange in hand. The idle worker waits on a condition
// variable; during an exchange it sleeps in libcurl's poll, which cancel and
// shutdown end with libcurl's wake-up.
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

    // Starts one exchange (on a kept connection a POST leaves before this
    // returns) and hands it to the worker; `done` is called there exactly
    // once. False, and `done` is never called, when an exchange is queued or
    // under way, the request is malformed, or the client is shut down.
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
    // A connection that ended an exchange well this recently is taken as kept.
    static constexpr std::chrono::milliseconds kKeptFor{1000};
    static constexpr int kSetUpDelayMs = 150; // the worker's wait before loading libcurl unasked

    struct Curl;
    // One exchange, from start() to its completion.
    struct Exchange;

    void run();
    // On the worker: loads libcurl, makes the handles and checks the wake-up;
    // false on failure, with the reason in the worker's state.
    bool setUp();
    // With m_lock held: wakes the worker from whichever wait it is in.
    void wakeWorkerLocked();
    // The exchange's first step: its easy handle is made and added to the
    // multi handle. By the thread that owns libcurl's handles for now.
    void begin(Exchange& exchange);
    // On the worker: takes the exchange to its end (beginning it first if no
    // one did).
    HttpResult perform(Exchange& exchange);
    // Sets the options every exchange shares on a new easy handle (a CURL*).
    bool configure(void* easy) const;

    const HttpEndpoint m_endpoint;
    const HttpOptions m_options;
    // The worker's, except between a start() that claimed the client (set
    // m_active without a job) and its hand-over; the wake-up is any thread's.
    std::unique_ptr<Curl> m_curl;
    bool m_valid = false;

    // guards m_job, m_active, m_stopping, m_wakeable, m_quickLookup, m_keptUntil
    mutable std::mutex m_lock;
    std::condition_variable m_wake; // the idle worker's wait
    std::unique_ptr<Exchange> m_job; // handed over, not yet taken by the worker
    // An exchange is under way: on the worker, or being begun by start().
    bool m_active = false;
    bool m_stopping = false;
    // The worker's multi handle (a CURLM*) once libcurl is set up and its
    // wake-up works; set once, by the worker. Null: no exchange can begin
    // anywhere but on the worker.
    void* m_wakeable = nullptr;
    // libcurl looks names up without blocking its caller; set with m_wakeable.
    bool m_quickLookup = false;
    // Until when the connection of the last exchange, which ended well, is
    // taken as kept (written by the worker when an exchange ends).
    std::chrono::steady_clock::time_point m_keptUntil{};
    std::atomic<bool> m_cancel{false}; // the exchange in hand is to end
    std::thread m_worker; // last: started once everything above exists
};

} // namespace plat
