/*
 * Runs an HTTP or HTTPS server on a loopback address that records batches and answers them as a
 * test has scripted. A POST is decoded, takes the next queued script, gets its answer from
 * handle(), is recorded, may wait while held, and is then sent intact or spoiled. The server
 * handles requests on its own threads, so scripts, answers, records and counters are shared under
 * m_lock, and m_changed signals new batches, held requests and releases. start() or
 * startOnLoopbackPort() comes first; stop() wakes waiting handlers before it joins the server
 * thread.
 */
#include "testing/service/TestService.h"

#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/ByteArrayWriter.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/Marshaller.h"
#include "bindings/KivoTalk/Unmarshaller.h"
#include "testing/service/BasicAnswers.h"
#include "testing/service/TestCertificates.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <random>
#include <set>

namespace testservice {

namespace {

// Upper limit for a stalled exchange, so that a handler whose test never calls release() still
// ends.
constexpr auto kMaxStall = std::chrono::seconds(60);

// Holds a TCP port of a numeric address while it lives: a bind of the same
// address to any free port is then never given that port.
class PortHold {
public:
    // The address must be numeric, which avoids any name lookup. The socket is bound but never
    // listens; binding alone reserves the port. Any failure leaves m_fd at -1 and is not reported.
    PortHold(const std::string& address, std::uint16_t port)
    {
        addrinfo hints{};
        hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
            return;
        m_fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // When the bind fails the port is someone else's, which keeps it from us as well.
        if (m_fd >= 0 && ::bind(m_fd, found->ai_addr, found->ai_addrlen) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        freeaddrinfo(found);
    }
    ~PortHold()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;

private:
    int m_fd = -1;
};

bool isLoopback(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// The inodes of the TCP sockets whose local and remote ports are these, from
// the kernel's socket tables (which list other processes' sockets too).
std::set<std::string> socketLinks(int localPort, int remotePort)
{
    std::set<std::string> links;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // column titles
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
            unsigned long inode = 0;
            // The inode is the tenth column; the nine before it are read to get there, and a line
            // that does not fit is skipped.
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                  inode))
                continue;
            // The tables write addresses and ports in hexadecimal, as in "0100007F:1F90", where
            // the port after the last colon is 8080.
            const auto portIn = [](const std::string& address) {
                const std::size_t colon = address.rfind(':');
                return colon == std::string::npos ? -1 : std::stoi(address.substr(colon + 1), nullptr, 16);
            };
            // The order of the ports picks out the server's end. With the server on 8080 and a
            // client on 50000, the client's own socket is listed as 50000 to 8080 and does not
            // match, even when both run in this process.
            if (portIn(local) == localPort && portIn(remote) == remotePort)
                links.insert("socket:[" + std::to_string(inode) + "]");
        }
    }
    return links;
}

// The server's end of the connection a request came on. Only links are read
// here, so no descriptor of another thread is touched.
int socketOf(const httplib::Request& req)
{
    // A TLS session knows its descriptor. For a plain connection it is found by matching the
    // socket links from the kernel tables against this process's open descriptors.
    if (req.ssl)
        return SSL_get_fd(req.ssl);
    const std::set<std::string> links = socketLinks(req.local_port, req.remote_port);
    if (links.empty())
        return -1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        // A descriptor closed during the scan gives an empty link text, which is not in the set,
        // so the entry is passed over.
        if (!links.count(std::filesystem::read_symlink(entry.path(), linkError).string()))
            continue;
        int fd = -1;
        const std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec == std::errc())
            return fd;
    }
    return -1;
}

