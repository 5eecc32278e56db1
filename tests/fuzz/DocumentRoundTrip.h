#pragma once

#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/ByteArrayWriter.h"
#include "bindings/KivoTalk/Marshaller.h"
#include "bindings/KivoTalk/Unmarshaller.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Reads a document of root T from the bytes; one that reads is written back,
// and the text written must read as the same document.
template<class T>
void readWriteRead(const std::uint8_t* data, std::size_t size)
{
    const auto document = KivoTalk::Unmarshaller(reinterpret_cast<const char*>(data), size).unmarshall<T>();
    if (!document)
        return;
    KivoTalk::ByteArray bytes;
    KivoTalk::ByteArrayWriter writer(bytes);
    check(KivoTalk::Marshaller(writer).marshall(*document), "a document that was read cannot be written");
    const auto again = KivoTalk::Unmarshaller(bytes.toString()).unmarshall<T>();
    check(again != nullptr, "the written text of a document does not read");
    check(*again == *document, "the written text reads as another document");
}

} // namespace fuzz
