#include "platform/system/SecretStore.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/TiedProcess.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class tst_SecretStore : public QObject {
    Q_OBJECT
private slots:
    void fakeKeepsEntriesByKey();
    void fakeWithoutKeyringSavesNothing();
    void realKeyringWithoutServiceIsUnavailable();
};

void tst_SecretStore::fakeKeepsEntriesByKey()
{
    SecretStore::Fake keyring;
    QCOMPARE(SecretStore::write(QStringLiteral("smtp.example.test/me"), QStringLiteral("pw 1")),
             SecretStore::Result::Ok);
    QString secret = QStringLiteral("stale");
    QCOMPARE(SecretStore::read(QStringLiteral("other/me"), &secret),
             SecretStore::Result::NotFound);
    QVERIFY(secret.isEmpty());
    QCOMPARE(SecretStore::read(QStringLiteral("smtp.example.test/me"), &secret),
             SecretStore::Result::Ok);
    QCOMPARE(secret, QStringLiteral("pw 1"));
    QCOMPARE(SecretStore::remove(QStringLiteral("smtp.example.test/me")), SecretStore::Result::Ok);
    QCOMPARE(SecretStore::read(QStringLiteral("smtp.example.test/me"), &secret),
             SecretStore::Result::NotFound);
}

void tst_SecretStore::fakeWithoutKeyringSavesNothing()
{
    SecretStore::Fake keyring;
    keyring.available = false;
    QCOMPARE(SecretStore::write(QStringLiteral("k"), QStringLiteral("v")),
             SecretStore::Result::Unavailable);
    QVERIFY(keyring.entries.isEmpty());
    QString secret;
    QCOMPARE(SecretStore::read(QStringLiteral("k"), &secret), SecretStore::Result::Unavailable);
}

// The real keyring in a session bus of its own, which has no Secret
// Service: it must say so at once and leave nothing behind in $HOME.
void tst_SecretStore::realKeyringWithoutServiceIsUnavailable()
{
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (runner.isEmpty())
        QSKIP("dbus-run-session is not installed");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // Against a bare start of the same program on a session bus of its own,
    // which only lists its tests: a keyring that waits for an answer adds
    // the bus's call timeout.
    const auto run = [&](QProcess &child, const QStringList &arguments) {
        QProcessEnvironment childEnv = env;
        if (arguments.isEmpty())
            childEnv.insert(QStringLiteral("TEGWELL_KEYRING_PROBE"), QStringLiteral("1"));
        child.setProcessEnvironment(childEnv);
        child.setWorkingDirectory(home.path());
        return wallNsOf([&] {
            tieToTest(child);
            child.start(runner, QStringList{QStringLiteral("--"), QCoreApplication::applicationFilePath()} + arguments);
            QVERIFY(child.waitForFinished(120000));
        });
    };
    // Best of three of each, in turns: one start slowed by a spell of load
    // is no keyring waiting.
    struct Ended {
        int code;
        QProcess::ExitStatus status;
        QByteArray out;
        QByteArray err;
    };
    const auto ended = [](QProcess &p) {
        return Ended{p.exitCode(), p.exitStatus(), p.readAllStandardOutput().trimmed(), p.readAllStandardError()};
    };
    QList<Ended> bares, probes;
    const FloorAndWork figures = bestOfEach(
        [&] {
            QProcess bare;
            const qint64 ns = run(bare, {QStringLiteral("-functions")});
            bares << ended(bare);
            return ns;
        },
        [&] {
            QProcess child;
            const qint64 ns = run(child, {});
            probes << ended(child);
            return ns;
        });
    for (const Ended &bare : std::as_const(bares))
        QCOMPARE(bare.code, 0);
    for (const Ended &child : std::as_const(probes)) {
        QCOMPARE(child.out, QByteArray("write=unavailable read=unavailable"));
        // The child must end well and say nothing itself (a sanitizer's report
        // included); only the session bus of dbus-run-session may speak.
        QCOMPARE(child.status, QProcess::NormalExit);
        QCOMPARE(child.code, 0);
        QStringList said;
        for (const QByteArray &line : child.err.split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith("dbus-daemon["))
                said << QString::fromLocal8Bit(line);
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    }
    BENCH_FIGURE(QStringLiteral("bare start against keyring probe: ") + figures.text(), figures.ratio(), 20);
    // A keyring that waits adds the bus's call timeout of 25 s to the
    // probe's start, far more than a spell of load does.
    QVERIFY2(figures.work - figures.floor < 20'000'000'000LL, qPrintable(figures.text()));

    QStringList left;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile())
            left << it.filePath();
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

static const char *word(SecretStore::Result r)
{
    switch (r) {
    case SecretStore::Result::Ok: return "ok";
    case SecretStore::Result::NotFound: return "notfound";
    case SecretStore::Result::Unavailable: return "unavailable";
    }
    return "?";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TEGWELL_KEYRING_PROBE")) {
        QCoreApplication app(argc, argv);
        const auto w = SecretStore::write(QStringLiteral("probe.example.test/me"),
                                          QStringLiteral("secret"));
        QString secret;
        const auto r = SecretStore::read(QStringLiteral("probe.example.test/me"), &secret);
        std::printf("write=%s read=%s\n", word(w), word(r));
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_SecretStore t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_SecretStore.moc"
