#include "foundation/tables/list_selection_like.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/values/error.h"
#include "platform/os/utf8.h"

namespace ostrel {

namespace {

constexpr int32_t kErrInvalidPattern = 93;

[[noreturn]] void InvalidPattern() { throw AppError(kErrInvalidPattern, "Invalid pattern string"); }

// Code points of a UTF-8 text; a byte that does not start a valid sequence stands for itself.
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const os::Utf8Char c = os::Utf8At(s, i);
        out.push_back(c.code);
        i += c.length;
    }
    return out;
}

// One element of a pattern: "*" or a test of exactly one character.
struct Token {
    enum Kind { Star, AnyChar, Digit, Literal, List } kind = Literal;
    char32_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive

    bool Accepts(char32_t c) const {
        switch (kind) {
            case AnyChar: return true;
            case Digit: return c >= U'0' && c <= U'9';
            case Literal: return c == literal;
            case List: {
                bool in = false;
                for (const auto& [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
                return in != negated;
            }
            case Star: break;
        }
        return false;
    }
};

// Reads the list that starts after "[" at pos; leaves pos on its closing "]".
// Returns false for "[]", which matches no character and is dropped.
bool ReadList(const std::vector<char32_t>& p, size_t& pos, Token& token) {
    size_t close = pos;
    while (close < p.size() && p[close] != U']') ++close;
    if (close == p.size()) InvalidPattern();
    size_t i = pos;
    pos = close;
    if (i == close) return false;
    token.kind = Token::List;
    if (p[i] == U'!') {
        token.negated = true;
        ++i;
    }
    while (i < close) {
        const char32_t lo = p[i];
        if (i + 2 < close && p[i + 1] == U'-') {
            const char32_t hi = p[i + 2];
            if (lo > hi) InvalidPattern();
            token.ranges.emplace_back(lo, hi);
            i += 3;
        } else {
            token.ranges.emplace_back(lo, lo);
            ++i;
        }
    }
    return true;
}

std::vector<Token> Tokenise(std::string_view pattern) {
    const std::vector<char32_t> p = CodePoints(pattern);
    std::vector<Token> tokens;
    for (size_t pos = 0; pos < p.size(); ++pos) {
        Token token;
        token.kind = Token::Literal;
        switch (p[pos]) {
            case U'*': token.kind = Token::Star; break;
            case U'?': token.kind = Token::AnyChar; break;
            case U'#': token.kind = Token::Digit; break;
            case U'[':
                ++pos;
                if (!ReadList(p, pos, token)) continue;
                break;
            default: token.literal = p[pos]; break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

bool MatchesLikePattern(std::string_view text, std::string_view pattern) {
    const std::vector<Token> tokens = Tokenise(pattern);
    const std::vector<char32_t> t = CodePoints(text);
    // Greedy walk; on a mismatch the last "*" takes one more character and the walk resumes.
    size_t ti = 0, pi = 0;
    size_t starPi = SIZE_MAX, starTi = 0;
    while (ti < t.size()) {
        if (pi < tokens.size() && tokens[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < tokens.size() && tokens[pi].Accepts(t[ti])) {
            ++pi;
            ++ti;
        } else if (starPi != SIZE_MAX) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (pi < tokens.size() && tokens[pi].kind == Token::Star) ++pi;
    return pi == tokens.size();
}

}  // namespace ostrel
