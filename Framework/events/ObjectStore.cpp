/*
 * Holds text values by key in memory and moves them to and from a text file. exportFile builds the
 * whole text first and then writes it; importFile reads the file within a size limit and passes it
 * to a small state machine, which stores each finished entry through addValue. Importing merges
 * into the current map: entries in the file replace those with the same key, and the others stay.
 * Neither direction reports failure to the caller.
 */
#include "Framework/events/ObjectStore.h"

#include "platform/store/BoundedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::map<std::string, std::string> ObjectStore::values;

void ObjectStore::addValue(const char* key, const char* value)
{
    if (!key || !value)
        return;
    // The map copies both texts, so the caller's buffers may go away afterwards.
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
    // The pointer leads into the map's own string, so replacing the value or calling cleanup makes
    // it invalid.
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
    std::string text;
    for (const auto& [key, value] : values) {
        text += key;
        text += " = \"";
        // The reader takes a backslash as "the next character as it is", and
        // a double quote as the end of the value.
        for (const char c : value) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += "\"\n";
    }
    // Non-blocking, and only into a regular file: a FIFO or device at the
    // path is left alone instead of holding the caller.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return;
    struct stat info {};
    // The file is emptied only after the check that it is a regular one, which is why open is not
    // asked to truncate.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0) {
        const char* at = text.data();
        std::size_t left = text.size();
        // write may take only part of the text, so the loop goes on from where it stopped, and an
        // interrupted call is simply repeated.
        while (left > 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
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
    // Key gathers text up to '=', WaitValue skips to the opening quote, and Value reads to the
    // closing one. An entry cut off by the end of the text is not stored.
    enum class State { Key, WaitValue, Value } state = State::Key;
    std::string key;
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
        case State::Key:
            if (c == '=') {
                // The last character is dropped whatever it is: "name =" gives "name", but "name="
                // would give "nam", so lines written by hand need the blank too.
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
                // The character after a backslash is taken unseen, so an escaped quote does not
                // end the value. A backslash at the very end of the text is dropped.
                if (i + 1 < text.size())
                    value += text[++i];
            } else if (c == '"') {
                // An empty value is skipped, so an entry already in the map under that key keeps
                // its text.
                if (!value.empty())
                    addValue(key, value);
                key.clear();
                value.clear();
                // The line break after the closing quote is then skipped as a blank before the
                // next key.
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
