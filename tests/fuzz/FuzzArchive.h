#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Several files in one fuzz input: records "name\ncontent" joined by the
// marker, so that content may hold any byte (a NUL, a line break) and a
// mutated name still names some file.
namespace fuzz {

inline constexpr std::string_view kArchiveMarker{"\0@@", 3};

struct ArchiveFile {
    std::string name;
    std::string content;
};

inline std::vector<ArchiveFile> splitArchive(std::string_view input)
{
    std::vector<ArchiveFile> files;
    for (;;) {
        const std::size_t end = input.find(kArchiveMarker);
        std::string_view record = input.substr(0, end);
        const std::size_t eol = record.find('\n');
        if (eol != std::string_view::npos)
            files.push_back({std::string(record.substr(0, eol)), std::string(record.substr(eol + 1))});
        if (end == std::string_view::npos)
            return files;
        input.remove_prefix(end + kArchiveMarker.size());
    }
}

inline std::string joinArchive(const std::vector<ArchiveFile>& files)
{
    std::string out;
    for (const ArchiveFile& f : files) {
        if (!out.empty())
            out += kArchiveMarker;
        out += f.name + "\n" + f.content;
    }
    return out;
}

// A relative name of letters, digits, '_', '.' and '/' parts, none of them
// "." or "..", at most four deep: it cannot leave the folder it is put in.
inline bool safeArchiveName(std::string_view name)
{
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/')
        return false;
    int parts = 1;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == ".." || ++parts > 5)
                return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    }
    return true;
}

} // namespace fuzz
