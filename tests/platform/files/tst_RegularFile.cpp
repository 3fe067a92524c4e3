// A pipe, socket, device or folder where the program reads or writes a
// file it was told the name of: named and refused without being opened,
// by the reader, the writers and the drive copier, and left as it was.
#include "platform/files/RegularFile.h"
#include "platform/files/drivecopy.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/runtime/AppError.h"
#include "support/SpecialFiles.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_RegularFile : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    void kindIsToldWithoutOpening_data();
    void kindIsToldWithoutOpening();
    void nothingIsReadOrWrittenThrough_data();
    void nothingIsReadOrWrittenThrough();
    void driveFolderNamesWhatItCannotCopy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void tst_RegularFile::kindIsToldWithoutOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told"); // empty: taken
    QTest::newRow("regular") << "regular" << QString();
    QTest::newRow("missing") << "missing" << QString();
    QTest::newRow("pipe") << "pipe" << "This is not a regular file, but a named pipe.";
    QTest::newRow("socket") << "socket" << "This is not a regular file, but a socket.";
    QTest::newRow("device") << "device" << "This is not a regular file, but a device.";
    QTest::newRow("folder") << "folder" << "This is not a regular file, but a folder.";
    QTest::newRow("link to a pipe") << "link" << "This is not a regular file, but a named pipe.";
}

void tst_RegularFile::kindIsToldWithoutOpening()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QString named = path(QStringLiteral("Smith 2 Oak St.bid"));
    if (kind == QLatin1String("regular")) {
        QFile f(named);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(SpecialFiles::makeFifo(path(QStringLiteral("pipe"))));
        QVERIFY(QFile::link(path(QStringLiteral("pipe")), named));
    } else if (kind != QLatin1String("missing")) {
        named = SpecialFiles::make(kind, named);
        QVERIFY(!named.isEmpty());
    }
    StepDeadline deadline("telling the kind of a special file");
    QCOMPARE(RegularFile::isSpecial(named), !told.isEmpty());
    QCOMPARE(RegularFile::refusal(named), told.isEmpty() ? QString() : named + QStringLiteral("\r\n") + told);
    try {
        RegularFile::require(named);
        QVERIFY(told.isEmpty());
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 75);
        QCOMPARE(e.description(), named + QStringLiteral("\r\n") + told);
    }
}

void tst_RegularFile::nothingIsReadOrWrittenThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("socket") << "socket";
    QTest::newRow("folder") << "folder";
}

// Each of these opened a pipe and waited for its other end.
void tst_RegularFile::nothingIsReadOrWrittenThrough()
{
    QFETCH(QString, kind);
    const QString named = SpecialFiles::make(kind, path(QStringLiteral("Paragraphs.rtf")));
    QVERIFY(!named.isEmpty());
    const QString why = QStringLiteral("not a regular file, but ") + RegularFile::kindName(RegularFile::kindOf(named));
    StepDeadline deadline("reading or writing a special file");
    try {
        textfile::readTextFile(named);
        QFAIL("read");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 75);
        QVERIFY2(e.description().startsWith(named + QStringLiteral("\r\nThis is ") + why), qPrintable(e.description()));
    }
    savefile::Failure failure;
    QVERIFY(!savefile::writeWhole(named, "text", failure));
    QCOMPARE(failure.reason, why);
    QVERIFY(!savefile::appendWhole(named, "text", failure));
    QCOMPARE(failure.reason, why);
    QVERIFY(!savefile::replaceRange(named, 0, 0, "text", failure));
    QCOMPARE(failure.reason, why);
    try {
        savefile::writeWholeOrRaise(named, "text");
        QFAIL("written");
    } catch (const AppError &e) {
        QCOMPARE(e.description(), named + QStringLiteral(" could not be written: ") + why);
    }
    // Still what it was, with nothing beside it.
    QCOMPARE(RegularFile::kindName(RegularFile::kindOf(named)), why.section(QStringLiteral("but "), 1));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Paragraphs.rtf")});
}

// A restore walks a folder on the drive: a pipe there is listed to be
// named, and a copy of it is refused at once; a copy from a path too.
void tst_RegularFile::driveFolderNamesWhatItCannotCopy()
{
    const QString drive = path(QStringLiteral("drive"));
    QVERIFY(QDir().mkpath(drive + QStringLiteral("/Backup")));
    QVERIFY(SpecialFiles::makeFifo(drive + QStringLiteral("/Backup/Jones.bid")));
    QVERIFY(SpecialFiles::makeSocket(drive + QStringLiteral("/Backup/Kent.bid")));
    {
        QFile f(drive + QStringLiteral("/Backup/Smith.bid"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("job");
    }
    StepDeadline deadline("copying from a folder with a pipe in it");
    drivecopy::Source source(drive, drive + QStringLiteral("/Backup"));
    drivecopy::Outcome out;
    QStringList listed;
    for (const drivecopy::Source::Entry &e : source.list(false, &out))
        listed << e.relative + QLatin1Char(' ') + RegularFile::kindName(e.kind);
    QVERIFY(out.ok);
    QCOMPARE(listed, (QStringList{"Jones.bid a named pipe", "Kent.bid a socket", "Smith.bid "}));

    const QString target = path(QStringLiteral("data"));
    const int fd = source.openFile(QStringLiteral("Jones.bid"), &out);
    QVERIFY(fd >= 0);
    drivecopy::Writer writer(target);
    const drivecopy::Outcome copied = writer.copy(QStringLiteral("Jones.bid"), fd, source.path("Jones.bid"),
                                                  drivecopy::Sync::EachFile);
    ::close(fd);
    QVERIFY(!copied.ok);
    QCOMPARE(copied.description, source.path("Jones.bid") + QStringLiteral(": not a regular file, but a named pipe"));
    const drivecopy::Outcome byPath =
        drivecopy::copyInto(target, QStringLiteral("Jones.bid"), drive + QStringLiteral("/Backup/Jones.bid"));
    QVERIFY(!byPath.ok);
    QVERIFY2(byPath.description.contains(QStringLiteral("not a regular file, but a named pipe")),
             qPrintable(byPath.description));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/Jones.bid")));
}

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_RegularFile.moc"
