#include "tests/e2e/walk/walk.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "platform/rfterm/event.h"
#include "tests/e2e/walk/screen_wait.h"

namespace ostrel::e2e {
namespace {

struct Node {
    std::size_t way_in = 0;
    std::vector<std::string> events;
    std::vector<std::string> steps;  // what was chosen, for the report
};

// One input the screen offers, as a script line.
struct Offer {
    std::string event;
    std::string key;    // the caption's key, or the list item, as the report and allowances name it
    std::string label;  // what the screen showed for it
};

std::string Interior(const std::string& row) { return row.size() >= 2 ? row.substr(1, row.size() - 2) : row; }

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Title(const ScreenWait& wait) {
    for (const std::string& row : wait.rows)
        if (!Trimmed(Interior(row)).empty()) return Trimmed(Interior(row));
    return "(blank screen)";
}

std::string WaitKind(const ScreenWait& wait) {
    if (wait.wait.starts_with("prompt ")) return "prompt " + std::to_string(wait.prompt_length);
    return wait.wait.substr(0, wait.wait.find(' '));
}

bool AtLongPrompt(const ScreenWait& wait) { return wait.wait.starts_with("prompt ") && wait.prompt_length > 1; }

// The script line that presses a caption's key: typed and Enter where a longer field takes
// the keys, as the operator does.
std::string KeyEvent(const std::string& key, const ScreenWait& wait) {
    if (key.size() > 1 && key[0] == 'F') return "fkey " + key.substr(1);
    return (AtLongPrompt(wait) ? "text " : "key ") + key;
}

bool IsCaption(const std::string& text) { return !CaptionKeys({"|" + text + "|"}).empty(); }

std::vector<Offer> Offers(const ScreenWait& wait) {
    std::vector<Offer> offers;
    for (const std::string& key : CaptionKeys(wait.rows)) offers.push_back({KeyEvent(key, wait), key, key + " - ..."});
    for (std::size_t i = 0; i < wait.menu_items.size(); ++i)
        offers.push_back({"text " + std::to_string(i + 1), "item " + std::to_string(i + 1), wait.menu_items[i]});
    for (int i = 0; i < std::min(wait.pick_rows, 8); ++i) {
        std::string event;
        for (int down = 0; down < i; ++down) event += "fkey 24\n";
        offers.push_back({event + "key ENTER", "pick row " + std::to_string(i + 1), "the list's row"});
    }
    std::set<int> rowsWithButton;
    for (const ShownWidget& w : wait.widgets) {
        const std::string shown = Trimmed(w.shown);
        if (w.type == "repeater") {
            offers.push_back({"widget " + std::to_string(w.id), shown, shown});
        } else if (w.type == "button" && !IsCaption(shown) && rowsWithButton.insert(w.y).second) {
            // A list's row is a line of buttons: its first one picks it.
            offers.push_back({"widget " + std::to_string(w.id), "row " + std::to_string(w.y), shown});
        } else if (w.type == "popup") {
            for (std::size_t i = 0; i < w.items.size(); ++i)
                if (Trimmed(w.items[i]) != shown)
                    offers.push_back({"widget " + std::to_string(w.id) + " " + std::to_string(i + 1),
                                      "popup item " + std::to_string(i + 1), w.items[i]});
        }
    }
    return offers;
}

bool FunctionKeyOfCaption(const Offer& offer, const ScreenWait& wait) {
    return offer.event == "key " + offer.key && offer.key.size() == 1 && offer.key[0] >= '1' && offer.key[0] <= '9' &&
           offer.key != "2" && !wait.wait.starts_with("prompt ");
}

std::string Kind(const ScreenWait& wait) {
    std::string kind = Title(wait) + "|" + WaitKind(wait) + "|";
    for (const std::string& key : CaptionKeys(wait.rows)) kind += key + " ";
    kind += "|" + std::to_string(wait.menu_items.size()) + "|" + std::to_string(wait.widgets.size());
    return kind;
}

struct Answer {
    bool ended = false;       // the program went on to its end
    bool aloud = false;       // a tone or the terminal's refusal
    bool unanswered = false;  // the terminal refused it, as the program gave it no meaning
    bool acted = false;       // something other than the same screen waiting as before
    std::optional<ScreenWait> next;
};

// What the program did with the input that followed the base's last wait.
Answer AnswerTo(const ScreenWait& base, const std::vector<std::string>& transcript) {
    Answer answer;
    answer.next = FinalWait(transcript);
    const std::size_t end = answer.next ? answer.next->lost_line : transcript.size();
    for (std::size_t i = base.lost_line; i < end; ++i) {
        const std::string& line = transcript[i];
        if (line.starts_with("tone ") || line.starts_with("refused ")) answer.aloud = true;
        if (line.starts_with("passed ") && line.ends_with(" refused")) answer.aloud = true;
        if (line.starts_with("unanswered ")) answer.unanswered = true;
        if (line.starts_with("sleep ")) answer.acted = true;  // a timed message was shown
    }
    if (!answer.next) {
        answer.ended = answer.acted = true;
        return answer;
    }
    if (answer.next->rows != base.rows || WaitKind(*answer.next) != WaitKind(base)) answer.acted = true;
    return answer;
}

bool Allowed(const std::vector<WalkAllowance>& allowed, const std::string& title, const std::string& key) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const WalkAllowance& a) {
        return title.find(a.title) != std::string::npos && (a.key == "*" || a.key == key);
    });
}

