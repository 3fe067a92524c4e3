// The quick-bid list and the labour and Misc/Other lists at their edges: a
// row longer than a cell or past what a list reads (in row 1, 2 or 3), a
// byte that is no text inside or at the very end, in the code page, UTF-8
// and UTF-16. Each is read through its window, one change is typed, Save is
// clicked and the question answered; the file must hold exactly what the
// question said: every byte not shown kept, or named and written as told.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "estimate/GridClipFile.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/OpenList.h"
#include "support/TypeLetters.h"
#include "support/UnloadDetailCost.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

// Where the damage goes in the text: a byte that is no text inside a row,
// and a broken last character of the file.
constexpr char16_t kInside = 0xE000;
constexpr char16_t kAtEnd = 0xE001;

QByteArray shippedFile(const QString &name)
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == name)
            return basNewFileName::ResourceBytes(file.resourceId);
    return QByteArray();
}

// "UTF-16LE no mark" is UTF-16LE written without its byte-order mark.
QString withoutNoMark(const QString &encoding)
{
    return QString(encoding).remove(QLatin1String(" no mark"));
}

QByteArray encodedPiece(const QString &text, const QString &named)
{
    const QString encoding = withoutNoMark(named);
    if (encoding.isEmpty())
        return codepage::fromUnicode(text);
    if (encoding == QLatin1String("UTF-8"))
        return text.toUtf8();
    QStringEncoder encoder(encoding == QLatin1String("UTF-16LE") ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE);
    return encoder.encode(text);
}

QByteArray markOf(const QString &encoding)
{
    return encoding == QLatin1String("UTF-8")      ? QByteArray("\xEF\xBB\xBF")
           : encoding == QLatin1String("UTF-16LE") ? QByteArray("\xFF\xFE")
           : encoding == QLatin1String("UTF-16BE") ? QByteArray("\xFE\xFF")
                                                   : QByteArray();
}

// The damage's bytes: a lone high half of a pair or a byte UTF-8 never
// has inside; at the end an odd byte (UTF-16LE), a lone high half (BE), or
// half a letter (UTF-8).
QByteArray damageBytes(const QString &named, bool atEnd)
{
    const QString encoding = withoutNoMark(named);
    if (encoding == QLatin1String("UTF-8"))
        return atEnd ? QByteArray("\xC5") : QByteArray("\xFF");
    if (encoding == QLatin1String("UTF-16LE"))
        return atEnd ? QByteArray("A") : QByteArray("\x00\xD8", 2);
    return atEnd ? QByteArray("\xD8\x3D") : QByteArray("\xD8\x00", 2);
}

// The text in the encoding, mark first, each damage place as its bytes.
QByteArray encoded(const QString &text, const QString &encoding)
{
    QByteArray out = markOf(encoding);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar(kInside) && text[i] != QChar(kAtEnd))
            continue;
        out += encodedPiece(text.mid(from, i - from), encoding);
        if (i < text.size())
            out += damageBytes(encoding, text[i] == QChar(kAtEnd));
        from = i + 1;
    }
    return out;
}

QString withSigns(QString text)
{
    text.replace(QChar(kInside), QChar::ReplacementCharacter);
    text.replace(QChar(kAtEnd), QChar::ReplacementCharacter);
    return text;
}

QStringList prompts(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.prompt;
    return out;
}

QString missing(const QString &prompt, const QStringList &parts)
{
    for (const QString &part : parts)
        if (!prompt.contains(part))
            return QStringLiteral("\"%1\" not in: %2").arg(part, prompt.left(600));
    return QString();
}

