#pragma once
// The rules of a prompt: how long its field is, what its flags let in, and which inputs
// answer a one-character and a longer prompt. They live here, in the device, so that both
// backends obey them alike: a backend only delivers events, and a scripted test meets the
// prompt an operator meets.

#include <string>
#include <string_view>

#include "platform/rfterm/event.h"

namespace ostrel::rfterm {

// The arguments of a prompt for input. Flags: kPromptHidden, kPromptNoScan, kPromptNumeric,
// kPromptWholeNumber (codes.h); the other bits are recorded and otherwise ignored.
struct PromptRequest {
    std::string default_text;
    int length = 0;
    int col = 0;
    int row = 0;
    int flags = 0;
};

// Whether a prompt with these flags takes a scan.
bool TakesScans(int flags);
// Whether a prompt with these flags lets the character into its field.
bool TakesCharacter(int flags, char c);

enum class PromptOutcome {
    Answered,  // the prompt ends; Answer() holds its input
    Typed,     // the field changed (a character, Backspace, Escape); the prompt goes on
    Refused,   // the input is dropped, as a person's refused key is; the prompt goes on
};

// One prompt's field while it waits. A one-character prompt is answered by a key it takes
// (Enter, Backspace, Escape and other control keys included), a function key, a scan
// unless kPromptNoScan, or typed text of at most one character. A longer prompt is edited
// by keys and answered by Enter (with the field's text), by typed text that fits the
// field, or by a scan unless kPromptNoScan. Widgets answer no prompt; a lost session
// answers every prompt.
class PromptField {
public:
    explicit PromptField(const PromptRequest& request);

    PromptOutcome Offer(const Event& event);
    // What the field holds now: the default text, as edited.
    const std::string& Text() const { return text_; }
    // The input that answered the prompt (after Answered).
    const Event& Answer() const { return answer_; }
    bool OneCharacter() const { return request_.length <= 1; }

private:
    PromptOutcome OfferToOneCharacter(const Event& event);
    PromptOutcome OfferToLonger(const Event& event);
    PromptOutcome AnswerWith(Event event);
    // Every character one the prompt takes, and no more than its length.
    bool Fits(std::string_view text) const;

    PromptRequest request_;
    std::string text_;
    Event answer_;
};

}  // namespace ostrel::rfterm
