#pragma once

#include "testing/service/Misbehaviour.h"

#include <cstddef>
#include <optional>
#include <string>

namespace testservice {

// What the service does with one POST, beyond the answers of its kinds.
struct ExchangeScript {
    Misbehaviour misbehaviour = Misbehaviour::None;
    std::optional<int> batchExceptionCode; // a batch exception with this code ...
    std::string batchExceptionMessage;     // ... and message
    std::optional<std::size_t> maxAnswers; // answer only the first n requests
    std::size_t extraAnswers = 0;          // empty elements after the answers
    std::optional<std::string> echoValue;  // replaces the service's echo value for this answer
    std::optional<std::string> rawBody;    // sent instead of a marshalled answer (for unreadable answers)
    bool hold = false;                     // wait for release() before answering
};

} // namespace testservice
