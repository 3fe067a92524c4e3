// A job made as a user makes it (the customer's record, a letter with a
// photo, a quick-bid row, a costing) damaged in one part of its file, then
// opened by File > Open in a fresh run, saved answering No and saved
// answering Yes, and opened again. The one box at open names the damaged
// part and no other; No keeps every byte; Yes writes every part the damage
// did not touch byte for byte, and a part the reader could not read as its
// kind as the file held it. A record that does not read as a job's is
// refused, naming what is wrong with it.
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "support/DetailLines.h"
#include "support/JobPhotos.h"

#include <QtEndian>
#include <array>

#include <QtTest>

using namespace JobPhotos;

namespace {

enum Part { Record = -1, Documents = 0, QuickBid = 1, Costing = 2 };

const QString kLetter = QStringLiteral("Dear Rosa,\r\nThe deck before the tear-off: \r\nYours, Sam");
// 84 bytes that read as text in any part.
const QString kPut = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef");

qint32 lengthAt(const QByteArray &job, int offset)
{
    return qFromLittleEndian<qint32>(job.constData() + offset);
}

// Where each part starts and ends in the file: documents, quick bid, costing.
std::array<std::pair<qint64, qint64>, 3> parts(const QByteArray &job)
{
    std::array<std::pair<qint64, qint64>, 3> out;
    qint64 at = BidRecord::Size;
    for (int k = 0; k < 3; ++k) {
        const qint64 end = at + 2 * qint64(lengthAt(job, 3040 + 4 * k));
        out[k] = {at, end};
        at = end;
    }
    return out;
}

QByteArray partBytes(const QByteArray &job, int part)
{
    if (part == Record)
        return job.left(3040); // its lengths follow what the parts hold
    const auto [from, to] = parts(job)[part];
    return job.mid(from, to - from);
}

// The first picture count's digits in the file: where they start, how many.
std::pair<qint64, int> countDigits(const QByteArray &job)
{
    const qint64 at = job.indexOf(utf16le(QStringLiteral("\\bin")), parts(job)[0].first) + 8;
    int digits = 0;
    while (job[at + 2 * digits] >= '0' && job[at + 2 * digits] <= '9')
        ++digits;
    return {at, digits};
}

QString textOf(const QByteArray &utf16)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData()), utf16.size() / 2);
}

