// Two running programs changing one settings file at the same moment, key
// by key and in transactions: every key either of them wrote is kept. The
// other program is this test program run again.
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "support/ChildProgram.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cstdio>

namespace {

constexpr int kKeys = 120;

// Each key of `who` once alone, and once in a transaction of two keys.
void writeKeys(const QString &path, const QString &who)
{
    using privateprofile::WritePrivateProfileString;
    // Both programs write into the same sections, but their keys start with who, so neither has a
    // reason to replace an entry of the other.
    for (int i = 0; i < kKeys; ++i) {
        const QString key = QStringLiteral("%1%2").arg(who).arg(i);
        WritePrivateProfileString(QStringLiteral("Alone"), key, QStringLiteral("1"), path);
        // Opened after the first write, which therefore stays outside the transaction, and gone at
        // the end of the round, before the next lone write.
        ProfileTransaction batch(path);
        WritePrivateProfileString(QStringLiteral("Batch"), key, QStringLiteral("2"), path);
        // The same key is overwritten in each round, so at the end it names the last key written:
        // This119 or Other119.
        WritePrivateProfileString(QStringLiteral("Last"), who, key, path);
        QVERIFY(batch.commit());
    }
}

int other(const QStringList &arguments)
{
    if (!ChildProgram::readyForGo())
        return 1;
    writeKeys(arguments.value(1), QStringLiteral("Other"));
    return 0;
}

} // namespace

class tst_privateprofile_processes : public QObject {
    Q_OBJECT
private slots:
    void keysWrittenAtOnceAreAllKept();

private:
    TempFolder m_dir;
};

void tst_privateprofile_processes::keysWrittenAtOnceAreAllKept()
{
    QVERIFY(m_dir.reset());
    const QString path = m_dir.path() + QStringLiteral("/Appsettings.ini");
    putFile(path, "[Options]\r\nTips=1\r\n");
    ChildProgram child(QStringLiteral("other"), {path});
    QVERIFY(child.startTogether());
    writeKeys(path, QStringLiteral("This"));
    // The reads below must wait for this: a key the child had yet to write would count as lost.
    QVERIFY(child.finished());
    // The default "-" marks a missing key; it equals none of the values written.
    const auto value = [&](const char *section, const QString &key) {
        return privateprofile::GetPrivateProfileString(QLatin1String(section), key, QStringLiteral("-"), 255, path);
    };
    // Losses are gathered instead of stopping at the first, so the failure message gives their
    // number and names.
    QStringList lost;
    for (const QString &who : {QStringLiteral("This"), QStringLiteral("Other")}) {
        for (int i = 0; i < kKeys; ++i) {
            const QString key = QStringLiteral("%1%2").arg(who).arg(i);
            if (value("Alone", key) != QLatin1String("1"))
                lost << QStringLiteral("Alone ") + key;
            if (value("Batch", key) != QLatin1String("2"))
                lost << QStringLiteral("Batch ") + key;
        }
        if (value("Last", who) != who + QString::number(kKeys - 1))
            lost << QStringLiteral("Last ") + who;
    }
    // Neither program writes this entry, so it shows that what was there beforehand survives the
    // rewriting too.
    QCOMPARE(value("Options", QStringLiteral("Tips")), QStringLiteral("1"));
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 lost: %2").arg(lost.size()).arg(lost.join(", "))));
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    QApplication app(argc, argv);
    // Must come before qExec: a child that ran the test itself would start a child of its own.
    if (role == QLatin1String("other"))
        return other(app.arguments());
    tst_privateprofile_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_privateprofile_processes.moc"
