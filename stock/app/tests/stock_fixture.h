#pragma once
// The demo's consignment rows (db/demo/12_consignments.sql) on the demo pack-house, with the
// owner and its defaults as a login leaves them.

#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "tests/support/station_fixture.h"

namespace ostrel::stock {

class StockRowsTest : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows({"01_demo.sql", "12_consignments.sql"});
        OwnerEntityIDValue = 100001;
        ReloadDefaults();
    }
    void ReloadDefaults() {
        OwnerDefaultsList = clList();
        OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults");
        SysDefaultsList = clList();
        SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
    }
};

}  // namespace ostrel::stock
