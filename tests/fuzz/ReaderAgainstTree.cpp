// The same bytes as an answer batch and as a request batch, read by the
// unmarshaller and by the tree-based reader it replaced: whatever the
// unmarshaller accepts, the tree-based reader accepts too, as an equal
// document.
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/Unmarshaller.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/TreeUnmarshaller.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template<class T>
void compare(std::string_view text)
{
    const auto streamed = KivoTalk::Unmarshaller(text).unmarshall<T>();
    if (!streamed)
        return;
    const auto tree = fuzz::treeUnmarshall<T>(text);
    fuzz::check(tree != nullptr, "the unmarshaller accepts a document the tree-based reader refuses");
    fuzz::check(*streamed == *tree, "the unmarshaller and the tree-based reader read different documents");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    compare<KivoTalk::KivotalkResponseType>(text);
    compare<KivoTalk::KivotalkRequestType>(text);
    return 0;
}
