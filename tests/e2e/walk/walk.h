#pragma once
// A walk over every screen a program shows: from each way in (a scenario's rows and events),
// every key a caption shows is pressed and every item of every list chosen, each on a fresh
// run, breadth first; each must answer (a new screen, a question, a message, the program's
// end) or be refused aloud (a tone, or the terminal's `refused`). A key that a screen's title
// showed elsewhere and this screen does not show must not act here. Every screen reached is
// also given scans, a label of the wrong form, a barcode typed after F2 and a key it does not
// show: each is taken or refused aloud, a barcode is never read as keys, and a scan is never
// used up on a message.
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/runner/scenario.h"

namespace ostrel::e2e {

// A fault the walk may pass over: a screen whose title holds `title`, key or list item `key`
// ("*" any), for the reason given.
struct WalkAllowance {
    std::string title;
    std::string key;
    std::string reason;
};

// Inputs given on every screen reached besides the keys it shows: scans of each label kind
// (script lines, `scan CODE_128 ...`), a label of the wrong form, a barcode typed after the scan
// key (F2), and one key the screen does not show.
struct WalkInputs {
    std::vector<std::string> labels;  // the labels' texts
    std::string wrong_form;           // a label of no layout's form
};

struct WalkLimits {
    int runs = 150;  // program runs in all, for every way in
    int depth = 3;   // inputs past a way in
};

struct WalkFault {
    std::string title;
    std::string what;
    std::string path;  // the events from the way in
    std::vector<std::string> rows;
};

struct WalkReport {
    int runs = 0;
    int screens = 0;
    std::vector<WalkFault> faults;
    std::vector<std::string> titles;  // of the screens visited
    std::size_t left = 0;             // screens reached and not visited once the bound was reached
};

// Runs the program on the way in's rows with its events and then `more` (script lines), and
// gives the transcript.
using WalkRun = std::function<std::vector<std::string>(const Scenario& way_in, const std::vector<std::string>& more)>;

// progress: told the title of each screen as its visit begins.
WalkReport Walk(const std::vector<Scenario>& ways_in, const WalkRun& run, const WalkLimits& limits,
                const std::vector<WalkAllowance>& allowed, const WalkInputs& inputs,
                const std::function<void(const std::string&)>& progress = nullptr);

}  // namespace ostrel::e2e
