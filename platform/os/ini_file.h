#pragma once
// Reading a settings (INI) file the way the programs expect: sections in brackets,
// "key=value" lines, names compared without regard to case.

#include <string>
#include <string_view>

namespace ostrel::os {

// The longest value handed back: the reader fills a buffer of 2,048 characters, one of
// which ends the text.
inline constexpr std::size_t kIniValueLimit = 2047;

// The value of `key` in `section` of the file at `path`, trimmed of surrounding blanks and
// of one pair of matching quotes, and cut to kIniValueLimit characters. `defaultValue`
// (trimmed of trailing blanks) when the file, the section or the key is missing; the empty
// text when the key is there with an empty value. Never fails.
std::string ReadINIString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& path);

}  // namespace ostrel::os
