#pragma once
// Sending a consignment or stock transfer: marked sent with its sent date and arrival, its
// freight spaces stored on its carrier trips, its supplier order closed (consignments), its
// costs worked out again and its outgoing containers recorded as pack-track rows. All of it
// is written together or not at all.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// Where sending a consignment and sending a transfer differ.
struct SendKind {
    const char* table;          // the record's table
    const char* keyColumn;      // its key
    const char* vitalView;      // the record with its parties and places
    const char* tripView;       // the carrier trips of such records
    const char* containerView;  // the record's container item types
    const char* processType;    // of its pack-track rows
    const char* refColumn;      // its reference, in the vital view
    bool closesSupplierOrder;   // the linked supplier order is closed when linked
    int64_t (*travelDays)(const Variant& id, const Variant& excludeTrip);
    std::string (*recalcCosts)(const std::string& id, const std::string& calcPointPrefix);
};

extern const SendKind kSendConsignment;
extern const SendKind kSendTransfer;

// One container item type that goes with the load, and how many go out (below 0: not known,
// written as 0).
struct SentContainer {
    Variant itemTypeID;
    int32_t packsOut = -1;
};

// Freight spaces as the send writes them: the number, or "NULL" for a text that is not one.
std::string FreightSql(const std::string& freightText);

// Writes the send of the record (freightSql empty: the trips' freight spaces are not touched);
// true when all of it was kept. When any statement fails
// (reported by the runner) nothing of it is kept.
bool SendRecord(const SendKind& kind, const std::string& id, const DateValue& sentDate, const std::string& freightSql,
                const std::vector<SentContainer>& containers);

}  // namespace ostrel::stock
