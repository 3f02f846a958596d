// The administrator's password command, run as a program against a database of its own: what
// it stores is what the login accepts, and each refusal leaves tblUsers as it was.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/session/password_cipher.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"
#include "tools/user_password/stored_password.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;
using Env = std::vector<std::string>;  // NAME=VALUE

// Runs of the command in NeverStoresThePasswordReadable. Seeds drawn at random leave some
// character of its 12 readable about one run in 11, which 60 runs show 996 times in 1000;
// equal seeds alone (one run in 256) are shown on every pair of seeds by UserPasswordSeeds.
constexpr int kReadableRuns = 60;

struct Ran {
    int status = -1;
    std::string out, err;
};

// The command with these arguments, this environment alone and this standard input.
Ran RunCommand(const Texts& args, const Env& env, const std::string& input) {
    const auto dir = std::filesystem::temp_directory_path() / ("user_password_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in, std::ios::binary) << input;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const auto redirect = [](const std::string& path, int flags, int fd) {
            const int file = ::open(path.c_str(), flags, 0600);
            if (file < 0 || ::dup2(file, fd) < 0) ::_exit(127);
            ::close(file);
        };
        redirect(in, O_RDONLY, STDIN_FILENO);
        redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        redirect(err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(OSTREL_USER_PASSWORD)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execve(OSTREL_USER_PASSWORD, argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadFileText(out),
            testsupport::ReadFileText(err)};
    std::filesystem::remove_all(dir);
    return ran;
}

class UserPasswordCommand : public testing::Test {
protected:
    void SetUp() override {
        InitArray();
        testsupport::RunSuperuserSql(db.name(),
                                     "INSERT INTO tblUsers (UserID, UserName, Password) VALUES "
                                     "(1, 'anna', 'OLD1'), (2, 'O''Brien', 'OLD2'), (3, 'ben', NULL)");
    }

    // libpq's environment as the administrator (the cluster's superuser) of the test database.
    Env Admin(const std::string& user = "postgres") const {
        return {"PGHOST=" + testsupport::ClusterDir(), "PGPORT=5432", "PGUSER=" + user, "PGDATABASE=" + db.name()};
    }

    Texts Users() const {
        return testsupport::PgConnection(db).Column(
            "SELECT UserID || '|' || UserName || '|' || coalesce(Password, '<null>') FROM tblUsers ORDER BY UserID");
    }
    std::string StoredFor(int userID) const {
        return *testsupport::PgConnection(db).Value("SELECT Password FROM tblUsers WHERE UserID=" +
                                                    std::to_string(userID));
    }

    testsupport::TestDatabase db;
};

// The name is matched as the login matches it, and the message names the user as stored; the
// connection may come from libpq's environment or -d, whatever search path it asks for.
TEST_F(UserPasswordCommand, StoresWhatTheLoginAccepts) {
    struct Case {
        const char* what;
        std::string user;
        bool byConnectionString;
        std::string options;  // PGOPTIONS
        int userID;
        std::string stored;
        std::string password;
    };
    const Case cases[] = {
        {"by its name", "anna", false, "", 1, "anna", "Pw-42x"},
        {"in other letters' case", "ANNA", false, "", 1, "anna", "tall tree 7"},
        {"a name holding a quote", "o'brien", false, "", 2, "O'Brien", "x'; --"},
        {"through -d", "ben", true, "", 3, "ben", "123456789012"},
        {"on a search path of the role's own", "ben", false, "-c search_path=session_objects", 3, "ben", "b"},
    };
    for (const Case& c : cases) {
        Env env = Admin();
        Texts args{c.user};
        if (c.byConnectionString) {
            env = {};
            args = {"-d", "host=" + testsupport::ClusterDir() + " port=5432 user=postgres dbname=" + db.name(), c.user};
        }
        if (!c.options.empty()) env.push_back("PGOPTIONS=" + c.options);

        const Ran ran = RunCommand(args, env, c.password + "\n");

        EXPECT_EQ(ran.status, 0) << c.what << ": " << ran.err;
        EXPECT_EQ(ran.out, "Password set for user " + c.stored + ".\n") << c.what;
        EXPECT_EQ(ran.err, "") << c.what;
        const std::string stored = StoredFor(c.userID);
        EXPECT_TRUE(StoredPasswordMatches(stored, c.stored, c.password)) << c.what << ": " << stored;
        EXPECT_TRUE(StoredPasswordMatches(stored, c.user, c.password)) << c.what << ": as typed at the login";
        EXPECT_FALSE(StoredPasswordMatches(stored, c.stored, c.password + "x")) << c.what;
    }
    EXPECT_EQ(Users().size(), 3u);
}

TEST_F(UserPasswordCommand, TouchesOnlyThatUser) {
    const Ran ran = RunCommand({"ben"}, Admin(), "secret\n");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const Texts users = Users();
    EXPECT_EQ(users[0], "1|anna|OLD1");
    EXPECT_EQ(users[1], "2|O'Brien|OLD2");
}

// Each time with seeds of its own: the same password is stored as another text.
TEST_F(UserPasswordCommand, CiphersWithRandomSeeds) {
    std::set<std::string> stored;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(RunCommand({"anna"}, Admin(), "same-pw\r\n").status, 0);
        ASSERT_TRUE(StoredPasswordMatches(StoredFor(1), "anna", "same-pw")) << "a line end of \\r\\n is no part of it";
        stored.insert(StoredFor(1));
    }
    EXPECT_GT(stored.size(), 1u);
}

