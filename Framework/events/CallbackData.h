#pragma once

#include "bindings/KivoTalk/Object.h"

#include <memory>

// Carries a service request with its answer or exception to a callback. The
// callback that receives it owns it.
struct CallbackData {
    void* data = nullptr; // the requester's own data, not owned
    std::unique_ptr<KivoTalk::Object> request;
    std::unique_ptr<KivoTalk::Object> response;
    std::unique_ptr<KivoTalk::Object> exception;
};