QByteArray damaged(QByteArray job, const QString &damage)
{
    const auto p = parts(job);
    const qint64 costing = job.indexOf(utf16le(QStringLiteral("||DATASTART:")), p[2].first);
    const auto [digitsAt, digits] = countDigits(job);
    const int partNo = damage.contains(QLatin1String("documents")) ? 0 : damage.contains(QLatin1String("quick")) ? 1 : 2;
    if (damage == QLatin1String("documents' first three characters changed"))
        return job.replace(p[0].first, 6, utf16le(QStringLiteral("z\\q")));
    if (damage == QLatin1String("documents' first three characters lost"))
        return job.remove(p[0].first, 6);
    if (damage == QLatin1String("documents' first three characters gained"))
        return job.insert(p[0].first, utf16le(QStringLiteral("abc")));
    if (damage == QLatin1String("84 bytes near the start of the record"))
        return job.insert(40, utf16le(kPut));
    if (damage == QLatin1String("84 bytes near the end of the record"))
        return job.insert(3000, utf16le(kPut));
    if (damage.startsWith(QLatin1String("84 bytes near the start of")))
        return job.insert(p[partNo].first + 2 * 10, utf16le(kPut));
    if (damage.startsWith(QLatin1String("84 bytes near the end of")))
        return job.insert(p[partNo].second - 2 * 12, utf16le(kPut));
    if (damage == QLatin1String("costing's end mark's last | changed"))
        return job.replace(p[2].second - 2, 2, utf16le(QStringLiteral("\u017C")));
    if (damage == QLatin1String("costing's start mark changed"))
        return job.replace(costing + 2 * 4, 2, utf16le(QStringLiteral("X")));
    if (damage == QLatin1String("costing's length digit changed")) {
        const qint64 last = costing - 2;
        return job.replace(last, 1, QByteArray(1, job[last] == '9' ? '8' : char(job[last] + 1)));
    }
    if (damage == QLatin1String("\\bin digit lost"))
        return job.remove(digitsAt, 2);
    if (damage == QLatin1String("\\bin digit gained"))
        return job.insert(digitsAt + 2, utf16le(QStringLiteral("7")));
    if (damage == QLatin1String("\\bin digit changed")) {
        const qint64 last = digitsAt + 2 * (digits - 1);
        return job.replace(last, 1, QByteArray(1, job[last] == '9' ? '8' : char(job[last] + 1)));
    }
    if (damage == QLatin1String("record's first byte lost"))
        return job.remove(0, 1);
    if (damage == QLatin1String("first 4 KB zeroed"))
        return job.replace(0, 4096, QByteArray(4096, '\0'));
    if (damage.startsWith(QLatin1String("documents' length "))) {
        const qint32 by = damage.mid(18).toInt();
        qToLittleEndian<qint32>(lengthAt(job, 3040) + by, job.data() + 3040);
        return job;
    }
    if (damage.startsWith(QLatin1String("costing's end mark "))) {
        const QString mark = damage.section(QLatin1Char('"'), 1, 1);
        job.replace(p[2].second - 20, 20, utf16le(mark));
        return job;
    }
    if (damage == QLatin1String("a digit gained between the quick-bid list and the costing"))
        return job.insert(p[1].second, utf16le(QStringLiteral("0")));
    if (damage == QLatin1String("quick-bid list's first TAB turned into 0x08")) {
        const qint64 tab = job.indexOf(utf16le(QStringLiteral("\t")), p[1].first);
        return job.replace(tab, 2, utf16le(QStringLiteral("\x08")));
    }
    if (damage == QLatin1String("a costing row's end turned into a TAB")) {
        const qint64 cr = job.indexOf(utf16le(QStringLiteral("\r")), costing);
        return job.replace(cr, 2, utf16le(QStringLiteral("\t")));
    }
    if (damage.startsWith(QLatin1String("cut by ")))
        return job.left(job.size() - damage.mid(7, 1).toInt());
    qFatal("no such damage");
}

// A cell of the detail costing's grids that holds what is left of a mark.
QString cellWithMarkRemains()
{
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    if (!w)
        return {};
    for (FlexGrid *g : {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal})
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (const QString t = g->TextMatrix(r, c);
                    t.contains(QLatin1String(":D"), Qt::CaseInsensitive) || t.contains(u'|'))
                    return t;
    return {};
}

const QStringList kNames{QStringLiteral("The documents"), QStringLiteral("The quick-bid list"),
                         QStringLiteral("The costing")};

} // namespace

class tst_JobFileDamage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedPartIsNamedAndKept_data();
    void damagedPartIsNamedAndKept();
    void costingTypedAfterTheOpenIsSaved();
    void documentsLengthOffWithoutAList_data();
    void documentsLengthOffWithoutAList();

private:
    std::unique_ptr<JobFixture> m_job;
    QByteArray madeJob();
};

void tst_JobFileDamage::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobFileDamage::cleanup()
{
    m_job.reset();
}

