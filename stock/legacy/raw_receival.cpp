/*
 * Adds stock control's own step after each of two pack-house methods: loading re-keys the produce
 * lines, and refreshing the texts also fills in the bin count. The base method has to run first.
 */
#include "stock/legacy/raw_receival.h"

#include <utility>

#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {

bool clsRawReceival::LoadReceival(double loadReceivalID) {
    const bool loaded = ostrel::clsRawReceival::LoadReceival(loadReceivalID);
    // The lines come in summary order; re-keyed by produce, the lines before a repeat stay.
    KeyedRecords<ostrel::clsRawProduce> byProduce;
    Trapped("LoadReceivalProduce()", [&] {
        for (const auto& [key, produce] : ReceivalProduce) byProduce.Add("P" + SqlID(produce.ProduceID), produce);
    });
    // Outside the trap, so it also happens after a repeat: produce 5, 6, 5, 7 leaves P5 and P6.
    // The result still reports the base load alone.
    ReceivalProduce = std::move(byProduce);
    return loaded;
}

void clsRawReceival::UpdateDenormalisedColumnValues() {
    ostrel::clsRawReceival::UpdateDenormalisedColumnValues();
    Trapped("UpdateDenormalisedColumnValues()", [&] {
        // A sum over no rows is null, which isnull turns into 0.
        QualityComments = nz(ReturnRecVal("SELECT cast(cast(isnull(sum(Qty),0) as bigint) as varchar(20))  FROM "
                                          "v_Receival_BatchBinQtys  WHERE ReceivalXID=" +
                                          SqlID(ReceivalID)),
                             Variant("0"))
                              .ToText();
    });
}

}  // namespace ostrel::stockgen
