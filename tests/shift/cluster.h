#pragma once
// The shift's own throw-away cluster (tests/support/test_cluster.sh), which it may restart
// without disturbing the tests' shared one.
#include <string>

namespace ostrel::shift {

class ShiftCluster {
public:
    // Starts a fresh cluster with the schema template; tests' helpers find it through
    // OSTREL_TEST_CLUSTER from then on.
    ShiftCluster();
    ~ShiftCluster();
    ShiftCluster(const ShiftCluster&) = delete;
    ShiftCluster& operator=(const ShiftCluster&) = delete;

    const std::string& dir() const { return dir_; }
    // Stops the server (fast: every session ends) and starts it again; true when it is back.
    bool Restart() const;

private:
    std::string dir_;
};

}  // namespace ostrel::shift
