/*
 * Holds one bookmark as optional strings, with cloning, comparison and schema lookup coming from
 * Data.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A main-menu bookmark.
class BookmarkType : public Data<BookmarkType> {
public:
    static constexpr int TypeId = 6;
    static const detail::Schema& fieldTable();

    // An absent path and an empty one compare as different, because optional keeps the two states
    // apart.
    std::optional<std::string> path; // "/root/@lineup/@channel"
    std::optional<std::string> name;
    std::optional<std::string> description;

    bool operator==(const BookmarkType&) const = default;
};

} // namespace KivoTalk
