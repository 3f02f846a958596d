// Whether the owner's sales manager and packer are different entities, as registered.

#include "stock/app/owner_flags.h"

#include <gtest/gtest.h>

#include "stock/app/tests/stock_fixture.h"

namespace ostrel::stock {
namespace {

class OwnerFlags : public StockRowsTest {};

TEST_F(OwnerFlags, LinkedWhenPackerAndSalesManagerDiffer) {
    struct Case {
        const char* packer;
        const char* salesManager;
        bool linked;
    };
    // NULL on one side only counts as different, NULL on both sides as the same.
    const Case cases[] = {
        {"NULL", "NULL", false}, {"7", "NULL", true}, {"NULL", "7", true}, {"7", "7", false}, {"7", "8", true},
    };
    for (const Case& c : cases) {
        Exec(std::string("UPDATE tblOwnerEntitySysDefaults SET PackerRegEntityID = ") + c.packer +
             ", SalesManagerRegEntityID = " + c.salesManager);
        // The update reaches only the table; the session's lists of defaults are rebuilt here for
        // each case.
        ReloadDefaults();
        EXPECT_EQ(QORLinked_SM_PK(), c.linked) << c.packer << " " << c.salesManager;
    }
    // These two expectations rest on the last case, which leaves 7 and 8 stored, so a case added
    // after it changes them.
    EXPECT_EQ(QORPackerEntityID(), 7);
    EXPECT_EQ(QORSalesManagerEntityID(), 8);
}

}  // namespace
}  // namespace ostrel::stock