// Aborts the connection: the peer sees a reset, and the server's own write fails.
void resetConnection(const httplib::Request& req)
{
    const int fd = socketOf(req);
    if (fd < 0)
        return;
    // Lingering with a time of zero makes the close of the socket drop unsent data and send a
    // reset. The closing itself is left to the server, which owns the descriptor; closing it here
    // could hit a descriptor reused by another thread.
    linger abortive{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::shutdown(fd, SHUT_RDWR);
}

// Closes the connection in order: the peer reads the end of the stream.
void closeConnection(const httplib::Request& req)
{
    const int fd = socketOf(req);
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

// Writes `bytes` on the connection as they are, past the server's own framing.
void sendRaw(const httplib::Request& req, const std::string& bytes)
{
    if (req.ssl) {
        SSL_write(const_cast<SSL*>(req.ssl), bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    const int fd = socketOf(req);
    // send() may accept part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a write to a closed connection into an error; without it SIGPIPE could end the test
    // process.
    for (std::size_t sent = 0; fd >= 0 && sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

// Gives an empty string when marshalling fails.
std::string marshalled(const KivoTalk::KivotalkResponseType& answer)
{
    KivoTalk::ByteArray bytes;
    KivoTalk::ByteArrayWriter writer(bytes);
    KivoTalk::Marshaller marshaller(writer);
    if (!marshaller.marshallKivotalkResponse(answer))
        return {};
    return bytes.toString();
}

KivoTalk::SimpleResponseType exceptionElement(int code, const std::string& message)
{
    KivoTalk::SimpleResponseType element;
    auto& e = element.exception.emplace();
    e.code = code;
    e.message = message;
    return element;
}

} // namespace

// Holds either a plain server or an SSLServer, both driven through the common base class.
struct TestService::Server {
    std::unique_ptr<httplib::Server> http;
};

TestService::TestService(TestServiceOptions options)
    : m_options(std::move(options))
{
}

// The handlers capture this, so the server has to be stopped before any member goes. The
// certificate folder is deleted only if bind() created it; a folder named in the options stays.
TestService::~TestService()
{
    stop();
    if (m_ownsCertificateFolder) {
        std::error_code ec;
        std::filesystem::remove_all(m_certificateFolder, ec);
    }
}

bool TestService::start()
{
    // m_server stays set until stop(), so a second start is refused while the first is in force.
    if (m_server)
        return false;
    return bind(m_options.address);
}

bool TestService::startOnLoopbackPort(std::uint16_t port, int attempts)
{
    if (m_server)
        return false;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> part(1, 254);
    m_options.port = port;
    for (int i = 0; i < attempts; ++i) {
        const std::string address = "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) +
                                    "." + std::to_string(part(random));
        if (bind(address))
            return true;
    }
    return false;
}

bool TestService::bind(const std::string& address)
{
    // Checked before anything is created, so the service cannot be reached from other machines.
    if (!isLoopback(address))
        return false;

    std::unique_ptr<httplib::Server> http;
    if (m_options.tls == TlsMode::None) {
        http = std::make_unique<httplib::Server>();
    } else {
        // The folder is chosen once and kept for later attempts and restarts.
        if (m_certificateFolder.empty()) {
            if (!m_options.certificateFolder.empty()) {
                m_certificateFolder = m_options.certificateFolder;
            } else {
                char pattern[] = "/tmp/dravik-testservice-XXXXXX";
                if (!mkdtemp(pattern))
                    return false;
                m_certificateFolder = pattern;
                m_ownsCertificateFolder = true;
            }
        }
        // Keys and certificates are made anew for each attempt, because the address is one of the
        // certificate's names. Files from an earlier attempt are overwritten.
        auto material = TestCertificates::generate(m_options.tls, {"localhost", address});
        auto files = material ? material->write(m_certificateFolder) : std::nullopt;
        if (!files)
            return false;
        m_caFile = files->ca;
        http = std::make_unique<httplib::SSLServer>(files->certificate.c_str(), files->key.c_str());
    }
    if (!http->is_valid())
        return false;

    // Only SO_REUSEADDR: port sharing would let two services bind one address.
    http->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http->set_keep_alive_timeout(2);
    // A kept connection serves every request of a session (the library's
    // default closes it after five), so a request can meet a connection that
    // earlier exchanges used.
    http->set_keep_alive_max_count(100000);
    // Headers and body go in separate writes; without this the body waits
    // for the client's delayed acknowledgement.
    http->set_tcp_nodelay(true);
    http->set_read_timeout(5);
    http->set_write_timeout(5);
    // The limit is 16 MiB, or 16777216 bytes; the library refuses a larger body.
    http->set_payload_max_length(16 * 1024 * 1024);

    http->Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
        // A POST with another action gets 404 before anything is recorded, so it uses up neither a
        // script nor an index.
        if (req.get_param_value("action") != kAction) {
            res.status = 404;
            return;
        }
        RecordedBatch batch;
        batch.method = req.method;
        batch.target = req.target;
        for (const auto& [key, value] : req.headers)
            batch.headers.emplace_back(key, value);
        batch.body = req.body;
        batch.document = KivoTalk::Unmarshaller(req.body).unmarshallKivotalkRequest();

        const ExchangeScript script = takeScript();
        {
            std::lock_guard guard(m_lock);
            // clearBatches() does not reset this counter. After three batches and a clear, the
            // next one has index 3 but sits at position 0 of the list.
            batch.index = m_posts++;
        }
        const Reply reply = handle(batch, script);
        {
            std::lock_guard guard(m_lock);
            // The record is stored after handle(), which fills in its answer, and before anything
            // is sent. A client that has its answer can therefore count on the batch being listed,
            // and a held batch can already be inspected.
            m_batches.push_back(batch);
        }
        m_changed.notify_all();

        // False means the service is stopping, so the exchange is cut off instead of answered.
        if (!waitWhileHeld(script.hold)) {
            resetConnection(req);
            return;
        }
        switch (reply.misbehaviour) {
        case Misbehaviour::Stall:
            waitForRelease(kMaxStall);
            resetConnection(req);
            return;
        case Misbehaviour::Reset:
            resetConnection(req);
            return;
        case Misbehaviour::Close:
            closeConnection(req);
            return;
        case Misbehaviour::RawAnswer:
            sendRaw(req, reply.body);
            closeConnection(req);
            return;
        case Misbehaviour::ShortBody: {
            // The library calls the provider after this handler has returned, so the lambda shares
            // ownership of the text.
            auto text = std::make_shared<std::string>(reply.body);
            res.status = reply.status;
            res.set_content_provider(text->size(), "application/xml",
                                     [text](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // For a body of 10 bytes the first call writes 9. The
                                         // next call comes with offset 9, and 9 + 1 >= 10 returns
                                         // false, which makes the library give up the connection
                                         // with one promised byte missing.
                                         if (offset + 1 >= text->size())
                                             return false;
                                         sink.write(text->data() + offset, text->size() - 1 - offset);
                                         return true;
                                     });
            return;
        }
        case Misbehaviour::NoLength: {
            auto text = std::make_shared<std::string>(reply.body);
            res.status = reply.status;
            res.set_chunked_content_provider("application/xml", [text](std::size_t offset, httplib::DataSink& sink) {
                if (offset < text->size())
                    sink.write(text->data() + offset, text->size() - offset);
                // The whole text goes out in the first call, and done() then ends the chunked
                // stream.
                sink.done();
                return true;
            });
            return;
        }
        case Misbehaviour::ZeroLength:
            res.status = 200;
            res.set_content("", "application/xml");
            return;
        case Misbehaviour::ServerError:
        case Misbehaviour::None:
            // Both cases send the body intact; handle() has already put 500 or 200 into the
            // status.
            res.status = reply.status;
            res.set_content(reply.body, "application/xml");
            return;
        }
    });

    http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::shared_ptr<const std::string> content;
        {
            std::lock_guard guard(m_lock);
            auto it = m_files.find(req.path);
            // Sharing the pointer lets the lock go before the content is copied, and serveFile()
            // may replace the entry meanwhile without disturbing this answer.
            if (it != m_files.end())
                content = it->second;
        }
        if (!content) {
            res.status = 404;
            return;
        }
        res.status = 200;
        res.set_content(*content, "application/octet-stream");
    });

    int bound = 0;
    if (m_options.port == 0) {
        // Otherwise a client would now and then speak TLS to a plain service.
        const PortHold https(address, kClientHttpsPort);
        bound = http->bind_to_any_port(address);
        // PortHold does not report failure, so the port number is checked here as well.
        if (bound <= 0 || bound == kClientHttpsPort)
            return false;
    } else {
        if (!http->bind_to_port(address, m_options.port))
            return false;
        bound = m_options.port;
    }
    {
        // This must be done before the thread starts: after an earlier stop(), a request that
        // still saw m_stopping set would be reset.
        std::lock_guard guard(m_lock);
        m_address = address;
        m_port = static_cast<std::uint16_t>(bound);
        m_stopping = false;
    }
    m_server = std::make_unique<Server>();
    m_server->http = std::move(http);
    // The thread uses a plain pointer; m_server keeps the object alive until stop() has joined the
    // thread.
    httplib::Server* server = m_server->http.get();
    m_thread = std::thread([server] { server->listen_after_bind(); });
    // The server only takes a stop once it listens: wait for that, so that
    // start() followed at once by stop() cannot hang.
    for (int i = 0; i < 5000 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server->is_running();
}

// Waiting handlers are woken first, because the server cannot finish while one of them is still
// blocked. Only after the join is the server destroyed. Calling this without a running server, or
// twice, does no harm.
void TestService::stop()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        ++m_releases;
    }
    m_changed.notify_all();
    if (m_server)
        m_server->http->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

bool TestService::isRunning() const
{
    return m_server && m_server->http->is_running();
}

std::string TestService::address() const
{
    std::lock_guard guard(m_lock);
    return m_address;
}

std::uint16_t TestService::port() const
{
    std::lock_guard guard(m_lock);
    return m_port;
}

std::string TestService::hostValue() const
{
    std::lock_guard guard(m_lock);
    const bool v6 = m_address.find(':') != std::string::npos;
    return (v6 ? "[" + m_address + "]" : m_address) + ":" + std::to_string(m_port);
}

std::filesystem::path TestService::caFile() const
{
    return m_caFile;
}

// Sets the lasting answer for a kind. Answers queued with queueAnswer() are used up before it, and
// without either the basic answer applies.
void TestService::setAnswer(RequestKind kind, Answerer answerer)
{
    std::lock_guard guard(m_lock);
    m_answers[kind].always = std::move(answerer);
}

void TestService::setAnswer(RequestKind kind, const KivoTalk::SimpleResponseType& element)
{
    // The lambda keeps its own copy of the element and returns it for each request.
    setAnswer(kind, [element](const KivoTalk::SimpleRequestType&, const RecordedBatch&) { return element; });
}

void TestService::setException(RequestKind kind, int code, std::string message)
{
    setAnswer(kind, exceptionElement(code, message));
}

void TestService::queueAnswer(RequestKind kind, Answerer answerer)
{
    std::lock_guard guard(m_lock);
    m_answers[kind].once.push_back(std::move(answerer));
}

void TestService::queueAnswer(RequestKind kind, const KivoTalk::SimpleResponseType& element)
{
    queueAnswer(kind, [element](const KivoTalk::SimpleRequestType&, const RecordedBatch&) { return element; });
}

void TestService::queueException(RequestKind kind, int code, std::string message)
{
    queueAnswer(kind, exceptionElement(code, message));
}

void TestService::failRequests(RequestKind kind, RequestMatch match, std::size_t times, Misbehaviour how)
{
    // failureFor() counts down before it compares with zero, so a rule starting at zero would pass
    // it instead of being removed.
    if (times == 0)
        return;
    std::lock_guard guard(m_lock);
    m_failures.push_back({kind, std::move(match), times, how});
}

// Drops answers, exchange scripts and failure rules. The echo value, served files, recorded
// batches and a current hold stay.
void TestService::clearAnswers()
{
    std::lock_guard guard(m_lock);
    m_answers.clear();
    m_scripts.clear();
    m_failures.clear();
}

void TestService::setEchoValue(std::optional<std::string> value)
{
    std::lock_guard guard(m_lock);
    // From here on the given value replaces the "echo-" texts built from the batch index; nullopt
    // leaves the echo value out of the answers.
    m_echoByIndex = false;
    m_echo = std::move(value);
}

void TestService::serveFile(std::string path, std::string content)
{
    std::lock_guard guard(m_lock);
    m_files[std::move(path)] = std::make_shared<const std::string>(std::move(content));
}

void TestService::queueExchange(ExchangeScript script)
{
    std::lock_guard guard(m_lock);
    m_scripts.push_back(std::move(script));
}

void TestService::queueMisbehaviour(Misbehaviour misbehaviour, std::size_t times)
{
    ExchangeScript script;
    script.misbehaviour = misbehaviour;
    // Each repetition is a script of its own, so one POST uses up one of them.
    for (std::size_t i = 0; i < times; ++i)
        queueExchange(script);
}

// Applies to handlers that reach waitWhileHeld() from now on. Their batches are still answered
// internally and recorded, so waitForBatches() works during a hold.
void TestService::hold()
{
    std::lock_guard guard(m_lock);
    m_holding = true;
}

void TestService::release()
{
    {
        std::lock_guard guard(m_lock);
        m_holding = false;
        // Raising the counter is what wakes the waiters, including scripted holds and stalls,
        // which do not depend on m_holding.
        ++m_releases;
    }
    m_changed.notify_all();
}

// Counts exchanges waiting in waitWhileHeld(); stalled ones are not included.
std::size_t TestService::heldCount() const
{
    std::lock_guard guard(m_lock);
    return m_held;
}

bool TestService::waitForHeld(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return m_held >= count; });
}

