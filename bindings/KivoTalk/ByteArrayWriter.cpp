/*
 * Passes each write to ByteArray::append, so null or zero-length input leaves the target
 * unchanged.
 */
#include "bindings/KivoTalk/ByteArrayWriter.h"

namespace KivoTalk {

void ByteArrayWriter::write(const void* data, std::size_t length)
{
    m_target.append(data, length);
}

} // namespace KivoTalk