// One of the inputs every screen is given besides the keys it shows.
struct Probe {
    std::string event;
    std::string key;    // as allowances name it: scan, badscan, f2scan, unshown
    std::string label;  // for the report
    std::string scan;   // the barcode the terminal must get whole, for every scan
};

// Keys tried, in turn, as the one a screen does not show.
constexpr const char* kUnshownKeys[] = {"x", "z", "q", "0", "9"};

std::string UnshownKey(const ScreenWait& wait) {
    const std::vector<std::string> shown = CaptionKeys(wait.rows);
    for (const char* key : kUnshownKeys) {
        const bool item = key[0] >= '1' && key[0] <= '9' && key[0] - '0' <= static_cast<int>(wait.menu_items.size());
        if (!item && std::find(shown.begin(), shown.end(), key) == shown.end()) return key;
    }
    return {};
}

std::string ScanLine(const std::string& label) { return "scan CODE_128 " + rfterm::Quote(label); }

std::vector<Probe> Probes(const ScreenWait& wait, const WalkInputs& inputs) {
    std::vector<Probe> probes;
    for (const std::string& label : inputs.labels)
        probes.push_back({ScanLine(label), "scan", "a scan of " + label, label});
    if (!inputs.wrong_form.empty())
        probes.push_back({ScanLine(inputs.wrong_form), "badscan", "a label of the wrong form", inputs.wrong_form});
    if (!inputs.labels.empty()) {
        const std::string& label = inputs.labels.front();
        probes.push_back({"fkey 2\ntext " + rfterm::Quote(label), "f2scan", "F2 and " + label + " typed", label});
    }
    if (const std::string key = UnshownKey(wait); !key.empty())
        probes.push_back(
            {(AtLongPrompt(wait) ? "text " : "key ") + key, "unshown", "'" + key + "', which no caption shows", ""});
    return probes;
}

// The barcode reached the program or the terminal's refusal whole, before any key of it.
bool TakenWhole(const std::vector<std::string>& transcript, const ScreenWait& base, const std::string& scan) {
    const std::string whole = rfterm::Describe(rfterm::Event::Scan(scan));
    for (std::size_t i = base.lost_line; i < transcript.size(); ++i) {
        const std::string& line = transcript[i];
        if (line.starts_with("-> key ") || line.starts_with("-> text ")) return false;
        if (line.ends_with(whole)) return true;
    }
    return false;
}

// A scan that answered a one-character wait (a message's) and went nowhere: neither passed on
// to the screen beneath nor refused aloud.
bool UsedUpOnMessage(const std::vector<std::string>& transcript, const ScreenWait& base, const Answer& answer,
                     const std::string& scan) {
    if (!base.wait.starts_with("prompt ") || base.prompt_length > 1 || answer.aloud || answer.unanswered) return false;
    const std::string whole = rfterm::Describe(rfterm::Event::Scan(scan));
    if (base.lost_line >= transcript.size() || transcript[base.lost_line] != "-> " + whole) return false;
    const std::size_t end = answer.next ? answer.next->lost_line : transcript.size();
    for (std::size_t i = base.lost_line; i < end; ++i)
        if (transcript[i].starts_with("passed " + whole)) return false;
    return true;
}

std::string PathText(const Node& node) {
    std::string path;
    for (const std::string& step : node.steps) path += (path.empty() ? "" : ", ") + step;
    return path.empty() ? "(the way in)" : path;
}

class Walker {
public:
    Walker(const std::vector<Scenario>& ways_in, const WalkRun& run, const WalkLimits& limits,
           const std::vector<WalkAllowance>& allowed, const WalkInputs& inputs,
           const std::function<void(const std::string&)>& progress)
        : ways_in_(ways_in), run_(run), limits_(limits), allowed_(allowed), inputs_(inputs), progress_(progress) {}

    WalkReport Go() {
        for (std::size_t w = 0; w < ways_in_.size(); ++w)
            queue_.push_back({w, {}, {"way in " + std::to_string(w + 1)}});
        while (!queue_.empty() && report_.runs < limits_.runs) {
            Node node = queue_.front();
            queue_.pop_front();
            Visit(node);
        }
        for (const Visited& v : visited_) ProbeUnshown(v);
        for (const Visited& v : visited_) ProbeInputs(v);
        report_.left = queue_.size();
        return report_;
    }

private:
    struct Visited {
        Node node;
        ScreenWait wait;
    };

    std::vector<std::string> Run(const Node& node, const std::vector<std::string>& more = {}) {
        ++report_.runs;
        std::vector<std::string> events = node.events;
        events.insert(events.end(), more.begin(), more.end());
        return run_(ways_in_[node.way_in], events);
    }

    void Fault(const std::string& title, const std::string& what, const Node& node, const ScreenWait& wait) {
        report_.faults.push_back({title, what, PathText(node), wait.rows});
    }

