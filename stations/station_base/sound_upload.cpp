/*
 * Asks the terminal for each sound and uploads only those it lacks, so a repeated start does not
 * send the files again.
 */
#include "foundation/values/report.h"
#include "platform/os/files.h"
#include "platform/rfterm/terminal.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::stations {

bool CEWaveFileTranfer(std::initializer_list<const char*> sounds) {
    return Trapped("CEWaveFileTranfer()", false, [&] {
        rfterm::ToneStore store;
        for (const char* sound : sounds)
            if (store.Count(sound) < 1) store.Upload(os::BesideProgram(sound), sound, true);
        return false;
    });
}

}  // namespace ostrel::stations
