#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

namespace KivoTalk {

// A batch answer: one element per request, by position.
class KivotalkResponseType : public Data<KivotalkResponseType> {
public:
    static constexpr int TypeId = 49;
    static const detail::Schema& fieldTable();

    std::optional<std::string> echoValue; // to be sent back with the next batch
    Owned<ExceptionType> exception; // batch exception
    List<SimpleResponseType> responses;

    bool operator==(const KivotalkResponseType&) const = default;
};

} // namespace KivoTalk
