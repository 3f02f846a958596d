#pragma once
// The session pack work table and what the packers do with it: loading scanned cartons into
// the session's rows of tblTempJAZPack and linking them to what the database knows, moving
// cartons between pallets, and the check for cartons already on another pallet. Several
// packer programs call these unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel::packer {

// The carton items' share of a full pallet: by the line on their label data, else by their own
// type.
inline constexpr const char* kCartonFractionView = "v_JAZExternal_PalletFractionFull";

// How the loader shows a refusal: the line-label packers' timed box, or lines printed in
// the message rows and held until a key is pressed (the session-batch packer).
enum class RefusalStyle { Box, Printed };

// Copies the carton list (columns by position: line code, block code, serial, worker code)
// into the session's work rows and links them: carton item, pallet, line and block
// reference codes and a batch per line and block pair (created when the owner allows).
// False after a refusal (shown in the style given), a statement that failed (reported) or a
// trapped error; what it wrote stays either way.
bool AddListToTempJAZTable(const clList& cartons, RefusalStyle style = RefusalStyle::Box);
// The loader with its refusals as boxes, as a profile entry takes it.
bool LoadWithRefusalBoxes(const clList& cartons);

// The session's work rows replaced by one row per list row, in statements of at most 50 rows:
// list column i goes into the work column columns[i]; CartonSerial takes the serial as a
// checked number (a serial that is none stops the load with an error). A row whose serial has
// the number of an earlier row's is left out: it names the same carton. True when every
// statement ran.
bool ReplaceWorkRows(const clList& cartons, const std::vector<std::string>& columns);
// Each of the session's work rows gets its carton's item from the label data.
bool LinkWorkRowsToCartons();
// The session's work rows of cartons already on a pallet: IsNew 0, the pallet and its number.
bool MarkWorkRowsOnPallets();
// Links the session's work rows to their cartons and pallets (the two above) and claims the
// cartons on no pallet for the session: one whose label data another session holds
// (loaded and not yet written) gets no item here, so that it gets its own; the other label
// data of the serial, stale, is dropped and written again from the scan. A carton stays the
// session's until its commit, its next load, its end, or a sweep that finds its program gone
// (v_HeldLabelData); such a sweep runs here now and then, so that a program that died frees
// its cartons without another program's start. A commit of another session writing one of the
// serials is waited for first. True when every step ran.
bool ClaimWorkRowCartons();
// The session's work rows of cartons on no pallet give up an item whose label data another
// session holds: that session loaded the carton first and writes it with its own label,
// and this session's row is left to get an item and label data of its own. True when it ran.
bool LeaveCartonsHeldElsewhere();
// Locks the serials of the session's new cartons until the transaction ends, waiting while
// another transaction holds one: a commit writing them and a loader claiming them never
// overlap. Inside a transaction only; true when the locks were taken.
bool LockNewCartonSerials();
// Each of the session's work rows gets its line code's reference code (SummaryXID), of the
// category that the owner setting names.
bool LinkWorkRowsToLines(const char* categorySetting);
// Each work row without an item gets a new item ID, and each without label data gets its
// row; batch is the BatchXID column's value (an expression over the work row, or a number).
bool WriteWorkRowLabelData(const Variant& batch);

// The empty calculation row of a new batch; nothing for a batch that does not exist. False
// when the row could not be written, or the batch not looked for (reported).
bool CreateEmptyBatchCalcRec(const std::string& batchXID);

// Has the session's identifier procedure give every selected work row a new identifier of
// the identifier table in the column. An empty where clause selects the session's rows that
// have none yet. True when the procedure ran.
bool EXEC_add_auto_id(const std::string& table, const std::string& column, const std::string& key,
                      const std::string& idTable, const std::string& idColumn, const std::string& where);

// The owner system default PackerRegEntityID; 0 when it is not set.
int32_t GetPackerRegEntityID();

// True when no carton of the session's work rows lies on a pallet other than palletXID (any
// pallet when it is empty). With showList, the cartons found are listed until "0" is read
// (or the terminal session is lost).
bool CheckCartonsUnique(const std::string& palletXID, bool showList);
// How a packer lists those cartons: the serial as shown, and the first row cleared after it.
struct OtherPalletList {
    const char* serial = "CartonSerial";
    int clearFrom = 7;
};
bool CheckCartonsUnique(const std::string& palletXID, bool showList, const OtherPalletList& list);

// Moves the listed cartons, or with wholePallet everything, from the source pallet to the
// destination; all of a move or nothing of it, each produce row it leaves on both pallets
// copied for one of them (a produce row belongs to one pallet). Then, with
// repairSplitProduce, repairs the owner's produce rows shared by pallets.
// The list is loaded by loadList (nullptr: AddListToTempJAZTable with its refusals as
// boxes); a load that fails moves nothing. True only when the move was kept. Cartons
// without a link to a summary of their own take their quantity from the source pallet's
// summaries of their produce, as one set, each summary up to its quantity
// (MovedCartonSummaries); no other summary is touched.
bool TransferCartons(const clList& cartons, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet, bool (*loadList)(const clList& cartons) = nullptr,
                     bool repairSplitProduce = true);

// Moves the cartons of the session's loaded work rows that lie on a pallet other than the
// destination (and other than exceptPalletXID, when given) onto the destination, as a box
// move does: their summaries split and follow them, so that each pallet's quantities count
// its cartons, and each pallet has produce rows of its own; then the work rows name the
// destination. All of it or nothing; true when kept.
bool MoveWorkRowsOntoPallet(const std::string& destinationXID, const std::string& exceptPalletXID);

// Calls the session's summary-split procedure with the 17 values of its call; true when the
// statement ran.
bool EXEC_sp_add_summary_recs(const std::string& session, const std::string& assignTable, const std::string& keyColumn,
                              const std::string& qtyColumn, const std::string& summTable, const std::string& value7,
                              const std::string& value8, const std::string& value9, const std::string& where,
                              const std::string& value11, bool flag, const std::string& splitCode,
                              const std::string& deleteCode, const std::string& groupColumn, const std::string& value12,
                              const std::string& value13, const std::string& templateSql);

// The statement runner and identifier draw of a library generation, for the routines that
// run in the programs of either.
struct SqlRunners {
    bool (*runSQL)(const std::string& sql);
    Variant (*nextFullAutoID)(const std::string& table, const std::string& column);
};
// The foundation's runners (the line-label packers' generation).
extern const SqlRunners kFoundationRunners;

// Gives every pallet that shares a produce row of the owner its own copy of that row, and
// recounts the rows from their summaries; one transaction per produce row, so that a failure
// leaves that row as it was.
void ResolveSplitProduceXID(const SqlRunners& runners = kFoundationRunners);
// The same for the produce rows of one pallet, whatever their owner, inside the caller's
// transaction (a move's); false when one was not done, so the caller takes its work back.
bool SplitProduceSharedWith(const std::string& palletXID, const SqlRunners& runners = kFoundationRunners);

}  // namespace ostrel::packer
