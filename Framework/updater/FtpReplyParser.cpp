/*
 * Turns received bytes, in pieces of any size, into one FTP reply at a time. feed gathers a line
 * in m_line across calls and endLine judges it once finished; after m_bad is set, feed consumes
 * nothing more and returns Bad.
 */
#include "Framework/updater/FtpReplyParser.h"

FtpReplyParser::State FtpReplyParser::feed(std::string_view data, std::size_t& used)
{
    used = 0;
    while (!m_bad && used < data.size()) {
        const std::string_view rest = data.substr(used);
        const std::size_t eol = rest.find('\n');
        const std::size_t take = eol == std::string_view::npos ? rest.size() : eol;
        // Checked before appending, so a line that never ends cannot grow past kMaxLineBytes.
        if (m_line.size() + take > kMaxLineBytes) {
            m_bad = true;
            break;
        }
        m_line.append(rest.data(), take);
        used += take;
        if (eol == std::string_view::npos)
            return State::NeedMore;
        ++used; // the line feed
        if (const State state = endLine(); state != State::NeedMore)
            return state;
    }
    return m_bad ? State::Bad : State::NeedMore;
}

FtpReplyParser::State FtpReplyParser::endLine()
{
    std::string line = std::move(m_line);
    m_line.clear();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (m_close.empty()) {
        if (line.size() < 3 || !digit(line[0]) || !digit(line[1]) || !digit(line[2])) {
            m_bad = true;
            return State::Bad;
        }
        if (line.size() > 3 && line[3] == '-') {
            m_close = line.substr(0, 3) + " ";
            m_lines = 1;
            return State::NeedMore;
        }
    } else if (line.compare(0, m_close.size(), m_close) != 0) {
        if (++m_lines > kMaxLines) {
            m_bad = true;
            return State::Bad;
        }
        return State::NeedMore;
    }
    // Both paths arrive with three digits in front: 220 Ready gives 200 + 20 + 0 and the text
    // Ready.
    m_reply.code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    m_reply.text = line.size() > 4 ? line.substr(4) : std::string();
    m_close.clear();
    m_lines = 0;
    return State::Done;
}
