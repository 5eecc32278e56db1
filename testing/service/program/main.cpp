// dravik-testservice: the demo operator on loopback, for running the client
// against something real.

#include "platform/store/RegistryStore.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// Goes to stdout both for --help and after an unknown option, whose error line goes to stderr. The
// defaults named in this text are set in main, so the two must be changed together.
void usage()
{
    std::printf(
        "usage: dravik-testservice [options]\n"
        "  --address A         loopback address to serve on (default 127.0.0.1)\n"
        "  --port N            port (default 8080; 33443 with --tls; 0 any free port)\n"
        "  --tls DIR           serve HTTPS; a test CA and certificate are made in DIR\n"
        "  --upgrade KIND      none, optional or mandatory (default none)\n"
        "  --refuse-login N    refuse every authorization with code N\n"
        "  --quiet             do not print each batch\n"
        "  --stream-port N     the stream server's RTSP port the guide's channels point at\n"
        "                      (default 8554)\n"
        "  --home DIR          point the client of application folder DIR at this service\n"
        "                      (its HOST override and the demo signing key)\n"
        "The client uses HTTPS exactly when the port is 33443.\n");
}

// The signing key of the demo configuration (64 bytes as 128 hex digits).
constexpr const char* kDemoSigningKey =
    "44726176696b2064656d6f207369676e696e67206b6579202d206e6f7420666f"
    "722075736520776974682061207265616c206f70657261746f722e2e2e2e2e21";

// Writes the settings that make a client of `home` talk to this service.
bool configureClient(const std::string& home, const std::string& hostValue)
{
    // Opens the store in the client's folder. Any failed step makes the whole function return
    // false, which main turns into exit code 1.
    auto store = plat::RegistryStore::create(home);
    if (!store)
        return false;
    plat::RegKey override, settings;
    // HOST goes under the override key and HMACKEY under the plain settings key, so both keys must
    // be open before either value is written.
    if (store->createKey(plat::RegRoot::LocalMachine, "Software\\DravikTV\\override", override,
                         plat::RegKeyOption::Persistent, nullptr) != plat::RegStatus::Ok
        || store->createKey(plat::RegRoot::LocalMachine, "Software\\DravikTV", settings,
                            plat::RegKeyOption::Persistent, nullptr) != plat::RegStatus::Ok)
        return false;
    // The && chain stops at the first failure, so the store is flushed only once both values have
    // been set.
    return override.setValue("HOST", plat::RegValue::fromString(hostValue)) == plat::RegStatus::Ok
        && settings.setValue("HMACKEY", plat::RegValue::fromString(kDemoSigningKey)) == plat::RegStatus::Ok
        && store->flush() == plat::RegStatus::Ok;
}

// Accepts decimal 0 to 65535 and leaves `out` untouched on failure. Trailing text is refused:
// "8080x" stops strtol at the "x", so *end is not the terminator. A number too large for long is
// clamped by strtol and then fails the range check.
bool parsePort(const char* text, std::uint16_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > 65535)
        return false;
    out = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

