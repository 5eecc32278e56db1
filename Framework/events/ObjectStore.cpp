#include "Framework/events/ObjectStore.h"

#include "platform/store/BoundedFile.h"

#include <fstream>

std::map<std::string, std::string> ObjectStore::values;

void ObjectStore::addValue(const char* key, const char* value)
{
    if (!key || !value)
        return;
    values[key] = value;
}

void ObjectStore::addValue(const std::string& key, const std::string& value)
{
    values[key] = value;
}

const char* ObjectStore::getValue(const char* key)
{
    if (!key)
        return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : it->second.c_str();
}

std::string ObjectStore::getValue(const std::string& key)
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

void ObjectStore::exportFile(const char* path)
{
    if (!path)
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    for (const auto& [key, value] : values) {
        out << key << " = \"";
        // The reader takes a backslash as "the next character as it is", and
        // a double quote as the end of the value.
        for (const char c : value) {
            if (c == '"' || c == '\\')
                out << '\\';
            out << c;
        }
        out << "\"\n";
    }
}

void ObjectStore::importFile(const char* path)
{
    if (!path)
        return;
    std::string text;
    std::string why;
    if (plat::BoundedFile::read(path, kMaxFileBytes, text, why) != plat::BoundedFile::Result::Ok)
        return;
    parseFile(text);
}

void ObjectStore::parseFile(const std::string& text)
{
    enum class State { Key, WaitValue, Value } state = State::Key;
    std::string key;
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
        case State::Key:
            if (c == '=') {
                if (!key.empty())
                    key.pop_back(); // the blank the writer puts before '='
                state = State::WaitValue;
            } else if (key.empty() && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
                // leading blanks
            } else {
                key += c;
            }
            break;
        case State::WaitValue:
            if (c == '"')
                state = State::Value;
            break;
        case State::Value:
            if (c == '\\') {
                if (i + 1 < text.size())
                    value += text[++i];
            } else if (c == '"') {
                if (!value.empty())
                    addValue(key, value);
                key.clear();
                value.clear();
                state = State::Key;
            } else {
                value += c;
            }
            break;
        }
    }
}

void ObjectStore::cleanup()
{
    values.clear();
}
