// OstrelUserPassword: sets a user's password in tblUsers, ciphered as the programs' login
// checks it. Run by the schema's owner (the terminals' role may not write tblUsers):
//   OstrelUserPassword [-d CONNINFO] USER   < one line: the new password
// Exit status: 0 set; 1 refused (no such user, an empty or untypeable password, two that
// differ, wrong arguments), nothing changed; 2 no connection, or the database refused.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/os/shown_text.h"
#include "tools/user_password/new_password.h"
#include "tools/user_password/station_password.h"
#include "tools/user_password/stored_password.h"
#include "tools/user_password/users_table.h"

namespace {

using namespace ostrel;
using namespace ostrel::userpassword;

constexpr int kSet = 0, kRefused = 1, kFailed = 2;

struct Arguments {
    std::string conninfo;
    std::string user;
};

std::optional<Arguments> ReadArguments(int argc, char** argv) {
    Arguments args;
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "-d") == 0) {
        args.conninfo = argv[at + 1];
        at += 2;
    }
    if (at + 1 != argc || argv[at][0] == '\0' || argv[at][0] == '-') return std::nullopt;
    args.user = argv[at];
    return args;
}

// One line: a reason of several lines (libpq's, say) is joined.
int Say(int status, std::string line) {
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fputs((os::ShownText(line) + "\n").c_str(), status == kSet ? stdout : stderr);
    return status;
}

int SetPassword(const Arguments& args) {
    const UsersTable users(args.conninfo);
    const std::optional<UserRow> user = users.Find(args.user);
    if (!user) return Say(kRefused, "No user " + args.user + " in tblUsers: nothing changed.");
    const std::optional<std::string> password = ReadNewPassword(user->name);
    if (!password) return kRefused;  // the two typed differ: said where they were read
    const std::string refusal = StationPasswordRefusal(*password);
    if (!refusal.empty()) return Say(kRefused, refusal + " Nothing changed.");
    if (!users.StorePassword(*user, NewStoredPassword(user->name, *password)))
        return Say(kRefused, "User " + user->name + " has left tblUsers or been renamed meanwhile: nothing changed.");
    return Say(kSet, "Password set for user " + user->name + ".");
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> args = ReadArguments(argc, argv);
    if (!args) return Say(kRefused, "usage: OstrelUserPassword [-d CONNINFO] USER  (the password on standard input)");
    try {
        return SetPassword(*args);
    } catch (const ConnectFailure& failure) {
        return Say(kFailed, std::string("Could not connect to the database: ") + failure.what());
    } catch (const std::exception& failure) {
        return Say(kFailed, std::string("The password was not set: ") + failure.what());
    }
}
