// The functions the page's script calls. Each catches what the core throws and hands the
// message back through halvane_error(), since an exception must not cross into JavaScript.
#include "web/web_session.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <string>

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

} // namespace

extern "C" {

// The words one press inserted, as "ROW<TAB>WORD\n" lines; null on failure.
EMSCRIPTEN_KEEPALIVE const char* halvane_press(int style)
{
    return Guarded([style] { return Session().Press(static_cast<halvane::Style>(style)).data(); });
}

// The words a shared link asks for, as halvane_press() gives them; null on failure. Each value
// comes with its length in bytes, so that a zero byte inside it is seen and refused.
EMSCRIPTEN_KEEPALIVE const char* halvane_fill(const char* style, std::size_t styleLength, const char* count,
    std::size_t countLength, const char* seed, std::size_t seedLength)
{
    return Guarded([=] {
        return Session().Fill({style, styleLength}, {count, countLength}, {seed, seedLength}).data();
    });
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
