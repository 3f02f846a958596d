#pragma once
// tblUsers as the administrator's command reaches it: a libpq connection of its own, made as
// psql makes one (libpq's environment, or a connection string), with its search path pinned to
// the catalogs and public and each table named by its schema. Values go as bound parameters.

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ostrel::userpassword {

// A connection that failed; what() is libpq's reason and whom it tried (service, database, user).
struct ConnectFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A statement that failed; what() is the server's message.
struct StatementFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One row of tblUsers, as stored.
struct UserRow {
    std::string id;
    std::string name;
};

class UsersTable {
public:
    // conninfo: "" for libpq's environment alone, else what psql's -d takes (a database name,
    // a connection string or URI).
    explicit UsersTable(const std::string& conninfo);

    // The user whose name matches as the login matches it (without regard to case).
    std::optional<UserRow> Find(const std::string& userName) const;
    // Stores the password text in the user's row; false when the row has gone or been renamed
    // since it was found.
    bool StorePassword(const UserRow& user, const std::string& stored) const;

private:
    struct Finish {
        void operator()(PGconn* conn) const { PQfinish(conn); }
    };
    std::unique_ptr<PGconn, Finish> conn_;
};

}  // namespace ostrel::userpassword
