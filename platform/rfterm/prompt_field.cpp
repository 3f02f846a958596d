/*
 * Decides, for one waiting prompt, whether an event answers it, edits its field or is dropped.
 * Offer settles lost sessions, scans and touches first, then hands the rest to the one-character
 * or the longer rules. Each answer goes through AnswerWith, so answer_ is filled before Answered
 * is returned, while text_ carries the edited field from one Offer to the next.
 */
#include "platform/rfterm/prompt_field.h"

#include <algorithm>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {
namespace {

bool Printable(char c) { return c >= 32 && c < 127; }

}  // namespace

bool TakesScans(int flags) { return (flags & kPromptNoScan) == 0; }

// Judges one character at a time, not the number as a whole: a numeric prompt lets "1-2" through.
bool TakesCharacter(int flags, char c) {
    if (!Printable(c)) return false;
    if ((flags & kPromptNumeric) == 0) return true;
    if ((c >= '0' && c <= '9') || c == '-') return true;
    return c == '.' && (flags & kPromptWholeNumber) == 0;
}

// request_ has to be initialized before text_, because OneCharacter() reads it here. A default of
// "ABCDEF" with length 4 starts as "ABCD".
PromptField::PromptField(const PromptRequest& request)
    : request_(request),
      text_(OneCharacter() ? std::string()
                           : request.default_text.substr(0, static_cast<std::size_t>(std::max(request.length, 0)))) {}

bool PromptField::Fits(std::string_view text) const {
    // A length of 0 or less counts as 1, in step with OneCharacter().
    if (static_cast<int>(text.size()) > std::max(request_.length, 1)) return false;
    return std::all_of(text.begin(), text.end(), [&](char c) { return TakesCharacter(request_.flags, c); });
}

PromptOutcome PromptField::AnswerWith(Event event) {
    answer_ = std::move(event);
    return PromptOutcome::Answered;
}

PromptOutcome PromptField::Offer(const Event& event) {
    switch (event.kind) {
        case EventKind::Lost: return AnswerWith(event);
        case EventKind::Scan: return TakesScans(request_.flags) ? AnswerWith(event) : PromptOutcome::Refused;
        case EventKind::Touch: return PromptOutcome::Refused;
        default: break;
    }
    return OneCharacter() ? OfferToOneCharacter(event) : OfferToLonger(event);
}

PromptOutcome PromptField::OfferToOneCharacter(const Event& event) {
    switch (event.kind) {
        case EventKind::FunctionKey: return AnswerWith(event);
        case EventKind::Key:
            if (event.text.size() != 1) return PromptOutcome::Refused;
            // Control keys answer before the flags are asked: under kPromptNumeric, Enter answers
            // while 'A' is refused.
            if (!Printable(event.text.front()) || Fits(event.text)) return AnswerWith(event);
            return PromptOutcome::Refused;
        case EventKind::Text: return Fits(event.text) ? AnswerWith(event) : PromptOutcome::Refused;
        default: return PromptOutcome::Refused;
    }
}

PromptOutcome PromptField::OfferToLonger(const Event& event) {
    if (event.kind == EventKind::Text) {
        if (!Fits(event.text)) return PromptOutcome::Refused;
        text_ = event.text;
        return AnswerWith(event);
    }
    if (event.kind != EventKind::Key) return PromptOutcome::Refused;  // a function key
    if (event.text == std::string(1, kKeyEnter)) return AnswerWith(Event::Text(text_));
    if (event.text == std::string(1, kKeyBackspace)) {
        if (!text_.empty()) text_.pop_back();
        return PromptOutcome::Typed;
    }
    if (event.text == std::string(1, kKeyEscape)) {
        text_.clear();
        return PromptOutcome::Typed;
    }
    // The would-be field is checked whole before text_ changes: with length 3 and "123" held, a
    // further '4' is refused and the field stays.
    if (event.text.empty() || !Fits(text_ + event.text)) return PromptOutcome::Refused;
    text_ += event.text;
    return PromptOutcome::Typed;
}

}  // namespace ostrel::rfterm