struct UnloadFirst {
    ~UnloadFirst()
    {
        unloadDetailCostAnsweringNo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// One case of the table, told in words.
struct Edge {
    QString file;     // QuickGrid.dat, LaborData.dat, MiscOther.dat
    int longRow = 0;  // the row made long
    int longChars = 0;
    QString encoding; // "" (the code page), UTF-8, UTF-16LE, UTF-16BE
    int damageRow = 0; // the row with a byte that is no text; -1 the file's end; 0 none
    QString edit;     // "price N" or "type N"
    QString answer;   // "" (no question), No, Yes

    bool cut() const { return longChars >= 1024 * 1024; }
    int editRow() const { return edit.section(u' ', 1).toInt(); }
    bool typed() const { return edit.startsWith(QLatin1String("type")); }
    // Rows typed where the file's rows were not read: Yes writes the list shown.
    bool dropsUnread() const { return cut() && typed() && editRow() >= longRow; }
    bool damageRead() const { return damageRow != 0 && (!cut() || (damageRow > 0 && damageRow < longRow)); }
};

// The list's text: the shipped rows, one made long, the damage placed.
QString listText(const Edge &e)
{
    QStringList rows = codepage::toUnicode(shippedFile(e.file)).split(u'\r');
    rows[e.longRow - 1].insert(rows[e.longRow - 1].indexOf(u'\t'), QString(e.longChars, u'w'));
    if (e.damageRow > 0)
        rows[e.damageRow - 1].prepend(QChar(kInside));
    QString text = rows.join(u'\r');
    if (e.damageRow < 0)
        text += QChar(kAtEnd);
    return text;
}

// What the file must hold after the save and its answer.
QByteArray expectedBytes(const Edge &e)
{
    const QString text = listText(e);
    if (e.answer == QLatin1String("No"))
        return encoded(text, e.encoding);
    QStringList rows = text.split(u'\r');
    const int r = e.editRow() - 1;
    const QString typedRow = QStringLiteral("ridge vent\t5");
    if (e.dropsUnread()) {
        // The rows read, then the block's rows up to the one typed: its
        // empty rows past that are no rows of the file.
        rows = rows.mid(0, e.longRow - 1);
        while (rows.size() <= r)
            rows << QStringLiteral("\t");
        rows[r] = typedRow;
    } else if (e.typed()) {
        rows[r] = typedRow;
    } else {
        rows[r] = rows[r].left(rows[r].indexOf(u'\t')) + QStringLiteral("\t27.50");
    }
    const QString saved = rows.join(u'\r');
    return encoded(e.answer == QLatin1String("Yes") ? withSigns(saved) : saved, e.encoding);
}

void addEdge(const char *name, const Edge &e)
{
    QTest::newRow(name) << e.file << e.longRow << e.longChars << e.encoding << e.damageRow << e.edit << e.answer;
}

constexpr int k64K = 64 * 1024;
constexpr int k1M = 1024 * 1024;
constexpr int k3M = 3 * 1024 * 1024;
const QString kQuick = QStringLiteral("QuickGrid.dat");
const QString kLabour = QStringLiteral("LaborData.dat");
const QString kMisc = QStringLiteral("MiscOther.dat");

} // namespace

// The labour and Misc/Other lists as shipped.
void writeShippedLists(const DeskFixture &f)
{
    for (const QString &name : {kLabour, kMisc})
        f.write(name, shippedFile(name));
}


QString diffAt(const QByteArray &saved, const QByteArray &expected)
{
    qsizetype at = 0;
    while (at < saved.size() && at < expected.size() && saved[at] == expected[at])
        ++at;
    return QStringLiteral("%1 bytes saved, %2 expected; first difference at %3: \"%4\" / \"%5\"")
        .arg(saved.size())
        .arg(expected.size())
        .arg(at)
        .arg(QString::fromLatin1(saved.mid(qMax<qsizetype>(0, at - 20), 40).toPercentEncoding()),
             QString::fromLatin1(expected.mid(qMax<qsizetype>(0, at - 20), 40).toPercentEncoding()));
}

class tst_ListFileEdges : public QObject {
    Q_OBJECT
private slots:
    void savedAsTheQuestionSaid_data();
    void savedAsTheQuestionSaid();
    void rowEndsAndBlanksKept_data();
    void rowEndsAndBlanksKept();
    void longerPriceAtTheReadLimit_data();
    void longerPriceAtTheReadLimit();
    void slippedUtf16SavedAsAsked_data();
    void slippedUtf16SavedAsAsked();
    void utf8PastTheReadStaysUtf8_data();
    void utf8PastTheReadStaysUtf8();
};

// Rows the user did not touch are written as the file held them, row end
// and blanks included; a changed row keeps its own row end, a row new to
// the file takes the file's own (its first), and the block's empty rows
// past the file's last are not written.
void tst_ListFileEdges::rowEndsAndBlanksKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("priceRow"); // 0: saved as it is
    QTest::addColumn<QString>("expected");
    const QString r1 = QStringLiteral("roof removal\t12.00");
    const QString r2 = QStringLiteral("Permit\t185.00");
    const QString r3 = QStringLiteral("gutters\t4.00");
    const QString p1 = QStringLiteral("roof removal\t27.50");
    const QString p2 = QStringLiteral("Permit\t27.50");
    const QString p3 = QStringLiteral("gutters\t27.50");
    struct Shape {
        const char *name;
        QString text;
        int priceRow;
        QString expected;
    };
    const QString crlf = r1 + "\r\n" + r2 + "\r\n" + r3 + "\r\n";
    const QString mixed = r1 + "\r\n" + r2 + "\n" + r3 + "\r";
    const QString blanks = "   " + r1 + "\r\n" + r2 + "\r\n" + r3;
    const QList<Shape> shapes{
        {"CR LF, saved as it is", crlf, 0, crlf},
        {"CR LF, row 2 changed", crlf, 2, r1 + "\r\n" + p2 + "\r\n" + r3 + "\r\n"},
        {"LF, row 1 changed", r1 + "\n" + r2 + "\n" + r3 + "\n", 1, p1 + "\n" + r2 + "\n" + r3 + "\n"},
        {"LF, a row past the end typed", r1 + "\n" + r2 + "\n" + r3 + "\n", 5,
         r1 + "\n" + r2 + "\n" + r3 + "\n\n\t27.50\n"},
        {"LF, the row after the last typed", r1 + "\n" + r2 + "\n" + r3 + "\n", 4,
         r1 + "\n" + r2 + "\n" + r3 + "\n\t27.50\n"},
        {"CR, last row changed", r1 + "\r" + r2 + "\r" + r3, 3, r1 + "\r" + r2 + "\r" + p3},
        {"mixed, saved as it is", mixed, 0, mixed},
        {"mixed, another row changed", mixed, 1, p1 + "\r\n" + r2 + "\n" + r3 + "\r"},
        {"mixed, the LF row changed", mixed, 2, r1 + "\r\n" + p2 + "\n" + r3 + "\r"},
        {"leading blanks, saved as it is", blanks, 0, blanks},
        {"leading blanks, another row changed", blanks, 3, "   " + r1 + "\r\n" + r2 + "\r\n" + p3},
        {"leading blanks, that row changed", blanks, 1, "   " + p1 + "\r\n" + r2 + "\r\n" + r3},
        {"one row, saved as it is", r1, 0, r1},
        {"one row, changed", r1, 1, p1},
        {"one row, row 2 typed", r1, 2, r1 + "\r\t27.50"},
        {"one row with its CR LF, row 2 typed", r1 + "\r\n", 2, r1 + "\r\n\t27.50\r\n"},
    };
    for (const QString &file : {kQuick, kMisc})
        for (const Shape &shape : shapes)
            QTest::newRow(qPrintable((file == kQuick ? QStringLiteral("quick, ") : QStringLiteral("Misc/Other, ")) + QLatin1String(shape.name)))
                << file << shape.text << shape.priceRow << shape.expected;
}

