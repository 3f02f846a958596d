/*
 * Compares what the screens confirmed, as the ledger kept it, with what the database holds, and
 * returns one Check for each rule with the number of records looked at and a line for each
 * failure. Several checks write the ledger's records into a VALUES list, join it to the tables and
 * select just the rows that break the rule, so an empty result is a pass. Call Reconcile after the
 * programs have ended: a session still open counts as a failure, and work in progress would not be
 * in the ledger yet.
 */
#include "tests/shift/reconcile.h"

#include <unistd.h>

#include "tests/support/data_rules.h"

namespace ostrel::shift {

namespace {

using testsupport::PgConnection;

// Numbers the screens showed, read by patterns of letters and digits only.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One row more of a VALUES list, and one record more checked.
void AddRow(std::string& values, const std::vector<std::string>& columns, Check& check) {
    // Columns must arrive as finished SQL, with text already quoted: 1001 and 'P7' add
    // (1001,'P7'), with a comma before it from the second row on.
    std::string row;
    for (const std::string& column : columns) row += (row.empty() ? "" : ",") + column;
    values += (values.empty() ? "(" : ",(") + row + ")";
    ++check.checked;
}

std::string Line(const testsupport::PgRow& row) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += (c > 0 ? " " : "") + row[c].value_or("<null>");
    return line;
}

// The query must select offending rows only, since whatever it returns is recorded as a failure.
void Failing(const PgConnection& db, const std::string& sql, Check& check) {
    for (const auto& row : db.Rows(sql)) check.failures.push_back(Line(row));
}

// Tells for which stations the single cartons can be looked up by serial. Pallets from
// Station::Carton still have their quantity checked, but not the cartons lying on them.
bool CartonsOnFile(Station s) { return s != Station::Carton && s != Station::Intake && s != Station::Yardkeep; }

// Every carton a screen took onto a confirmed pallet lies on that pallet once, on no other,
// and is counted in that pallet's lines once.
Check CartonsOnTheirPallets(const PgConnection& db, const std::vector<Confirmed>& confirmed) {
    Check check{"every confirmed carton is on its pallet once", 0, {}};
    std::string values;
    for (const Confirmed& c : confirmed) {
        if (!CartonsOnFile(c.station)) continue;
        for (long serial : c.serials) {
            AddRow(values, {std::to_string(serial), Quoted(c.record)}, check);
        }
    }
    // A VALUES list without rows is a syntax error, so with nothing confirmed the check ends here
    // with 0 checked.
    if (values.empty()) return check;
    // Walks from a carton's pack data to its item and on to the parent item, the pallet. c.serial
    // belongs to the query around it, so this text works only inside a subquery over that VALUES
    // list.
    const std::string onPallets =
        "FROM tblItemAddlPackData d JOIN tblItems i ON i.ItemXID = d.ItemXID JOIN tblItems p ON p.ItemXID = "
        "i.ParentItemXID WHERE d.CartonRef = c.serial";
    // A carton confirmed on P8 that lies on P7 gives on_it 0 and elsewhere 1 and is reported. The
    // cast to citext makes the comparison of pallet numbers ignore case.
    Failing(db,
            "SELECT * FROM (SELECT c.serial, c.pallet, (SELECT count(*) " + onPallets +
                " AND p.OtherCode = c.pallet::citext) AS on_it, (SELECT count(*) " + onPallets +
                " AND p.OtherCode <> c.pallet::citext) AS elsewhere, (SELECT count(*) FROM tblItemAddlPackData d JOIN "
                "tblSummItemsBase sb ON sb.ItemBaseXID = d.ItemXID JOIN tblSummItems si ON si.SummaryXID = "
                "sb.SummaryXID JOIN tblItems p ON p.ItemXID = si.ItemXID WHERE d.CartonRef = c.serial AND p.OtherCode "
                "= c.pallet::citext) AS counted FROM (VALUES " +
                values + ") c(serial, pallet)) x WHERE on_it <> 1 OR elsewhere <> 0 OR counted <> 1 ORDER BY 1",
            check);
    return check;
}

// No carton of the shift lies on, or is counted on, two pallets, confirmed or not.
Check NoCartonOnTwoPallets(const PgConnection& db, int terminals) {
    Check check{"no carton is on two pallets", 0, {}};
    // BETWEEN includes both ends, hence the minus 1: the range stops just short of the first
    // serial of the terminal after the last. The ledger is not asked, so cartons from killed or
    // abandoned runs are covered too.
    const std::string range =
        "d.CartonRef BETWEEN " + std::to_string(FirstSerial(0)) + " AND " + std::to_string(FirstSerial(terminals) - 1);
    check.checked = std::stoi(db.Value("SELECT count(*) FROM tblItemAddlPackData d WHERE " + range).value_or("0"));
    // A carton is tied to a pallet in two ways, by its parent item and through the summary lines,
    // and each gets its own query. DISTINCT counts pallets, so two rows leading to the same pallet
    // do not fail here.
    Failing(db,
            "SELECT d.CartonRef, 'lies on', count(DISTINCT i.ParentItemXID) FROM tblItemAddlPackData d JOIN tblItems i "
            "ON i.ItemXID = d.ItemXID WHERE i.ParentItemXID IS NOT NULL AND " +
                range + " GROUP BY 1 HAVING count(DISTINCT i.ParentItemXID) > 1",
            check);
    Failing(db,
            "SELECT d.CartonRef, 'counted on', count(DISTINCT si.ItemXID) FROM tblItemAddlPackData d JOIN "
            "tblSummItemsBase sb ON sb.ItemBaseXID = d.ItemXID JOIN tblSummItems si ON si.SummaryXID = sb.SummaryXID "
            "WHERE " +
                range + " GROUP BY 1 HAVING count(DISTINCT si.ItemXID) > 1",
            check);
    return check;
}

// A confirmed pallet's lines count what its screen showed, and so many cartons lie on it.
Check QuantitiesEqualCartons(const PgConnection& db, const std::vector<Confirmed>& confirmed) {
    Check check{"quantities equal cartons", 0, {}};
    std::string values;
    for (const Confirmed& c : confirmed) {
        if (c.station == Station::Intake || c.station == Station::Yardkeep) continue;
        AddRow(values, {Quoted(c.record), std::to_string(c.shownCount), CartonsOnFile(c.station) ? "true" : "false"},
               check);
    }
    if (values.empty()) return check;
    // With 40 shown, a quantity of 40 and 39 cartons, an itemised pallet fails and one that is not
    // itemised passes. A pallet missing from the file has quantity 0 through coalesce, and so
    // fails unless the screen showed 0.
    Failing(
        db,
        "SELECT * FROM (SELECT c.pallet, c.shown, (SELECT coalesce(sum(s.Qty), 0) FROM tblItems p JOIN "
        "tblSummItems si ON si.ItemXID = p.ItemXID JOIN tblSummary s ON s.SummaryXID = si.SummaryXID WHERE "
        "p.OtherCode = c.pallet::citext) AS qty, (SELECT count(*) FROM tblItems p JOIN tblItems k ON k.ParentItemXID = "
        "p.ItemXID WHERE p.OtherCode = c.pallet::citext) AS cartons, c.itemised FROM (VALUES " +
            values + ") c(pallet, shown, itemised)) x WHERE qty <> shown OR (itemised AND cartons <> shown) ORDER BY 1",
        check);
    return check;
}

// Every bin a validated receival counted is on file once, in that receival.
Check BinsOnFile(const PgConnection& db, const std::vector<Confirmed>& confirmed) {
    Check check{"every confirmed bin is on file once", 0, {}};
    std::string values;
    for (const Confirmed& c : confirmed) {
        if (c.station != Station::Intake) continue;
        for (long bin : c.serials) {
            // Bin 1234 is looked up as '001234'. Bin numbers may have six digits at most, because
            // lpad cuts longer text to that length.
            AddRow(values, {"lpad('" + std::to_string(bin) + "', 6, '0')", Quoted(c.record)}, check);
        }
    }
    if (values.empty()) return check;
    // The first count looks for the bin anywhere among items whose status starts with RW, the
    // second within the confirmed receival whatever the status. Both must be 1, so a bin entered
    // twice fails, and so does one filed under another receival.
    Failing(db,
            "SELECT * FROM (SELECT c.bin, c.receival, (SELECT count(*) FROM tblItems i WHERE i.OtherCode = "
            "c.bin::citext AND "
            "i.ItemStatusStr LIKE 'RW%') AS bins, (SELECT count(*) FROM tblItems i JOIN tblSummItems si ON si.ItemXID "
            "= i.ItemXID JOIN tblSummReceivals sr ON sr.SummaryXID = si.SummaryXID JOIN tblReceivals r ON "
            "r.ReceivalXID = sr.ReceivalXID WHERE i.OtherCode = c.bin::citext AND r.ReceivalNum = c.receival) AS in_it "
            "FROM "
            "(VALUES " +
                values + ") c(bin, receival)) x WHERE bins <> 1 OR in_it <> 1 ORDER BY 1",
            check);
    return check;
}

// Every pallet of a consignment a screen sent is in that consignment, once, and in no other.
Check ConsignmentPalletsOnFile(const PgConnection& db, const std::vector<Confirmed>& confirmed) {
    Check check{"every confirmed consignment pallet is on file once", 0, {}};
    std::string values;
    for (const Confirmed& c : confirmed) {
        if (c.station != Station::Yardkeep) continue;
        for (const std::string& pallet : c.pallets) {
            AddRow(values, {Quoted(pallet), Quoted(c.record)}, check);
        }
    }
    if (values.empty()) return check;
    // The left joins keep a pallet that is missing or in no consignment, with a count of 0, where
    // inner joins would drop it unseen. DISTINCT is needed because a pallet with several lines
    // yields several rows. Once exactly one sale is found, min() just reads its reference and
    // status.
    Failing(
        db,
        "SELECT c.pallet, c.cons, string_agg(DISTINCT s.SaleRef || '/' || s.TransportStatusStr, ' ') FROM (VALUES " +
            values +
            ") c(pallet, cons) LEFT JOIN tblItems p ON p.OtherCode = c.pallet::citext LEFT JOIN tblSummItems si ON "
            "si.ItemXID = p.ItemXID LEFT JOIN tblSummSales ss ON ss.SummaryXID = si.SummaryXID LEFT JOIN tblSales "
            "s ON s.SaleXID = ss.SaleXID GROUP BY 1, 2 HAVING count(DISTINCT p.ItemXID) <> 1 OR "
            "count(DISTINCT s.SaleXID) <> 1 OR min(s.SaleRef) <> c.cons OR min(s.TransportStatusStr) <> 'S' "
            "ORDER BY 1",
        check);
    return check;
}

Check DataRules(const PgConnection& db) {
    Check check{"every data rule holds", 0, {}};
    const auto broken = testsupport::BrokenDataRules(db);
    // Counts the rules, not the rows they looked at; one broken rule can add several failures.
    check.checked = static_cast<int>(testsupport::ReadDataRules().size());
    for (const auto& rule : broken)
        for (const std::string& row : rule.rows) check.failures.push_back(rule.name + ": " + row);
    return check;
}

Check NoneIdleInTransaction(const PgConnection& db, const FaultLog& faults, int runs) {
    Check check{"no connection was left idle in a transaction", 0, {}};
    // These were seen by the watcher during the shift, and stay failures even if the session
    // recovered later.
    for (const std::string& run : faults.idleInTransaction) check.failures.push_back(run + " stayed idle in one");
    // Every program has ended: none of their sessions may be left behind, once the server has
    // seen the last of them go (a backend ends a moment after its program).
    const std::string left = "SELECT run, state FROM shift_runs ORDER BY 1";
    // Waits up to about ten seconds and stops as soon as the list is empty. Any session still
    // listed after that is a failure, whatever its state.
    for (int tries = 0; tries < 100 && !db.Rows(left).empty(); ++tries) ::usleep(100000);
    Failing(db, left, check);
    check.checked = runs;
    return check;
}

Check NumbersShownOnce(const Ledger& ledger) {
    Check check{"no number was shown to two terminals", 0, {}};
    for (const auto& [number, runs] : ledger.shown()) {
        ++check.checked;
        // The list holds one entry for each call of Ledger::Shown, so a run must report a number
        // once; a second report would count as a second showing.
        if (runs.size() < 2) continue;
        std::string line = number + " shown to";
        for (const std::string& run : runs) line += " " + run;
        check.failures.push_back(line);
    }
    return check;
}

}  // namespace

std::vector<Check> Reconcile(const PgConnection& db, const Ledger& ledger, const FaultLog& faults, int terminals) {
    // One copy serves all the checks that need it. The braces below evaluate from left to right,
    // so the checks run, and are returned, in the order written.
    const std::vector<Confirmed> confirmed = ledger.confirmed();
    return {CartonsOnTheirPallets(db, confirmed),
            NoCartonOnTwoPallets(db, terminals),
            QuantitiesEqualCartons(db, confirmed),
            BinsOnFile(db, confirmed),
            ConsignmentPalletsOnFile(db, confirmed),
            DataRules(db),
            NoneIdleInTransaction(db, faults, ledger.tally().runs),
            NumbersShownOnce(ledger)};
}

}  // namespace ostrel::shift
