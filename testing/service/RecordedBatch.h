#pragma once

#include "testing/service/RequestKind.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KivoTalk {
class KivotalkRequestType;
class LogEventType;
}

namespace testservice {

// One POST as the service received it, and what it answered.
struct RecordedBatch {
    std::size_t index = 0; // 0 for the first POST since start
    std::string method;
    std::string target; // path with query
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::string body;
    std::shared_ptr<const KivoTalk::KivotalkRequestType> document; // null when the body did not decode
    std::string answer; // the answer body as built (before any misbehaviour); "" for none

    // The first value of a header (names compared without case).
    std::optional<std::string> header(std::string_view name) const;
    bool hasHeader(std::string_view name) const { return header(name).has_value(); }

    // Of the decoded document; empty or none when it did not decode.
    std::optional<std::string> sessionId() const;
    std::optional<std::string> userId() const;
    std::optional<std::string> echoValue() const;
    bool hasClientLog() const;
    std::vector<const KivoTalk::LogEventType*> logEvents() const;
    std::size_t requestCount() const;
    std::vector<RequestKind> kinds() const;
};

} // namespace testservice
