#pragma once

#include <cstdint>
#include <string>

// The result of the start-up login, handed to the caller's function. It
// belongs to Vending and dies when that function returns.
struct AuthInfo {
    bool success = false;
    std::int32_t errorCode = 0;
    std::string errorMessage;
};