// True when a character of the password can be read in the stored text: its byte in the
// deciphered record's place is the character itself, or the same letter in the other case.
bool ShowsThePassword(const std::string& stored, const std::string& password) {
    for (std::size_t i = 0; i < password.size(); ++i) {
        const std::size_t at = 2 * (4 + i);  // after the two seeds and the two check characters
        if (at + 2 > stored.size()) break;
        const char byte = static_cast<char>(std::stoi(stored.substr(at, 2), nullptr, 16));
        if (std::tolower(static_cast<unsigned char>(byte)) == std::tolower(static_cast<unsigned char>(password[i])))
            return true;
    }
    return false;
}

// Equal seeds cancel the cipher out ("2F2FB60E6170706C6537": "apple7" as it is), and a few
// pairs of other seeds leave a character, or its other case, as it is: none is ever kept.
// Every pair of seeds is tried as the first drawn; the login accepts whatever is stored.
TEST(UserPasswordSeeds, NoPairOfSeedsLeavesThePasswordReadable) {
    InitArray();
    ASSERT_TRUE(ShowsThePassword(MakeStoredPassword("demo", "apple7", 0x2F, 0x2F), "apple7"))
        << "the test's own look finds the fault it is for";
    const std::pair<std::string, std::string> cases[] = {{"demo", "apple7"}, {"O'Brien", "Tall Tree 7!"}};
    for (const auto& [user, password] : cases) {
        int keptAsDrawn = 0;
        for (int first = 0; first < 256 * 256; ++first) {
            int drawn = 0;
            userpassword::Seeds kept{};
            const std::string stored = userpassword::NewStoredPassword(user, password, [&] {
                const int pair = (first + drawn++) % (256 * 256);  // then the pairs after it
                kept = {static_cast<unsigned char>(pair / 256), static_cast<unsigned char>(pair % 256)};
                return kept;
            });
            ASSERT_FALSE(ShowsThePassword(stored, password)) << password << ": " << stored;
            ASSERT_TRUE(StoredPasswordMatches(stored, user, password)) << password << ": " << stored;
            ASSERT_TRUE(StoredPasswordMatches(stored, user, password, PasswordCase::Ignored)) << password;
            ASSERT_NE(kept[0], kept[1]) << password << ": " << stored;
            if (drawn == 1) ++keptAsDrawn;
        }
        EXPECT_GT(keptAsDrawn, 256 * 256 * 85 / 100) << password << ": the seeds still vary";
    }
}

