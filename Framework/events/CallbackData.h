#pragma once

#include "bindings/KivoTalk/Object.h"

#include <memory>

// Carries a service request with its answer or exception to a callback. The
// callback that receives it owns it.
struct CallbackData {
    // Takes the record a callback received as its untyped argument.
    static std::unique_ptr<CallbackData> adopt(void* record)
    {
        return std::unique_ptr<CallbackData>(static_cast<CallbackData*>(record));
    }

    void* data = nullptr; // the requester's own data, not owned
    std::unique_ptr<KivoTalk::Object> request;
    std::unique_ptr<KivoTalk::Object> response;
    std::unique_ptr<KivoTalk::Object> exception;
};
