#pragma once
// An internal-label packer session on the demo cartons on file (15_precoded_packing.sql):
// P000110 (155601) empty, P000111 (155602) with cartons 9501-9510 in summary 155811 and 4
// more without cartons, P000112 (155603) with carton 9520, cartons 9531-9538 on no pallet.

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/gen2_error_log.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::testing {

class PrecodedTest : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Exec(ReadDemo("15_precoded_packing.sql"));
        gen2::InstallErrorLogger();
    }
    // A box list of the serials (shed 0002), as the screens hand it on.
    static clList Boxes(const std::vector<int>& serials) {
        clList boxes;
        boxes.Setup(2);
        for (int serial : serials) boxes.AddVals({Variant("0002"), Variant(std::to_string(serial))});
        return boxes;
    }
    bool NoTransactionOpen() const {
        return !ODBC_Connection()->InTransaction() &&
               Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'") ==
                   "0";
    }
};

}  // namespace ostrel::testing
