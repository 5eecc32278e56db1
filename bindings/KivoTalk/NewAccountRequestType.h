/*
 * Holds the texts sent to open an account; every one may be absent.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Creates the subscriber's service account.
class NewAccountRequestType : public Data<NewAccountRequestType> {
public:
    // The number identifies the type at run time, as LineupFolderType does when it sorts its
    // entries, so no two protocol types may share one.
    static constexpr int TypeId = 70;
    static const detail::Schema& fieldTable();

    std::optional<std::string> vendorUserId;
    // Base64 lets the binary digest travel as XML text: the 20 bytes of HMAC-SHA1 become 28
    // characters with padding.
    std::optional<std::string> vendorUserIdSignature; // HMAC-SHA1, base64
    std::optional<std::string> extra;
    std::optional<std::string> extraSignature; // HMAC-SHA1, base64
    std::optional<std::string> vid;
    std::optional<std::string> device;
    std::optional<std::string> ipk;
    std::optional<std::string> releaseId;
    std::optional<std::string> version;

    bool operator==(const NewAccountRequestType&) const = default;
};

} // namespace KivoTalk
