#pragma once
// The session-batch packer's screens on the packer fixture, with the session's own state
// (pack date, line and block code) empty before and after each test.

#include "stations/packer/tests/packer_fixture.h"
#include "stations/session_run/session_state.h"

namespace ostrel::testing {

class SessionRunTest : public PackerTest {
protected:
    void SetUp() override {
        PackerTest::SetUp();
        session_run::ResetSessionState();
    }
    void TearDown() override {
        session_run::ResetSessionState();
        PackerTest::TearDown();
    }
};

}  // namespace ostrel::testing
