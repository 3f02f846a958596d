// The program form of a connection string ("DSN=...;uid=...;pwd=...") and its libpq form.

#include <cctype>
#include <string>
#include <string_view>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"
#include "platform/os/trim.h"

namespace ostrel {

namespace {

std::string_view Trim(std::string_view s) { return os::Trim(s, os::kBlanks); }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The libpq keyword of a key of either form: blanks around it and case do not count.
std::string LibpqKey(std::string_view key) {
    std::string k = Lower(Trim(key));
    if (k == "dsn") return "service";
    if (k == "uid") return "user";
    if (k == "pwd") return "password";
    if (k == "database") return "dbname";
    return k;
}

// Letters, digits and '_' only: anything else (a URI's "://", say) could make libpq read the
// string in a form of its own.
bool IsPlainKeyword(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// A value in libpq's quoted form.
std::string QuoteConninfoValue(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

bool IsUri(std::string_view s) {
    const std::string lower = Lower(Trim(s));
    return lower.rfind("postgresql:", 0) == 0 || lower.rfind("postgres:", 0) == 0;
}

// Already in libpq form: keyword=value pairs separated by blanks and no ';'.
bool LooksLikeConninfo(const std::string& s) {
    if (s.find(';') != std::string::npos) return false;
    const size_t eq = s.find('=');
    const size_t space = s.find(' ', eq == std::string::npos ? 0 : eq);
    return eq != std::string::npos && space != std::string::npos && s.find('=', space) != std::string::npos;
}

// The errors name no part of the string: any part of it may hold a secret.
[[noreturn]] void Refuse(const std::string& why) {
    throw AppError(kErrConnection, "The connection string cannot be used: " + why);
}

}  // namespace

bool IsSecretKey(std::string_view key) { return LibpqKey(key) == "password"; }

std::string ConnectionStringToConninfo(const std::string& connectionString) {
    if (IsUri(connectionString)) Refuse("a URI is not taken, only keyword=value settings");
    if (LooksLikeConninfo(connectionString)) return connectionString;
    std::string out;
    bool hasTimeout = false;
    bool hasEncoding = false;
    size_t start = 0;
    while (start <= connectionString.size()) {
        size_t end = connectionString.find(';', start);
        if (end == std::string::npos) end = connectionString.size();
        const std::string_view part = std::string_view(connectionString).substr(start, end - start);
        start = end + 1;
        if (Trim(part).empty()) continue;
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) Refuse("a setting has no '='");
        const std::string key = LibpqKey(part.substr(0, eq));
        if (!IsPlainKeyword(key)) Refuse("a key holds other characters than letters, digits and '_'");
        hasTimeout = hasTimeout || key == "connect_timeout";
        hasEncoding = hasEncoding || key == "client_encoding";
        if (!out.empty()) out += ' ';
        out += key + "=" + QuoteConninfoValue(Trim(part.substr(eq + 1)));
    }
    // The one time-out the programs set: 600 seconds to connect.
    if (!hasTimeout) out += std::string(out.empty() ? "" : " ") + "connect_timeout='600'";
    if (!hasEncoding) out += " client_encoding='UTF8'";
    return out;
}

}  // namespace ostrel