// The command itself, run many times: no character of the password is ever readable in what it
// stores, and the login accepts it each time.
TEST_F(UserPasswordCommand, NeverStoresThePasswordReadable) {
    const std::string password = "ApplesPears7";
    for (int run = 0; run < kReadableRuns; ++run) {
        ASSERT_EQ(RunCommand({"anna"}, Admin(), password + "\n").status, 0);
        const std::string stored = StoredFor(1);
        ASSERT_FALSE(ShowsThePassword(stored, password)) << "run " << run << ": " << stored;
        ASSERT_TRUE(StoredPasswordMatches(stored, "anna", password)) << "run " << run << ": " << stored;
    }
}

TEST_F(UserPasswordCommand, RefusesAndChangesNothing) {
    struct Case {
        const char* what;
        Texts args;
        std::string input;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"a user not in tblUsers", {"anne"}, "pw\n", 1, "No user anne in tblUsers: nothing changed.\n"},
        {"an empty password", {"anna"}, "\n", 1, "The password is empty. Nothing changed.\n"},
        {"no input at all", {"anna"}, "", 1, "The password is empty. Nothing changed.\n"},
        {"longer than a station's prompt",
         {"anna"},
         "1234567890123\n",
         1,
         "The password is longer than a station's password prompt takes (12 characters). Nothing changed.\n"},
        {"a character no station's prompt takes",
         {"anna"},
         "caf\xC3\xA9\n",
         1,
         "The password holds a character that a station's password prompt does not take (only letters, digits, "
         "spaces and signs of plain ASCII). Nothing changed.\n"},
        {"no user named",
         {},
         "pw\n",
         1,
         "usage: OstrelUserPassword [-d CONNINFO] USER  (the password on standard input)\n"},
        {"the password as an argument",
         {"anna", "pw"},
         "",
         1,
         "usage: OstrelUserPassword [-d CONNINFO] USER  (the password on standard input)\n"},
    };
    const Texts before = Users();
    for (const Case& c : cases) {
        const Ran ran = RunCommand(c.args, Admin(), c.input);
        EXPECT_EQ(ran.status, c.status) << c.what;
        EXPECT_EQ(ran.err, c.err) << c.what;
        EXPECT_EQ(ran.out, "") << c.what;
        EXPECT_EQ(Users(), before) << c.what;
    }
}

// What stops it at the database: libpq's or the server's reason, never the password.
TEST_F(UserPasswordCommand, ADatabaseThatRefusesEndsWithItsReason) {
    struct Case {
        const char* what;
        Env env;
        std::string err;  // the start of standard error
        std::string reason;
    };
    const Case cases[] = {
        {"no server there",
         {"PGHOST=/nonexistent/folder", "PGPASSWORD=db-secret-1"},
         "Could not connect to the database: ",
         "No such file or directory"},
        {"a role that does not exist",
         [&] {
             Env env = Admin("nobody_here");
             env.push_back("PGPASSWORD=db-secret-1");
             return env;
         }(),
         "Could not connect to the database: ", "role \"nobody_here\" does not exist"},
        {"the terminals' role", Admin("ostrel_terminal"),
         "The password was not set: ", "permission denied for table tblusers (sign in as the schema's owner)"},
    };
    const Texts before = Users();
    for (const Case& c : cases) {
        const Ran ran = RunCommand({"anna"}, c.env, "new-pw-77\n");
        EXPECT_EQ(ran.status, 2) << c.what;
        EXPECT_EQ(ran.out, "") << c.what;
        EXPECT_EQ(ran.err.rfind(c.err, 0), 0u) << c.what << ": " << ran.err;
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << c.what << ": " << ran.err;
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << c.what << ": one line";
        EXPECT_EQ(ran.err.find("db-secret-1"), std::string::npos) << c.what;
        EXPECT_EQ(ran.err.find("new-pw-77"), std::string::npos) << c.what;
        EXPECT_EQ(Users(), before) << c.what;
    }
}