    void Visit(const Node& node) {
        const std::optional<ScreenWait> wait = FinalWait(Run(node));
        if (!wait) return;
        const std::string kind = Kind(*wait);
        if (!kinds_.insert(kind).second) return;
        const std::string title = Title(*wait);
        ++report_.screens;
        report_.titles.push_back(title);
        if (progress_) progress_(title);
        for (const std::string& key : CaptionKeys(wait->rows)) shownByTitle_[title].insert(key);
        visited_.push_back({node, *wait});
        const bool deeper = static_cast<int>(node.steps.size()) <= limits_.depth;
        for (const Offer& offer : Offers(*wait)) {
            if (report_.runs >= limits_.runs) return;
            // The row or item picked to come here, picked again, leaves the screen as it is.
            if (!offer.event.starts_with("key ") && !node.events.empty() && node.events.back() == offer.event) continue;
            Offer taken = offer;
            Answer answer = AnswerTo(*wait, Run(node, {offer.event}));
            if (!answer.acted && !answer.aloud && FunctionKeyOfCaption(offer, *wait)) {
                // Some screens give a caption's digit as its function key (F1 "1 - Create"),
                // which the tty has for every digit but 2, its key for typing a barcode.
                taken.event = "fkey " + offer.key;
                answer = AnswerTo(*wait, Run(node, {taken.event}));
            }
            if (!answer.acted && !answer.aloud && !Allowed(allowed_, title, offer.key)) {
                Fault(title, "'" + offer.key + "' (" + offer.label + ") left the screen as it was, without a tone",
                      node, *wait);
            }
            if (answer.next && answer.acted && deeper) {
                Node next = node;
                next.events.push_back(taken.event);
                next.steps.push_back(offer.key + " (" + offer.label + ")");
                queue_.push_back(next);
            }
        }
    }

    // A key this screen's title showed elsewhere, not shown here, must not act here.
    void ProbeUnshown(const Visited& v) {
        // At a prompt or menu every key is an answer (a question's "any other key": no).
        if (v.wait.wait != "read") return;
        const std::string title = Title(v.wait);
        const std::vector<std::string> shown = CaptionKeys(v.wait.rows);
        for (const std::string& key : shownByTitle_[title]) {
            if (std::find(shown.begin(), shown.end(), key) != shown.end()) continue;
            if (report_.runs >= limits_.runs + limits_.runs / 2) return;
            const Answer answer = AnswerTo(v.wait, Run(v.node, {KeyEvent(key, v.wait)}));
            if (answer.acted && !answer.aloud && !Allowed(allowed_, title, key))
                Fault(title, "'" + key + "' acts here, but no caption shows it", v.node, v.wait);
        }
    }

    // Scans, a label of the wrong form, a barcode typed after F2 and a key no caption shows: each
    // is taken (the screen changes) or refused aloud, a barcode reaches the program whole, and
    // a scan that clears a message goes on to the screen beneath or is refused aloud.
    void ProbeInputs(const Visited& v) {
        const std::string title = Title(v.wait);
        for (const Probe& probe : Probes(v.wait, inputs_)) {
            if (Allowed(allowed_, title, probe.key)) continue;
            std::vector<std::string> transcript = Run(v.node, {probe.event});
            Answer answer = AnswerTo(v.wait, transcript);
            if (probe.key == "unshown" && v.wait.wait == "read" && !answer.acted && !answer.aloud &&
                !answer.unanswered) {
                // A screen that takes typed text holds the key until Enter ends it.
                transcript = Run(v.node, {probe.event + "\nkey ENTER"});
                answer = AnswerTo(v.wait, transcript);
            }
            if (!probe.scan.empty() && !TakenWhole(transcript, v.wait, probe.scan))
                Fault(title, probe.label + " was read as keys, not as one barcode", v.node, v.wait);
            else if (!answer.acted && !answer.aloud && !answer.unanswered)
                Fault(title, probe.label + " left the screen as it was, without a tone", v.node, v.wait);
            else if (!probe.scan.empty() && UsedUpOnMessage(transcript, v.wait, answer, probe.scan))
                Fault(title, probe.label + " only cleared the message: neither taken nor refused aloud", v.node,
                      v.wait);
        }
    }

    const std::vector<Scenario>& ways_in_;
    const WalkRun& run_;
    WalkLimits limits_;
    const std::vector<WalkAllowance>& allowed_;
    const WalkInputs& inputs_;
    const std::function<void(const std::string&)>& progress_;
    std::deque<Node> queue_;
    std::set<std::string> kinds_;
    std::map<std::string, std::set<std::string>> shownByTitle_;
    std::vector<Visited> visited_;
    WalkReport report_;
};

}  // namespace

WalkReport Walk(const std::vector<Scenario>& ways_in, const WalkRun& run, const WalkLimits& limits,
                const std::vector<WalkAllowance>& allowed, const WalkInputs& inputs,
                const std::function<void(const std::string&)>& progress) {
    return Walker(ways_in, run, limits, allowed, inputs, progress).Go();
}

}  // namespace ostrel::e2e
