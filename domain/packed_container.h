#pragma once
// What packed pallets and packed bins share: both are items of tblItems (status "PCP" or
// "PCB") whose number is stored in the format of a number stream, and whose contents are
// packed produce linked to the item through summaries.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "domain/keyed_records.h"
#include "domain/packed_produce.h"
#include "domain/record_generation.h"

namespace ostrel {

// A container's produce in load order, each under the text of its summaryID followed by "P"
// (stock control: "P" followed by its ProduceXID).
using PackedProduceList = KeyedRecords<clsPackedProduce>;

class PackedContainer {
public:
    virtual ~PackedContainer() = default;

    // The last create was refused because another container holds the number already (another
    // terminal wrote it meanwhile): nothing was written, and nothing reported.
    bool NumberTaken = false;

protected:
    PackedContainer(const char* statusStr, const char* className, RecordGeneration generation)
        : statusStr_(statusStr), className_(className), generation_(generation) {}

    // Traps a method's errors and reports them the way the object's generation does.
    RecordTrap Trap() const { return {generation_, className_}; }
    bool StockControl() const { return generation_ == RecordGeneration::StockControl; }

    // The stored form of a container number: prefix, the number with at least the stream's
    // digits (5 when the stream is not on file), suffix; the text unchanged when it is not a
    // whole number in 32 bits or the stream cannot be read. Reports nothing.
    std::string FormatItemRefCode(const std::string& number) const;
    // The same code, but throws where FormatItemRefCode falls back.
    std::string StoredCode(const std::string& number) const;

    // Writes the container's item row under a new ItemXID, returned; 0 when another container
    // of the stream holds the number already (nothing written). Throws, writing nothing, when
    // the number is not a whole number in 32 bits.
    double CreateItem(const std::string& number) const;

    // The container of the status (or also "PCB" when allowBin) whose stored code is the
    // given one, or the number formatted as the stream does: ItemXID and OtherCode; false
    // when none.
    bool FindItemByCode(const std::string& ref, bool allowBin, double& itemID, std::string& code) const;
    // The container whose stored code is exactly the given one.
    bool FindItemByStoredCode(const std::string& code, bool allowBin, double& itemID, std::string& found) const;
    bool FindItemByID(const std::string& itemXID, bool allowBin, double& itemID, std::string& code) const;

    // The produce rows of the item (each read into a clsPackedProduce), in load order.
    void ReadProduce(double itemID, const std::string& orderBy, PackedProduceList& list,
                     const std::function<void(const clsPackedProduce&)>& each) const;

    // Sets every produce row of the item to "PMF" or back to "PMU".
    // All of them or none; false when not all were set (each failure reported).
    bool SetProduceFinalised(double itemID, bool finalised) const;

    // The sum of the summary quantities of one line on the item; 0 when none.
    double LineQuantity(double itemID, const clsLineNumber& line) const;

    int32_t ItemLocationID(double itemID) const;
    int32_t ItemSiteID(double itemID) const;

    const char* statusStr_;
    const char* className_;
    RecordGeneration generation_;
    int32_t itemTypeID_ = 0;
    int32_t streamID_ = 0;

private:
    bool FindItem(const std::string& condition, bool allowBin, double& itemID, std::string& code) const;
};

}  // namespace ostrel
