#pragma once

#include <cstddef>

namespace KivoTalk {

// Sink for marshalled text.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void write(const void* data, std::size_t length) = 0;
};

} // namespace KivoTalk
