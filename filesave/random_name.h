#pragma once

#include <string>

namespace halvane {

// digits lowercase hexadecimal digits from the system's random source, for names that no one
// can guess ahead of a save and plant a file or link under.
[[nodiscard]] std::string RandomHexDigits(int digits);

} // namespace halvane
