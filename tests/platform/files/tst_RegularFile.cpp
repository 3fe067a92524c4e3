// A pipe, socket, device or folder where the program reads or writes a
// file it was told the name of: named and refused without being opened,
// by the reader, the writers and the drive copier, and left as it was. The
// opener every file goes through names it to the user once in a run.
#include "platform/files/RegularFile.h"
#include "platform/files/drivecopy.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "support/AppMain.h"
#include "support/SpecialFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <thread>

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
    void openerNamesOnceAndNeverWaits_data();
    void openerNamesOnceAndNeverWaits();
    void openerOpensRegularAndMissingFiles();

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
    QTest::newRow("link into /proc") << "link into /proc"
                                     << "This is not a regular file, but a file the system makes as it is read.";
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
    QTest::newRow("link into /proc") << "link into /proc";
}

// Each of these opened a pipe and waited for its other end; a file in
// /proc was read on past its stated size, and a write through it failed
// on the temporary file beside it, said as "No such file or directory".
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

void tst_RegularFile::openerNamesOnceAndNeverWaits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("otherThread"); // opened on a thread of its own
    for (const char *kind : {"pipe", "socket", "device", "folder", "link", "link into /proc"})
        QTest::newRow(kind) << kind << false;
    QTest::newRow("pipe, on another thread") << "pipe" << true;
}

// Read, written, appended to and opened by descriptor, again and again:
// each is refused at once, and one box names the file.
void tst_RegularFile::openerNamesOnceAndNeverWaits()
{
    QFETCH(QString, kind);
    QFETCH(bool, otherThread);
    QString named = path(QStringLiteral("Appsettings.ini"));
    if (kind == QLatin1String("link")) {
        QVERIFY(SpecialFiles::makeFifo(path(QStringLiteral("pipe"))));
        QVERIFY(QFile::link(path(QStringLiteral("pipe")), named));
    } else if (kind == QLatin1String("device")) { // a name of its own: the null device was named before
        QVERIFY(QFile::link(SpecialFiles::device(), named));
    } else {
        named = SpecialFiles::make(kind, named);
        QVERIFY(!named.isEmpty());
    }
    const RegularFile::Kind before = RegularFile::kindOf(named);
    ScriptedMessageBoxes boxes;
    QStringList opened;
    const auto openAll = [&] {
        for (int round = 0; round < 2; ++round) {
            for (const QIODevice::OpenMode mode : {QIODeviceBase::ReadOnly, QIODeviceBase::WriteOnly,
                                                   QIODeviceBase::Append, QIODeviceBase::ReadWrite}) {
                QFile f(named);
                if (RegularFile::open(f, mode))
                    opened << QStringLiteral("QFile %1").arg(int(mode));
            }
            for (const int flags : {O_RDONLY, O_WRONLY, O_WRONLY | O_APPEND | O_CREAT, O_RDWR}) {
                errno = 0;
                const int fd = RegularFile::openDescriptor(named, flags);
                if (fd >= 0 || errno != EINVAL)
                    opened << QStringLiteral("descriptor %1: %2 %3").arg(flags).arg(fd).arg(errno);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    };
    {
        StepDeadline deadline("opening a special file");
        if (otherThread)
            std::thread(openAll).join();
        else
            openAll();
    }
    QCOMPARE(opened, QStringList());
    QTRY_COMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, RegularFile::refusal(named));
    QCOMPARE(boxes.asked()[0].style, int(MsgBoxStyle::vbExclamation));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(RegularFile::kindOf(named), before);
}

// What is no special file is opened as before, and nobody is told.
void tst_RegularFile::openerOpensRegularAndMissingFiles()
{
    ScriptedMessageBoxes boxes;
    const QString named = path(QStringLiteral("Recent.ini"));
    QFile missing(named);
    QVERIFY(!RegularFile::open(missing, QIODevice::ReadOnly));
    QCOMPARE(missing.error(), QFileDevice::OpenError);
    errno = 0;
    QCOMPARE(RegularFile::openDescriptor(named, O_RDONLY), -1);
    QCOMPARE(errno, ENOENT);

    const int fd = RegularFile::openDescriptor(named, O_WRONLY | O_CREAT | O_APPEND, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0); // blocking again, as asked
    QCOMPARE(::write(fd, "[Recent]\r\n", 10), ssize_t(10));
    ::close(fd);
    QFile file(named);
    QVERIFY(RegularFile::open(file, QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Recent]\r\n"));
    file.close();
    QVERIFY(RegularFile::openOrRaise(file, QIODevice::ReadOnly));
    QCOMPARE(boxes.asked().size(), 0);
}

TEGWELL_TEST_MAIN(tst_RegularFile)
#include "tst_RegularFile.moc"
