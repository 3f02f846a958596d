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

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;
using Env = std::vector<std::string>;  // NAME=VALUE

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
