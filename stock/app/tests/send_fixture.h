#pragma once
// The demo's consignments and transfers ready to send (db/demo/18_send.sql), with this
// session's charge procedures created as start-up creates them.

#include "stock/app/tests/stock_fixture.h"
#include "stock/legacy/startup.h"
#include "terminal/widgets/toolkit_state.h"

namespace ostrel::stock {

class SendRowsTest : public StockRowsTest {
protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        LoadDemoRows({"02_containers.sql", "18_send.sql"});
        widgets::ResetWidgetToolkit();
        stockgen::App_Startup(db.connection_string(), "Yardkeep");
        ASSERT_NE(GetSessionXID(), 0);
        OwnerEntityIDValue = 100001;
        ReloadDefaults();
    }
    void TearDown() override {
        widgets::ResetWidgetToolkit();
        StockRowsTest::TearDown();
    }
};

}  // namespace ostrel::stock
