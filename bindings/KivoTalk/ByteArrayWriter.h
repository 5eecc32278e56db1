#pragma once

#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/Writer.h"

namespace KivoTalk {

// Appends everything written to a ByteArray, which must outlive the writer.
class ByteArrayWriter : public Writer {
public:
    explicit ByteArrayWriter(ByteArray& target)
        : m_target(target)
    {
    }

    void write(const void* data, std::size_t length) override;

    const ByteArray& target() const { return m_target; }

private:
    ByteArray& m_target;
};

} // namespace KivoTalk
