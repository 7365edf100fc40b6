#include "wordgen/style.h"

#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

namespace halvane {

std::string_view StyleName(Style style)
{
    switch (style) {
    case Style::ZhorCanon:
        return "canon";
    case Style::ZhorExtended:
        return "extended";
    case Style::Lumai:
        return "lumai";
    }
    return {};
}

std::optional<Style> StyleFromName(std::string_view name)
{
    for (const Style style : kAllStyles) {
        if (StyleName(style) == name) {
            return style;
        }
    }
    return std::nullopt;
}

WordMaker MakerFor(Style style)
{
    switch (style) {
    case Style::ZhorCanon:
        return MakeZhorCanonWord;
    case Style::ZhorExtended:
        return MakeZhorExtendedWord;
    case Style::Lumai:
        return MakeLumaiWord;
    }
    return nullptr;
}

} // namespace halvane
