/*
 * Fits the gen2 statement runner and identifier draw to the SqlRunners table, so that shared
 * routines such as ResolveSplitProduceXID can run on that library.
 */
#include "foundation/db/gen2_sql_runners.h"
#include "stations/packer/gen2_packer.h"

namespace ostrel::packer {

namespace {

bool RunSQL(const std::string& sql) { return gen2::ODBC_RunSQL(sql); }
Variant NextFullAutoID(const std::string& table, const std::string& column) {
    return gen2::GetNextFullAutoID(table, column);
}

}  // namespace

const SqlRunners kGen2Runners{RunSQL, NextFullAutoID};

}  // namespace ostrel::packer
