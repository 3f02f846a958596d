#include "platform/os/ini_file.h"

#include <fstream>
#include <optional>

namespace ostrel::os {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Unquote(std::string_view value) {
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
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            inSection = SameName(Trim(line.substr(1, close - 1)), Trim(section));
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (SameName(Trim(line.substr(0, equals)), Trim(key))) {
            return std::string(Unquote(Trim(line.substr(equals + 1))));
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
        while (!defaultValue.empty() && (defaultValue.back() == ' ' || defaultValue.back() == '\t')) {
            defaultValue.remove_suffix(1);
        }
        result = std::string(defaultValue);
    }
    if (result.size() > kIniValueLimit) result.resize(kIniValueLimit);
    return result;
}

}  // namespace ostrel::os
