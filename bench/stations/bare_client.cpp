// The bare program the stations are held against: libpq and ncurses and nothing of ours.
//   bench_bare_client run CONNINFO FILE   connects, sends the statements of FILE (each ended
//                                         by a NUL) and prints the monotonic time it finished
//   bench_bare_client hold CONNINFO       connects, opens the screen and waits for a key

#include <curses.h>
#include <libpq-fe.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

int Run(PGconn* conn, const char* path) {
    std::ifstream in(path, std::ios::binary);
    for (std::string statement; std::getline(in, statement, '\0');) PQclear(PQexec(conn, statement.c_str()));
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    return 0;
}

int Hold() {
    initscr();
    mvaddstr(0, 0, "holding one connection");
    refresh();
    getch();
    endwin();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_bare_client run CONNINFO FILE | hold CONNINFO\n");
        return 2;
    }
    PGconn* conn = PQconnectdb(argv[2]);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(conn));
        return 1;
    }
    const std::string mode = argv[1];
    const int status = mode == "run" && argc == 4 ? Run(conn, argv[3]) : Hold();
    PQfinish(conn);
    return status;
}
