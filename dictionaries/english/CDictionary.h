#pragma once

#include <string>

// The English texts of the user interface, by number: soft-key words, menu
// entries, the about box, the help screen's control names per orientation,
// warnings. No other part of the program links or loads this library; the
// screens carry their own texts.
class CDictionary {
public:
    // Texts 0 to 117 are handed out.
    static constexpr unsigned int kTextCount = 118;

    CDictionary() = default;
    ~CDictionary() = default;

    // A copy of text `id`; "" for a number of kTextCount or more.
    static std::string getString(unsigned int id);
    // The library's handle, saved when it was loaded; null before.
    static const void* getInstance();
};
