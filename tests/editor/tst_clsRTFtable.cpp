/*
 * Checks the RTF that clsRTFtable writes for a table and what happens when that RTF goes into a
 * RichTextBox. The first tests compare the fragment byte for byte and probe how counts, columns
 * and cells depend on one another; the later ones insert at a selection and look for the resulting
 * QTextTable in the box's document. The order of calls matters throughout: setting a count
 * discards what was stored under the old one, so widths and contents come after the counts.
 */
#include "editor/clsRTFtable.h"
#include "support/AppMain.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "support/ErrorOf.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextTable>
#include <QtTest>

class tst_clsRTFtable : public QObject {
    Q_OBJECT
private slots:
    void fragmentBytes_data();
    void fragmentBytes();
    void countsRebuildTheirObjects();
    void indicesOutsideTheCountsAreError9();
    void cellTextIsEscaped();
    void insertReplacesTheSelectionWithATable();
    void insertKeepsTheEuroSignsOfTheText();
    void nothingIsInsertedWhileACountIsZero();
    void insertIntoTwentyPages();
};

namespace {
// Each bar stands for a CR LF pair, so the expected text itself cannot contain a literal bar.
QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("|", "\r\n");
}

// A table as the editors fill it: counts first, then centring and widths.
void fill(clsRTFtable &t, qint16 rows, const QList<qint32> &widths, bool centred)
{
    t.setColumns(qint16(widths.size()));
    t.setRows(rows);
    t.setIsCentered(centred);
    // Columns are numbered from 1 while the list runs from 0. The widths come last because
    // setColumns puts its columns back to the default of 1600.
    for (int c = 0; c < widths.size(); ++c)
        t.Column(qint16(c + 1))->setXWidth(widths[c]);
}

// Walks the document block by block and asks a cursor in each for its table, so the first table in
// reading order is found; null means that the text holds none. The table belongs to the document
// and must not outlive the box.
QTextTable *firstTable(RichTextBox &box)
{
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable())
            return t;
    }
    return nullptr;
}
} // namespace

void tst_clsRTFtable::fragmentBytes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<qint32>>("widths");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QByteArray>("bytes");
    // Widths are in twips, 1440 to the inch, and \cellx gives each column's right edge: the left
    // offset 36 plus the widths so far, 36+1440 = 1476 and 1476+1440 = 2916. The row definition is
    // written once, before the first row; the following rows carry just their cells.
    QTest::newRow("2 x 2 of one inch")
        << 2 << QList<qint32>{1440, 1440} << false
        << crlf("\\par \\trowd\\trgaph10\\trleft36\\cellx1476\\cellx2916\\pard\\intbl \\cell \\cell\\row|"
                "\\intbl \\cell \\cell\\row|\\pard|\\par|");
    QTest::newRow("the same centred")
        << 2 << QList<qint32>{1440, 1440} << true
        << crlf("\\par \\trowd\\trqc\\trgaph10\\trleft36\\cellx1476\\cellx2916\\pard\\intbl \\cell \\cell\\row|"
                "\\intbl \\cell \\cell\\row|\\pard|\\par|");
    QTest::newRow("1 x 1 of one inch")
        << 1 << QList<qint32>{1440} << false
        << crlf("\\par \\trowd\\trgaph10\\trleft36\\cellx1476\\pard\\intbl \\cell\\row|\\pard|\\par|");
    // The edges here are 36+1800 = 1836 and 1836+432 = 2268; \trqc is the one addition that
    // centring makes.
    QTest::newRow("3 x 2 of 1.25 and 0.3 inch, centred")
        << 3 << QList<qint32>{1800, 432} << true
        << crlf("\\par \\trowd\\trqc\\trgaph10\\trleft36\\cellx1836\\cellx2268\\pard\\intbl \\cell \\cell\\row|"
                "\\intbl \\cell \\cell\\row|\\intbl \\cell \\cell\\row|\\pard|\\par|");
}

void tst_clsRTFtable::fragmentBytes()
{
    QFETCH(int, rows);
    QFETCH(QList<qint32>, widths);
    QFETCH(bool, centred);
    QFETCH(QByteArray, bytes);
    clsRTFtable t;
    fill(t, qint16(rows), widths, centred);
    QCOMPARE(t.TableRTF().toLatin1(), bytes);
    // Checks the expected literal itself, with a bar counted as two bytes: 83 for the first row,
    // 24 for each of the other two, 7 for \pard and 6 for \par make 144.
    if (QByteArray(QTest::currentDataTag()).startsWith("3 x 2"))
        QCOMPARE(bytes.size(), 144);
}

