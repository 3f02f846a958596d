/*
 * Passes three wave file names to the shared station routine, among them the alarm that bin
 * validation plays.
 */
#include "stations/intake/screens.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::intake {

bool CEWaveFileTranfer() { return stations::CEWaveFileTranfer({"Alarm3.wav", "Chord.wav", "ringout.wav"}); }

}  // namespace ostrel::intake
