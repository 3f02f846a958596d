/*
 * Decides whether a user may work through a chain of checks: the first refusal's text ends the
 * login, and the empty text means success. Do_Login traps what CheckLogin throws. CheckLogin finds
 * the user, checks the password unless told to skip it, resolves the rights, then hands over to
 * FindOwnerEntity and LoadOwnerDefaults. The order matters, because later steps read what earlier
 * ones left in the database, the process-wide login values and the default lists. One
 * DbFailureWatch, made before the first statement, is passed to the helpers.
 */
#include "foundation/session/login.h"

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// A whole number read from the database: Null and a failed read (Empty) count as 0.
int32_t IdOrZero(const Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : value.ToLong(); }

std::string CheckPassword(int32_t userID, const std::string& userName, const std::string& password,
                          PasswordCase compare, const DbFailureWatch& watch) {
    Variant read = ReturnRec("SELECT Password FROM tblUsers WHERE UserID=" + std::to_string(userID));
    watch.StopOnFailure();
    // A Null password becomes the empty text, so it is refused by the length test below.
    std::string stored = read.IsNull() ? std::string() : read.ToText();
    // Four hexadecimal digits are the two seed bytes, the least that StoredPasswordMatches needs
    // to start deciphering.
    if (CharCount(stored) < 4) return "Improper Stored Password Detected !";
    if (!StoredPasswordMatches(stored, userName, password, compare)) return "Incorrect password !";
    return "";
}

// Picks an entity that is not hidden, belongs to this database and whose owner grants the user a
// trust level above 0. The ORDER BY puts the lowest EntityID first, so the choice stays the same
// when several qualify.
std::string FindOwnerEntity(int32_t userID, int32_t databaseID, const DbFailureWatch& watch) {
    Variant entity = ReturnRec(
        "SELECT DISTINCT tblEntities.EntityID "
        " FROM tblEntities INNER JOIN tblResolvedSecurity ON tblEntities.OwnerEntityID = tblResolvedSecurity.EntityID "
        " INNER JOIN tblOwnerEntityDatabases ON tblEntities.EntityID = tblOwnerEntityDatabases.EntityID "
        " WHERE tblResolvedSecurity.TrustLevelMask > 0 "
        " AND tblResolvedSecurity.TrustsRecipientID = " +
        std::to_string(userID) + " AND tblEntities.IsHidden=0 " +
        " AND tblOwnerEntityDatabases.DatabaseID=" + std::to_string(databaseID) + " ORDER BY tblEntities.EntityID");
    watch.StopOnFailure();
    // Stored before the test, so a user without an entity leaves 0 here and not the entity of an
    // earlier login.
    OwnerEntityIDValue = IdOrZero(entity);
    return OwnerEntityIDValue == 0 ? "No Entity found for user !" : "";
}

// Needs OwnerEntityIDValue set by FindOwnerEntity, since every query here selects by it.
std::string LoadOwnerDefaults(const DbFailureWatch& watch) {
    const std::string owner = std::to_string(OwnerEntityIDValue);
    const bool noDefaults = DLookup("OwnerEntityID", "tblOwnerEntityDefaults", "OwnerEntityID=" + owner).IsNull();
    watch.StopOnFailure();
    if (noDefaults) return "No Defaults found for Entity !";
    OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults WHERE OwnerEntityID=" + owner);
    PkDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaultsPk WHERE OwnerEntityID=" + owner);
    SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults WHERE OwnerEntityID=" + owner);

    Variant entity = DLookup("EntityID", "tblEntities", "EntityID=" + owner + " AND IsHidden=0");
    // Reads PkDefaultsList, so it must follow the AddRecordSet that fills it. An absent setting
    // gives 0, and the lookup below then searches for LocationID=0.
    const int32_t packerLocation = IdOrZero(QORPkDefault("DefPackerLocationID"));
    Variant location =
        DLookup("LocationID", "tblLocations", "LocationID=" + std::to_string(packerLocation) + " AND IsHidden=0");
    // Defaults that could not be loaded would leave the session without them.
    watch.StopOnFailure();
    // The lookups ask for IsHidden=0, so a hidden entity or packer location is refused just like
    // one that does not exist.
    if (mt(entity) || mt(location)) return "No valid packhouse defaults found for Entity !";
    return "";
}

std::string CheckLogin(const std::string& userName, const std::string& password, bool skipPasswordCheck,
                       PasswordCase compare) {
    if (userName.empty() || password.empty()) return "Both a login name and password must be specified !";

    // A read that failed gives a neutral value (Empty, 0, no row) that the checks would take
    // for a fact about the user or the database: the login stops at the first statement that
    // failed (StopOnFailure), before any check reads its value.
    const DbFailureWatch watch;
    Variant user = ReturnRec("SELECT UserID FROM tblUsers WHERE UserName=" + q(Variant(userName)));
    watch.StopOnFailure();
    if (user.IsNull()) return "Unrecognised User Name";
    const int32_t userID = IdOrZero(user);

    if (!skipPasswordCheck) {
        std::string refusal = CheckPassword(userID, userName, password, compare, watch);
        if (!refusal.empty()) return refusal;
    }

    // Must come before FindOwnerEntity, whose query joins tblResolvedSecurity to learn whom the
    // user may work for.
    ODBC_RunSQL("SELECT * FROM sp_qor_ResolveSecurity(" + std::to_string(userID) + ")");
    watch.StopOnFailure();
    ODBC_RunSQL("UPDATE tblSharedGlobal SET DefJazUser=" + q(Variant(userName)));

    // The user and database numbers are stored before the remaining checks, so they can be set
    // after a refused login too. Only the empty return text tells that the login succeeded.
    LoginUserID = userID;
    const int32_t databaseID = IdOrZero(DLookup("DatabaseID", "tblSharedGlobal", ""));
    watch.StopOnFailure();
    LoginDatabaseID = databaseID;
    if (userID == 0 || databaseID == 0)
        return "User Login Invalid or Database ID not present ! Shutting down Application !";

    std::string refusal = FindOwnerEntity(userID, databaseID, watch);
    if (!refusal.empty()) return refusal;
    return LoadOwnerDefaults(watch);
}

}  // namespace

std::string Do_Login(const std::string& userName, const std::string& password, bool skipPasswordCheck,
                     PasswordCase compare) {
    try {
        return CheckLogin(userName, password, skipPasswordCheck, compare);
    } catch (...) {
        // A statement that failed: its reader has reported it.
        if (CaughtFollowsFailure()) return kServerErrorOccurred;
        const std::string report = CaughtErrorText("Do_Login: Error ");
        LogError(report);
        // Never the empty text: the login screen takes that for success.
        return report;
    }
}

}  // namespace ostrel
