// Secrets blanked from texts that go to logs.

#include <cctype>
#include <string>
#include <string_view>

#include "foundation/db/gendb.h"

namespace ostrel {

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Just past the quoted text that opens at `open`: a doubled quote (SQL) and a quote after a
// backslash (libpq) stay inside. An unclosed text runs to the end.
size_t QuotedEnd(std::string_view text, size_t open, size_t end, bool* closed = nullptr) {
    if (closed) *closed = false;
    for (size_t i = open + 1; i < end;) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i] == '\'') {
            if (i + 1 < end && text[i + 1] == '\'') {
                i += 2;
            } else {
                if (closed) *closed = true;
                return i + 1;
            }
        } else {
            ++i;
        }
    }
    return end;
}

// Just past a secret value. It covers the value as either form reads it: a quoted value with
// whatever is glued to it, or the program form's value, which runs to the next ';'.
size_t SecretValueEnd(std::string_view text, size_t start, size_t end) {
    size_t i = start;
    if (i < end && text[i] == '\'') {
        i = QuotedEnd(text, i, end);
        while (i < end && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ';') ++i;
        return i;
    }
    while (i < end && text[i] != ';' && text[i] != '\n' && text[i] != '\r') ++i;
    return i;
}

// Copies the "://user:password@host" part of a URI that starts at `at` with the password
// blanked; returns where the part ends.
size_t CopyAuthority(std::string_view text, size_t at, size_t end, std::string& out) {
    const size_t start = at + 3;
    size_t stop = start;
    while (stop < end && text[stop] != '/' && text[stop] != '?' && text[stop] != '#' && text[stop] != ';' &&
           !std::isspace(static_cast<unsigned char>(text[stop]))) {
        ++stop;
    }
    const size_t atSign = text.substr(start, stop - start).rfind('@');
    const size_t colon = atSign == std::string_view::npos ? atSign : text.substr(start, atSign).find(':');
    if (colon == std::string_view::npos) {
        out.append(text, at, stop - at);
    } else {
        out.append(text, at, 3 + colon + 1);
        out += "***";
        out.append(text, start + atSign, stop - start - atSign);
    }
    return stop;
}

// Copies text[begin, end) to out with the secret values blanked.
void StripRange(std::string_view text, size_t begin, size_t end, std::string& out) {
    size_t i = begin;
    while (i < end) {
        if (text.compare(i, 3, "://") == 0) {
            i = CopyAuthority(text, i, end, out);
            continue;
        }
        const bool wordStart = IsWordChar(text[i]) && (i == begin || !IsWordChar(text[i - 1]));
        if (!wordStart) {
            out += text[i++];
            continue;
        }
        size_t wordEnd = i;
        while (wordEnd < end && IsWordChar(text[wordEnd])) ++wordEnd;
        size_t eq = wordEnd;
        while (eq < end && IsBlank(text[eq])) ++eq;
        if (eq >= end || text[eq] != '=') {
            out.append(text, i, wordEnd - i);
            i = wordEnd;
            continue;
        }
        size_t value = eq + 1;
        while (value < end && IsBlank(text[value])) ++value;
        out.append(text, i, value - i);
        if (IsSecretKey(text.substr(i, wordEnd - i))) {
            const size_t valueEnd = SecretValueEnd(text, value, end);
            if (valueEnd > value) out += "***";
            i = valueEnd;
        } else if (value < end && text[value] == '\'') {
            // Another key's quoted value: a key inside it is not one of the outer text, yet a
            // setting stored in it may hold a secret of its own.
            bool closed = false;
            const size_t close = QuotedEnd(text, value, end, &closed);
            out += '\'';
            StripRange(text, value + 1, closed ? close - 1 : close, out);
            if (closed) out += '\'';
            i = close;
        } else {
            i = value;
        }
    }
}

}  // namespace

std::string StripSecrets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    StripRange(text, 0, text.size(), out);
    return out;
}

}  // namespace ostrel
