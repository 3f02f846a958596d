#pragma once
// The record classes serve two generations of programs. The stock-control generation posts
// what its packed-record classes trap to the application event log only ("An error occurred
// in ..."), keys a container's produce by ProduceXID, counts a produce's quantity from its
// PackCount, loads a container's produce without ordering it by batch and finds a pallet by
// its code as given; its batch is dated by the day and loads as open, and its receival names
// no credit-to receival. A record hands its generation to every record it makes for itself
// (a produce's batch and line number, a batch's grower), so that the rules never change
// half-way down.

#include <string>
#include <string_view>
#include <utility>

#include "foundation/values/report.h"

namespace ostrel {

enum class RecordGeneration { Current, StockControl };

// How a record class reports what one of its methods traps: the current generation through
// the error logger as "[" + className + "." + method + "()] ..."; the stock-control
// generation to the event log only under the label it has always used for the method.
struct RecordTrap {
    RecordGeneration generation;
    std::string_view className;

    template <class Result, class Body>
    Result operator()(std::string_view method, std::string_view label, Result neutral, Body&& body) const {
        try {
            return std::forward<Body>(body)();
        } catch (...) {
            Report(method, label);
            return neutral;
        }
    }
    template <class Body>
    void operator()(std::string_view method, std::string_view label, Body&& body) const {
        try {
            std::forward<Body>(body)();
        } catch (...) {
            Report(method, label);
        }
    }
    // Call inside a catch block.
    void Report(std::string_view method, std::string_view label) const {
        if (generation == RecordGeneration::StockControl)
            PostCaughtToEventLog(label);
        else
            ReportCaughtDetails(std::string(className) + "." + std::string(method) + "()");
    }
};

}  // namespace ostrel