void tst_clsRTFtable::countsRebuildTheirObjects()
{
    clsRTFtable t;
    QCOMPARE(t.xLeft(), 36);
    QVERIFY(!t.isCentered());
    QCOMPARE(t.Rows(), qint16(0));
    // With both counts at zero there is no table to describe, and the RTF is empty rather than a
    // bare frame.
    QVERIFY(t.TableRTF().isEmpty());

    t.setColumns(2);
    QCOMPARE(t.Column(1)->xWidth(), 1600);
    t.Column(1)->setXWidth(500);
    t.setRows(2);
    t.Cell(2, 2)->setContents(QStringLiteral("ridge"));
    QVERIFY(t.TableRTF().contains(QLatin1String(" ridge\\cell\\row")));
    // The same count again still starts afresh: widths and contents go.
    t.setColumns(2);
    QCOMPARE(t.Column(1)->xWidth(), 1600);
    QCOMPARE(t.Cell(2, 2)->Contents(), QVariant());
    t.Cell(1, 1)->setContents(QStringLiteral("hip"));
    // Changing the rows alone also rebuilds the cells, so "hip" is lost even though cell 1,1
    // exists before and after.
    t.setRows(3);
    QCOMPARE(t.Cell(1, 1)->Contents(), QVariant());
    QCOMPARE(t.Cell(3, 2)->Contents(), QVariant());
    // A cell set from outside takes its place.
    auto cell = std::make_shared<clsCell>();
    cell->setContents(QStringLiteral("eave"));
    t.setCell(3, 1, cell);
    // The pointers are compared, not the contents: the table holds the very object it was given,
    // so the caller still shares it.
    QCOMPARE(t.Cell(3, 1).get(), cell.get());
    QVERIFY(t.TableRTF().contains(QLatin1String("\\intbl eave\\cell \\cell\\row")));
}

void tst_clsRTFtable::indicesOutsideTheCountsAreError9()
{
    clsRTFtable t;
    t.setColumns(2);
    // Two columns but no rows yet, so not even cell 1,1 exists. Error 9 is Visual Basic's
    // "Subscript out of range".
    QCOMPARE(errorOf([&] { t.Cell(1, 1); }), 9);
    t.setRows(3);
    QCOMPARE(errorOf([&] { t.Cell(4, 1); }), 9);
    QCOMPARE(errorOf([&] { t.Cell(1, 3); }), 9);
    QCOMPARE(errorOf([&] { t.Cell(0, 1); }), 9);
    QCOMPARE(errorOf([&] { t.Column(3); }), 9);
    // Row numbers start at 1, and the last one, equal to the count, is still valid; errorOf gives
    // 0 when nothing was raised.
    QCOMPARE(errorOf([&] { t.Row(0); }), 9);
    QCOMPARE(errorOf([&] { t.Row(3); }), 0);
}

void tst_clsRTFtable::cellTextIsEscaped()
{
    // Backslash and braces are RTF syntax and would be read as control words or groups without a
    // backslash in front.
    QCOMPARE(clsRTFtable::EscapeText(QStringLiteral("a\\b{c}")), QStringLiteral("a\\\\b\\{c\\}"));
    QCOMPARE(clsRTFtable::EscapeText(QStringLiteral("caf\u00e9 \u20ac5\tx\r\ny")),
             QStringLiteral("caf\\'e9 \\'805\\tab xy"));
    // The arrow has no place in the single-byte code page, so it is written by its decimal number,
    // 0x2192 = 8594, with a question mark for readers that cannot show it.
    QCOMPARE(clsRTFtable::EscapeText(QStringLiteral("\u2192")), QStringLiteral("\\u8594?"));
    // Escaped text reads back as typed.
    clsRTFtable t;
    fill(t, 1, {1440}, false);
    t.Cell(1, 1)->setContents(QStringLiteral("{\\b x} \u00e9\u2192"));
    RichTextBox box;
    box.setText(QStringLiteral("AB"));
    box.setSelStart(1);
    t.InsertTable(box);
    QTextTable *table = firstTable(box);
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("{\\b x} \u00e9\u2192"));
}