// libpq's reason alone ("fe_sendauth: no password supplied") does not say whom the command
// tried: the message names the service, database and user, from -d or libpq's environment.
TEST_F(UserPasswordCommand, AConnectionThatFailsNamesWhomItTried) {
    const auto dir = std::filesystem::temp_directory_path() / ("user_password_services_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string services = dir / "pg_service.conf";
    std::ofstream(services) << "[QORJAZ_Ostrel]\nhost=/nonexistent/folder\nport=5432\ndbname=ostrel\n";
    struct Case {
        const char* what;
        Texts args;
        Env env;
        std::string reason, tried;
    };
    const Case cases[] = {
        {"libpq's environment alone",
         {"anna"},
         {"PGHOST=/nonexistent/folder", "PGUSER=keeper_x", "PGDATABASE=ostrel_x"},
         "No such file or directory",
         " (tried database ostrel_x, user keeper_x)\n"},
        {"a service from -d",
         {"-d", "service=QORJAZ_Ostrel user=sa", "anna"},
         {},
         "No such file or directory",
         " (tried service QORJAZ_Ostrel, database ostrel, user sa)\n"},
        {"a service from the environment",
         {"anna"},
         {"PGSERVICE=QORJAZ_Ostrel", "PGUSER=sa"},
         "No such file or directory",
         " (tried service QORJAZ_Ostrel, database ostrel, user sa)\n"},
        {"a service the file lacks",
         {"-d", "service=nope user=sa", "anna"},
         {},
         "definition of service \"nope\" not found",
         " (tried service nope, user sa)\n"},
    };
    for (const Case& c : cases) {
        Env env = c.env;
        env.push_back("PGSERVICEFILE=" + services);
        env.push_back("PGPASSWORD=db-secret-1");
        const Ran ran = RunCommand(c.args, env, "new-pw-77\n");
        EXPECT_EQ(ran.status, 2) << c.what;
        EXPECT_EQ(ran.err.rfind("Could not connect to the database: ", 0), 0u) << c.what << ": " << ran.err;
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << c.what << ": " << ran.err;
        EXPECT_TRUE(ran.err.size() > c.tried.size() && ran.err.substr(ran.err.size() - c.tried.size()) == c.tried)
            << c.what << ": " << ran.err;
        EXPECT_EQ(ran.err.find("db-secret-1"), std::string::npos) << c.what;
    }
    std::filesystem::remove_all(dir);
}

// An operator another role planted where the command looks for the names' comparison (a prepared
// transaction that committed after the load, say) would run as the administrator: the command
// looks first and stops, naming it, having called nothing.
TEST_F(UserPasswordCommand, StopsAtWhatAnotherRolePlanted) {
    testsupport::RunSuperuserSql(
        db.name(),
        "CREATE SEQUENCE public.planted_calls;"
        "CREATE FUNCTION public.planted_eq(a citext, b text) RETURNS boolean LANGUAGE sql"
        "  AS $$ SELECT pg_catalog.nextval('public.planted_calls') > 0 $$;"
        "CREATE OPERATOR public.= (LEFTARG = citext, RIGHTARG = text, FUNCTION = public.planted_eq);"
        "ALTER SEQUENCE public.planted_calls OWNER TO ostrel_terminal;"
        "ALTER FUNCTION public.planted_eq(citext, text) OWNER TO ostrel_terminal;"
        "ALTER OPERATOR public.= (citext, text) OWNER TO ostrel_terminal;");
    const Texts before = Users();
    const Ran ran = RunCommand({"anna"}, Admin(), "new-pw-77\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find("stopped before running anything"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("operator public.=(public.citext,pg_catalog.text), owned by ostrel_terminal"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(Users(), before);
    EXPECT_EQ(*testsupport::PgConnection(db).Value("SELECT is_called::text FROM public.planted_calls"), "false");
}

}  // namespace
}  // namespace ostrel
