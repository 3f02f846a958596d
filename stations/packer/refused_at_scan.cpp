// Cartons refused at their scan: a label the pallet's write could never take is named and
// refused there, with the tone, not counted and then refused by the commit as a whole.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "stations/packer/write_path.h"

namespace ostrel::packer {

namespace {

// Whether the code is on file in the category that the setting names. A category that is not
// set, or a read that failed (reported), finds nothing.
bool CodeOnFile(const Variant& code, const char* categorySetting) {
    const Variant category = QORDefault(categorySetting);
    if (category.IsNull() || category.IsEmpty() || code.IsNull()) return false;
    const DbFailureWatch watch;
    const Variant found = ReturnRecVal("SELECT 1 FROM tblEntitiesRefCodes  WHERE RefCode1 = " + q(code) +
                                       " AND RefCodeCatID = " + sql::Number(category) + " LIMIT 1");
    return !watch.SawFailure() && !nz(found, Variant("")).ToText().empty();
}

}  // namespace

void RefuseAtScan(const std::string& label, const std::vector<std::string>& lines) {
    std::vector<Variant> shown{Variant(label)};
    for (const std::string& line : lines) shown.emplace_back(line);
    ShowErrorBox(5, shown);  // the box sounds the refusal
}

bool RefuseUnknownLineOrBlock(const std::string& label, const std::vector<Variant>& row) {
    if (CodeOnFile(row.at(0), "DefJAZProductRefCodeCatID") && CodeOnFile(row.at(1), "DefJAZBlockRefCodeCatID"))
        return false;
    RefuseAtScan(label, {"Scanned Line/Block ", "could not be linked", " to Line Code data !"});
    return true;
}

bool RefuseUnknownLine(const std::string& label, const std::vector<Variant>& row) {
    if (CodeOnFile(row.at(0), "CoreRefCodeCatID")) return false;
    RefuseAtScan(label, {"Scanned Line Code", "could not be linked", " to Line Code data !"});
    return true;
}

}  // namespace ostrel::packer
