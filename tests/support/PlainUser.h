#pragma once

// A user whose file permissions hold. Root reads everything, so the test
// program's main() first calls PlainUser::enter: run by root, the program
// runs again under `unshare -U --map-user=1000 --map-group=1000`, as an
// ordinary user without rights over the modes of files (it owns root's
// files there, but a mode still stops it). holds() says whether modes stop
// this run; where no user namespace can be made they do not, and the tests
// that need them skip.

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace PlainUser {

inline constexpr char kVariable[] = "TEGWELL_PLAIN_USER";

// Returns only in the run that does the tests.
inline void enter(int argc, char **argv)
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet(kVariable))
        return;
    qputenv(kVariable, "1");
    if (std::system("unshare -U --map-user=1000 --map-group=1000 true >/dev/null 2>&1") != 0)
        return;
    std::vector<char *> args{const_cast<char *>("unshare"), const_cast<char *>("-U"),
                             const_cast<char *>("--map-user=1000"), const_cast<char *>("--map-group=1000")};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    ::execvp("unshare", args.data());
}

inline bool holds() { return ::geteuid() != 0; }

} // namespace PlainUser