// The job, made once as a user makes it.
QByteArray tst_JobFileDamage::madeJob()
{
    static QByteArray made;
    if (!made.isEmpty())
        return made;
    basCostingBlock::InstallCostingBlockHooks();
    ScriptedMessageBoxes none;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return {};
    // Priced in detail: the costing's four grids go with the job.
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    if (auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost"))))
        costing->cmdToolBar[0]->click(); // Back
    typeTearOffRow(desk, QStringLiteral("$300.00"));
    frmRichText *w = customersLetter(kLetter);
    QImage img(24, 18, QImage::Format_RGB32);
    img.fill(qRgb(200, 120, 40));
    const QString photo = m_job->file(QStringLiteral("photo.png"));
    img.save(photo, "PNG");
    w->myrtf1->setSelStart(int(kLetter.indexOf(QStringLiteral("tear-off: ")) + 10));
    insertPicture(photo);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    made = fileBytes(jobPath());
    return made;
}

void tst_JobFileDamage::damagedPartIsNamedAndKept_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("part");    // the part named
    QTest::addColumn<QString>("said"); // what the box names besides the part
    QTest::addColumn<bool>("kept");    // a part no reader takes as its kind: Yes writes it as the file held it
    const QString notRich = QStringLiteral("do not start as rich text");
    for (const char *how : {"changed", "lost", "gained"})
        QTest::addRow("documents' first three characters %s", how)
            << QStringLiteral("documents' first three characters %1").arg(QLatin1String(how)) << int(Documents)
            << notRich << true;
    for (const char *where : {"start", "end"}) {
        for (const auto &[name, part] : {std::pair{"documents", Documents}, std::pair{"quick-bid list", QuickBid},
                                         std::pair{"costing", Costing}})
            // Near its start the costing's first mark is broken: no window reads it.
            QTest::addRow("84 bytes near the %s of the %s", where, name)
                << QStringLiteral("84 bytes near the %1 of the %2").arg(QLatin1String(where), QLatin1String(name))
                << int(part) << QStringLiteral(" bytes where the record gives ")
                << (part == Costing && QLatin1String(where) == QLatin1String("start"));
        QTest::addRow("84 bytes near the %s of the record", where)
            << QStringLiteral("84 bytes near the %1 of the record").arg(QLatin1String(where)) << int(Record)
            << QStringLiteral("its record") << false;
    }
    QTest::newRow("costing's end mark's last | changed")
        << QStringLiteral("costing's end mark's last | changed") << int(Costing)
        << QStringLiteral("has a damaged end mark") << false;
    QTest::newRow("costing's start mark changed") << QStringLiteral("costing's start mark changed") << int(Costing)
                                                  << QStringLiteral("does not start as a grid segment") << true;
    QTest::newRow("costing's length digit changed")
        << QStringLiteral("costing's length digit changed") << int(Costing)
        << QStringLiteral("does not hold as many characters as it says") << false;
    for (const char *how : {"lost", "gained", "changed"})
        QTest::addRow("\\bin digit %s", how) << QStringLiteral("\\bin digit %1").arg(QLatin1String(how))
                                             << int(Documents) << QStringLiteral("whose size (\\bin) does not fit")
                                             << false;
    QTest::newRow("record's first byte lost") << QStringLiteral("record's first byte lost") << int(Record)
                                              << QStringLiteral("its record is 1 byte shorter than a job's record")
                                              << false;
    for (int cut = 1; cut <= 4; ++cut)
        QTest::addRow("cut by %d", cut) << QStringLiteral("cut by %1").arg(cut) << int(Costing)
                                        << QStringLiteral(" bytes where the record gives ") << false;
    QTest::newRow("first 4 KB zeroed") << QStringLiteral("first 4 KB zeroed") << int(Record)
                                       << QStringLiteral("holds zero bytes only, where a job's record starts \"10\": "
                                                         "the zeros run from byte 1 to byte 4,096")
                                       << false;
    // A length a few characters off is named with the part whose end it
    // misses: the documents end "}" CR LF, which no list starts with.
    for (int by : {-1, -2, -3, -10, 1})
        QTest::addRow("documents' length %d", by)
            << QStringLiteral("documents' length %1").arg(by) << int(Documents)
            << QStringLiteral("The documents hold ") << false;
    // Found by the fewest changes, lost and gained characters counting one.
    for (const char *mark : {":DATAEND|x", ":DATAENDxy", ":DATAENxyz", ":DATAEwxyz", ":DxTAEND||", ":DxyzEND||",
                             ":DwxyzND||", ":DATAEND|", ":DATAEN", ":DATAE", ":DATEND||", ":DAEND||", ":DATXAEND||",
                             ":DATXYAEND||", ":DATXAEND|", ":DATAEND|x|"})
        QTest::addRow("costing's end mark \"%s\"", mark)
            << QStringLiteral("costing's end mark \"%1\"").arg(QLatin1String(mark)) << int(Costing)
            << QStringLiteral("part 4 of 4 has a damaged end mark") << false;
    // A costing's length is six digits: the digit is the costing's, not
    // the list's total.
    QTest::newRow("a digit gained between the quick-bid list and the costing")
        << QStringLiteral("a digit gained between the quick-bid list and the costing") << int(Costing)
        << QStringLiteral("The costing starts with 7 length digits where its length takes 6") << false;
    QTest::newRow("quick-bid list's first TAB turned into 0x08")
        << QStringLiteral("quick-bid list's first TAB turned into 0x08") << int(QuickBid)
        << QStringLiteral("1 control character in its rows, the first (0x08) in row 1") << false;
    // Two rows read as one would lose the second at the next save.
    QTest::newRow("a costing row's end turned into a TAB")
        << QStringLiteral("a costing row's end turned into a TAB") << int(Costing)
        << QStringLiteral("The costing holds 1 row end changed to a control character, the first (0x09)") << false;
}

