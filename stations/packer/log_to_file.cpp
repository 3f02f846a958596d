#include <ctime>

#include "foundation/db/gendb.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/os/files.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_state.h"

namespace ostrel::packer {

namespace {

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

}  // namespace

void LogToFile(const std::string& text) {
    Trapped("LogToFile()", [&] {
        const std::string path = os::BesideProgram("applog.txt");
        if (!FileExists(path)) return;  // the file is the switch: never created here
        // The line end is CR LF; the append adds the LF.
        os::AppendTextLine(path, LocalTimeStamp() + " " + ApplicationTag + " - " + StripSecrets(text) + "\r");
    });
}

void Trace(const std::string& text) {
    if (AppLogOn) LogToFile(text);
}

}  // namespace ostrel::packer
