#include "app/cInifile.h"
#include "estimate/JobCostTemplateFile.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray fixture(const char *name)
{
    return fileBytes(QStringLiteral(TEGWELL_FIXTURES "/jobcost/") + QLatin1String(name));
}

QList<QStringList> emptyRows()
{
    return QList<QStringList>(8, QStringList{"", "", ""});
}

struct Walk {
    QStringList seen; // "n:field|field|field" or "key=value"
};

} // namespace

class tst_JobCostTemplateFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void savesNewSectionGolden();
    void savesIntoExistingSectionInPlace();
    void refusedWriteStopsTheSave();
    void loadWalksKeysInFileOrder();
    void loadCleansFourCharacterKeys();
    void loadStopsAtShortRow();
    void loadReadsLongRowsWhole();
    void perSquareAndCheckStates_data();
    void perSquareAndCheckStates();

private:
    QStringList walk(const QString &section);
    TempFolder m_dir;
    QString m_path;
    cInifile m_ini;
};

void tst_JobCostTemplateFile::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("JCGrid.ini"));
    m_ini = cInifile();
    m_ini.setPath(m_path);
}

QStringList tst_JobCostTemplateFile::walk(const QString &section)
{
    QStringList seen;
    JobCostTemplateFile::load(
        m_ini, section,
        [&](int n, const QStringList &f) { seen << QString::number(n) + u':' + f.join(u'|'); },
        [&](const QString &k, const QString &v) { seen << k + u'=' + v; });
    return seen;
}

void tst_JobCostTemplateFile::savesNewSectionGolden()
{
    QList<QStringList> rows = emptyRows();
    rows[0] = {"3-tab shingles", "100", "squares"};
    rows[1] = {"Ridge", "33", "bundle"};
    rows[2] = {"Starter~%strip", "36", "roll"};
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("Garage reroof"), rows,
                                      {QStringLiteral("2.5 bundles"), QString(), 1, 0}));
    QCOMPARE(fileBytes(m_path), fixture("GarageReroof.ini"));
    QCOMPARE(walk(QStringLiteral("Garage reroof")).mid(0, 3),
             (QStringList{"1:3-tab shingles|100|squares", "2:Ridge|33|bundle",
                          "3:Starter~%strip|36|roll"}));
}

// Keys already there keep their places, missing ones go to the end of the
// section, and keys the template does not know stay.
void tst_JobCostTemplateFile::savesIntoExistingSectionInPlace()
{
    putFile(m_path, fixture("TileRoof.before.ini"));
    QList<QStringList> rows = emptyRows();
    rows[0] = {"Tile", "100", "sq"};
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("Tile roof"), rows,
                                      {QStringLiteral("1.5"), QString(), 2, 1}));
    QCOMPARE(fileBytes(m_path), fixture("TileRoof.after.ini"));
}

void tst_JobCostTemplateFile::refusedWriteStopsTheSave()
{
    m_ini.setPath(m_dir.filePath(QStringLiteral("missing-folder/JCGrid.ini")));
    QVERIFY(!JobCostTemplateFile::save(m_ini, QStringLiteral("A"), emptyRows(), {}));
}

void tst_JobCostTemplateFile::loadWalksKeysInFileOrder()
{
    putFile(m_path, "[T]\r\nSOnRake=1\r\nrow2=b~%2~%bb\r\nROW1=a~%1~%aa~%extra\r\n"
                    "Row10=ignored\r\nrpersq=9\r\n");
    QCOMPARE(walk(QStringLiteral("t")),
             (QStringList{"SOnRake=1", "2:b|2|bb", "1:a|1|aa|extra"}));
    QCOMPARE(walk(QStringLiteral("No such")), QStringList());
}

void tst_JobCostTemplateFile::loadCleansFourCharacterKeys()
{
    putFile(m_path, "[T]\r\nRow0=x\r\nRow1=a~%1~%b\r\nRow9=x\r\nRowX=x\r\nAbcd=x\r\n"
                    "Row10=kept\r\n[U]\r\nAbcd=other section\r\n");
    QCOMPARE(walk(QStringLiteral("T")), QStringList{"1:a|1|b"});
    QCOMPARE(fileBytes(m_path),
             QByteArray("[T]\r\nRow1=a~%1~%b\r\nRow10=kept\r\n[U]\r\nAbcd=other section\r\n"));
}

void tst_JobCostTemplateFile::loadStopsAtShortRow()
{
    putFile(m_path, "[T]\r\nRow1=a~%1~%b\r\nRow2=Ridge~%33\r\nRow3=c~%3~%d\r\n");
    int rows = 0;
    const int err = errorOf([&] {
        JobCostTemplateFile::load(
            m_ini, QStringLiteral("T"), [&](int, const QStringList &) { ++rows; },
            [](const QString &, const QString &) {});
    });
    QCOMPARE(err, ErrNo::SubscriptOutOfRange);
    QCOMPARE(rows, 1);
}

void tst_JobCostTemplateFile::loadReadsLongRowsWhole()
{
    const QString material(300, u'm');
    putFile(m_path, "[T]\r\nRow1=" + material.toLatin1() + "~%100~%squares\r\n");
    QCOMPARE(walk(QStringLiteral("T")), QStringList{"1:" + material + "|100|squares"});
}

void tst_JobCostTemplateFile::perSquareAndCheckStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("perSquare");
    QTest::addColumn<int>("state"); // -1: error 13, -2: error 380
    QTest::newRow("number with words") << "2.5 bundles" << "2.5" << -1;
    QTest::newRow("empty") << "" << "0" << -1;
    QTest::newRow("one") << "1" << "1" << 1;
    QTest::newRow("grey") << "2" << "2" << 2;
    QTest::newRow("zero") << "0" << "0" << 0;
    QTest::newRow("three") << "3" << "3" << -2;
    QTest::newRow("negative") << "-1" << "-1" << -2;
    QTest::newRow("fraction") << "16.67" << "16.67" << -2;
}

void tst_JobCostTemplateFile::perSquareAndCheckStates()
{
    QFETCH(QString, text);
    QFETCH(QString, perSquare);
    QFETCH(int, state);
    QCOMPARE(JobCostTemplateFile::perSquareText(text), perSquare);
    if (state >= 0) {
        QCOMPARE(JobCostTemplateFile::checkState(text), state);
    } else {
        QCOMPARE(errorOf([&] { JobCostTemplateFile::checkState(text); }),
                 state == -1 ? ErrNo::TypeMismatch : ErrNo::InvalidPropertyValue);
    }
}

QTEST_MAIN(tst_JobCostTemplateFile)
#include "tst_JobCostTemplateFile.moc"
