#include <string>

#include "domain/location.h"
#include "foundation/db/failure_watch.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/pick_list_row.h"
#include "stations/intake/screens.h"
#include "terminal/text/drop_list.h"

namespace ostrel::intake {

namespace {

const char* const kSiteQuery =
    "SELECT tblLocations.LocationID, tblLocationAddress.LocationAddressDesc AS Site, tblLocations.LocationDesc "
    "FROM tblLocations INNER JOIN tblLocationAddress ON tblLocations.locationaddressid = "
    "tblLocationAddress.locationaddressid "
    "INNER JOIN tblEntities ON tblLocations.EntityID = tblEntities.EntityID "
    "WHERE LocationTypeID = 102 And EntityTypeID = 102 "
    "ORDER BY Site, LocationDesc";

// The place names the row (the sites of one pack-house read alike): it is shown whole.
constexpr int16_t kPlaceColumn = 2;

}  // namespace

std::optional<clsLocation> frmSelectSite() {
    return Trapped("frmSelectSite", std::optional<clsLocation>{}, [] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Select Site]", 5);
        clRFW_TxtMultiDropList list;
        // A list that could not be read (reported) is not offered as empty: the menu comes back.
        const DbFailureWatch watch;
        list.Setup(kSiteQuery, "", false, 0, 1, 12, false, "KEY:.", true, true, {Variant(0), Variant(6), Variant(15)},
                   {kPlaceColumn});
        if (watch.SawFailure()) return std::optional<clsLocation>{};
        clsLocation site;
        // The only site is taken without asking.
        if (list.ListContents.GetTotalCount() == 1) {
            list.ListContents.Iterate();
            site.SiteID = list.ListContents.IteratedFieldVal("LocationID").ToLong();
            return std::optional<clsLocation>(site);
        }
        const std::optional<std::string> picked = PickListRow(list);
        if (!picked) return std::optional<clsLocation>{};
        site.SiteID = Variant(*picked).ToLong();
        return std::optional<clsLocation>(site);
    });
}

}  // namespace ostrel::intake
