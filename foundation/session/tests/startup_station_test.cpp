// The whole start-up of a station against a fresh database on the script terminal: version
// check, session and its objects, login with sign-in on and off, defaults, and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "foundation/db/gendb.h"
#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;
using rfterm::Event;

constexpr const char* kPassword = "Pw-42x";

// The login screen of a station, reduced to what start-up needs from it: the sign-in switch
// and the default user from the database, then the password prompt or one key.
std::string StationLogin() {
    const bool signIn = nz(ReturnRecVal("SELECT JAZSignIn FROM tblSharedGlobal"), Variant(false)).ToBool();
    const std::string user = nz(ReturnRecVal("SELECT DefJazUser FROM tblSharedGlobal"), Variant("")).ToText();
    rfterm::TerminalIO terminal;
    std::string password;
    if (signIn) {
        terminal.PrintAt(0, 12, "User: ", 1);
        terminal.PrintAt(8, 12, user, 1);
        terminal.PrintAt(0, 13, "Passwd: ", 1);
        password = terminal.PromptInput("", 12, 8, 13, "", 0, 89);
    } else {
        terminal.PrintAt(0, 12, "<Press a key>", 1);
        terminal.ReadInput();
        password = "frond";
    }
    return Do_Login(user, password, !signIn);
}

using testing::ProcessEndCatcher;

// How one start-up (StationStartup::StartOnce) ended: the process's end, codes and reasons
// (none when it went on), and whether the session was made.
struct StartSeen {
    std::vector<int> codes;
    Texts reasons;
    bool made = false;
};

class StationStartup : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        ODBC_Disconnect();  // start-up opens the connection itself
        ApplicationTag.clear();
        Exec(
            "INSERT INTO tblSharedGlobal (SharedGlobalID, DatabaseID, JAZSignIn, DefJazUser) VALUES (1, 7, 1, 'Kim');"
            "INSERT INTO tblUsers (UserID, UserName, Password) VALUES (5, 'Kim', '" +
            MakeStoredPassword("Kim", kPassword, 0x31, 0x9C) +
            "');"
            "INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden) VALUES (200, 200, 0);"
            "INSERT INTO tblResolvedSecurity (TrustsRecipientID, EntityID, TrustLevelMask) VALUES (5, 200, 1);"
            "INSERT INTO tblOwnerEntityDatabases (EntityID, DatabaseID) VALUES (200, 7);"
            "INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID, JAZPalletItemTypeID, "
            "  JAZFloorLocationID, JAZBarcodeFormatStr) VALUES (200, 101, 100100, 300, NULL);"
            "INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackerLocationID) VALUES (200, 300);"
            "INSERT INTO tblLocations (LocationID, EntityID, IsHidden) VALUES (300, 200, 0);");
    }

    std::string Count(const std::string& fromWhere) const { return Column("SELECT count(*) FROM " + fromWhere)[0]; }

    // Start-up, login, defaults and the end, as a station runs them.
    std::string RunStation() {
        App_Startup(db.connection_string(), "TST");
        const std::string login = StationLogin();
        LoadAppDefaults();
        sessionSeen = GetSessionXID();
        sessionRowsSeen = Column("SELECT Terminated FROM tblDBSessions");
        objectsSeen = Column("SELECT ObjectName FROM tblDBTempObjects ORDER BY TempObjectXID");
        DropAllSessionObjects();
        return login;
    }

    // One start-up on this connection, as a program that has just started. Whatever it made is
    // dropped and the connection closed, so that the database can be read as the start left it.
    StartSeen StartOnce(const std::string& connection) {
        UseTerminal({});
        ProcessEndCatcher end;
        SessionXIDValue = 0;

        App_Startup(connection, "TST");

        const bool made = GetSessionXID() != 0;
        DropAllSessionObjects();
        ODBC_Disconnect();
        SetClaimedSession(0);  // the next start is another program's, on a database of its own
        return {end.codes, end.reasons, made};
    }

    int32_t sessionSeen = 0;
    Texts sessionRowsSeen, objectsSeen;
};

