#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for the proxy to use.
class ProxyConfigRequestType : public Data<ProxyConfigRequestType> {
public:
    static constexpr int TypeId = 83;
    static const detail::Schema& fieldTable();

    std::optional<std::string> host;
    std::optional<int> port;

    bool operator==(const ProxyConfigRequestType&) const = default;
};

} // namespace KivoTalk
