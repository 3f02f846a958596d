#pragma once
// The pallet that holds a carton, found by the carton's serial number.

#include <string>

namespace ostrel::packer {

// The part of the statements that join a carton's label data to its pallet (tI_Pallet); the
// caller adds the serial, a checked number.
inline constexpr const char* kCartonPalletJoin =
    " FROM tblItemAddlPackData, tblItemsBase, tblItems tI_Pallet "
    " WHERE tblItemAddlPackData.ItemXID = tblItemsBase.ItemBaseXID "
    " AND tblItemsBase.ParentItemXID = tI_Pallet.ItemXID ";

}  // namespace ostrel::packer
