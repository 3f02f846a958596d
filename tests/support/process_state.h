#pragma once
// Every process-wide value back to its first state. The tests of a folder share one process,
// so a login, a default, a cached query or a half-decoded event left by one test would
// otherwise reach the next.

#include <gtest/gtest.h>

namespace ostrel::testsupport {

// The values of every library, lowest layer first: process values (tag, session, SQL log
// switch, screen size), the shared connection and record set, the builders' SQL cache, the
// values of start-up and login, the terminal event state. Then the error logger is installed
// again (reports reach it through a sink that a test may have replaced) and a fresh script
// terminal of 20 x 16 takes the place of the operator's, with the screen size values that
// the device set-up writes.
void ResetProcessState();

}  // namespace ostrel::testsupport

namespace ostrel::testing {

// A test that begins and ends with every process-wide value at its first state.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetProcessState(); }
    void TearDown() override { testsupport::ResetProcessState(); }
};

}  // namespace ostrel::testing
