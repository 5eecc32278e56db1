#pragma once

namespace KivoTalk {

// Heap copies of C strings for callers that hand text across a C-style
// interface. Members of protocol types are std::string and need neither.
// newString(nullptr) is nullptr; deleteString frees what newString made.
char* newString(const char* text);
void deleteString(char* text);

} // namespace KivoTalk
