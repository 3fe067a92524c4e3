#include "options/Backuper.h"
#include "support/AppMain.h"
#include "platform/files/drivecopy.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

// A backup run against its floor, a plain copy loop of the same files, in
// alternating pairs on the same disk. The run is durable when it reports (one
// sync of the file system); the plain loop is not, so the loop followed by
// one sync is printed as well. It prints the figures side by side and asserts
// none: times vary with the machine and its load.
class tst_BackuperBenchmark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backupAgainstAPlainCopy();

private:
    TempFolder m_tmp;
    QString source() const { return m_tmp.filePath("source"); }
    QStringList m_files;
    qint64 plainCopy(const QString &to);
    qint64 backupRun(const QString &to);
};

void tst_BackuperBenchmark::initTestCase()
{
    QVERIFY(m_tmp.reset());
    // 2,000 small job files in 40 folders and 20 of 256 KiB.
    for (int d = 0; d < 40; ++d) {
        QDir().mkpath(QString("%1/d%2").arg(source()).arg(d));
        for (int f = 0; f < 50; ++f)
            putFile(QString("%1/d%2/f%3.dat").arg(source()).arg(d).arg(f), QByteArray(200, 'x'));
    }
    for (int f = 0; f < 20; ++f)
        putFile(QString("%1/big%2.dat").arg(source()).arg(f), QByteArray(256 << 10, 'y'));
    QDirIterator it(source(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        m_files << it.next();
}

// What a user's own copy would do: read each file, write it under the same name.
qint64 tst_BackuperBenchmark::plainCopy(const QString &to)
{
    QElapsedTimer t;
    t.start();
    for (const QString &file : std::as_const(m_files)) {
        const QString target = to + '/' + QDir(source()).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile in(file);
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0)
            qFatal("plain copy failed: %s", qPrintable(target));
    }
    return t.elapsed();
}

qint64 tst_BackuperBenchmark::backupRun(const QString &to)
{
    Backuper b;
    b.SetFolders(source(), to);
    b.AddFileType(".dat");
    b.SetRecursion(true);
    b.SetProgressPerFile(true);
    int copied = 0;
    QObject::connect(&b, &Backuper::BackupFinished, [&copied](int c) { copied = c; });
    QElapsedTimer t;
    t.start();
    b.start();
    const qint64 ms = t.elapsed();
    if (copied != m_files.size())
        qFatal("the run copied %d of %d files", copied, int(m_files.size()));
    return ms;
}

void tst_BackuperBenchmark::backupAgainstAPlainCopy()
{
    QList<double> ratios;
    for (int pair = 0; pair < 5; ++pair) {
        const QString round = m_tmp.filePath(QString("round%1").arg(pair));
        // Alternate which goes first, so neither always finds a warm cache.
        qint64 run, plain;
        if (pair % 2) {
            plain = plainCopy(round + "/plain");
            run = backupRun(round + "/run");
        } else {
            run = backupRun(round + "/run");
            plain = plainCopy(round + "/plain");
        }
        QElapsedTimer t;
        t.start();
        drivecopy::syncFileSystem(round);
        const qint64 durable = plain + t.elapsed();
        ratios << double(run) / double(std::max<qint64>(plain, 1));
        qInfo("pair %d: backup start %lld ms | floor, plain copy loop %lld ms | ratio %.2f "
              "(plain copy loop and one sync: %lld ms, ratio %.2f)",
              pair + 1, run, plain, ratios.last(), durable, double(run) / double(std::max<qint64>(durable, 1)));
        QDir(round).removeRecursively();
    }
    std::sort(ratios.begin(), ratios.end());
    qInfo("%d files: backup start / plain copy loop, median of %d pairs: %.2f (goal <= 1.50)",
          int(m_files.size()), int(ratios.size()), ratios[ratios.size() / 2]);
}

TEGWELL_TEST_MAIN(tst_BackuperBenchmark)
#include "tst_BackuperBenchmark.moc"
