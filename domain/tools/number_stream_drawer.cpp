// Draws codes from one number stream the way a terminal's records do, for the race test of
// the number streams: every terminal process has the programs' one shared connection, so a
// race needs real processes.
//
//   number_stream_drawer CONNECTION STREAM RECORDS OUTPUT
//
// Draws until RECORDS records have kept a code. Every fourth record is abandoned and gives its
// code back for the others to take. OUTPUT gets one line per draw: "kept CODE", "failed CODE"
// (the commit failed, so the record gave the code back and did not use it) or "empty" (no
// code was given; the next record draws again). Reports go to the database's code error log,
// as a terminal's do.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "domain/number_stream.h"
#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc != 5) {
        std::cerr << "usage: number_stream_drawer CONNECTION STREAM RECORDS OUTPUT\n";
        return 2;
    }
    // Error boxes go to a script terminal, which records their waits instead of waiting.
    rfterm::UseScript();
    ScreenColCount = 20;
    ScreenRowCount = 16;
    ApplicationTag = std::string("D");
    InstallErrorLogger();
    // The race may end the first connection while it is being opened.
    bool connected = false;
    for (int i = 0; i < 20 && !connected; ++i) connected = ODBC_Connection(argv[1], true) != nullptr;
    if (!connected) return 1;
    Sync_Recs();

    const int32_t stream = std::atoi(argv[2]);
    const int records = std::atoi(argv[3]);
    std::ofstream out(argv[4]);
    int kept = 0;
    // A database that stays away ends the run instead of drawing for ever.
    for (int i = 0; kept < records && i < 4 * records + 100; ++i) {
        clNextStreamID ns;
        ns.SetInitialVals(stream, Variant(""));
        const std::string code = ns.UpdateRefAuto(stream);
        if (code.empty()) {
            out << "empty\n";
        } else if (i % 4 == 3) {
            ns.abortNextStreamID();
        } else if (ns.commitNextStreamID()) {
            out << "kept " << code << "\n";
            ++kept;
        } else {
            ns.abortNextStreamID();
            out << "failed " << code << "\n";
        }
    }
    return out.good() ? 0 : 1;
}
