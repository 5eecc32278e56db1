// dravik-testservice: the demo operator on loopback, for running the client
// against something real.

#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

void usage()
{
    std::printf(
        "usage: dravik-testservice [options]\n"
        "  --address A         loopback address to serve on (default 127.0.0.1)\n"
        "  --port N            port (default 8080; 33443 with --tls)\n"
        "  --tls DIR           serve HTTPS; a test CA and certificate are made in DIR\n"
        "  --upgrade KIND      none, optional or mandatory (default none)\n"
        "  --refuse-login N    refuse every authorization with code N\n"
        "  --quiet             do not print each batch\n"
        "The client uses HTTPS exactly when the port is 33443.\n");
}

bool parsePort(const char* text, std::uint16_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 1 || value > 65535)
        return false;
    out = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    testservice::TestServiceOptions options;
    testservice::DemoOperator::Settings demo;
    std::optional<std::uint16_t> port;
    bool quiet = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr, "dravik-testservice: unknown option '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    const bool secure = options.tls != testservice::TlsMode::None;
    options.port = port.value_or(secure ? 33443 : 8080);
    if (secure && options.port != 33443)
        std::fprintf(stderr, "dravik-testservice: note: the client speaks HTTPS only to port 33443\n");

    // Blocked before any thread starts, so that only sigtimedwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testservice::TestService service(options);
    testservice::DemoOperator demoOperator(demo);
    demoOperator.install(service);
    if (!service.start()) {
        std::fprintf(stderr, "dravik-testservice: cannot serve on %s port %u (a loopback address is needed)\n",
                     options.address.c_str(), static_cast<unsigned>(options.port));
        return 1;
    }
    std::printf("HOST=%s\n", service.hostValue().c_str());
    if (secure)
        std::printf("DRAVIKTV_CA_FILE=%s\n", service.caFile().c_str());
    std::fflush(stdout);

    std::size_t shown = 0;
    for (;;) {
        timespec tick{0, 200 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal == SIGINT || signal == SIGTERM)
            break;
        if (quiet)
            continue;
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
    service.stop();
    return 0;
}
