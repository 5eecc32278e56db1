#pragma once

#include "bindings/KivoTalk/KivoTalk.h"

#include <memory>
#include <string>
#include <string_view>

namespace fixtures {

inline constexpr std::string_view declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The marshalled text of a document; "" when the marshaller refuses it.
std::string marshalled(const KivoTalk::Object& document);

// Whole documents around the text of request or answer elements.
std::string requestDocument(std::string_view requests);
std::string responseDocument(std::string_view responses);

// Appends a new U to a list of T and returns it.
template<class U, class T>
U& add(KivoTalk::List<T>& list)
{
    auto item = std::make_unique<U>();
    U& ref = *item;
    KivoTalk::Object::arrayAddDataObject(list, std::move(item));
    return ref;
}

} // namespace fixtures
