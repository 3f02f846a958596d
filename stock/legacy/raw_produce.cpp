/*
 * Refills ProduceBins from a single query on ProduceID, turning each row into a bin through
 * clsRawBin::LoadBinFromRecordset.
 */
#include "stock/legacy/raw_produce.h"

#include <utility>

#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {

bool clsRawProduce::LoadProduceBins() {
    return Trapped("LoadProduceBins()", false, [&] {
        ProduceBins.Clear();
        RecordSet rs;
        rs.Open(RawBinQuery("tblSummProduce.ProduceXID = " + SqlID(ProduceID)), ODBC_Connection());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            clsRawBin bin;
            bin.LoadBinFromRecordset(rs);
            // The key is built before the bin is moved into the collection, because it reads BinID
            // from it.
            std::string key = "B" + SqlID(bin.BinID);
            ProduceBins.Add(std::move(key), std::move(bin));
        }
        return true;
    });
}

}  // namespace ostrel::stockgen
