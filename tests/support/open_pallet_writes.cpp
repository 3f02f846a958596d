/*
 * Builds the SQL text for pallets, their lines and the writes on them; only
 * SetOpenPalletTriggers() sends anything to the server itself. A pallet is a row of tblItems. Its
 * lines hang on it through tblSummItems and lead to their produce through tblSummProduce, both
 * joined by SummaryXID. Where a text holds several statements, libpq's PQexec runs them as one
 * transaction unless the caller has opened its own.
 */
#include "tests/support/open_pallet_writes.h"

#include <utility>

namespace ostrel::testsupport {
namespace {

std::string N(int64_t id) { return std::to_string(id); }

// Puts quotes round the text as it stands, so it must hold no single quote itself.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Marks the pallet's lines as stock control does (MarkPalletSummaries).
std::string MarkPalletLines(int64_t pallet, const std::string& flags) {
    // flags is the whole SET list. The join through tblSummItems reaches every line now on the
    // pallet, so a line moved away before this runs is not marked.
    return "UPDATE tblSummProduce SET " + flags +
           " FROM tblSummItems WHERE tblSummProduce.SummaryXID = tblSummItems.SummaryXID AND tblSummItems.ItemXID = " +
           N(pallet);
}

}  // namespace

std::string PalletRowsSql(int64_t pallet, const std::string& status, const std::vector<PalletLine>& lines) {
    std::string sql = "INSERT INTO tblItems (ItemXID, ItemTypeID, ItemStatusStr, OwnerEntityID) VALUES (" + N(pallet) +
                      ", 100100, " + Quoted(status) + ", 100001);";
    for (const PalletLine& line : lines) sql += NewLineSql(pallet, line);
    return sql;
}

std::string NewLineSql(int64_t pallet, const PalletLine& line) {
    return "INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProductTypeStr) VALUES (" + N(line.produce) +
           ", 100001, " + Quoted(line.type) + "); INSERT INTO tblSummary (SummaryXID, Qty) VALUES (" + N(line.summary) +
           ", 1); INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold) VALUES (" + N(line.summary) + ", " +
           N(line.produce) + ", " + (line.sold ? "1" : "0") +
           "); INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (" + N(line.summary) + ", " + N(pallet) + ");";
}

namespace palletwrites {

// The row lock on the pallet lasts until the transaction ends, so it covers the UPDATE only when
// both run in the same transaction.
std::string Sell(int64_t pallet) {
    return "SELECT ItemXID FROM tblItems WHERE ItemXID = " + N(pallet) + " FOR UPDATE; " +
           MarkPalletLines(pallet, "IsSold = 1, IsSalePicked = 0");
}

std::string TakeBackSale(int64_t pallet) { return MarkPalletLines(pallet, "IsSold = 0, IsSalePicked = 0"); }

std::string SellLine(int64_t summary) {
    return "UPDATE tblSummProduce SET IsSold = 1 WHERE SummaryXID = " + N(summary);
}

std::string TakeBackLine(int64_t summary) {
    return "UPDATE tblSummProduce SET IsSold = 0 WHERE SummaryXID = " + N(summary);
}

// Locking in ItemXID order keeps two opposite moves from deadlocking on the pallet rows: a move
// from 3 to 5 and one from 5 to 3 both ask for 3 first.
std::string MoveWholePallet(int64_t destination, int64_t source) {
    return "SELECT ItemXID FROM tblItems WHERE ItemXID IN (" + N(destination) + "," + N(source) +
           ") ORDER BY ItemXID FOR UPDATE; UPDATE tblSummItems SET ItemXID = " + N(destination) +
           " WHERE ItemXID = " + N(source);
}

std::string MoveLine(int64_t summary, int64_t destination) {
    return "UPDATE tblSummItems SET ItemXID = " + N(destination) + " WHERE SummaryXID = " + N(summary);
}

std::string SetProduceType(int64_t produce, const std::string& type) {
    return "UPDATE tblProduce SET ProductTypeStr = " + Quoted(type) + " WHERE ProduceXID = " + N(produce);
}

std::string SetItemStatus(int64_t item, const std::string& status) {
    return "UPDATE tblItems SET ItemStatusStr = " + Quoted(status) + " WHERE ItemXID = " + N(item);
}

std::string Forget(int64_t pallet) { return "SELECT ForgetClosedPallet(" + N(pallet) + ")"; }

}  // namespace palletwrites

// ALTER TABLE changes the trigger for every session, not just this connection, and it stays that
// way until switched back.
void SetOpenPalletTriggers(const PgConnection& db, bool on) {
    // Every trigger of db/49_open_pallets.sql, by its table.
    const std::vector<std::pair<const char*, const char*>> triggers = {
        {"tblItems", "tblItems_OpenPallets_Insert"},
        {"tblItems", "tblItems_OpenPallets_Update"},
        {"tblItems", "tblItems_OpenPallets_Delete"},
        {"tblSummItems", "tblSummItems_OpenPallets"},
        {"tblSummProduce", "tblSummProduce_OpenPallets_Insert"},
        {"tblSummProduce", "tblSummProduce_OpenPallets_Update"},
        {"tblSummProduce", "tblSummProduce_OpenPallets_Delete"},
        {"tblProduce", "tblProduce_OpenPallets_Update"},
        {"tblProduce", "tblProduce_OpenPallets_Delete"},
    };
    // Each trigger is switched by a statement of its own. Outside a transaction, a failure partway
    // throws and leaves the earlier ones switched.
    for (const auto& [table, trigger] : triggers)
        db.Run(std::string("ALTER TABLE ") + table + (on ? " ENABLE" : " DISABLE") + " TRIGGER " + trigger);
}

}  // namespace ostrel::testsupport
