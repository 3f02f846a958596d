#include "foundation/db/gen2_sql_runners.h"
#include "stations/packer/packer_work.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

bool RunSQL(const std::string& sql) { return gen2::ODBC_RunSQL(sql); }
Variant NextFullAutoID(const std::string& table, const std::string& column) {
    return gen2::GetNextFullAutoID(table, column);
}

}  // namespace

const packer::SqlRunners kGen2Runners{RunSQL, NextFullAutoID};

void ResolveSplitProduceXID() { packer::ResolveSplitProduceXID(kGen2Runners); }

}  // namespace ostrel::precoded
