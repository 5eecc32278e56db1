#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// One usage-log record, six texts in record order.
class LogEventType : public Data<LogEventType> {
public:
    static constexpr int TypeId = 60;
    static const detail::Schema& fieldTable();

    std::optional<std::string> time; // epoch seconds, decimal
    std::optional<std::string> type;
    std::optional<std::string> source;
    std::optional<std::string> category;
    std::optional<std::string> name;
    std::optional<std::string> message;

    bool operator==(const LogEventType&) const = default;
};

} // namespace KivoTalk
