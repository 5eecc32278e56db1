// What an FTP server sends on the control connection: the replies one after
// another, read once from all the bytes and once a byte at a time, which must
// give the same replies; each is also read as a passive and a SIZE reply.
#include "Framework/updater/FtpReplyParser.h"
#include "Framework/updater/FtpText.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

using Replies = std::vector<std::pair<int, std::string>>;

// The replies read with the bytes handed over `step` at a time, up to the first bad one.
Replies read(std::string_view bytes, std::size_t step)
{
    Replies out;
    FtpReplyParser parser;
    std::string_view pending;
    while (!bytes.empty() || !pending.empty()) {
        if (pending.empty()) {
            pending = bytes.substr(0, step);
            bytes.remove_prefix(pending.size());
        }
        std::size_t used = 0;
        const FtpReplyParser::State state = parser.feed(pending, used);
        fuzz::check(used <= pending.size(), "the parser used more bytes than it was given");
        pending.remove_prefix(used);
        if (state == FtpReplyParser::State::Bad)
            break;
        if (state == FtpReplyParser::State::Done)
            out.emplace_back(parser.reply().code, parser.reply().text);
        else
            fuzz::check(pending.empty(), "the parser wants more but left bytes");
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Replies replies = read(bytes, bytes.size() + 1);
    fuzz::check(read(bytes, 1) == replies, "replies read a byte at a time differ");
    for (const auto& [code, text] : replies) {
        fuzz::check(code >= 0 && code <= 999, "a reply code is not three digits");
        for (int passive : {227, 229})
            if (const std::optional<int> port = FtpText::passivePort(passive, text))
                fuzz::check(*port > 0 && *port <= 65535, "a passive port is out of range");
        (void)FtpText::size(text);
    }
    return 0;
}