TEST_F(StationStartup, SignInOnAsksForThePassword) {
    auto& script = UseTerminal({Event::Text(kPassword)});
    ProcessEndCatcher end;

    EXPECT_EQ(RunStation(), "");

    EXPECT_TRUE(end.codes.empty());
    EXPECT_EQ(ApplicationTag, "TST");
    EXPECT_GE(sessionSeen, 100000);
    EXPECT_EQ(sessionRowsSeen, (Texts{"0"}));
    EXPECT_EQ(objectsSeen, (Texts{"session_objects.sp_qor_AddAutoID_" + std::to_string(sessionSeen),
                                  "session_objects.sp_qor_AddSummaryRecs_" + std::to_string(sessionSeen)}));
    EXPECT_EQ(Traced("prompt"), (Texts{"prompt 12 8 13 89 \"\""}));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(GetOwnerEntityID(), 200);
    EXPECT_EQ(JAZPalletNSID, 101);
    EXPECT_EQ(JAZBarcodeFormatStr, "AUT");
    EXPECT_TRUE(sleeps.empty()) << "no error box and no \"Defaults not loaded !\"";
    EXPECT_TRUE(LoggedTexts().empty());

    // The end: the session is marked terminated and its objects are gone.
    EXPECT_EQ(Column("SELECT SessionXID || '|' || LocalHumanIDCode || '|' || Terminated FROM tblDBSessions"),
              (Texts{std::to_string(sessionSeen) + "|JAZ:Corvendale|1"}));
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_EQ(Count("pg_proc WHERE proname LIKE 'sp\\_qor\\_addautoid\\_%'"), "0");
}

TEST_F(StationStartup, SignInOffTakesAKeyAndDoesNotReadThePassword) {
    Exec("UPDATE tblSharedGlobal SET JAZSignIn=0; UPDATE tblUsers SET Password=NULL");
    auto& script = UseTerminal({Event::Key("5")});
    ProcessEndCatcher end;

    EXPECT_EQ(RunStation(), "");

    EXPECT_TRUE(Traced("prompt").empty());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(JAZPalletNSID, 101);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
}

TEST_F(StationStartup, AWrongPasswordLeavesTheDefaultsUnloaded) {
    UseTerminal({Event::Text("pw-42x")});
    ProcessEndCatcher end;

    EXPECT_EQ(RunStation(), "Incorrect password !");

    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].screen[4], "Defaults not loaded>");
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

TEST_F(StationStartup, ADatabaseOfAnotherVersionEndsAfterTheReport) {
    struct Case {
        const char* what;
        std::string change;
        std::string versionShown;
        size_t reports;
    };
    const Case cases[] = {
        {"version 2", "UPDATE tblThisDatabase SET ThisDbJazMatchVer=2", "2", 1},
        {"no version row", "DELETE FROM tblThisDatabase", "0", 1},
        {"version unreadable", "ALTER TABLE tblThisDatabase RENAME TO tblThisDatabaseGone", "", 2},
    };
    for (const Case& c : cases) {
        testsupport::TestDatabase fresh;
        testsupport::RunSuperuserSql(fresh.name(), c.change);
        UseTerminal({});
        ProcessEndCatcher end;

        App_Startup(fresh.connection_string(), "TST");

        EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode})) << c.what;
        ODBC_Disconnect();
        const testsupport::PgConnection look(fresh);
        const Texts logged = look.LoggedTexts();
        ASSERT_EQ(logged.size(), c.reports) << c.what;
        EXPECT_EQ(logged.back(),
                  "JAZ:TST:'Version mismatch error !\rJAZ client version is: 1\rQOR SQL Server database version is: " +
                      c.versionShown +
                      "\rAn update may be downloaded from https://updates.ostrel.example/\r"
                      "Please contact your system administrator.'")
            << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"})) << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBTempObjects"), (Texts{"0"})) << c.what;
        EXPECT_EQ(GetSessionXID(), 0);
        EXPECT_EQ(sleeps.size(), c.reports) << "each report shows its box";
    }
}

