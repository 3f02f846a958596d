/*
 * Builds the list row in fixed order: line, block, serial, worker, which puts the serial in column
 * 2.
 */
#include "stations/packer/rescan_move.h"

namespace ostrel::packer {

std::vector<Variant> CartonLabelRow(const clsBarcode& label) {
    return {Variant(label.GetPartValue("LineNumber")), Variant(label.GetPartValue("BlockCode")),
            Variant(label.GetPartValue("SerialNumber")), Variant(label.GetPartValue("WorkerCode"))};
}

}  // namespace ostrel::packer
