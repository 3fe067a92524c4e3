/*
 * Tests how the form frmRichText builds a blank document and cuts one named section out of the
 * templates file Headings.rtf. Before each test, init makes a new folder, points the global paths
 * at it, unpacks the default file there and fetches the form. Most tests then call CleanRTF
 * followed by LoadHeadings and read the result back from myrtf1, while ScriptedMessageBoxes
 * collects the boxes shown. Tests that need another file overwrite or remove Headings.rtf before
 * LoadHeadings runs. The last test times the work and sets no limit on it.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>

// The blank document and the cuts of Headings.rtf, on the default file and
// on small files that show one rule each.
class tst_frmRichText_templates : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, not once per function, so a row may
    // damage the file freely.
    void init();
    void cleanup();
    void blankDocumentIsTheGolden();
    void defaultSections_data();
    void defaultSections();
    void cutsFollowTheMarkers_data();
    void cutsFollowTheMarkers();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void makingAProposalFromALargeFile();

private:
    TempFolder m_dir;
    // Fetched anew by init, since cleanup unloads all forms; it must not be used between the two.
    frmRichText *w = nullptr;
    // Built on each call because gMyPath changes with each test's folder.
    QString headings() const { return gMyPath + QStringLiteral("/Headings.rtf"); }
};

namespace {

const QString kPicture = QString(QChar(rtf::kPictureChar));
// Negative, so that it can't clash with 0 for no report or with a real error number.
constexpr int kDamaged = -1; // the damaged-file box instead of an error report

// A section file of one line each, the layout the designer writes, with the
// two things a designer may leave: a marker at the end of a line and text
// after the last marker.
const QByteArray kSmallFile =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
    "\\pard P\\par\\pard\\qc xxEnd of Proposal \\par"
    "\\pard I xxEnd of Section \\par\\pard\\qr Right\\par\\pard Last xxEnd of Invoice\\par"
    "\\pard C\\par\\pard\\qc xxEnd of Change Order\\par"
    "\\pard\\qr\\b L\\b0\\par\\pard\\qc xxEnd of Letter\\par"
    "\\pard Cert\\par\\pard\\qc xxEnd of Certificate   \\par\\pard Tail\\par\\par}";

} // namespace

void tst_frmRichText_templates::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    // Needs the paths set above, so that the file lands where headings() looks for it.
    basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
    w = Forms::get<frmRichText>();
}

void tst_frmRichText_templates::cleanup()
{
    Forms::unloadAll();
    // Objects released with deleteLater wait for the event loop; this deletes them now, so none
    // lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmRichText_templates::blankDocumentIsTheGolden()
{
    // Older text goes in first, so the checks below show that CleanRTF replaces content and
    // doesn't merely leave an empty box empty.
    w->myrtf1->setText(QStringLiteral("an older letter\r\nwith two lines"));
    w->CleanRTF();
    QCOMPARE(w->myrtf1->Text(), QString());
    QCOMPARE(w->myrtf1->TextRTFBytes(), fileBytes(QStringLiteral(TEGWELL_FIXTURES "/documents/CleanRTF.rtf")));
    // An empty optional would fail here too, so the blank document must report one definite font
    // and size.
    QCOMPARE(w->myrtf1->SelFontName(), std::optional<QString>(QStringLiteral("Time New Roman")));
    QCOMPARE(w->myrtf1->SelFontSize(), std::optional<double>(10));
}

// title is the text expected straight after the picture line, and lastLine is how the section must
// end once its marker is cut away.
void tst_frmRichText_templates::defaultSections_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("Proposal") << "Proposal" << "PROPOSAL\r\n#date"
                              << "Signature ______________________________     Date of acceptance ______________\r\n";
    QTest::newRow("Invoice") << "Invoice" << "INVOICE\r\n#date"
                             << "Payment is due on receipt. Thank you for your business.\r\n";
    QTest::newRow("Change Order") << "Change Order" << "CHANGE ORDER\r\n#date"
                                  << "Signature ______________________________     Date ______________\r\n";
    QTest::newRow("Letter") << "Letter" << "#date\r\n" << "Sincerely,\r\n\r\n______________________________\r\n";
    QTest::newRow("Certification") << "Certification" << "CERTIFICATE OF COMPLETION\r\n#date"
                                   << "Roofing contractor ______________________________     Date ______________\r\n";
}

void tst_frmRichText_templates::defaultSections()
{
    QFETCH(QString, section);
    QFETCH(QString, title);
    QFETCH(QString, lastLine);
    ScriptedMessageBoxes boxes;
    // Hidden first, so that the visibility check further down measures what LoadHeadings itself
    // does.
    w->hide();
    w->CleanRTF();
    w->LoadHeadings(section);
    const QString text = w->myrtf1->Text();
    // No empty first line, the opening picture, the section's own text, and
    // the break before the marker's paragraph but never the marker.
    QVERIFY2(text.startsWith("Replace this and everything below with your data\r\n" + kPicture + "\r\n" + title),
             qPrintable(text.left(120)));
    QVERIFY2(text.endsWith(lastLine), qPrintable(text.right(120)));
    QVERIFY(!text.contains(QLatin1String("xxEnd"), Qt::CaseInsensitive));
    // Each section opens with a picture, so a second one would mean the cut had run into a
    // neighbour.
    QCOMPARE(text.count(kPicture), 1);
    QCOMPARE(text.contains(QLatin1String("#paragraph_marker")), true);
    QVERIFY(boxes.asked().isEmpty());
    // Every section but the Proposal brings the writer up itself.
    QCOMPARE(w->isVisible(), section != QLatin1String("Proposal"));
    // Read before any selection is set, so this is the alignment at the caret as LoadHeadings
    // leaves it.
    QCOMPARE(w->myrtf1->SelAlignment(), std::optional<int>(2));
    // The Letter has no headline, as its title starts with #date. For the others the title is cut
    // at the first line break, so "PROPOSAL\r\n#date" gives "PROPOSAL", and its first three
    // letters are tested.
    if (section != QLatin1String("Letter")) {
        w->myrtf1->setSelStart(int(text.indexOf(title.left(title.indexOf('\r')))));
        w->myrtf1->setSelLength(3);
        QCOMPARE(w->myrtf1->SelBold(), std::optional<bool>(true));
        QCOMPARE(w->myrtf1->SelFontSize(), std::optional<double>(16));
    }
}

void tst_frmRichText_templates::cutsFollowTheMarkers_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstAlignment");
    // The Proposal runs from the start of the file to its own marker. The other sections start
    // after the marker of the section before.
    QTest::newRow("Proposal") << "Proposal" << "P\r\n" << 0;
    // Unnamed designer markers stay; a marker at a line's end cuts there.
    QTest::newRow("Invoice") << "Invoice" << "I xxEnd of Section \r\nRight\r\nLast " << 0;
    QTest::newRow("Change Order") << "Change Order" << "C\r\n" << 0;
    // The first line keeps its own paragraph, not the marker's.
    QTest::newRow("Letter") << "Letter" << "L\r\n" << 1;
    // The section name and its marker differ: Certification ends at "xxEnd of Certificate". The
    // "Tail" line after that marker must not appear.
    QTest::newRow("Certification, nothing after its marker") << "Certification" << "Cert\r\n" << 0;
}

void tst_frmRichText_templates::cutsFollowTheMarkers()
{
    QFETCH(QString, section);
    QFETCH(QString, text);
    QFETCH(int, firstAlignment);
    putFile(headings(), kSmallFile);
    ScriptedMessageBoxes boxes;
    w->CleanRTF();
    w->LoadHeadings(section);
    QCOMPARE(w->myrtf1->Text(), text);
    w->myrtf1->setSelStart(0);
    QCOMPARE(w->myrtf1->SelAlignment(), std::optional<int>(firstAlignment));
    QVERIFY(boxes.asked().isEmpty());
    // Loaded afresh each time: an edited file is seen by the next call.
    putFile(headings(), QByteArray(kSmallFile).replace("Cert\\par", "Second\\par"));
    // No CleanRTF comes between the two loads, so the exact match also shows that a load replaces
    // the earlier text. The edit touches only the section's line, because the marker has no "Cert"
    // directly before \par.
    w->LoadHeadings(QStringLiteral("Certification"));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Second\r\n"));
}

// Each row replaces from with to throughout the default file; an empty from removes the file
// instead.
void tst_frmRichText_templates::failuresChangeNothing_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("error"); // 0: no report
    QTest::newRow("end marker lost") << QByteArray("xxEnd of Letter") << QByteArray("End of Letter") << "Letter"
                                     << kDamaged;
    // A Letter begins where the Change Order's marker stands, so losing that marker spoils the
    // Letter although its own is intact.
    QTest::newRow("start marker lost") << QByteArray("xxEnd of Change Order") << QByteArray("Change Order ends")
                                       << "Letter" << kDamaged;
    // The marker is found whatever its case. Typed inside the Proposal, it puts the Invoice's end
    // ahead of its start.
    QTest::newRow("invoice marker typed in the proposal")
        << QByteArray("#paragraph_marker") << QByteArray("see xxend of invoice") << "Invoice" << kDamaged;
    QTest::newRow("proposal still cut before it")
        << QByteArray("#paragraph_marker") << QByteArray("see xxend of invoice") << "Proposal" << 0;
    // 53 is Visual Basic's "File not found".
    QTest::newRow("file missing") << QByteArray() << QByteArray() << "Invoice" << 53;
    // Replacing x with x changes nothing, but keeps from non-empty so that the file stays. An
    // unknown name counts as success and leaves the document blank.
    QTest::newRow("no such section") << QByteArray("x") << QByteArray("x") << "Certifaction" << 0;
    QTest::newRow("name compared exactly") << QByteArray("x") << QByteArray("x") << "invoice" << 0;
}

void tst_frmRichText_templates::failuresChangeNothing()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, section);
    QFETCH(int, error);
    if (from.isEmpty())
        QVERIFY(QFile::remove(headings()));
    else
        putFile(headings(), fileBytes(headings()).replace(from, to));
    w->CleanRTF();
    // Taken as RTF bytes, so that a change in formatting alone would show as well.
    const QByteArray blank = w->myrtf1->TextRTFBytes();
    ScriptedMessageBoxes boxes;
    QCOMPARE(w->LoadHeadings(section), error == 0);
    if (error == 0) {
        QVERIFY(boxes.asked().isEmpty());
        if (section != QLatin1String("Proposal"))
            QCOMPARE(w->myrtf1->TextRTFBytes(), blank);
        else
            QVERIFY(w->myrtf1->Text().contains(QLatin1String("see xxend of invoice")));
        return;
    }
    // QCOMPARE leaves the function on failure, so the index below is never reached with an empty
    // list.
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    if (error == kDamaged) {
        // One plain box that names the file, not a program error.
        QVERIFY2(prompt.startsWith(QStringLiteral("The templates file ") + headings() + QStringLiteral(" is damaged")),
                 qPrintable(prompt));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Damaged templates file"));
    } else {
        QVERIFY2(prompt.startsWith(QStringLiteral("Error: %1\r\n").arg(error)), qPrintable(prompt));
        QVERIFY(prompt.endsWith(QLatin1String("Sub LoadHeadings(SectionName As String)")));
    }
    QCOMPARE(w->myrtf1->TextRTFBytes(), blank);
    // Both kinds of failure must be logged. A missing file has size 0, so this also proves that
    // the log exists, and the new folder rules out an older one.
    QVERIFY(QFileInfo(gDataRoot + QStringLiteral("/error.log")).size() > 0);
}

// A 2.7 MB template file (a 270 KB picture in each section) made into a
// Proposal, against loading the same file once. Reports its figures.
void tst_frmRichText_templates::makingAProposalFromALargeFile()
{
    // Random pixels hardly compress, so the PNG stays near 300 × 300 × 3 = 270,000 bytes. Hex
    // doubles that to 540 KB, and five sections make 2.7 MB. The fixed seed gives the same picture
    // on each run.
    QImage noise(300, 300, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, rng.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    // The goal sizes are in twips, 15 to a pixel at 96 dpi: 300 × 15 = 4500.
    const QByteArray picture = "{\\pict\\pngblip\\picw300\\pich300\\picwgoal4500\\pichgoal4500 " + png.toHex() + "}";
    QByteArray file = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 ";
    for (const char *marker : {"xxEnd of Proposal ", "xxEnd of Invoice", "xxEnd of Change Order", "xxEnd of Letter",
                               "xxEnd of Certificate"}) {
        file += "\\pard\\qc Replace this and everything below with your data\\par " + picture + "\\par\\pard ";
        for (int i = 0; i < 40; ++i)
            file += "All work is to be completed in a workmanlike manner according to standard practices.\\par ";
        file += QByteArray("\\pard\\qc ") + marker + "\\par ";
    }
    file += "}";
    putFile(headings(), file);
    qInfo("Headings.rtf: %.2f MB, picture %d KB", file.size() / 1e6, int(png.size() / 1000));

    ScriptedMessageBoxes boxes;
    RichTextBox plain;
    // The best of three runs each, so that a busy machine and a cold cache
    // weigh on both alike.
    const auto best = [](const std::function<void()> &run) {
        // Starts far above any real run, so the first measurement always replaces it.
        double ms = 1e9;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            run();
            ms = std::min(ms, t.nsecsElapsed() / 1e6);
        }
        return ms;
    };
    const double load = best([&] { plain.LoadFile(headings()); });
    // CleanRTF is timed too, and it gives each run the same blank start.
    const double make = best([&] {
        w->CleanRTF();
        w->LoadHeadings(QStringLiteral("Proposal"));
    });
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(w->myrtf1->Text().startsWith(QLatin1String("Replace this")));
    // One picture after three runs shows that nothing piled up and that the other four sections
    // stayed out.
    QCOMPARE(w->myrtf1->Text().count(kPicture), 1);
    // The figures are only printed, so a slow machine can't fail the test.
    qInfo("one LoadFile %.0f ms; CleanRTF + LoadHeadings %.0f ms (%.2fx)", load, make, make / load);
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
TEGWELL_TEST_MAIN(tst_frmRichText_templates)
#include "tst_frmRichText_templates.moc"