void tst_ListFileEdges::rowEndsAndBlanksKept()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, priceRow);
    QFETCH(QString, expected);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    writeShippedLists(f);
    f.write(file, codepage::fromUnicode(text));
    ScriptedMessageBoxes boxes;
    OpenList list;
    QVERIFY(list.open(file));
    QCOMPARE(list.g->TextMatrix(1, list.descCol), QStringLiteral("roof removal"));
    if (priceRow > 0)
        list.typePrice(priceRow, QStringLiteral("27.50"));
    list.save();
    QCOMPARE(prompts(boxes), QStringList());
    const QByteArray saved = f.bytes(file);
    const QByteArray want = codepage::fromUnicode(expected);
    QVERIFY2(saved == want, qPrintable(diffAt(saved, want)));
    // Saved again as it now shows: the same bytes.
    list.save();
    QVERIFY2(f.bytes(file) == want, qPrintable(diffAt(f.bytes(file), want)));
    // Read afresh, the list shows what was typed.
    if (list.desk && priceRow > 0) {
        QTest::mouseClick(list.desk->cmdRefreshQuickGrid, Qt::LeftButton);
        QCOMPARE(list.g->TextMatrix(priceRow, 2), QStringLiteral("27.50"));
        QCOMPARE(list.g->TextMatrix(1, 1), QStringLiteral("roof removal"));
    }
}

