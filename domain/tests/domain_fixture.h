#pragma once
// Test helpers of the domain model: the shared database fixture, and a throw-away program
// folder for the files "beside the program".

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/process_values.h"
#include "tests/support/db_fixture.h"
#include "tests/support/process_state.h"

namespace ostrel::domaintest {

using Texts = std::vector<std::string>;

// A folder of its own that OSTREL_HOME points at while the object lives.
class ProgramFolder {
public:
    ProgramFolder() {
        if (const char* before = std::getenv("OSTREL_HOME")) before_ = before;
        char name[] = "/tmp/ostrel-home-XXXXXX";
        path_ = ::mkdtemp(name);
        ::setenv("OSTREL_HOME", path_.c_str(), 1);
    }
    ~ProgramFolder() {
        if (before_.empty())
            ::unsetenv("OSTREL_HOME");
        else
            ::setenv("OSTREL_HOME", before_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string Write(const std::string& fileName, const std::string& content) const {
        std::string file = path_ + "/" + fileName;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    void Remove(const std::string& fileName) const { std::filesystem::remove(path_ + "/" + fileName); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string before_;
};

// Every process value back at its first state (error boxes go to a fresh script terminal,
// where their waits are recorded, not waited), and a test database with the shared
// connection on it.
class DomainDbTest : public testing::DbTest {
protected:
    void ClearLog() const { Exec("DELETE FROM tblCodeErrorLog"); }
};

}  // namespace ostrel::domaintest