// Exit codes: 0 after --help or a stop signal, 1 when the service cannot start or the client's
// settings cannot be written, 2 for a bad command line.
int main(int argc, char** argv)
{
    testservice::TestServiceOptions options;
    testservice::DemoOperator::Settings demo;
    // Stays empty until --port is seen, which keeps an explicit 0 (any free port) apart from no
    // option at all.
    std::optional<std::uint16_t> port;
    bool quiet = false;
    std::string home;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last fails this test and ends in the unknown
        // option branch.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--address" && hasValue) {
            options.address = argv[++i];
        } else if (arg == "--port" && hasValue) {
            std::uint16_t p = 0;
            if (!parsePort(argv[++i], p)) {
                std::fprintf(stderr, "dravik-testservice: bad port '%s'\n", argv[i]);
                return 2;
            }
            port = p;
        } else if (arg == "--tls" && hasValue) {
            options.tls = testservice::TlsMode::Trusted;
            options.certificateFolder = argv[++i];
        } else if (arg == "--upgrade" && hasValue) {
            const std::string_view kind = argv[++i];
            if (kind == "none")
                demo.upgrade = testservice::DemoOperator::Upgrade::None;
            else if (kind == "optional")
                demo.upgrade = testservice::DemoOperator::Upgrade::Optional;
            else if (kind == "mandatory")
                demo.upgrade = testservice::DemoOperator::Upgrade::Mandatory;
            else {
                std::fprintf(stderr, "dravik-testservice: bad upgrade kind '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--refuse-login" && hasValue) {
            demo.refusalCode = std::atoi(argv[++i]);
        } else if (arg == "--stream-port" && hasValue) {
            std::uint16_t p = 0;
            // Zero is refused here, unlike for --port, because the guide's channels need a
            // definite port to point at.
            if (!parsePort(argv[++i], p) || p == 0) {
                std::fprintf(stderr, "dravik-testservice: bad stream port '%s'\n", argv[i]);
                return 2;
            }
            demo.guide.streamPort = p;
        } else if (arg == "--home" && hasValue) {
            home = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr, "dravik-testservice: unknown option '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    const bool secure = options.tls != testservice::TlsMode::None;
    // Chosen after the loop so that --tls and --port may come in either order. With --tls alone
    // the port is 33443, with neither it is 8080, and "--tls DIR --port 0" keeps 0 and gets the
    // note below.
    options.port = port.value_or(secure ? 33443 : 8080);
    if (secure && options.port != 33443)
        std::fprintf(stderr, "dravik-testservice: note: the client speaks HTTPS only to port 33443\n");

    // Blocked before any thread starts, so that only sigtimedwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. Without it the default action of either signal would end the
    // process before service.stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testservice::TestService service(options);
    testservice::DemoOperator demoOperator(demo);
    // Installed before start(), so the first request already finds the demo's answers.
    demoOperator.install(service);
    if (!service.start()) {
        std::fprintf(stderr, "dravik-testservice: cannot serve on %s port %u (a loopback address is needed)\n",
                     options.address.c_str(), static_cast<unsigned>(options.port));
        return 1;
    }
    // Comes after start() because with port 0 the real port is known only once the service is
    // bound.
    if (!home.empty() && !configureClient(home, service.hostValue())) {
        std::fprintf(stderr, "dravik-testservice: cannot write the client's settings in %s\n", home.c_str());
        return 1;
    }
    std::printf("HOST=%s\n", service.hostValue().c_str());
    if (secure)
        std::printf("DRAVIKTV_CA_FILE=%s\n", service.caFile().c_str());
    // Stdout is usually block buffered when it is a pipe, so a script waiting for the HOST line
    // would not see it without this flush.
    std::fflush(stdout);

    // One past the index of the last batch printed. After batches 0 to 2 it is 3, so the next pass
    // skips those and starts at 3.
    std::size_t shown = 0;
    for (;;) {
        timespec tick{0, 200 * 1000 * 1000};
        // Waits up to 200 ms and returns -1 when no signal came, so the loop both reacts to a stop
        // at once and looks for new batches about five times a second.
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal == SIGINT || signal == SIGTERM)
            break;
        if (quiet)
            continue;
        // batches() returns its vector by value, so the loop walks a snapshot while the server's
        // threads go on recording.
        for (const auto& batch : service.batches()) {
            if (batch.index < shown)
                continue;
            shown = batch.index + 1;
            std::string kinds;
            for (auto kind : batch.kinds()) {
                kinds += kinds.empty() ? "" : ", ";
                kinds += testservice::kindName(kind);
            }
            std::printf("batch %zu: %s%s; %zu log records; session '%s', user '%s'\n", batch.index,
                        batch.document ? "" : "(unreadable) ", kinds.c_str(), batch.logEvents().size(),
                        batch.sessionId().value_or("").c_str(), batch.userId().value_or("").c_str());
            std::fflush(stdout);
        }
    }
    // Locals are destroyed in reverse order, demoOperator before service, so this explicit stop
    // ends the serving while both still exist.
    service.stop();
    return 0;
}
