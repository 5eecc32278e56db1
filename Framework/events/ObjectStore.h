#pragma once

#include <cstddef>
#include <map>
#include <string>

// A persistent map of text keys to text values, kept in a plain text file of
// lines `key = "value"`, in ascending key order; a double quote or backslash
// in a value is written after a backslash.
class ObjectStore {
public:
    // Larger files, and anything but a regular file, are not imported; an
    // export goes only into a regular file or a new one.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    static void addValue(const char* key, const char* value);
    static void addValue(const std::string& key, const std::string& value);
    // The stored text, valid until the entry changes; null when missing.
    static const char* getValue(const char* key);
    static std::string getValue(const std::string& key);
    static void exportFile(const char* path);
    static void importFile(const char* path);
    static void cleanup();

private:
    static void parseFile(const std::string& text);
    static std::map<std::string, std::string> values;
};
