#pragma once

#include <cstdint>
#include <string>

// Where the service client writes why a start-up login failed, before it calls
// the login's failure function with this object as the data.
struct StartupError {
    std::int32_t errorCode = 0;
    std::string errorMessage;
};
