#pragma once

#include "bindings/KivoTalk/ClientLogType.h"
#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/SimpleRequestType.h"

namespace KivoTalk {

// A batch document: identifiers, the client log and the requests, in queue order.
class KivotalkRequestType : public Data<KivotalkRequestType> {
public:
    static constexpr int TypeId = 48;
    static const detail::Schema& fieldTable();

    std::optional<std::string> sessionId;
    std::optional<std::string> userId;
    std::optional<std::string> echoValue; // value carried by the previous answer
    Owned<ClientLogType> clientLog;
    List<SimpleRequestType> requests;

    bool operator==(const KivotalkRequestType&) const = default;
};

} // namespace KivoTalk