// A list that just fits its read: a longer price typed into its row 1 is
// refused at Save with a box that says by how much and what to do, and
// the file stays as it was; a shorter one saves, and a fresh read shows
// every row.
void tst_ListFileEdges::longerPriceAtTheReadLimit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("quick") << kQuick << QString();
    QTest::newRow("labour") << kLabour << QString();
    QTest::newRow("Misc/Other") << kMisc << QString();
    QTest::newRow("Misc/Other, UTF-16LE") << kMisc << QStringLiteral("UTF-16LE");
}

void tst_ListFileEdges::longerPriceAtTheReadLimit()
{
    QFETCH(QString, file);
    QFETCH(QString, encoding);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    writeShippedLists(f);
    // Row 1 long enough that the file is exactly as large as a list's read.
    QStringList rows = codepage::toUnicode(shippedFile(file)).split(u'\r');
    rows[0] = QStringLiteral("Tear-off \t5.00");
    const qsizetype unit = encoding.isEmpty() ? 1 : 2;
    const qsizetype room = GridClipFile::kListBytes - encoded(rows.join(u'\r'), encoding).size();
    QCOMPARE(room % unit, 0);
    rows[0].insert(9, QString(room / unit, u'w'));
    const QByteArray input = encoded(rows.join(u'\r'), encoding);
    QCOMPARE(input.size(), GridClipFile::kListBytes);
    f.write(file, input);

    OpenList list;
    {
        ScriptedMessageBoxes boxes; // row 1 longer than a cell, told once
        QVERIFY(list.open(file));
    }
    ScriptedMessageBoxes boxes;
    list.typePrice(1, QStringLiteral("27.50"));
    list.save();
    QCOMPARE(boxes.asked().size(), 1);
    const QString fault = missing(boxes.asked()[0].prompt,
                                  {QDir::toNativeSeparators(f.path(file)), QStringLiteral("was not saved"),
                                   QStringLiteral("%L1 bytes").arg(GridClipFile::kListBytes + unit),
                                   unit == 1 ? QStringLiteral("1 byte more") : QStringLiteral("2 bytes more"),
                                   QStringLiteral("The longest row is row 1"), QStringLiteral("Shorten")});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(f.bytes(file), input);
    QCOMPARE(list.g->TextMatrix(1, list.descCol + 1), QStringLiteral("27.50"));

    // A shorter price fits; read afresh, every row is there.
    list.typePrice(1, QStringLiteral("9.50"));
    list.save();
    QCOMPARE(boxes.asked().size(), 1);
    QStringList savedRows = rows;
    savedRows[0].replace(QStringLiteral("\t5.00"), QStringLiteral("\t9.50"));
    QCOMPARE(f.bytes(file), encoded(savedRows.join(u'\r'), encoding));
    const GridClipFile::List again = GridClipFile::readList(f.path(file), GridClipFile::kListBytes, 15, 2);
    QVERIFY(!again.cut);
    QCOMPARE(again.asRead.size() + again.extraRows.size(), rows.size());
    QVERIFY(again.asRead[0].endsWith(QLatin1String("\t9.50")));
}