// The role is checked before anything else runs: one that is not the terminals' role, or that
// cannot make its session's functions, is refused before a session is made, with a line naming
// the role, what failed and what mends it. The role's own search path is no longer one of them:
// the program sets its own.
TEST_F(StationStartup, ARoleThatCannotReachItsSessionsObjectsEndsStartUp) {
    struct Case {
        const char* what;
        std::string change;
        bool superuser;
        std::string settings;
        std::string whatFailed;  // %D the database; "" when the program starts
    };
    const Case cases[] = {
        {"the administrator", "", true, "", "role postgres is a superuser: sign in as the terminals' role."},
        {"the administrator with the sessions' schema first on its path", "", true,
         ";options=-csearch_path=session_objects,public",
         "role postgres is a superuser: sign in as the terminals' role."},
        {"the terminals' role on a path of the site's own", "", false, ";options=-csearch_path=public", ""},
        {"the terminals' role without CREATE there", "REVOKE CREATE ON SCHEMA session_objects FROM ostrel_terminal",
         false, "", "role ostrel_terminal may not create in schema session_objects: run db/terminal_role.sql for it."},
        {"a database that older schema files loaded", "DROP SCHEMA session_objects CASCADE", false, "",
         "role ostrel_terminal finds no schema session_objects in database %D (older schema files loaded it): load "
         "today's schema."},
    };
    for (const Case& c : cases) {
        testsupport::TestDatabase fresh;
        if (!c.change.empty()) testsupport::RunSuperuserSql(fresh.name(), c.change);
        const std::string connection =
            c.superuser ? fresh.superuser_connection_string(testsupport::ClusterDir()) : fresh.connection_string();

        const StartSeen end = StartOnce(connection + c.settings);

        const testsupport::PgConnection look(fresh);
        if (c.whatFailed.empty()) {
            EXPECT_TRUE(end.codes.empty()) << c.what;
            EXPECT_TRUE(end.made) << c.what;
            EXPECT_EQ(look.LoggedTexts(), Texts{}) << c.what;
            continue;
        }
        const std::string whatFailed = ReplaceChars(c.whatFailed, "%D", fresh.name());
        EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode})) << c.what;
        EXPECT_EQ(end.reasons, (Texts{OtherRoleText(whatFailed)})) << c.what;
        EXPECT_FALSE(end.made) << c.what;
        EXPECT_EQ(look.LoggedTexts(),
                  (Texts{"JAZ:TST:'This program must sign in as the terminals'' role:\r" +
                         ReplaceChars(whatFailed, "'", "''") + "\rPlease contact your system administrator.'"}))
            << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"})) << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBTempObjects"), (Texts{"0"})) << c.what;
        EXPECT_EQ(sleeps.size(), 1u) << c.what;
        sleeps.clear();
    }
}

// A login role of one test database's own (roles belong to the whole cluster, so it is named
// after the database and dropped again), given what db/terminal_role.sql gives the terminals'
// role where start-up looks (its schema, the tables it writes), then one thing more. Roles that
// the more makes are named after it (%R_...) and dropped with it.
class MadeRole {
public:
    MadeRole(const testsupport::TestDatabase& db, const std::string& more) : db_(db), name_(db.name() + "_role") {
        testsupport::RunSuperuserSql(
            db.name(), "CREATE ROLE " + name_ + " LOGIN; GRANT USAGE, CREATE ON SCHEMA session_objects TO " + name_ +
                           "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + name_ + "; " +
                           ReplaceChars(ReplaceChars(more, "%R", name_), "%D", db.name()));
    }
    ~MadeRole() {
        const std::string each = "DO $$ DECLARE r name; BEGIN FOR r IN SELECT rolname FROM pg_roles WHERE rolname = '" +
                                 name_ + "' OR starts_with(rolname, '" + name_ + "_') LOOP EXECUTE format('";
        testsupport::RunSuperuserSql(db_.name(), each + "DROP OWNED BY %I CASCADE', r); END LOOP; END $$");
        testsupport::RunSuperuserSql("postgres", each + "DROP ROLE %I', r); END LOOP; END $$");
    }
    MadeRole(const MadeRole&) = delete;
    MadeRole& operator=(const MadeRole&) = delete;

    const std::string& Name() const { return name_; }

    // The programs' form of the connection, signed in as this role.
    std::string ConnectionString() const {
        const std::string terminals = db_.connection_string();
        return terminals.substr(0, terminals.rfind("uid=")) + "uid=" + name_;
    }

private:
    const testsupport::TestDatabase& db_;
    std::string name_;
};

