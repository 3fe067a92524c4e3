/*
 * Loads the embedded headings template through a rich text box, cuts its plain text into sections
 * at the end-marker lines, and checks what those sections hold. Two tests work on the section
 * texts, counting markers as whole words; the third compares the raw template bytes with the copy
 * in the fuzz corpus.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "platform/richtext/RichTextBox.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The shipped template file: every section fills each marker it holds.
class tst_HeadingsFile : public QObject {
    Q_OBJECT
private slots:
    void noSectionHoldsAMarkerTwice();
    void letterGreetsTheCustomer();
    void seedCorpusCarriesTheSameFile();
};

namespace {

// The markers a made document fills, each at its first place only.
const QStringList kValueMarkers = {
    QStringLiteral("#date"),         QStringLiteral("#date2"),       QStringLiteral("#Name"),
    QStringLiteral("#address"),      QStringLiteral("#citystatezip"), QStringLiteral("#jobaddress"),
    QStringLiteral("#jobcity"),      QStringLiteral("#planlotnumber"), QStringLiteral("#price"),
    QStringLiteral("#changeprice"),  QStringLiteral("#newprice"),    QStringLiteral("#hphone"),
    QStringLiteral("#wphone"),       QStringLiteral("#cphone"),      QStringLiteral("#faxnumber"),
    QStringLiteral("#email")};

// Section texts in file order, split at their end-marker lines.
QStringList sections()
{
    RichTextBox box;
    box.setTextRTFBytes(basNewFileName::ResourceBytes(115));
    const QStringList lines = box.Text().split(QStringLiteral("\r\n"));
    QStringList result;
    QString current;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("xxEnd of "))) {
            result << current;
            current.clear();
        } else {
            // The split took the line breaks away; putting them back lets the letter test match
            // the greeting as a whole line.
            current += line + QStringLiteral("\r\n");
        }
    }
    // Text after the last end marker is dropped, so the list has one entry per end-marker line.
    return result;
}

int wholeWordCount(const QString &text, const QString &marker)
{
    // As the marker search matches: letter case ignored, whole words only.
    const QRegularExpression re(QRegularExpression::escape(marker) + QStringLiteral("(?![A-Za-z0-9_])"),
                                QRegularExpression::CaseInsensitiveOption);
    int count = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

void tst_HeadingsFile::noSectionHoldsAMarkerTwice()
{
    const QStringList texts = sections();
    QCOMPARE(texts.size(), 5);
    for (int s = 0; s < texts.size(); ++s) {
        for (const QString &marker : kValueMarkers) {
            // Zero passes too, since a section need not use every marker. The section number in
            // the message counts from 0.
            QVERIFY2(wholeWordCount(texts[s], marker) <= 1,
                     qPrintable(QStringLiteral("section %1 holds %2 twice").arg(s).arg(marker)));
        }
    }
    // The paragraphs still have their place in the proposal.
    QCOMPARE(wholeWordCount(texts[0], QStringLiteral("#paragraph_marker")), 1);
}

void tst_HeadingsFile::letterGreetsTheCustomer()
{
    // Index 3 is the text between the third and fourth end markers.
    const QString letter = sections().at(3);
    QVERIFY(letter.contains(QStringLiteral("\r\nDear Customer,\r\n")));
    QCOMPARE(wholeWordCount(letter, QStringLiteral("#Name")), 1);
}

void tst_HeadingsFile::seedCorpusCarriesTheSameFile()
{
    QFile seed(QStringLiteral(TEGWELL_FIXTURES "/../../fuzz/corpus/rtf/Headings.rtf"));
    QVERIFY(seed.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change to the template needs the same change in the corpus
    // copy.
    QCOMPARE(seed.readAll(), basNewFileName::ResourceBytes(115));
}

TEGWELL_TEST_MAIN(tst_HeadingsFile)
#include "tst_HeadingsFile.moc"
