/*
 * Looks up one key by reading the file from the top on each call, keeping nothing in between.
 * FindValue tracks whether the current line lies in the wanted section and returns the first
 * matching key's value, or nothing if the search fails. ReadINIString then falls back to the
 * default and cuts either result to the limit.
 */
#include "platform/os/ini_file.h"

#include <fstream>
#include <optional>

#include "platform/os/trim.h"
#include "platform/os/utf8.h"

namespace ostrel::os {
namespace {

std::string_view TrimBlanks(std::string_view text) { return Trim(text, kBlanks); }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Unquote(std::string_view value) {
    // The size check keeps a lone quote from counting as both ends. Only the outer pair goes, so
    // '"a"' becomes "a" with its double quotes kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string raw;
    bool inSection = false;
    bool firstLine = true;
    while (std::getline(in, raw)) {
        std::string_view line = raw;
        if (firstLine && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        firstLine = false;
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            // Each header decides afresh, so a section split into several blocks of the same name
            // is searched in all of them.
            inSection = SameName(TrimBlanks(line.substr(1, close - 1)), TrimBlanks(section));
            continue;
        }
        if (!inSection) continue;
        // The first equals sign splits the line: a=b=c is key a with value b=c.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (SameName(TrimBlanks(line.substr(0, equals)), TrimBlanks(key))) {
            return std::string(Unquote(TrimBlanks(line.substr(equals + 1))));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ReadINIString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& path) {
    std::optional<std::string> value = FindValue(section, key, path);
    std::string result;
    if (value) {
        result = std::move(*value);
    } else {
        // For a default of blanks only, the search gives npos, and npos + 1 wraps to 0, which
        // leaves the empty text.
        result = std::string(defaultValue.substr(0, defaultValue.find_last_not_of(" \t") + 1));
    }
    // The limit counts characters, so a long value never ends in half a character.
    result.resize(Utf8PrefixBytes(result, kIniValueLimit));
    return result;
}

}  // namespace ostrel::os