// A role with more than the terminals' rights would run, with those rights, whatever another
// terminal planted in the sessions' schema under its session's names: it is refused, though it
// reaches that schema. The role made without more is let through, so the refusals are the
// extras' doing.
TEST_F(StationStartup, ARoleWithMoreThanTheTerminalsRightsEndsStartUp) {
    struct Case {
        const char* what;
        std::string more;        // %R the role, %D the database
        std::string whatFailed;  // "" when the program starts
    };
    const Case cases[] = {
        {"nothing more", "", ""},
        {"a superuser", "ALTER ROLE %R SUPERUSER", "role %R is a superuser: sign in as the terminals' role."},
        {"may create roles and databases", "ALTER ROLE %R CREATEROLE CREATEDB",
         "role %R has CREATEROLE, CREATEDB: take that back (ALTER ROLE), or sign in as the terminals' role."},
        {"may replicate", "ALTER ROLE %R REPLICATION",
         "role %R has REPLICATION: take that back (ALTER ROLE), or sign in as the terminals' role."},
        {"passes row security", "ALTER ROLE %R BYPASSRLS",
         "role %R has BYPASSRLS: take that back (ALTER ROLE), or sign in as the terminals' role."},
        {"may create schemas in the database", "GRANT CREATE ON DATABASE %D TO %R",
         "role %R may create schemas in database %D: run db/terminal_role.sql (the administrator must own the "
         "database)."},
        {"may create in the compatibility schema", "GRANT CREATE ON SCHEMA dbo TO %R",
         "role %R may create objects in schema dbo: run db/terminal_role.sql."},
        {"every role may create in public", "GRANT CREATE ON SCHEMA public TO PUBLIC",
         "role %R may create objects in schema public: run db/terminal_role.sql."},
        {"a member of another role", "GRANT pg_read_all_data TO %R",
         "role %R is a member of pg_read_all_data: take the membership back (REVOKE pg_read_all_data FROM %R)."},
        {"the owner of the schema's tables", "ALTER TABLE tblItems OWNER TO %R",
         "role %R owns the schema's tables: sign in as the terminals' role."},
        // The owner is told nothing else: the grants file, run for it, stops.
        {"an owner with CREATEROLE that may create in the database",
         "ALTER TABLE tblItems OWNER TO %R; ALTER ROLE %R CREATEROLE; GRANT CREATE ON DATABASE %D TO %R",
         "role %R owns the schema's tables: sign in as the terminals' role."},
        {"a member of the owner's role",
         "CREATE ROLE %R_owner; ALTER TABLE tblItems OWNER TO %R_owner; GRANT %R_owner TO %R",
         "role %R owns the schema's tables: sign in as the terminals' role."},
        {"a member of the owner's role without inheriting it",
         "CREATE ROLE %R_owner; ALTER TABLE tblItems OWNER TO %R_owner; GRANT %R_owner TO %R; ALTER ROLE %R NOINHERIT",
         "role %R owns the schema's tables: sign in as the terminals' role."},
    };
    for (const Case& c : cases) {
        testsupport::TestDatabase fresh;
        const MadeRole role(fresh, c.more);

        const StartSeen end = StartOnce(role.ConnectionString());

        const testsupport::PgConnection look(fresh);
        if (c.whatFailed.empty()) {
            EXPECT_TRUE(end.codes.empty()) << c.what;
            EXPECT_TRUE(end.made) << c.what;
            EXPECT_EQ(look.LoggedTexts(), Texts{}) << c.what;
            continue;
        }
        EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode})) << c.what;
        EXPECT_EQ(
            end.reasons,
            (Texts{OtherRoleText(ReplaceChars(ReplaceChars(c.whatFailed, "%R", role.Name()), "%D", fresh.name()))}))
            << c.what;
        EXPECT_FALSE(end.made) << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"})) << c.what;
        EXPECT_EQ(look.LoggedTexts().size(), 1u) << c.what;
    }
}

