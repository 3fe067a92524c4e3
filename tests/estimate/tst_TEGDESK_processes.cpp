// Two running programs at one data folder saving jobs at the same moment:
// the recent-files list keeps every job either of them saved. The other
// program is this test program run again.
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "support/AppFolder.h"
#include "support/ChildProgram.h"
#include "support/FreshRun.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cstdio>

namespace {

constexpr int kRounds = 12;
constexpr int kEach = 4; // two programs' four make the list's eight

QString jobName(const QString &who, int round, int i)
{
    return QStringLiteral("%1 %2-%3.bid").arg(who).arg(round).arg(i);
}

TEGDESK *startIn(const QString &folder)
{
    startFreshRun();
    gDataRoot = folder;
    gMyPath = folder + QStringLiteral("/AppFolder");
    return Forms::get<TEGDESK>();
}

void saveFour(TEGDESK *w, const QString &who, int round)
{
    for (int i = 0; i < kEach; ++i)
        w->AddToRecentFileList(gDataRoot + u'/' + jobName(who, round, i));
}

// Each round, once told to go, it saves its four jobs and says so.
int other(const QStringList &arguments)
{
    TEGDESK *w = startIn(arguments.value(1));
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0; round < kRounds; ++round) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        saveFour(w, QStringLiteral("Other"), round);
        std::puts("saved");
        std::fflush(stdout);
    }
    return 0;
}

QStringList listedNames(const QString &recentIni)
{
    QStringList names;
    for (const QByteArray &line : fileBytes(recentIni).split('\n'))
        if (line.startsWith("File") && line.contains(".bid"))
            names << QFileInfo(QString::fromLatin1(line.mid(line.indexOf('=') + 1).trimmed())).fileName();
    names.sort();
    return names;
}

} // namespace

class tst_TEGDESK_processes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { unloadAllAnsweringNo(); }
    void jobsSavedAtOnceAreAllListed();

private:
    TempFolder m_dir;
};

// Round by round both programs save at the same moment; after each round
// the list holds the eight jobs of that round, however the saves met.
void tst_TEGDESK_processes::jobsSavedAtOnceAreAllListed()
{
    QVERIFY(useAppFolder(m_dir, {}));
    ChildProgram child(QStringLiteral("other"), {m_dir.path()});
    QCOMPARE(child.readLine(), QByteArray("ready"));
    TEGDESK *w = startIn(m_dir.path());
    const QString recentIni = w->RecentIniPath();
    QStringList lost;
    for (int round = 0; round < kRounds; ++round) {
        child.say("go");
        saveFour(w, QStringLiteral("This"), round);
        QCOMPARE(child.readLine(), QByteArray("saved"));
        QStringList expected;
        for (int i = 0; i < kEach; ++i)
            expected << jobName(QStringLiteral("This"), round, i) << jobName(QStringLiteral("Other"), round, i);
        expected.sort();
        if (const QStringList listed = listedNames(recentIni); listed != expected)
            lost << QStringLiteral("round %1: %2").arg(round).arg(listed.join(", "));
    }
    QVERIFY(child.finished());
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join("\n")));
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    QApplication app(argc, argv);
    if (role == QLatin1String("other"))
        return other(app.arguments());
    tst_TEGDESK_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_TEGDESK_processes.moc"
