/*
 * Resolves the FreeType entry points at run time into a table of function pointers. The default
 * library is opened once and its result, good or bad, is shared by later calls. Any other name is
 * opened afresh on each call.
 */
#include "platform/gfx/FreeTypeFunctions.h"

#include "platform/core/SharedObject.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>

namespace plat {

namespace {

std::optional<FreeTypeFunctions> open(const char* name, std::string& error)
{
    // Never closed: faces may outlive every other static at the exit.
    void* handle = SharedObject::open(name, error);
    if (!handle)
        return std::nullopt;
    FreeTypeFunctions ft;
    std::string missing;
    SharedObject::find({handle}, "FT_Init_FreeType", ft.FT_Init_FreeType, missing);
    SharedObject::find({handle}, "FT_Done_FreeType", ft.FT_Done_FreeType, missing);
    SharedObject::find({handle}, "FT_New_Memory_Face", ft.FT_New_Memory_Face, missing);
    SharedObject::find({handle}, "FT_Done_Face", ft.FT_Done_Face, missing);
    SharedObject::find({handle}, "FT_Request_Size", ft.FT_Request_Size, missing);
    SharedObject::find({handle}, "FT_Get_Char_Index", ft.FT_Get_Char_Index, missing);
    SharedObject::find({handle}, "FT_Load_Glyph", ft.FT_Load_Glyph, missing);
    SharedObject::find({handle}, "FT_Render_Glyph", ft.FT_Render_Glyph, missing);
    // One unresolved function rejects the whole table, so callers never need to test single
    // pointers.
    if (!missing.empty()) {
        error = std::string(name) + ": " + missing;
        return std::nullopt;
    }
    return ft;
}

} // namespace

const FreeTypeFunctions* FreeTypeFunctions::load(std::string& error, const char* name)
{
    if (name && std::string_view(name) != kName) {
        static std::optional<FreeTypeFunctions> other; // the last one asked for; tests only
        // This overwrites the same static, so a table returned earlier for another name changes or
        // vanishes with the next such call.
        other = open(name, error);
        return other ? &*other : nullptr;
    }
    // Never destroyed (a table of function pointers needs no destructor).
    static_assert(std::is_trivially_destructible_v<FreeTypeFunctions>);
    static std::optional<FreeTypeFunctions> functions;
    static std::once_flag once;
    static std::string failure;
    // call_once makes concurrent callers wait until both functions and failure are written; after
    // that they are only read.
    std::call_once(once, [] { functions = open(kName, failure); });
    if (functions)
        return &*functions;
    error = failure;
    return nullptr;
}

} // namespace plat
