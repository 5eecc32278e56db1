#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A failure reported by the service, for a whole batch or one request.
class ExceptionType : public Data<ExceptionType> {
public:
    static constexpr int TypeId = 25;
    static const detail::Schema& fieldTable();

    std::optional<int> code;
    std::optional<std::string> message;

    bool operator==(const ExceptionType&) const = default;
};

} // namespace KivoTalk
