#pragma once

#include "wordgen/word.h"
#include "wordgen/word_lines.h"

#include <array>
#include <optional>
#include <string_view>

namespace halvane {

// The three kinds of word the program makes.
enum class Style { ZhorCanon, ZhorExtended, Lumai };

inline constexpr std::array<Style, 3> kAllStyles = {Style::ZhorCanon, Style::ZhorExtended, Style::Lumai};

// The short name used on command lines: "canon", "extended", "lumai".
[[nodiscard]] std::string_view StyleName(Style style);
// The style with that short name (exact, lower case), or nothing.
[[nodiscard]] std::optional<Style> StyleFromName(std::string_view name);
[[nodiscard]] WordMaker MakerFor(Style style);
[[nodiscard]] WordAppender AppenderFor(Style style);
// The file name, without extension, that saving proposes after words of this style: "zhorword"
// for both Zhor styles, "lumaiwrd" for Lumai.
[[nodiscard]] std::string_view DefaultFileName(Style style);
[[nodiscard]] LinesWriter LinesWriterFor(Style style);
[[nodiscard]] UnitsWriter UnitsWriterFor(Style style);

} // namespace halvane
