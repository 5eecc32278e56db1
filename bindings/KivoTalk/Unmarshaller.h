#pragma once

#include "bindings/KivoTalk/Limits.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace KivoTalk {

class KivotalkRequestType;
class KivotalkResponseType;
class Object;

// Reads a protocol document from XML text, which is copied when the
// unmarshaller is made, or taken when given as a string to move from (unless
// it is too large to be read at all). Every
// result is a new object the caller owns, or null when the text is not a
// well-formed document of the expected root, is larger than maxDocumentSize,
// nests deeper than maxDocumentDepth, holds more than maxDocumentElements
// elements or a list of more than maxListLength items, or holds a malformed
// value (a number, flag or base64 text that does not parse, or a reference
// that is not one of XML's predefined entities or a character other than NUL).
// A document type declaration is refused; nothing is ever expanded from one.
// Unknown attributes and elements are ignored, and so is text inside elements.
// The text is read in one pass, building the objects as it goes.
class Unmarshaller {
public:
    Unmarshaller(const char* text, std::size_t length)
        : Unmarshaller(text ? std::string_view(text, length) : std::string_view())
    {
    }
    explicit Unmarshaller(std::string_view text)
        : m_tooLarge(text.size() > maxDocumentSize)
    {
        if (!m_tooLarge)
            m_text = text;
    }
    // Only a std::string to move from, so that other texts keep to the view.
    template<class S>
        requires std::same_as<S, std::string>
    explicit Unmarshaller(S&& text)
        : m_tooLarge(text.size() > maxDocumentSize)
    {
        if (!m_tooLarge)
            m_text = std::move(text);
    }

    std::unique_ptr<KivotalkResponseType> unmarshallKivotalkResponse() const;
    std::unique_ptr<KivotalkRequestType> unmarshallKivotalkRequest() const;

    // Any protocol type as the root element.
    template<class T>
    std::unique_ptr<T> unmarshall() const
    {
        auto document = std::make_unique<T>();
        if (!read(*document))
            return nullptr;
        return document;
    }

private:
    bool read(Object& document) const;

    bool m_tooLarge;
    std::string m_text;
};

} // namespace KivoTalk
