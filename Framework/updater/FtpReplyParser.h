#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads the replies of an FTP control connection from its bytes, as they
// arrive: a reply is one line "ddd text", or lines from "ddd-" up to the
// line that starts "ddd " with the same code. Only the last line's text is
// kept, so memory is bounded by the longest line; a line longer than
// kMaxLineBytes, a reply of more than kMaxLines lines or a first line
// without a three-digit code is refused.
class FtpReplyParser {
public:
    static constexpr std::size_t kMaxLineBytes = 8192;
    static constexpr std::size_t kMaxLines = 1000;

    struct Reply {
        int code = 0;
        std::string text; // of the last line, after the code and one character
    };
    enum class State { NeedMore, Done, Bad };

    // Takes bytes from the front of `data` up to the end of one reply and
    // sets `used` to their number. Done: reply() holds it, and the next call
    // starts a new reply. Bad: so is every later call.
    State feed(std::string_view data, std::size_t& used);
    const Reply& reply() const { return m_reply; }

private:
    State endLine();

    std::string m_line;     // the line being read, without its end
    std::string m_close;    // "ddd " that ends a multi-line reply; empty before the first line
    std::size_t m_lines = 0; // lines of the reply being read
    bool m_bad = false;
    Reply m_reply;
};
