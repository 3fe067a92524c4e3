#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// A process a test starts ends with the test, however the test ends: killed
// by its time limit, crashed or interrupted, the kernel kills the child too,
// so no server, window manager or program outlives the test that started it.
inline void tieToTest(QProcess &process)
{
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have ended between the fork and the line above.
        if (getppid() != test)
            _exit(127);
    });
}