void tst_JobFileDamage::damagedPartIsNamedAndKept()
{
    QFETCH(QString, damage);
    QFETCH(int, part);
    QFETCH(QString, said);
    QFETCH(bool, kept);
    const QByteArray correct = madeJob();
    QVERIFY(lengthAt(correct, 3040) > 0 && lengthAt(correct, 3044) > 0 && lengthAt(correct, 3048) > 0);
    const QByteArray bytes = damaged(correct, damage);
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    const QString prompt = atOpen[0].prompt;
    QVERIFY2(prompt.contains(said), qPrintable(prompt));
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (part == Record) {
        // Refused: nothing of it is shown, and the box says where it is damaged.
        QVERIFY2(prompt.contains(QStringLiteral("The job file \"%1\" cannot be opened: its record").arg(jobPath())),
                 qPrintable(prompt));
        QCOMPARE(desk->txtLname->Text(), QString());
        QCOMPARE(fileBytes(jobPath()), bytes);
        return;
    }
    QVERIFY2(prompt.startsWith(QStringLiteral("Error: 321\r\nThe job \"%1\" was read with damage.\r\n").arg(jobPath())),
             qPrintable(prompt));
    for (int k = 0; k < 3; ++k)
        QVERIFY2(prompt.contains(kNames[k]) == (k == part), qPrintable(prompt));
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    if (part != QuickBid) {
        QCOMPARE(desk->GridQuick->TextMatrix(1, 1), QStringLiteral("Tear-off"));
        QCOMPARE(desk->GridQuick->TextMatrix(16, 4), QStringLiteral("$300.00"));
    }
    // What is left of a mark is never a cell.
    QCOMPARE(cellWithMarkRemains(), QString());
    // The documents are never shown as text.
    QVERIFY(!Forms::get<frmRichText>()->rtbRoof->Text().contains(QLatin1String("\\rtf")));

    for (const MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        ScriptedMessageBoxes boxes({answer});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        const AskedBox &asked = boxes.asked()[0];
        // The letter's own words name a picture's count, when its store reads it.
        const bool named = asked.prompt.contains(kNames[part]) && asked.prompt.contains(said);
        QVERIFY2((named || asked.prompt.contains(QLatin1String("The Letter is damaged: picture 1 gives its size as")))
                     && asked.prompt.endsWith(QLatin1String("Save the job anyway?")),
                 qPrintable(asked.prompt));
        QCOMPARE(asked.style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
        if (answer == MsgBoxResult::No)
            QCOMPARE(fileBytes(jobPath()), bytes);
    }
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(partBytes(saved, Record), partBytes(correct, Record));
    for (int k = 0; k < 3; ++k)
        if (k != part)
            QCOMPARE(partBytes(saved, k), partBytes(correct, k));
    // A length or a mark the reader put back in place: the part is written
    // as it was before the damage.
    if (damage.startsWith(QLatin1String("documents' length")) || damage.startsWith(QLatin1String("costing's end mark"))
        || damage.startsWith(QLatin1String("a digit gained")) || damage.contains(QLatin1String("row's end")))
        QCOMPARE(partBytes(saved, part), partBytes(correct, part));
    if (kept) {
        const auto [from, to] = parts(correct)[part];
        QCOMPARE(partBytes(saved, part), bytes.mid(from, to - from + bytes.size() - correct.size()));
    }
    // No mark or count is left as data: each picture its own bytes, the
    // costing's marks as marks.
    if (!(kept && part == Documents))
        QCOMPARE(picturesOf(textOf(partBytes(saved, Documents)).toLatin1()),
                 picturesOf(textOf(partBytes(correct, Documents)).toLatin1()));
    const QString costing = textOf(partBytes(saved, Costing));
    if (!(kept && part == Costing))
        QCOMPARE(costing.count(QLatin1String("DATAEND")), costing.count(QLatin1String("||DATASTART:")));

    // What a grown mark left after the last part Yes keeps there.
    if (prompt.contains(QLatin1String("after the last part")))
        QVERIFY(saved.endsWith(bytes.right(bytes.size() - correct.size())));
    // Opened again: a part kept as the file held it is named again, and
    // so is a control character the list showed in a cell and Yes wrote;
    // nothing else is (what a grown mark left follows a whole job now).
    const bool stillThere = kept || damage.contains(QLatin1String("0x08"));
    const QList<AskedBox> again = openInAFreshRun(jobPath());
    QCOMPARE(again.size(), stillThere ? 1 : 0);
    if (stillThere)
        QVERIFY2(again[0].prompt.contains(kNames[part]) && (kept || again[0].prompt.contains(said)),
                 qPrintable(again[0].prompt));
}

// A costing the file held unreadable is kept only until the user prices
// the job again: what was typed since the open is what Save writes.
void tst_JobFileDamage::costingTypedAfterTheOpenIsSaved()
{
    const QByteArray correct = madeJob();
    writeFile(jobPath(), damaged(correct, QStringLiteral("costing's start mark changed")));
    QCOMPARE(openInAFreshRun(jobPath()).size(), 1);
    TEGDESK *desk = Forms::get<TEGDESK>();
    {
        ScriptedMessageBoxes none;
        QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    }
    auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(costing);
    typeOneLineOfEach(costing);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    }
    const QString saved = textOf(partBytes(fileBytes(jobPath()), Costing));
    QVERIFY2(saved.contains(QLatin1String("Install roofing")), qPrintable(saved.left(200)));
    QCOMPARE(saved.count(QLatin1String("DATAEND")), saved.count(QLatin1String("||DATASTART:")));
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
}

