#pragma once

#include <string>
#include <string_view>

namespace plat {

// GUID texts in the braced upper-case form of 38 characters,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
class ConnectionGuid {
public:
    // A new random (version 4) GUID; "" when the system has no random source.
    static std::string make();
    // True for the form above; `allowLower` also accepts lower-case digits.
    static bool isValid(std::string_view text, bool allowLower = false);
    static std::string upper(std::string_view text);
};

} // namespace plat
