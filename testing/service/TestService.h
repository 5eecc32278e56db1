#pragma once

#include "testing/service/ExchangeScript.h"
#include "testing/service/RecordedBatch.h"
#include "testing/service/RequestKind.h"
#include "testing/service/TlsMode.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace KivoTalk {
class SimpleRequestType;
class SimpleResponseType;
}

namespace testservice {

// The client speaks HTTPS to a service exactly when its port is this one, so
// a service on "any free port" is never given it.
inline constexpr std::uint16_t kClientHttpsPort = 33443;

struct TestServiceOptions {
    std::string address = "127.0.0.1"; // must be a loopback address (127.0.0.0/8 or ::1)
    std::uint16_t port = 0;            // 0: any free port but kClientHttpsPort
    TlsMode tls = TlsMode::None;
    // Where the TLS material is written; empty: a new temporary folder,
    // removed when the service is destroyed.
    std::filesystem::path certificateFolder;
};

// The operator's service on loopback, for tests and the demo. It takes POST
// "/?action=kivotalk&pad=0", reads each body as a batch document, records it,
// and answers with one element per request, by position. Each element comes
// from, in this order: a scripted failure (failRequests), a one-shot answer
// queued for the kind, the answer set for the kind, or the basic answer
// (BasicAnswers.h). An ExchangeScript
// queued for the next POST can add a batch exception, cut or pad the
// answers, hold them, or spoil the HTTP answer (Misbehaviour.h).
//
// Threads: every member may be called from any thread; answerers run on the
// server's threads, without the service's lock held.
class TestService {
public:
    static constexpr const char* kPath = "/";
    static constexpr const char* kAction = "kivotalk";
    // An answerer makes one element for one request of a batch.
    using Answerer = std::function<KivoTalk::SimpleResponseType(const KivoTalk::SimpleRequestType& request,
                                                                const RecordedBatch& batch)>;

    explicit TestService(TestServiceOptions options = {});
    ~TestService(); // stop(); removes a temporary certificate folder
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    // Binds and starts serving. False when the address is not loopback, the
    // port is taken, or the TLS material cannot be made.
    bool start();
    // Binds `port` on a random address of 127.0.0.0/8 (another run on the
    // same machine may hold the port on one of them). A client chooses HTTPS
    // by port 33443, so HTTPS tests use this with 33443.
    bool startOnLoopbackPort(std::uint16_t port, int attempts = 32);
    // Releases held and stalled answers and stops. Idempotent.
    void stop();
    bool isRunning() const;

    std::string address() const;
    std::uint16_t port() const;
    // "address:port", the client's HOST setting; IPv6 addresses in brackets.
    std::string hostValue() const;
    // The test CA's PEM file; empty without TLS.
    std::filesystem::path caFile() const;

    // ---- Answers
    void setAnswer(RequestKind kind, Answerer answerer);
    void setAnswer(RequestKind kind, const KivoTalk::SimpleResponseType& element);
    // Every later request of the kind is answered with an exception element.
    void setException(RequestKind kind, int code, std::string message);
    void queueAnswer(RequestKind kind, Answerer answerer);
    void queueAnswer(RequestKind kind, const KivoTalk::SimpleResponseType& element);
    void queueException(RequestKind kind, int code, std::string message);
    // Picks requests of a kind by their content.
    using RequestMatch = std::function<bool(const KivoTalk::SimpleRequestType& request)>;
    // The next `times` requests of `kind` that `match` accepts (every one
    // when `match` is null) fail; later ones are answered as usual. With
    // Misbehaviour::None the request gets an exception element (code 500);
    // otherwise the whole POST carrying it is spoilt that way (a 500 status,
    // a reset, a stall), as a failing server would.
    void failRequests(RequestKind kind, RequestMatch match, std::size_t times,
                      Misbehaviour how = Misbehaviour::None);
    // Forgets every set and queued answer, script and failure.
    void clearAnswers();
    // The echo value of later answers; none: answers carry none. By default
    // the answer to POST n carries "echo-n".
    void setEchoValue(std::optional<std::string> value);

    // A GET of `path` (without query) answers `content` with status 200.
    void serveFile(std::string path, std::string content);

    // ---- Exchanges
    // Applies to the next POST that has no script yet, first queued first.
    void queueExchange(ExchangeScript script);
    void queueMisbehaviour(Misbehaviour misbehaviour, std::size_t times = 1);

    // Later answers wait (after their batch is recorded) until release().
    void hold();
    // Lets every waiting answer go (stalled ones are reset) and ends hold().
    void release();
    std::size_t heldCount() const;
    bool waitForHeld(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // ---- Read back
    std::vector<RecordedBatch> batches() const;
    std::size_t batchCount() const;
    std::optional<RecordedBatch> batch(std::size_t index) const;
    bool waitForBatches(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clearBatches();

private:
    struct Server;
    struct KindAnswers {
        std::deque<Answerer> once;
        Answerer always;
    };
    struct Failure {
        RequestKind kind;
        RequestMatch match;
        std::size_t left;
        Misbehaviour how;
    };
    struct Reply {
        int status = 200;
        std::string body;
        Misbehaviour misbehaviour = Misbehaviour::None;
    };

    Reply handle(RecordedBatch& batch, const ExchangeScript& script);
    ExchangeScript takeScript();
    Answerer answererFor(RequestKind kind);
    // Counts the request against the first failure that picks it.
    std::optional<Misbehaviour> failureFor(RequestKind kind, const KivoTalk::SimpleRequestType& request);
    // Blocks while the exchange is held; false when the service is stopping.
    bool waitWhileHeld(bool scripted);
    bool waitForRelease(std::chrono::milliseconds limit);
    bool bind(const std::string& address);

    TestServiceOptions m_options;
    std::filesystem::path m_certificateFolder;
    bool m_ownsCertificateFolder = false;
    std::filesystem::path m_caFile;

    mutable std::mutex m_lock; // guards everything below but m_server and m_thread
    mutable std::condition_variable m_changed;
    std::map<RequestKind, KindAnswers> m_answers;
    std::map<std::string, std::shared_ptr<const std::string>> m_files;
    std::deque<ExchangeScript> m_scripts;
    std::vector<Failure> m_failures;
    std::optional<std::string> m_echo;
    bool m_echoByIndex = true;
    bool m_holding = false;
    std::uint64_t m_releases = 0;
    std::size_t m_held = 0;
    bool m_stopping = false;
    std::vector<RecordedBatch> m_batches;
    std::size_t m_posts = 0;
    std::size_t m_serial = 0;
    std::uint16_t m_port = 0;
    std::string m_address;

    std::unique_ptr<Server> m_server;
    std::thread m_thread;
};

} // namespace testservice