void tst_ListFileEdges::savedAsTheQuestionSaid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("longRow");
    QTest::addColumn<int>("longChars");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("damageRow");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("answer");
    // A row longer than a cell: a cell not changed is written as the file held it.
    addEdge("quick, row 1 of 64 KB, its price", {kQuick, 1, k64K, "", 0, "price 1", ""});
    addEdge("quick, row 2 of 64 KB, row 1's price", {kQuick, 2, k64K, "", 0, "price 1", ""});
    addEdge("labour, row 2 of 64 KB, its rate", {kLabour, 2, k64K, "", 0, "price 2", ""});
    addEdge("Misc/Other, row 3 of 64 KB, its price", {kMisc, 3, k64K, "", 0, "price 3", ""});
    // Row 1 past the limit: nothing read; a row typed there replaces the
    // file's rows only on Yes to a question that says so.
    addEdge("quick, row 1 of 1 MiB, typed into row 1, No", {kQuick, 1, k1M, "", 0, "type 1", "No"});
    addEdge("quick, row 1 of 1 MiB, typed into row 1, Yes", {kQuick, 1, k1M, "", 0, "type 1", "Yes"});
    addEdge("quick, row 1 of 3 MiB, typed into row 2, Yes", {kQuick, 1, k3M, "", 0, "type 2", "Yes"});
    addEdge("labour, row 1 of 1 MiB, typed into row 1, No", {kLabour, 1, k1M, "", 0, "type 1", "No"});
    addEdge("quick, row 2 of 3 MiB, typed into row 2, Yes", {kQuick, 2, k3M, "", 0, "type 2", "Yes"});
    // A byte that is no text in a cut list: named, and the unread rows kept.
    addEdge("quick, UTF-8, row 3 of 1 MiB, bad byte in row 2, Yes", {kQuick, 3, k1M, "UTF-8", 2, "price 1", "Yes"});
    addEdge("quick, UTF-8, row 3 of 3 MiB, bad byte in row 2, No", {kQuick, 3, k3M, "UTF-8", 2, "price 1", "No"});
    addEdge("labour, UTF-8, row 3 of 1 MiB, bad byte in row 2, Yes", {kLabour, 3, k1M, "UTF-8", 2, "price 1", "Yes"});
    addEdge("quick, UTF-8, row 2 of 1 MiB, bad byte unread", {kQuick, 2, k1M, "UTF-8", 4, "price 1", ""});
    addEdge("quick, UTF-16BE, row 3 of 1 MiB, lone half in row 2, typed into row 3, Yes",
            {kQuick, 3, k1M, "UTF-16BE", 2, "type 3", "Yes"});
    // A lone half of a pair in UTF-16.
    addEdge("quick, UTF-16LE, row 3 of 1 MiB, lone half in row 2, Yes", {kQuick, 3, k1M, "UTF-16LE", 2, "price 1", "Yes"});
    addEdge("quick, UTF-16LE, row 2 of 64 KB, lone half in row 4, its price, Yes",
            {kQuick, 2, k64K, "UTF-16LE", 4, "price 2", "Yes"});
    addEdge("labour, UTF-16LE without a mark, row 3 of 1 MiB, lone half in row 2, Yes",
            {kLabour, 3, k1M, "UTF-16LE no mark", 2, "price 1", "Yes"});
    addEdge("quick, UTF-16BE without a mark, row 2 of 1 MiB, its price", {kQuick, 2, k1M, "UTF-16BE no mark", 0, "price 1", ""});
    addEdge("quick, UTF-16BE, row 2 of 64 KB, lone half in row 4, No", {kQuick, 2, k64K, "UTF-16BE", 4, "price 1", "No"});
    addEdge("Misc/Other, UTF-16LE, row 1 of 3 MiB, lone half unread, typed into row 1, No",
            {kMisc, 1, k3M, "UTF-16LE", 2, "type 1", "No"});
    // A broken last character of a list read whole: named and asked; of a
    // cut list it is not read and stays.
    addEdge("quick, UTF-16LE, odd last byte, Yes", {kQuick, 3, k64K, "UTF-16LE", -1, "price 1", "Yes"});
    addEdge("quick, UTF-16BE, lone half last, No", {kQuick, 1, k64K, "UTF-16BE", -1, "price 2", "No"});
    addEdge("quick, UTF-8, half a letter last, typed into row 9, Yes", {kQuick, 3, k64K, "UTF-8", -1, "type 9", "Yes"});
    addEdge("labour, UTF-16LE, odd last byte, its rate, Yes", {kLabour, 2, k64K, "UTF-16LE", -1, "price 2", "Yes"});
    addEdge("quick, UTF-16BE, row 2 of 1 MiB, lone half last, unread", {kQuick, 2, k1M, "UTF-16BE", -1, "price 1", ""});
}

