/*
 * Turns a filter pattern into a list of tokens once, then tests texts against that list. The
 * constructor decodes the pattern into code points and makes one token for each wildcard, literal
 * or bracketed list, so a malformed list fails there and not during matching. Matching reads the
 * UTF-8 text in place and asks each token about one code point at a time. It changes no member, so
 * one pattern can serve many rows.
 */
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

// The character that starts at byte i of a UTF-8 text, and its length in bytes.
char32_t CodePointAt(std::string_view s, size_t i, size_t& length) {
    const os::Utf8Char c = os::Utf8At(s, i);
    length = c.length;
    return c.code;
}

std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    // The byte count is enough room, as a code point takes at least one byte.
    out.reserve(s.size());
    size_t length = 0;
    for (size_t i = 0; i < s.size(); i += length) out.push_back(CodePointAt(s, i, length));
    return out;
}

// Reads the list that starts after "[" at pos; leaves pos on its closing "]".
// Returns false for "[]", which matches no character and is dropped.
template <class Token>
bool ReadList(const std::vector<char32_t>& p, size_t& pos, Token& token) {
    // The first "]" ends the list, so "]" cannot be a member of it.
    size_t close = pos;
    while (close < p.size() && p[close] != U']') ++close;
    if (close == p.size()) InvalidPattern();
    size_t i = pos;
    // Set before the early return, so that the constructor's loop also steps past the "]" of an
    // empty list.
    pos = close;
    if (i == close) return false;
    token.kind = Token::List;
    if (p[i] == U'!') {
        token.negated = true;
        ++i;
    }
    while (i < close) {
        const char32_t lo = p[i];
        // A range needs a character after the "-" and before the "]". In "[a-]" that fails, so "a"
        // and "-" become two single entries.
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

}  // namespace

// Matches handles Star before it asks a token, so the false for Star is just a fallback.
bool LikePattern::Token::Accepts(char32_t c) const {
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

LikePattern::LikePattern(std::string_view pattern) {
    const std::vector<char32_t> p = CodePoints(pattern);
    for (size_t pos = 0; pos < p.size(); ++pos) {
        Token token;
        token.kind = Token::Literal;
        switch (p[pos]) {
            case U'*': token.kind = Token::Star; break;
            case U'?': token.kind = Token::AnyChar; break;
            case U'#': token.kind = Token::Digit; break;
            case U'[':
                ++pos;
                // Nothing is stored for an empty list, so "a[]b" matches the same texts as "ab".
                if (!ReadList(p, pos, token)) continue;
                break;
            default: token.literal = p[pos]; break;
        }
        tokens_.push_back(std::move(token));
    }
}

bool LikePattern::Matches(std::string_view text) const {
    // Greedy walk over the text's bytes, a code point at a time; on a mismatch the last "*"
    // takes one more character and the walk resumes.
    size_t ti = 0, pi = 0;
    // SIZE_MAX means no "*" has been met yet, in which case a mismatch is final.
    size_t starPi = SIZE_MAX, starTi = 0;
    size_t length = 0;
    while (ti < text.size()) {
        if (pi < tokens_.size() && tokens_[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < tokens_.size() && tokens_[pi].Accepts(CodePointAt(text, ti, length))) {
            ++pi;
            ti += length;
        } else if (starPi != SIZE_MAX) {
            // Only the latest "*" is retried. For "*ab" on "aab", the second "a" fails against
            // "b", so the star takes the first "a" and the walk restarts at byte 1, where "ab"
            // fits.
            pi = starPi + 1;
            CodePointAt(text, starTi, length);
            starTi += length;
            ti = starTi;
        } else {
            return false;
        }
    }
    while (pi < tokens_.size() && tokens_[pi].kind == Token::Star) ++pi;
    // Tokens left over once the text is used up mean no match, except trailing stars, which can
    // stand for nothing.
    return pi == tokens_.size();
}

bool MatchesLikePattern(std::string_view text, std::string_view pattern) { return LikePattern(pattern).Matches(text); }

}  // namespace ostrel
