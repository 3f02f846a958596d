#include "foundation/values/report.h"
#include "platform/os/files.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

bool CEWaveFileTranfer() {
    return Trapped("CEWaveFileTranfer()", false, [] {
        rfterm::ToneStore store;
        for (const char* sound : {"Alarm3.wav", "Chord.wav", "ringout.wav"})
            if (store.Count(sound) < 1) store.Upload(os::BesideProgram(sound), sound, true);
        return false;
    });
}

}  // namespace ostrel::intake
