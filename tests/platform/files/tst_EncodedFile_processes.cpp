// Two running programs rewriting one list from their own reads at the same
// moment: each adds its rows one Save at a time, and a Save told that the
// other program changed the file answers No and starts again from a new
// read, as a user reads the list again. Every row of both is kept. The
// other program is this test program run again.
#include "platform/files/EncodedFile.h"
#include "platform/system/msgbox.h"
#include "support/ChildProgram.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cstdio>

namespace {

constexpr int kRows = 150;

// The rows of `who`, each added by its own Save.
void addRows(const QString &path, const QString &who)
{
    for (int i = 0; i < kRows; ++i) {
        for (bool written = false; !written;) {
            const EncodedFile::Versioned read = EncodedFile::readVersioned(path, 1 << 20);
            const QString text = QString::fromLatin1(read.bytes) + QStringLiteral("%1 %2\r").arg(who).arg(i);
            ScriptedMessageBoxes no({MsgBoxResult::No});
            written = EncodedFile::rewrite(path, read.version, EncodedFile::Kind::CodePage, text,
                                           QStringLiteral("the list"),
                                           [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
                                               return EncodedFile::bytesOf(target.ended(text), target.kind);
                                           })
                          .written;
        }
    }
}

int other(const QStringList &arguments)
{
    if (!ChildProgram::readyForGo())
        return 1;
    addRows(arguments.value(1), QStringLiteral("Other"));
    return 0;
}

} // namespace

class tst_EncodedFile_processes : public QObject {
    Q_OBJECT
private slots:
    void rowsSavedAtOnceAreAllKept();

private:
    TempFolder m_dir;
};

void tst_EncodedFile_processes::rowsSavedAtOnceAreAllKept()
{
    QVERIFY(m_dir.reset());
    const QString path = m_dir.path() + QStringLiteral("/MiscOther.dat");
    putFile(path, QByteArray());
    ChildProgram child(QStringLiteral("other"), {path});
    QVERIFY(child.startTogether());
    addRows(path, QStringLiteral("This"));
    QVERIFY(child.finished());
    const QList<QByteArray> rows = fileBytes(path).split('\r');
    QStringList lost;
    for (const char *who : {"This", "Other"})
        for (int i = 0; i < kRows; ++i)
            if (rows.count(QByteArray(who) + ' ' + QByteArray::number(i)) != 1)
                lost << QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i);
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 rows lost: %2").arg(lost.size()).arg(lost.join(", "))));
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    QApplication app(argc, argv);
    if (role == QLatin1String("other"))
        return other(app.arguments());
    tst_EncodedFile_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_EncodedFile_processes.moc"