void tst_ListFileEdges::savedAsTheQuestionSaid()
{
    Edge e;
    QFETCH(QString, file);
    e.file = file;
    QFETCH(int, longRow);
    e.longRow = longRow;
    QFETCH(int, longChars);
    e.longChars = longChars;
    QFETCH(QString, encoding);
    e.encoding = encoding;
    QFETCH(int, damageRow);
    e.damageRow = damageRow;
    QFETCH(QString, edit);
    e.edit = edit;
    QFETCH(QString, answer);
    e.answer = answer;

    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    writeShippedLists(f);
    const QByteArray input = encoded(listText(e), e.encoding);
    f.write(e.file, input);
    const QString unicode = e.encoding.startsWith(QLatin1String("UTF-16")) ? QStringLiteral("UTF-16") : e.encoding;

    const bool quick = e.file == kQuick;
    OpenList list;
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(list.open(e.file));
        // Told once as the list is read: what is not read, what is no text.
        const QStringList asked = prompts(boxes);
        QCOMPARE(asked.size(), 1);
        QStringList told{QDir::toNativeSeparators(f.path(e.file))};
        if (e.cut())
            told << QStringLiteral("row %1 and the rows after it are not read").arg(e.longRow);
        else
            told << QStringLiteral("row %1 longer than a cell holds").arg(e.longRow);
        if (e.damageRead())
            told << QStringLiteral("bytes that are no %1 text").arg(unicode);
        const QString fault = missing(asked[0], told);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (!e.damageRead())
            QVERIFY2(!asked[0].contains(QLatin1String("bytes that are no")), qPrintable(asked[0]));
    }
    QCOMPARE(f.bytes(e.file), input);
    if (e.cut())
        for (int r = e.longRow; r <= 3; ++r)
            QCOMPARE(list.g->TextMatrix(r, quick ? 1 : 2), QString());

    // The change, typed as the user types it.
    const int descCol = quick ? 1 : 2;
    const int row = e.editRow();
    if (e.typed()) {
        scrollAndClickCell(list.g, row, descCol, false);
        QVERIFY(list.editor->isVisible());
        QTest::keyClicks(list.editor, QStringLiteral("ridge vent"));
        QTest::keyClick(list.editor, Qt::Key_Return);
        if (!quick)
            scrollAndClickCell(list.g, row, descCol + 1, false);
        QVERIFY(list.editor->isVisible());
        QTest::keyClicks(list.editor, QStringLiteral("5"));
    } else {
        scrollAndClickCell(list.g, row, descCol + 1, false);
        QVERIFY(list.editor->isVisible());
        list.editor->selectAll();
        QTest::keyClicks(list.editor, QStringLiteral("27.50"));
    }
    QTest::keyClick(list.editor, Qt::Key_Return);

    // Saved, the question answered as the case says.
    ScriptedMessageBoxes boxes;
    if (!e.answer.isEmpty())
        boxes.push(e.answer == QLatin1String("Yes") ? MsgBoxResult::Yes : MsgBoxResult::No);
    list.save();
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), e.answer.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        QStringList said{QStringLiteral("Save the list anyway?")};
        if (e.damageRead() || (e.dropsUnread() && e.damageRow > 0 && e.damageRow < e.longRow))
            said << QStringLiteral("no %1 text; saving writes each as the sign \uFFFD").arg(unicode);
        if (e.dropsUnread())
            said << QStringLiteral("the rows of the file from row %1 on are lost").arg(e.longRow);
        else if (e.cut())
            said << QStringLiteral("Row %1 of the file and every row after it, not read, are written back as they are")
                        .arg(e.longRow);
        const QString fault = missing(asked[0], said);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    const QByteArray expected = expectedBytes(e);
    const QByteArray saved = f.bytes(e.file);
    if (saved != expected) {
        qsizetype at = 0;
        while (at < saved.size() && at < expected.size() && saved[at] == expected[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("%1 bytes saved, %2 expected; first difference at %3: %4 / %5")
                             .arg(saved.size())
                             .arg(expected.size())
                             .arg(at)
                             .arg(QString::fromLatin1(saved.mid(qMax<qsizetype>(0, at - 20), 40).toHex()),
                                  QString::fromLatin1(expected.mid(qMax<qsizetype>(0, at - 20), 40).toHex()))));
    }
    // Saved again as it now shows: nothing changes, nothing is asked.
    if (e.answer != QLatin1String("No")) {
        list.save();
        QCOMPARE(prompts(boxes).size(), asked.size());
        QCOMPARE(f.bytes(e.file), expected);
    }
}

