#pragma once

namespace testservice {

// The certificate the service presents.
enum class TlsMode {
    None,      // plain HTTP
    Trusted,   // signed by the test CA, for "localhost" and the service's address
    Untrusted, // self-signed, not from the test CA
    WrongName, // signed by the test CA, for another host name only
};

} // namespace testservice