std::vector<RecordedBatch> TestService::batches() const
{
    std::lock_guard guard(m_lock);
    // The copies share the decoded documents, so pointers from logEvents() outlive a later
    // clearBatches() as long as a copy exists.
    return m_batches;
}

std::size_t TestService::batchCount() const
{
    std::lock_guard guard(m_lock);
    return m_batches.size();
}

// The index is the position in the current list, which need not equal the record's own index.
std::optional<RecordedBatch> TestService::batch(std::size_t index) const
{
    std::lock_guard guard(m_lock);
    if (index >= m_batches.size())
        return std::nullopt;
    return m_batches[index];
}

bool TestService::waitForBatches(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return m_batches.size() >= count; });
}

void TestService::clearBatches()
{
    std::lock_guard guard(m_lock);
    m_batches.clear();
}

ExchangeScript TestService::takeScript()
{
    std::lock_guard guard(m_lock);
    // Without a queued script the exchange follows the defaults: no misbehaviour and one answer
    // per request.
    if (m_scripts.empty())
        return {};
    ExchangeScript script = std::move(m_scripts.front());
    m_scripts.pop_front();
    return script;
}

// Returns the answerer instead of calling it, so it runs outside the lock and may use the service
// itself. A queued one is removed and used once. The result is empty when the kind has neither a
// queued nor a lasting answerer.
TestService::Answerer TestService::answererFor(RequestKind kind)
{
    std::lock_guard guard(m_lock);
    auto it = m_answers.find(kind);
    if (it == m_answers.end())
        return nullptr;
    if (!it->second.once.empty()) {
        Answerer a = std::move(it->second.once.front());
        it->second.once.pop_front();
        return a;
    }
    return it->second.always;
}

