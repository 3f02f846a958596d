// The program form of a connection string ("DSN=...;uid=...;pwd=...") and its libpq form.

#include <cctype>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"

namespace ostrel {

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A value in libpq's quoted form.
std::string QuoteConninfoValue(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Already in libpq form: a URI, or keyword=value pairs separated by spaces and no ';'.
bool LooksLikeConninfo(const std::string& s) {
    if (s.rfind("postgresql://", 0) == 0 || s.rfind("postgres://", 0) == 0) return true;
    if (s.find(';') != std::string::npos) return false;
    const size_t eq = s.find('=');
    const size_t space = s.find(' ', eq == std::string::npos ? 0 : eq);
    return eq != std::string::npos && space != std::string::npos && s.find('=', space) != std::string::npos;
}

std::string LibpqKey(const std::string& key) {
    const std::string k = Lower(key);
    if (k == "dsn") return "service";
    if (k == "uid") return "user";
    if (k == "pwd") return "password";
    if (k == "database") return "dbname";
    return k;
}

}  // namespace

std::string ConnectionStringToConninfo(const std::string& connectionString) {
    if (LooksLikeConninfo(connectionString)) return connectionString;
    std::string out;
    bool hasTimeout = false;
    bool hasEncoding = false;
    size_t start = 0;
    while (start <= connectionString.size()) {
        size_t end = connectionString.find(';', start);
        if (end == std::string::npos) end = connectionString.size();
        const std::string part = connectionString.substr(start, end - start);
        start = end + 1;
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = LibpqKey(Trim(part.substr(0, eq)));
        if (key.empty()) continue;
        const std::string value = Trim(part.substr(eq + 1));
        hasTimeout = hasTimeout || key == "connect_timeout";
        hasEncoding = hasEncoding || key == "client_encoding";
        if (!out.empty()) out += ' ';
        out += key + "=" + QuoteConninfoValue(value);
    }
    // The one time-out the programs set: 600 seconds to connect.
    if (!hasTimeout) out += std::string(out.empty() ? "" : " ") + "connect_timeout='600'";
    if (!hasEncoding) out += " client_encoding='UTF8'";
    return out;
}

std::string StripSecrets(const std::string& text) {
    std::string out = text;
    for (const char* key : {"pwd=", "password="}) {
        const std::string k = key;
        size_t pos = 0;
        while ((pos = FindNoCase(out, k, pos)) != std::string::npos) {
            const bool atWordStart = pos == 0 || !std::isalnum(static_cast<unsigned char>(out[pos - 1]));
            size_t valueStart = pos + k.size();
            if (!atWordStart) {
                pos = valueStart;
                continue;
            }
            while (valueStart < out.size() && out[valueStart] == ' ') ++valueStart;
            size_t valueEnd = valueStart;
            if (valueEnd < out.size() && out[valueEnd] == '\'') {  // libpq quoted value
                ++valueEnd;
                while (valueEnd < out.size() && out[valueEnd] != '\'') valueEnd += out[valueEnd] == '\\' ? 2 : 1;
                valueEnd = std::min(valueEnd + 1, out.size());
            } else {
                while (valueEnd < out.size() && out[valueEnd] != ';' &&
                       !std::isspace(static_cast<unsigned char>(out[valueEnd]))) {
                    ++valueEnd;
                }
            }
            out.replace(valueStart, valueEnd - valueStart, "***");
            pos = valueStart + 3;
        }
    }
    return out;
}

}  // namespace ostrel
