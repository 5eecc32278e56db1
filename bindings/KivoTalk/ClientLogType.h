#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/LogEventType.h"

namespace KivoTalk {

// The usage-log records that travel with a batch, oldest first.
class ClientLogType : public Data<ClientLogType> {
public:
    static constexpr int TypeId = 14;
    static const detail::Schema& fieldTable();

    List<LogEventType> events;

    bool operator==(const ClientLogType&) const = default;
};

} // namespace KivoTalk