// Another terminal planted, in the sessions' schema, integer overloads of what every start calls
// (the claim of its session, the sweep of sessions gone). The program searches only schemas no
// terminal may create in and calls with numbers of the declared types: signed in as the
// terminals' role, or as a role that may also read the server's files (which a planted claim
// would read with), it starts as usual and none of them runs.
TEST_F(StationStartup, PlantedIntegerOverloadsNeverRunAtStart) {
    struct Case {
        const char* what;
        std::string more;  // "" signs in as the terminals' role itself
    };
    const Case cases[] = {
        {"the terminals' role", ""},
        {"a role that may also read server files", "GRANT EXECUTE ON FUNCTION pg_read_file(text) TO %R"},
    };
    for (const Case& c : cases) {
        testsupport::TestDatabase fresh;
        testsupport::RunSuperuserSql(fresh.name(),
                                     testsupport::ReadFileText(std::filesystem::path(testsupport::SourceDir()) /
                                                               "tests/e2e/rows/planted_overloads.sql"));
        std::optional<MadeRole> role;
        if (!c.more.empty()) role.emplace(fresh, c.more);

        const StartSeen end = StartOnce(role ? role->ConnectionString() : fresh.connection_string());

        const testsupport::PgConnection look(fresh);
        EXPECT_TRUE(end.codes.empty()) << c.what;
        EXPECT_TRUE(end.made) << c.what;
        EXPECT_EQ(look.Column("SELECT called_as || ' ' || called FROM planted_calls"), Texts{}) << c.what;
    }
}

