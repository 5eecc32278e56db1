#include "tests/fuzz/TreeUnmarshaller.h"

#include "bindings/KivoTalk/Limits.h"
#include "bindings/KivoTalk/detail/Schema.h"

#include <cstring>
#include <string_view>

#include <pugixml.hpp>

namespace fuzz {

namespace {

// Iterative, so a hostile document cannot exhaust the stack here.
bool withinBounds(pugi::xml_node root, int depthLimit, int elementLimit)
{
    pugi::xml_node node = root;
    int depth = 1;
    int elements = 1;
    for (;;) {
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            if (node.type() == pugi::node_element && (depth > depthLimit || ++elements > elementLimit))
                return false;
            continue;
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root)
            return true;
        node = node.next_sibling();
        if (node.type() == pugi::node_element && ++elements > elementLimit)
            return false;
    }
}

// The one element at the top level, or null when there is none, more than
// one, or text outside it.
pugi::xml_node rootElement(const pugi::xml_document& xml)
{
    pugi::xml_node root;
    for (pugi::xml_node node = xml.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element:
            if (root)
                return {};
            root = node;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return {};
        default:
            break;
        }
    }
    return root;
}

} // namespace

bool treeRead(KivoTalk::Object& document, std::string_view text)
{
    if (text.size() > KivoTalk::maxDocumentSize || text.empty())
        return false;
    // The parser stops at a NUL, which would let a truncated text pass.
    if (std::memchr(text.data(), '\0', text.size()))
        return false;
    pugi::xml_document xml;
    // Fragment mode only keeps stray text outside the root, which the default
    // drops silently, so it is refused.
    pugi::xml_parse_result parsed
        = xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed)
        return false;
    pugi::xml_node root = rootElement(xml);
    const KivoTalk::detail::Schema& schema = document.schema();
    if (!root || std::string_view(root.name()) != schema.tag())
        return false;
    if (!withinBounds(root, KivoTalk::maxDocumentDepth, KivoTalk::maxDocumentElements))
        return false;
    return schema.readTree(document, root);
}

} // namespace fuzz
