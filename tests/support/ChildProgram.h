#pragma once

// The test program run again as a second program, for what needs two
// programs at once, or one killed in the middle of its work. The test's
// main() first asks ChildProgram::role(): in a child that is the part it
// plays (set by the test that started it), and the child is tied to the
// test's life: it dies with the test. A ChildProgram in the test starts
// one, reads the lines it prints, and kills it at the latest when it goes.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

class ChildProgram {
public:
    static constexpr char kRole[] = "TEGWELL_CHILD_ROLE";
    static constexpr char kParent[] = "TEGWELL_CHILD_PARENT";

    // The part this run plays; empty in the test itself.
    static QString role()
    {
        const QString played = qEnvironmentVariable(kRole);
        if (played.isEmpty())
            return played;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have ended before the tie was made.
        if (QByteArray::number(::getppid()) != qgetenv(kParent))
            ::_exit(1);
        return played;
    }

    // In the child: says "ready" and waits for the test's word, so that
    // both programs start their work at the same moment; false when the
    // word never came.
    static bool readyForGo()
    {
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    }

    // program: a copy of the test program elsewhere, for a child that must
    // run from another folder; the test program itself when empty.
    ChildProgram(const QString &role, const QStringList &arguments, const QString &program = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRole), role);
        env.insert(QString::fromLatin1(kParent), QString::number(::getpid()));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program, arguments);
    }
    ~ChildProgram() { kill(); }
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    // The next line it prints, without its line end; empty when it ended
    // or printed nothing for the time given.
    QByteArray readLine(int milliseconds = 60000)
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(milliseconds))
                return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
        }
        return m_process.readLine().trimmed();
    }

    // A line for it to read on its input.
    void say(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten();
    }

    // In the test: the child's "ready" read, then the word to start.
    bool startTogether()
    {
        if (readLine() != "ready")
            return false;
        say("go");
        return true;
    }

    // Killed without warning, as by a crash or a power cut of the program.
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // True once it has ended on its own with exit code 0.
    bool finished(int milliseconds = 120000)
    {
        return m_process.waitForFinished(milliseconds) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};
