#pragma once

#include "testing/service/TlsMode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testservice {

// TLS material made at run time: a test CA, and a server certificate with its
// key as `mode` asks. Keys are P-256; certificates last one day.
struct TestCertificates {
    std::string caPem;          // the CA a client is told to trust
    std::string certificatePem; // the server's certificate
    std::string keyPem;         // the server's private key

    // `names` become the server certificate's subject alternative names
    // (IP addresses as such, other texts as DNS names); WrongName replaces
    // them with a name no client asks for. None for TlsMode::None or when
    // the TLS library fails.
    static std::optional<TestCertificates> generate(TlsMode mode, const std::vector<std::string>& names);

    struct Files {
        std::filesystem::path ca, certificate, key;
    };
    // Writes ca.pem, server.pem and server-key.pem (owner-only) into `folder`.
    std::optional<Files> write(const std::filesystem::path& folder) const;
};

} // namespace testservice