void tst_JobFileDamage::documentsLengthOffWithoutAList_data()
{
    QTest::addColumn<int>("by");
    for (int by : {-1, -2, -3, -10, 1})
        QTest::addRow("documents' length %d", by) << by;
}

// A job whose record gives no quick-bid list: its documents meet its
// costing, and a length a few characters off still names the documents.
void tst_JobFileDamage::documentsLengthOffWithoutAList()
{
    QFETCH(int, by);
    QByteArray correct = madeJob();
    const auto p = parts(correct);
    correct.remove(p[1].first, p[1].second - p[1].first);
    qToLittleEndian<qint32>(0, correct.data() + 3044);
    QByteArray bytes = correct;
    qToLittleEndian<qint32>(lengthAt(correct, 3040) + by, bytes.data() + 3040);
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(QLatin1String("The documents hold "))
                 && !atOpen[0].prompt.contains(QLatin1String("The costing")),
             qPrintable(atOpen[0].prompt));
    QCOMPARE(cellWithMarkRemains(), QString());
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(Forms::get<TEGDESK>(), "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(partBytes(saved, Record), partBytes(correct, Record));
    QCOMPARE(partBytes(saved, Documents), partBytes(correct, Documents));
    QCOMPARE(partBytes(saved, Costing), partBytes(correct, Costing));
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
}

TEGWELL_TEST_MAIN(tst_JobFileDamage)
#include "tst_JobFileDamage.moc"