std::optional<Misbehaviour> TestService::failureFor(RequestKind kind, const KivoTalk::SimpleRequestType& request)
{
    // Matchers run under the lock: they look at the request only.
    std::lock_guard guard(m_lock);
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        // The first rule that fits decides; a rule without a matcher fits every request of its
        // kind.
        if (it->kind != kind || (it->match && !it->match(request)))
            continue;
        const Misbehaviour how = it->how;
        // With times set to 2, the first match leaves 1 and the second leaves 0, which removes the
        // rule. Returning right away matters, since erase() invalidates the iterator.
        if (--it->left == 0)
            m_failures.erase(it);
        return how;
    }
    return std::nullopt;
}

// Builds the answer and decides how it will be spoiled, without sending anything. An unreadable
// body gets a batch exception with code 400 and no answer elements. Otherwise the answers follow
// the order of the requests, and a scripted batch exception can accompany them.
TestService::Reply TestService::handle(RecordedBatch& batch, const ExchangeScript& script)
{
    Misbehaviour spoil = script.misbehaviour;
    KivoTalk::KivotalkResponseType answer;
    if (script.echoValue) {
        answer.echoValue = script.echoValue;
    } else {
        std::lock_guard guard(m_lock);
        answer.echoValue = m_echoByIndex ? std::optional<std::string>("echo-" + std::to_string(batch.index)) : m_echo;
    }

    if (!batch.document) {
        auto& e = answer.exception.emplace();
        e.code = 400;
        e.message = "the batch could not be read";
    } else {
        if (script.batchExceptionCode) {
            auto& e = answer.exception.emplace();
            e.code = script.batchExceptionCode;
            e.message = script.batchExceptionMessage;
        }
        const auto& requests = batch.document->requests;
        const std::size_t count = static_cast<std::size_t>(KivoTalk::Object::arrayGetLength(requests));
        // With 5 requests, a limit of 2 answers two and a limit of 9 answers five. Requests past
        // the limit use up no queued answers or failure rules.
        const std::size_t answered = std::min(count, script.maxAnswers.value_or(count));
        for (std::size_t i = 0; i < answered; ++i) {
            const auto* request = KivoTalk::Object::arrayGetDataObject(requests, static_cast<int>(i));
            KivoTalk::SimpleResponseType element;
            if (request) {
                const RequestKind kind = kindOf(*request);
                const std::optional<Misbehaviour> failure = failureFor(kind, *request);
                // One HTTP answer can be spoiled in one way only: the script's choice comes first,
                // then the first failing request. A later rule still uses up one of its times.
                if (failure && *failure != Misbehaviour::None && spoil == Misbehaviour::None)
                    spoil = *failure;
                // A rule with None fails just this request, with an exception in its element, and
                // leaves the HTTP answer intact.
                if (failure && *failure == Misbehaviour::None) {
                    element = exceptionElement(500, "the request failed (scripted)");
                } else if (Answerer a = answererFor(kind)) {
                    element = a(*request, batch);
                } else {
                    std::size_t serial;
                    {
                        std::lock_guard guard(m_lock);
                        serial = ++m_serial;
                    }
                    element = basicAnswer(kind, *request, serial);
                }
            }
            // A null request gets an empty element, so the answers after it keep their positions.
            KivoTalk::Object::arrayAddDataObject(answer.responses,
                                                 std::make_unique<KivoTalk::SimpleResponseType>(std::move(element)));
        }
        for (std::size_t i = 0; i < script.extraAnswers; ++i)
            KivoTalk::Object::arrayAddDataObject(answer.responses, std::make_unique<KivoTalk::SimpleResponseType>());
    }

    Reply reply;
    // A raw body replaces the answer only now, after queued answers and failure rules have been
    // used up as usual.
    reply.body = script.rawBody ? *script.rawBody : marshalled(answer);
    reply.misbehaviour = spoil;
    reply.status = spoil == Misbehaviour::ServerError ? 500 : 200;
    batch.answer = reply.body;
    return reply;
}

bool TestService::waitWhileHeld(bool scripted)
{
    std::unique_lock guard(m_lock);
    if (m_stopping)
        return false;
    if (!scripted && !m_holding)
        return true;
    // Waiting for the counter to change, not for m_holding to clear, means a release() followed at
    // once by another hold() still frees this handler. A release() made before this point has no
    // effect on it.
    const std::uint64_t ticket = m_releases;
    ++m_held;
    // Wakes waitForHeld(), which watches m_held.
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return m_releases != ticket; });
    --m_held;
    // stop() raises the same counter, so the flag tells a shutdown from a release.
    return !m_stopping;
}

// Waits like waitWhileHeld(), but with a time limit and without counting as held. False means the
// limit passed without a release.
bool TestService::waitForRelease(std::chrono::milliseconds limit)
{
    std::unique_lock guard(m_lock);
    const std::uint64_t ticket = m_releases;
    return m_changed.wait_for(guard, limit, [&] { return m_releases != ticket; });
}

} // namespace testservice