void tst_clsRTFtable::insertReplacesTheSelectionWithATable()
{
    RichTextBox box;
    box.setText(QStringLiteral("Roof over garage"));
    box.setSelStart(5);
    box.setSelLength(5); // "over "
    clsRTFtable t;
    fill(t, 3, {1800, 432}, true);
    t.InsertTable(box);
    QTextTable *table = firstTable(box);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 2);
    const QString text = box.Text();
    // The selection covers "over " with its trailing space, so the space before it stays and
    // "garage" follows the table directly.
    QVERIFY2(text.startsWith(QLatin1String("Roof \r\n")), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String("garage")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("over")));
    // The source text had no euro sign, so one found here would have come from the insertion.
    QVERIFY(!text.contains(QChar(0x20AC)));
    const QString rtf = box.TextRTF();
    QVERIFY(rtf.contains(QLatin1String("\\trqc")));
    QVERIFY(rtf.contains(QLatin1String("\\cellx1836")));
    QVERIFY(rtf.contains(QLatin1String("\\cellx2268")));
    // The caret the editors put at p + 2 stands in the first cell.
    box.setSelStart(5 + 2);
    // Position 7 is the 5 characters of "Roof " plus the two of the line break that precedes the
    // table.
    QVERIFY(box.textCursor().currentTable());
}

void tst_clsRTFtable::insertKeepsTheEuroSignsOfTheText()
{
    RichTextBox box;
    // The middle part is a typed backslash, quote and 80, the same characters RTF uses to encode a
    // euro sign. It has to survive as plain text, which keeps the number of euro signs at 2.
    box.setText(QStringLiteral("\u20ac5 \\'80 and \u20ac6"));
    box.setSelStart(int(box.Text().indexOf(QLatin1String(" and"))));
    clsRTFtable t;
    fill(t, 1, {1440}, false);
    t.InsertTable(box);
    QVERIFY(firstTable(box));
    const QString text = box.Text();
    QCOMPARE(text.count(QChar(0x20AC)), 2);
    QVERIFY2(text.startsWith(QStringLiteral("\u20ac5 \\'80\r\n")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" and \u20ac6")), qPrintable(text));
}

void tst_clsRTFtable::nothingIsInsertedWhileACountIsZero()
{
    RichTextBox box;
    box.setText(QStringLiteral("Roof"));
    box.setSelStart(2);
    clsRTFtable t;
    // The rows stay at 0, so InsertTable has nothing to write and must leave the box unchanged.
    t.setColumns(2);
    t.InsertTable(box);
    QCOMPARE(box.Text(), QStringLiteral("Roof"));
    QVERIFY(!firstTable(box));
}

void tst_clsRTFtable::insertIntoTwentyPages()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 ");
    // Each paragraph holds one \'80, so the 525 paragraphs give the 525 euro signs counted at the
    // end; a lost or added one shows there.
    for (int p = 0; p < 525; ++p) {
        rtf += QStringLiteral("Tear-off and haul away of \\b %1\\b0  squares, {\\i ice and water} shield at the eaves, "
                              "\\f1 drip edge\\f0  on rakes \\'80 %2.\\par ")
                   .arg(p)
                   .arg(p * 7);
    }
    rtf += QLatin1Char('}');
    RichTextBox box;
    box.resize(700, 500);
    box.setTextRTF(rtf);
    // Counted before the timer starts, so that reading and splitting the text is not part of the
    // measured time.
    const int words = int(box.Text().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    box.setSelStart(int(box.Text().size() / 2));
    clsRTFtable t;
    fill(t, 3, {1440, 1440, 1440}, false);
    QElapsedTimer timer;
    timer.start();
    t.InsertTable(box);
    const double ms = timer.nsecsElapsed() / 1e6;
    // The time is logged without a limit; the test passes or fails on the table and the euro signs
    // alone.
    qInfo("Insert Table into %d words: %.1f ms", words, ms);
    QVERIFY(firstTable(box));
    QCOMPARE(box.Text().count(QChar(0x20AC)), 525);
}

TEGWELL_TEST_MAIN(tst_clsRTFtable)
#include "tst_clsRTFtable.moc"