// A database that cannot be reached is reported as such, with the server's own reason on
// standard error and whom the program tried: never as a version mismatch, and the box never
// claims a row that could not be written.
TEST_F(StationStartup, AConnectionThatFailsEndsStartUpWithItsReason) {
    struct Case {
        const char* what;
        std::string more;  // for a role made for the case; %R the role
        std::string settings;
        std::string reason;
        std::string tried;  // %D the database, %R the role
    };
    const Case cases[] = {
        {"a role that does not exist", "", ";uid=nobody_here", "role \"nobody_here\" does not exist",
         "(tried database %D, user nobody_here)"},
        {"no server on the socket", "", ";host=/nonexistent/socket/folder", "No such file or directory",
         "(tried database %D, user %R)"},
        {"a setting of the role's own that fails every sign-in", "ALTER ROLE %R SET local_preload_libraries = 'x'", "",
         "could not access file \"$libdir/plugins/x\"", "(tried database %D, user %R)"},
        {"a connection service not defined", "", ";DSN=no_such_service_here",
         "definition of service \"no_such_service_here\" not found",
         "(tried service no_such_service_here, database %D, user %R)"},
    };
    for (const Case& c : cases) {
        testsupport::TestDatabase fresh;
        const MadeRole role(fresh, c.more);
        UseTerminal({});
        ProcessEndCatcher end;
        SessionXIDValue = 0;  // as in a program that has just started

        App_Startup(role.ConnectionString() + c.settings, "TST");

        ODBC_Disconnect();
        EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode})) << c.what;
        ASSERT_EQ(end.reasons.size(), 1u) << c.what;
        EXPECT_EQ(end.reasons[0].rfind("The program could not connect to the database:\r", 0), 0u) << end.reasons[0];
        EXPECT_NE(end.reasons[0].find(c.reason), std::string::npos) << end.reasons[0];
        std::string tried = c.tried;
        tried.replace(tried.find("%D"), 2, fresh.name());
        if (tried.find("%R") != std::string::npos) tried.replace(tried.find("%R"), 2, role.Name());
        EXPECT_EQ(end.reasons[0].substr(end.reasons[0].size() - std::min(tried.size(), end.reasons[0].size())), tried)
            << end.reasons[0];
        ASSERT_EQ(sleeps.size(), 1u) << c.what << ": one box, the connect's";
        const auto& screen = sleeps[0].screen;
        const auto shows = [&](const std::string& text) {
            return std::any_of(screen.begin(), screen.end(),
                               [&](const std::string& row) { return row.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(shows("Server Error Occurr>")) << c.what;
        EXPECT_FALSE(shows("Logged")) << c.what << ": nothing could be written";
        const testsupport::PgConnection look(fresh);
        EXPECT_EQ(look.LoggedTexts(), Texts{}) << c.what;
        EXPECT_EQ(look.Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"})) << c.what;
        sleeps.clear();
    }
}

TEST_F(StationStartup, ASessionThatCannotBeNumberedEndsStartUpToo) {
    Exec("DELETE FROM tblAutoIDMeta WHERE TableName='Session'");
    UseTerminal({});
    ProcessEndCatcher end;

    App_Startup(db.connection_string(), "TST");

    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(end.reasons, (Texts{"New AutoID : Table Name 'Session' not found in metatable !"}))
        << "the report of what failed is the reason";
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_EQ(Count("tblDBSessions"), "0");
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:TST:'New AutoID : Table Name ''Session'' not found in metatable !'"}));
}

// A chunk of the session script that fails leaves a name of the session without the object
// that the program made for it, or with one made by someone else: the session ends, and its
// objects with it, and start-up is refused.
TEST_F(StationStartup, SessionObjectsThatCannotAllBeMadeEndTheSessionAndStartUp) {
    Exec(
        "UPDATE tblTextContainer SET text = E'SELECT no_such_column FROM tblThisDatabase\\n//go\\n' || text "
        "WHERE Label='SPSess_Summ'");
    UseTerminal({});
    ProcessEndCatcher end;

    App_Startup(db.connection_string(), "TST");

    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(end.reasons, (Texts{ObjectsNotMadeText()}));
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_EQ(Count("pg_proc WHERE pronamespace = 'session_objects'::regnamespace"), "0");
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("no_such_column"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[1],
              "JAZ:TST:'The session''s own database objects could not all be made (the error log holds why): the "
              "program stops.'");
    EXPECT_EQ(sleeps.size(), 2u) << "each report its box";
}

TEST_F(StationStartup, AnUnreachableDatabaseEndsStartUpAfterItsOneReport) {
    UseTerminal({});
    ProcessEndCatcher end;

    App_Startup("host=/nonexistent;port=1;dbname=none;uid=nobody", "TST");

    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    ASSERT_EQ(end.reasons.size(), 1u);
    EXPECT_EQ(end.reasons[0].find("Version mismatch"), std::string::npos) << "nothing was read";
    EXPECT_EQ(GetSessionXID(), 0);
    // One box, the failed connect's: no second try, no version read, no mismatch.
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(Count("tblDBSessions"), "0");
}

using StationStartupDeathTest = StationStartup;

TEST_F(StationStartupDeathTest, VersionTwoEndsTheProcessWithoutASessionRow) {
    Exec("UPDATE tblThisDatabase SET ThisDbJazMatchVer=2");
    UseTerminal({});
    ODBC_Disconnect();  // the child opens its own connection
    EXPECT_EXIT(App_Startup(db.connection_string(), "TST"), ::testing::ExitedWithCode(kStartupRefusedExitCode), "");
    EXPECT_EQ(Count("tblDBSessions"), "0");
    EXPECT_EQ(Count("tblCodeErrorLog WHERE ErrorText LIKE 'JAZ:TST:''Version mismatch error !%'"), "1");
}

// The demo data: with sign-in switched off for the test, its default user logs in and its
// owner defaults load completely.
TEST_F(StationStartup, DemoDataLogsInAndLoadsItsDefaults) {
    Exec(
        "DELETE FROM tblLocations; DELETE FROM tblEntities; DELETE FROM tblUsers; DELETE FROM tblSharedGlobal;"
        "DELETE FROM tblResolvedSecurity; DELETE FROM tblOwnerEntityDatabases; DELETE FROM tblOwnerEntityDefaults;"
        "DELETE FROM tblOwnerEntityDefaultsPk");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourceDir() + "/db/demo"))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Exec(text.str());
    }
    EXPECT_EQ(Column("SELECT JAZSignIn || '|' || DefJazUser FROM tblSharedGlobal"), (Texts{"1|demo"}));
    Exec("UPDATE tblSharedGlobal SET JAZSignIn=0");
    UseTerminal({Event::Key("x")});
    ProcessEndCatcher end;

    EXPECT_EQ(RunStation(), "");
    EXPECT_NE(JAZPalletNSID, 0);
    EXPECT_NE(JAZPalletItemTypeID, 0);
    EXPECT_NE(JAZFloorLocationID, 0);
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
}  // namespace ostrel
