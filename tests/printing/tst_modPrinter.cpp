#include "app/globals.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextPager.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QRegularExpression>
#include <QtTest>

// Copies per document type, and a rich-text box paged onto the printer.
class tst_modPrinter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copiesFromTheSettings_data();
    void copiesFromTheSettings();
    void pagesAsTheBoxLaysThemOut_data();
    void pagesAsTheBoxLaysThemOut();
    void textThatFillsItsPagesGetsNoBlankOne();
    void noPrinterPrintsNothing();
    void deviceFailureIsReportedAndTheJobDropped();

private:
    TempFolder m_dir;
    std::shared_ptr<RecordingPrinterDevice> m_laser;
};

namespace {

QString paragraphs(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Para%1 the roof is torn off down to the deck and new felt is laid").arg(i, 3, 10, QChar('0'));
    return lines.join(QStringLiteral("\r\n"));
}

QList<int> pageStarts(RichTextBox &box, int width, int height)
{
    QList<int> starts;
    for (const RichTextPager::Page &p : RichTextPager(box.document(), width).paginate(height))
        starts << p.start;
    return starts;
}

QList<int> printedStarts(const QString &transcript)
{
    QList<int> starts;
    static const QRegularExpression re(QStringLiteral("^RICH rich text from (\\d+)"), QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(transcript); it.hasNext();)
        starts << it.next().captured(1).toInt();
    return starts;
}

} // namespace

void tst_modPrinter::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
}

void tst_modPrinter::cleanup()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_modPrinter::copiesFromTheSettings_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("options"); // lines of [Options]; "-": no file
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("error");
    QTest::newRow("no file") << "Invoice" << "-" << 1 << 0;
    QTest::newRow("no key") << "Invoice" << "PrintProposalCopies=4" << 1 << 0;
    QTest::newRow("invoice 3") << "Invoice" << "PrintInvoiceCopies=3" << 3 << 0;
    QTest::newRow("proposal") << "Proposal" << "PrintProposalCopies=2" << 2 << 0;
    QTest::newRow("change order") << "Change Order" << "PrintChangeOrderCopies=5" << 5 << 0;
    QTest::newRow("letter, half to even") << "Letter" << "PrintLetterCopies=2.5" << 2 << 0;
    QTest::newRow("letter, in the user's format") << "Letter" << "PrintLetterCopies=1,000" << 1000 << 0;
    QTest::newRow("zero") << "Proposal" << "PrintProposalCopies=0" << 0 << 0;
    QTest::newRow("certificate, leading number") << "Certifaction" << "PrintCertCopies=2 copies" << 2 << 0;
    QTest::newRow("certificate, empty") << "Certifaction" << "PrintCertCopies=" << 0 << 0;
    QTest::newRow("certificate, half to even") << "Certifaction" << "PrintCertCopies=3.5" << 4 << 0;
    QTest::newRow("proposal, not a number") << "Proposal" << "PrintProposalCopies=2 copies" << 0 << 13;
    QTest::newRow("proposal, empty") << "Proposal" << "PrintProposalCopies=" << 0 << 13;
    QTest::newRow("beyond 16 bits") << "Change Order" << "PrintChangeOrderCopies=40000" << 0 << 6;
    QTest::newRow("shown spelling") << "Certification" << "PrintCertCopies=3" << 1 << 0;
    QTest::newRow("other type, file unread") << "Quote" << "-" << 1 << 0;
}

void tst_modPrinter::copiesFromTheSettings()
{
    QFETCH(QString, type);
    QFETCH(QString, options);
    QFETCH(int, copies);
    QFETCH(int, error);
    const QString ini = gMyPath + QStringLiteral("/Appsettings.ini");
    if (options != QLatin1String("-"))
        putFile(ini, "[Options]\r\n" + options.toLatin1() + "\r\n");
    int got = -1;
    QCOMPARE(errorOf([&] { got = GetDocumentPrintCopies(type); }), error);
    if (!error)
        QCOMPARE(got, copies);
    QCOMPARE(QFile::exists(ini), options != QLatin1String("-"));
}

void tst_modPrinter::pagesAsTheBoxLaysThemOut_data()
{
    QTest::addColumn<QList<int>>("margins"); // left, top, right, bottom
    QTest::newRow("an inch all round") << QList<int>{1440, 1440, 1440, 1440};
    QTest::newRow("narrow right, deep bottom") << QList<int>{1440, 1440, 720, 2160};
}

void tst_modPrinter::pagesAsTheBoxLaysThemOut()
{
    QFETCH(QList<int>, margins);
    RichTextBox box;
    box.setText(paragraphs(150));
    ScriptedMessageBoxes boxes;
    QVERIFY(PrintRTF(box, margins[0], margins[1], margins[2], margins[3]));
    QVERIFY(boxes.asked().isEmpty());
    // Office Laser: a Letter sheet of 12240 x 15840 twips.
    const QList<int> expected = pageStarts(box, 12240 - margins[0] - margins[2], 15840 - margins[1] - margins[3]);
    QVERIFY(expected.size() >= 3);
    const QString transcript = m_laser->transcript();
    QCOMPARE(m_laser->jobCount(), 1);
    QCOMPARE(printedStarts(transcript), expected);
    QCOMPARE(transcript.count(QRegularExpression(QStringLiteral("^PAGE "), QRegularExpression::MultilineOption)),
             expected.size());
    QVERIFY(transcript.trimmed().endsWith(QLatin1String("END")));
}

void tst_modPrinter::textThatFillsItsPagesGetsNoBlankOne()
{
    RichTextBox box;
    box.setText(paragraphs(150));
    const QList<int> starts = pageStarts(box, 9360, 12960);
    // Exactly the paragraphs of the first two pages.
    box.setText(box.Text().left(starts[2] - 2));
    QCOMPARE(pageStarts(box, 9360, 12960).size(), 2);
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(printedStarts(m_laser->transcript()), starts.mid(0, 2));
}

void tst_modPrinter::noPrinterPrintsNothing()
{
    auto none = std::make_shared<RecordingPrinterDevice>();
    Printers::setDevice(none);
    RichTextBox box;
    box.setText(QStringLiteral("Valley flashing"));
    ScriptedMessageBoxes boxes;
    QVERIFY(!PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("No printer detected on this system"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
    QCOMPARE(none->jobCount(), 0);
}

void tst_modPrinter::deviceFailureIsReportedAndTheJobDropped()
{
    RichTextBox box;
    box.setText(paragraphs(150));
    m_laser->failAtOperation(4);
    ScriptedMessageBoxes boxes;
    QVERIFY(!PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.startsWith(QLatin1String("Error: 482\r\n")), qPrintable(boxes.asked()[0].prompt));
    QVERIFY(boxes.asked()[0].prompt.endsWith(QLatin1String("PrintRTF")));
    QVERIFY(!m_laser->transcript().trimmed().endsWith(QLatin1String("OPEN")));
    QVERIFY(QString::fromLatin1(fileBytes(gDataRoot + QStringLiteral("/error.log"))).contains(QLatin1String("PrintRTF Line Number: 50")));
    // The next print is a job of its own.
    m_laser->failAtOperation(0);
    m_laser->clear();
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(m_laser->jobCount(), 1);
}

QTEST_MAIN(tst_modPrinter)
#include "tst_modPrinter.moc"
