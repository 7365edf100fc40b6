// The functions the page's script calls. Each catches what the core throws and hands the
// message back through halvane_error(), since an exception must not cross into JavaScript.
#include "web/web_session.h"
#include "wordgen/style.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

halvane::web::WebSession& Session()
{
    static halvane::web::WebSession session;
    return session;
}

std::string g_error;
std::string g_saved;

template <typename Action> const char* Guarded(Action action)
{
    g_error.clear();
    try {
        return action();
    } catch (const std::exception& error) {
        g_error = error.what();
        return nullptr;
    }
}

// The page names a style as its links and buttons do: "canon", "extended" or "lumai".
halvane::Style StyleNamed(const char* name)
{
    const auto style = halvane::StyleFromName(name);
    if (!style) {
        throw std::invalid_argument("no such style");
    }
    return *style;
}

} // namespace

extern "C" {

// The words one press inserted, as "ROW<TAB>WORD\n" lines; null on failure.
EMSCRIPTEN_KEEPALIVE const char* halvane_press(const char* style)
{
    return Guarded([style] { return Session().Press(StyleNamed(style)).data(); });
}

// The file name, without extension, that Save List proposes after words of the style; null
// for a style the core does not know.
EMSCRIPTEN_KEEPALIVE const char* halvane_file_name(const char* style)
{
    return Guarded([style] { return halvane::DefaultFileName(StyleNamed(style)).data(); });
}

// Starts making the words a shared link asks for (see halvane_fill_step); "" when it has
// started, null on failure. Each value comes with its length in bytes, so that a zero byte
// inside it is seen and refused.
EMSCRIPTEN_KEEPALIVE const char* halvane_fill_start(const char* style, std::size_t styleLength,
    const char* count, std::size_t countLength, const char* seed, std::size_t seedLength)
{
    return Guarded([=] {
        Session().StartFill({style, styleLength}, {count, countLength}, {seed, seedLength});
        return "";
    });
}

// Makes up to `attempts` more of the link's words: the page calls it until it returns 0 (all
// made), drawing between calls. Returns how many are still to make, or -1 on failure, which
// leaves the list empty.
EMSCRIPTEN_KEEPALIVE int halvane_fill_step(int attempts)
{
    int left = -1; // a link asks for at most kMaxLinkCount words
    Guarded([&left, attempts] {
        left = static_cast<int>(Session().FillStep(static_cast<std::uint64_t>(std::max(attempts, 0))));
        return "";
    });
    return left;
}

// The words of rows [from, from + count), one per line with LF ends; "" past the end.
EMSCRIPTEN_KEEPALIVE const char* halvane_rows(std::size_t from, std::size_t count)
{
    return Guarded([=] { return Session().Rows(from, count).data(); });
}

EMSCRIPTEN_KEEPALIVE void halvane_clear()
{
    Session().Clear();
}

// The saved list's bytes (letters, hyphens, CR and LF: no zero byte); null on failure.
EMSCRIPTEN_KEEPALIVE const char* halvane_saved()
{
    return Guarded([] {
        g_saved = Session().SavedBytes();
        return g_saved.c_str();
    });
}

// Why the last call failed, or "".
EMSCRIPTEN_KEEPALIVE const char* halvane_error()
{
    return g_error.c_str();
}

} // extern "C"
