/*
 * Binds a host and a port to the tag proxyConfigRequest. Both are optional, so an unset port
 * differs from port 0.
 */
#include "bindings/KivoTalk/ProxyConfigRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ProxyConfigRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ProxyConfigRequestType>("proxyConfigRequest",
        detail::field("host", &ProxyConfigRequestType::host),
        detail::field("port", &ProxyConfigRequestType::port));
    return table;
}

} // namespace KivoTalk
