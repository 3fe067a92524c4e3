// A letter with five 12-megapixel phone photos: the writer's Save beside
// the job file's own write, and its print to PDF beside writing the PDF's
// bytes. Prints its figures.
#include "app/globals.h"
#include "support/AppMain.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "printing/modPrinter.h"
#include "support/Floor.h"
#include "support/JobPhotos.h"

#include <QtTest>

using namespace JobPhotos;

class tst_PhotoLetterBenchmark : public QObject {
    Q_OBJECT
private slots:
    void saveAndPrint();
};

void tst_PhotoLetterBenchmark::saveAndPrint()
{
    JobFixture job;
    QVERIFY(job.ready());
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QString text;
    for (int page = 1; page <= 30; ++page)
        for (int line = 1; line <= 40; ++line)
            text += QStringLiteral("Page %1, line %2: the decking is sound under the old shingles.\r\n").arg(page).arg(line);
    w->myrtf1->setText(text);
    for (quint32 i = 0; i < 5; ++i) {
        w->myrtf1->setSelStart(int(text.indexOf(QStringLiteral("Page %1, line 2:").arg(i * 6 + 1))) + int(i));
        const std::optional<rtf::Picture> picture = rtf::RtfPicture::fromFileBytes(photo(12, i + 1));
        QVERIFY(picture);
        QVERIFY(w->myrtf1->insertPicture(*picture, QStringLiteral("photo")));
    }
    ScriptedMessageBoxes none;
    const auto save = [&] {
        gDocChanged = true;
        return nsOf([&] { w->SaveDocument(); });
    };
    QVERIFY(save() > 0);
    QVERIFY(gLastSaveSucceeded);
    const FloorAndWork saving = bestOfEach([&] { return nsOf([&] { desk->mnuSave(); }); }, save);
    QVERIFY(gLastSaveSucceeded);
    qInfo("writer's Save against the job file's write: %s", qPrintable(saving.text()));

    const QString pdf = job.file(QStringLiteral("letter.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    const qint64 decodes = rtf::RtfPicture::decodeCount();
    const qint64 print = wallNsOf([&] { QVERIFY(modPrinter::PrintRTF(*w->myrtf1, 1440, 1440, 1440, 1440)); });
    const QByteArray bytes = fileBytes(pdf);
    const qint64 write = wallNsOf([&] { putFile(job.file(QStringLiteral("copy.pdf")), bytes); });
    qInfo("print to PDF: %.0f ms for %d pages, %lld decodes; writing its %lld bytes: %.0f ms", print / 1e6,
          gPrintPageNo - 1, rtf::RtfPicture::decodeCount() - decodes, qint64(bytes.size()), write / 1e6);
    QVERIFY(none.asked().isEmpty());
    QVERIFY(rtf::RtfPicture::decodeCount() - decodes <= 5);
}

TEGWELL_TEST_MAIN(tst_PhotoLetterBenchmark)
#include "tst_PhotoLetterBenchmark.moc"
