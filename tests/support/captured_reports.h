#pragma once
// Collects what the routines report through LogError, for the length of one test, instead of
// the error logger (header only, so tests of the lowest libraries can use it).

#include <string>
#include <vector>

#include "foundation/values/report.h"

namespace ostrel::testing {

class CapturedReports {
public:
    CapturedReports() : previous_(SetReportSink({&Capture, nullptr})) { Texts().clear(); }
    ~CapturedReports() { SetReportSink(previous_); }
    CapturedReports(const CapturedReports&) = delete;
    CapturedReports& operator=(const CapturedReports&) = delete;

    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    static void Capture(const std::string& message) { Texts().push_back(message); }
    ReportSink previous_;
};

}  // namespace ostrel::testing