void tst_ListFileEdges::slippedUtf16SavedAsAsked_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("le");
    QTest::addColumn<bool>("gained"); // a byte gained before the letter; else the letter's NUL lost
    QTest::addColumn<int>("edit");    // the row whose price is typed over; 0: Save clicked unchanged; -1: no Save
    QTest::addColumn<QString>("answer");
    QTest::newRow("quick, LE, a NUL lost in row 2, no Save") << kQuick << true << false << -1 << "";
    // The quick list saves nothing unchanged; the labour list asks.
    QTest::newRow("quick, LE, a NUL lost in row 2, unchanged, no question") << kQuick << true << false << 0 << "";
    QTest::newRow("quick, LE, a NUL lost in row 2, row 1, No") << kQuick << true << false << 1 << "No";
    QTest::newRow("quick, LE, a NUL lost in row 2, row 1, Yes") << kQuick << true << false << 1 << "Yes";
    QTest::newRow("quick, BE, a byte gained in row 2, row 2, Yes") << kQuick << false << true << 2 << "Yes";
    QTest::newRow("quick, BE, a NUL lost in row 2, row 2, No") << kQuick << false << false << 2 << "No";
    QTest::newRow("labour, LE, a byte gained in row 2, row 2, Yes") << kLabour << true << true << 2 << "Yes";
    QTest::newRow("labour, LE, a byte gained in row 2, row 1, No") << kLabour << true << true << 1 << "No";
    QTest::newRow("labour, BE, a byte gained in row 2, unchanged, Yes") << kLabour << false << true << 0 << "Yes";
    QTest::newRow("labour, BE, a NUL lost in row 2, row 1, Yes") << kLabour << false << false << 1 << "Yes";
}

