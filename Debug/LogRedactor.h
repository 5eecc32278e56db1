#pragma once

#include <string>
#include <string_view>

// Masks secrets in XML documents before they are logged: the character data of
// sensitive elements (and of everything nested in them) and the values of
// sensitive attributes. A name is sensitive when its local part, lower-cased
// and without '-' and '_', contains "sessionid", "signature" or "hmac", is
// "session", "sid" or "sig", or was added with addSensitiveName.
// Malformed markup is scanned as far as it goes; an unterminated construct
// inside a sensitive element or attribute is masked to the end of the text.
class LogRedactor {
public:
    static constexpr std::string_view kMask = "[redacted]";

    static std::string redact(std::string_view document);
    static bool isSensitiveName(std::string_view name);
    // Adds an exact element or attribute name (local part, compared without
    // case). Thread-safe.
    static void addSensitiveName(std::string_view name);
};