// A list an editor saved as UTF-16 without a mark, that lost the NUL of a
// letter or gained a byte half way in row 2, so that its NULs change sides
// there: read as UTF-16 through its windows with the stray byte shown as
// the sign, named once; Save asks, No keeps every byte, Yes writes the list
// as shown, all of it UTF-16, the sign where the stray byte was.
void tst_ListFileEdges::slippedUtf16SavedAsAsked()
{
    QFETCH(QString, file);
    QFETCH(bool, le);
    QFETCH(bool, gained);
    QFETCH(int, edit);
    QFETCH(QString, answer);
    const QString encoding = le ? QStringLiteral("UTF-16LE no mark") : QStringLiteral("UTF-16BE no mark");
    QStringList rows = codepage::toUnicode(shippedFile(file)).split(u'\r');
    const qsizetype letter = rows[0].size() + 1 + 8; // row 2's ninth letter
    QByteArray input = encoded(rows.join(u'\r'), encoding);
    if (gained)
        input.insert(2 * letter, 'x');
    else
        input.remove(2 * letter + (le ? 1 : 0), 1);
    QVERIFY(input.size() % 2 == 1);
    if (gained)
        rows[1].insert(8, QChar::ReplacementCharacter);
    else
        rows[1][8] = QChar::ReplacementCharacter;

    DeskFixture f;
    UnloadFirst unload;
    for (const QString &name : {kLabour, kMisc})
        f.write(name, shippedFile(name));
    f.write(file, input);
    const bool quick = file == kQuick;
    OpenList list;
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(list.open(file));
        QCOMPARE(prompts(boxes).size(), 1);
        const QString fault = missing(prompts(boxes)[0], {QDir::toNativeSeparators(f.path(file)),
                                                          QStringLiteral("bytes that are no UTF-16 text")});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    const int descCol = quick ? 1 : 2;
    QCOMPARE(list.g->TextMatrix(2, descCol), rows[1].section(u'\t', 0, 0));
    QCOMPARE(list.g->TextMatrix(3, descCol), rows[2].section(u'\t', 0, 0));
    QCOMPARE(f.bytes(file), input);
    if (edit < 0)
        return;
    if (edit > 0) {
        scrollAndClickCell(list.g, edit, descCol + 1, false);
        QVERIFY(list.editor->isVisible());
        list.editor->selectAll();
        QTest::keyClicks(list.editor, QStringLiteral("27.50"));
        QTest::keyClick(list.editor, Qt::Key_Return);
        rows[edit - 1] = rows[edit - 1].section(u'\t', 0, 0) + QStringLiteral("\t27.50");
    }
    ScriptedMessageBoxes boxes;
    if (!answer.isEmpty())
        boxes.push(answer == QLatin1String("Yes") ? MsgBoxResult::Yes : MsgBoxResult::No);
    list.save();
    QCOMPARE(prompts(boxes).size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) {
        const QString fault = missing(prompts(boxes)[0], {QStringLiteral("no UTF-16 text; saving writes each as the "
                                                                         "sign"),
                                                          QStringLiteral("Save the list anyway?")});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(f.bytes(file), answer == QLatin1String("Yes") ? encoded(rows.join(u'\r'), encoding) : input);
}

void tst_ListFileEdges::utf8PastTheReadStaysUtf8_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("at");
    for (const QString &file : {kQuick, kLabour, kMisc})
        for (int mib : {1, 3})
            QTest::addRow("%s, first letter past %d MiB", qPrintable(file), mib) << file << mib * k1M;
}

// A list in UTF-8 without a mark, larger than its read, whose rows read are
// plain ASCII and whose first letter past it lies in the rows not read: a
// letter typed goes in UTF-8, and the whole file stays UTF-8, unasked.
void tst_ListFileEdges::utf8PastTheReadStaysUtf8()
{
    QFETCH(QString, file);
    QFETCH(int, at);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    writeShippedLists(f);
    QStringList rows = codepage::toUnicode(shippedFile(file)).split(u'\r');
    rows[1].insert(rows[1].indexOf(u'\t'), QString(at, u'w'));
    rows << QStringLiteral("ardoisi\u00E8re\t3.00");
    const QByteArray input = rows.join(u'\r').toUtf8();
    f.write(file, input);
    OpenList list;
    {
        ScriptedMessageBoxes boxes; // the part not read, told once
        QVERIFY(list.open(file));
    }
    ScriptedMessageBoxes boxes;
    scrollAndClickCell(list.g, 1, list.descCol, false);
    list.editor->selectAll();
    typeLetters(list.editor, QStringLiteral("Ardoisi\u00E8re"));
    QTest::keyClick(list.editor, Qt::Key_Return);
    list.save();
    QCOMPARE(prompts(boxes), QStringList());
    rows[0] = QStringLiteral("Ardoisi\u00E8re") + rows[0].mid(rows[0].indexOf(u'\t'));
    const QByteArray saved = f.bytes(file);
    QVERIFY(saved.isValidUtf8());
    const QByteArray want = rows.join(u'\r').toUtf8();
    QVERIFY2(saved == want, qPrintable(diffAt(saved, want)));
}

TEGWELL_TEST_MAIN(tst_ListFileEdges)
#include "tst_ListFileEdges.moc"
