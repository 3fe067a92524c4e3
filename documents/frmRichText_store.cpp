// The job's documents store: one RTF text with a section per kind.
#include "editor/frmRichText.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "documents/LibraryFile.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ToldOnce.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace {

// A kind's section runs from just after the break that ends the previous
// marker's line to its own marker; the store's order is not the grid's.
struct StoreSection {
    const char *type;
    const char *startMarker; // nullptr: the start of the store
    const char *endMarker;
    bool *saved;
    bool *printed;
    QString *printedDate;
    int gridRow;
};

const StoreSection kStore[] = {
    {"Proposal", nullptr, "xxEnd of Proposal", &gProposalSaved, &gProposalPrinted, &gProposalPrintedDate, 1},
    {"Invoice", "xxEnd of Proposal", "xxEnd of Invoice", &gInvoiceSaved, &gInvoicePrinted, &gInvoicePrintedDate, 3},
    {"Change Order", "xxEnd of Invoice", "xxEnd of Change Order", &gChangeOrderSaved, &gChangeOrderPrinted,
     &gChangeOrderPrintedDate, 2},
    {"Letter", "xxEnd of Change Order", "xxEnd of Letter", &gLetterSaved, &gLetterPrinted, &gLetterPrintedDate, 4},
    {"Certifaction", "xxEnd of Letter", "xxEnd of Certificate", &gCertificationSaved, &gCertificationPrinted,
     &gCertificationPrintedDate, 5},
};

const StoreSection *storeSection(const QString &type)
{
    for (const StoreSection &s : kStore)
        if (type == QLatin1String(s.type))
            return &s;
    return nullptr;
}

const QString kEmptyStore = QStringLiteral(
    "xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\nxxEnd of Letter\r\nxxEnd of Certificate");

// Selects a kind's section in the store. A lost marker of either end is
// refused alike (the negative length or the explicit raise), before anything
// changes.
void selectSection(RichTextBox *store, const StoreSection &s)
{
    int start = 0;
    if (s.startMarker) {
        const QString marker = QLatin1String(s.startMarker);
        const int at = store->Find(marker, 0, -1, RichTextBox::rtfNoHighlight);
        if (at < 0)
            Raise(ErrNo::InvalidPropertyValue);
        start = at + int(marker.size()) + 1;
    }
    const int end = store->Find(QLatin1String(s.endMarker), 0, -1, RichTextBox::rtfNoHighlight);
    // The start may fall between a CR and its LF: the length is taken from
    // where the box put the start.
    store->setSelStart(start);
    store->setSelLength(end - store->SelStart());
}

// A marker's text inside a document would cut the store in the wrong place
// the next time it is searched.
QString storeMarkerIn(const QString &text)
{
    for (const StoreSection &s : kStore)
        if (text.contains(QLatin1String(s.endMarker), Qt::CaseInsensitive))
            return QLatin1String(s.endMarker);
    return QString();
}

} // namespace

namespace {

// The most damages a box names one by one; the others are counted, so that
// the box stays readable however damaged the documents are.
constexpr int kNamedDamages = 3;

// Where the store's pictures and markers stand, found in one look through
// its text for all its damages.
struct StorePlaces {
    explicit StorePlaces(const QString &text);
    QList<qsizetype> pictures;
    qsizetype ends[std::size(kStore)];
    qsizetype starts[std::size(kStore)];
};

StorePlaces::StorePlaces(const QString &text)
{
    for (qsizetype at = text.indexOf(QChar(rtf::kPictureChar)); at >= 0;
         at = text.indexOf(QChar(rtf::kPictureChar), at + 1))
        pictures << at;
    for (size_t i = 0; i < std::size(kStore); ++i) {
        ends[i] = text.indexOf(QLatin1String(kStore[i].endMarker), 0, Qt::CaseInsensitive);
        starts[i] = kStore[i].startMarker ? text.indexOf(QLatin1String(kStore[i].startMarker), 0, Qt::CaseInsensitive)
                                          : -1;
    }
}

QString damageSentence(const rtf::CountDamage &d, const StoreSection *in, bool saving)
{
    const QString name = !in ? QStringLiteral("The documents kept with the job are")
                             : QStringLiteral("The %1 is").arg(frmRichText::DocumentKindName(QLatin1String(in->type)));
    QString sentence = name + QStringLiteral(" damaged: ") + rtf::describeDamage(d) + QStringLiteral(". ");
    if (!saving)
        sentence += rtf::describeDamageRead(d);
    else if (d.picture == 0)
        sentence += QStringLiteral("Saving writes the text as it shows.");
    else if (d.unclosed)
        sentence += QStringLiteral("Saving writes the picture with those bytes, and nothing that followed it.");
    else if (d.found >= 0)
        sentence += QStringLiteral("Saving writes the picture with the size its bytes have.");
    else
        sentence += QStringLiteral("Saving leaves out the picture and the text after it, which could not be read.");
    return sentence;
}

} // namespace

QString frmRichText::StoreDamage(const QString &type, bool saving) const
{
    const QList<rtf::CountDamage> &damage = rtbRoof->ReadDamage();
    if (damage.isEmpty())
        return QString();
    const QString text = rtbRoof->Text();
    const StorePlaces places(text);
    QStringList said;
    qsizetype more = 0;
    for (const rtf::CountDamage &d : damage) {
        // At its picture; one not read is where the reading stopped.
        qsizetype at = text.size();
        if (d.found >= 0 && d.picture > 0 && d.picture <= places.pictures.size())
            at = places.pictures[d.picture - 1];
        const StoreSection *in = nullptr;
        qsizetype start = 0, end = text.size();
        for (size_t i = 0; i < std::size(kStore); ++i) {
            if (places.ends[i] >= at && places.ends[i] <= end) {
                in = &kStore[i];
                end = places.ends[i];
                start = places.starts[i] >= 0 && places.starts[i] < at ? places.starts[i] : 0;
            }
        }
        // Damage past every marker is named with whichever document opens.
        if (!type.isEmpty() && in && type != QLatin1String(in->type))
            continue;
        if (said.size() == kNamedDamages) {
            ++more;
            continue;
        }
        // Counted within its document, as the user sees them.
        rtf::CountDamage local = d;
        if (d.picture > 0)
            local.picture = int(std::lower_bound(places.pictures.begin(), places.pictures.end(), at)
                                - std::lower_bound(places.pictures.begin(), places.pictures.end(), start))
                + 1;
        said << damageSentence(local, in, saving);
    }
    if (more > 0)
        said << QStringLiteral("The same kind of damage was found in %L1 more places.").arg(more);
    return said.join(QStringLiteral("\r\n"));
}

QString frmRichText::StoreMarksDamage() const
{
    const QString text = rtbRoof->Text();
    if (text.isEmpty())
        return QString();
    auto at = [&](const char *marker) { return text.indexOf(QLatin1String(marker), 0, Qt::CaseInsensitive); };
    // A store without a mark was never cut into sections: nothing was lost.
    if (std::none_of(std::begin(kStore), std::end(kStore), [&](const StoreSection &s) { return at(s.endMarker) >= 0; }))
        return QString();
    // A stored document is found between its start and end marks.
    QStringList gone;
    for (const StoreSection &s : kStore)
        if (*s.saved)
            for (const char *marker : {s.startMarker, s.endMarker})
                if (marker && at(marker) < 0 && !gone.contains(QLatin1String(marker)))
                    gone << QLatin1String(marker);
    if (!gone.isEmpty()) {
        for (QString &g : gone)
            g = QLatin1Char('"') + g + QLatin1Char('"');
        return QStringLiteral("The documents kept with the job lack the end %1 %2.")
            .arg(gone.size() == 1 ? QStringLiteral("mark") : QStringLiteral("marks"), gone.join(QStringLiteral(", ")));
    }
    qsizetype last = -1;
    for (const StoreSection &s : kStore) {
        const qsizetype here = at(s.endMarker);
        if (here < 0)
            continue;
        if (here < last)
            return QStringLiteral("The documents kept with the job hold their end marks out of order.");
        last = here;
    }
    return QString();
}

bool frmRichText::StoreHasText() const
{
    return !rtbRoof->Text().isEmpty();
}

void frmRichText::EmptyStore()
{
    rtbRoof->setText(QString());
}

QByteArray frmRichText::EmptyStoreBytes() const
{
    const RichTextBox empty;
    return empty.TextRTFBinaryBytes();
}

namespace {

// The pictures of a text, its tables' cells included, as their bytes.
QList<QByteArray> picturesOf(const rtf::Document &d)
{
    QList<QByteArray> out;
    auto take = [&](const rtf::Paragraph &p) {
        for (const rtf::Run &r : p.runs)
            if (r.isPicture)
                out << r.picture.data;
    };
    rtf::forEachParagraph(d, take);
    return out;
}

// The pictures the templates file gives every document made from it (the
// house logo); none when it cannot be read whole.
QList<QByteArray> templatePictures()
{
    const QString path = DataFile(QStringLiteral("Headings.rtf"));
    QFile file(path);
    if (RegularFile::isSpecial(path) || !LibraryFile::fits(path) || !RegularFile::open(file, QIODevice::ReadOnly))
        return {};
    try {
        const QByteArray bytes = RegularFile::readAtMost(file, LibraryFile::kMaxBytes);
        return LibraryFile::isWhole(bytes) ? picturesOf(rtf::RtfReader::read(bytes)) : QList<QByteArray>();
    } catch (const AppError &) {
        return {};
    }
}

} // namespace

int frmRichText::StoredPictureCount() const
{
    const QList<QByteArray> logos = templatePictures();
    const QList<QByteArray> stored = picturesOf(rtbRoof->TextModel());
    return int(std::count_if(stored.cbegin(), stored.cend(),
                             [&](const QByteArray &p) { return !logos.contains(p); }));
}

namespace {

// Whether a kind's section holds a document; a lost start marker counts as
// holding one, so that nothing is dropped.
bool sectionHolds(const QString &text, const StoreSection &s)
{
    qsizetype start = 0;
    if (s.startMarker) {
        const qsizetype at = text.indexOf(QLatin1String(s.startMarker), 0, Qt::CaseInsensitive);
        if (at < 0)
            return true;
        start = at + qstrlen(s.startMarker) + 1;
        // Past the CR: the section starts after its LF.
        if (start < text.size() && text[start] == QLatin1Char('\n') && text[start - 1] == QLatin1Char('\r'))
            ++start;
    }
    const qsizetype end = text.indexOf(QLatin1String(s.endMarker), 0, Qt::CaseInsensitive);
    return end != start;
}

} // namespace

bool frmRichText::StoreHoldsADocument() const
{
    const QString text = rtbRoof->Text();
    if (text.isEmpty())
        return false;
    return std::any_of(std::begin(kStore), std::end(kStore), [&](const StoreSection &s) { return sectionHolds(text, s); });
}

QStringList frmRichText::StoredDocumentKinds() const
{
    QStringList kinds;
    const QString text = rtbRoof->Text();
    if (text.isEmpty())
        return kinds;
    for (const StoreSection &s : kStore)
        if (sectionHolds(text, s))
            kinds << DocumentKindName(QLatin1String(s.type));
    return kinds;
}

QList<frmRichText::HeldDocument> frmRichText::DocumentsHeldIn(const QByteArray &rtf)
{
    QList<HeldDocument> out;
    if (rtf.isEmpty())
        return out;
    rtf::Document d;
    try {
        d = rtf::RtfReader::read(rtf);
    } catch (const AppError &) {
        return out;
    }
    // The text as the store shows it (paragraphs ended by CR LF), and where
    // in it each picture of the documents' own stands.
    QString text;
    QList<qsizetype> pictureAt;
    const QList<QByteArray> logos = templatePictures();
    auto add = [&](const rtf::Paragraph &p) {
        for (const rtf::Run &r : p.runs) {
            if (r.isPicture && !logos.contains(r.picture.data))
                pictureAt << text.size();
            text += r.text;
        }
        text += QStringLiteral("\r\n");
    };
    rtf::forEachParagraph(d, add);
    for (const StoreSection &s : kStore) {
        if (!sectionHolds(text, s))
            continue;
        const qsizetype from = s.startMarker ? text.indexOf(QLatin1String(s.startMarker), 0, Qt::CaseInsensitive) : 0;
        const qsizetype to = text.indexOf(QLatin1String(s.endMarker), 0, Qt::CaseInsensitive);
        HeldDocument held{DocumentKindName(QLatin1String(s.type)), 0};
        if (from >= 0 && to >= 0)
            held.pictures = int(std::count_if(pictureAt.cbegin(), pictureAt.cend(),
                                              [&](qsizetype at) { return at >= from && at < to; }));
        out << held;
    }
    return out;
}

QString frmRichText::DocumentKindName(const QString &type)
{
    return type == QLatin1String("Certifaction") ? QStringLiteral("Certification") : type;
}

qint64 frmRichText::storedPictureBytesBesidesOpenDocument()
{
    const qint64 all = rtbRoof->pictureBytes();
    const StoreSection *s = storeSection(gDocumentType);
    if (!s || all == 0)
        return all;
    // Found as selectSection finds it; a lost marker subtracts nothing.
    int start = 0;
    if (s->startMarker) {
        const QString marker = QLatin1String(s->startMarker);
        const int at = rtbRoof->Find(marker, 0, -1, RichTextBox::rtfNoHighlight);
        if (at < 0)
            return all;
        start = at + int(marker.size()) + 1;
    }
    const int end = rtbRoof->Find(QLatin1String(s->endMarker), 0, -1, RichTextBox::rtfNoHighlight);
    if (end < start)
        return all;
    return all - rtbRoof->pictureBytes(start, end);
}

void frmRichText::CopyMyrtf1_To_rtbRoof()
{
    storeMyrtf1();
}

bool frmRichText::storeMyrtf1()
{
    const StoreSection *s = storeSection(gDocumentType);
    const QString marker = s ? storeMarkerIn(myrtf1->Text()) : QString();
    if (!marker.isEmpty()) {
        show();
        MsgBox(QStringLiteral("This document holds the text \"") + marker
                   + QStringLiteral("\", which marks the end of a document kept with the job.\r\n"
                                    "Change that text, then save the document again."),
               MsgBoxStyle::vbExclamation, QStringLiteral("Document not saved"));
        return false;
    }
    if (rtbRoof->Text().size() < 5)
        rtbRoof->setText(kEmptyStore);
    show();
    myrtf1->setSelStart(0);
    myrtf1->setSelLength(int(myrtf1->Text().size()));
    if (s) {
        selectSection(rtbRoof, *s);
        // handed over as a model: the save converts the job's documents once
        rtbRoof->setSelParagraphs(myrtf1->selectionModel());
        *s->saved = true;
    }
    myrtf1->setSelStart(0);
    return true;
}

bool frmRichText::storeAndSaveJob(bool printed)
{
    const std::shared_ptr<const QTextDocument> before = rtbRoof->contentSnapshot();
    const QList<rtf::CountDamage> damage = rtbRoof->ReadDamage();
    const StoreSection *s = storeSection(gDocumentType);
    const bool wasSaved = s && *s->saved;
    if (!storeMyrtf1()) {
        // Nothing was stored, so nothing may be saved as if it were.
        gLastSaveSucceeded = false;
        return false;
    }
    if (printed)
        FillPrintedDocuments();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Show();
    desk->repaint();
    // The document is in the store: a save without the store's documents
    // would drop it as saved.
    const QPointer<TEGDESK> saving(desk);
    desk->mSavingStoredDocument = true;
    desk->mnuSave();
    if (saving)
        saving->mSavingStoredDocument = false;
    if (gLastSaveSucceeded) {
        // The job file holds the document: nothing in the writer is unsaved.
        gDocNeedsSaving = false;
        gDocumentOpen = false;
        gParagraphsChanged = false;
        gDocTextChanged = false;
        gDocChanged = false;
        mRefusedPrintedText.reset();
        return true;
    }
    // A document counts as saved only once the job file holding it is on
    // the disk: the job goes back to what its file holds, and the document
    // stays in the writer, unsaved, for the close and New to ask about.
    rtbRoof->restoreContent(*before);
    rtbRoof->setReadDamage(damage); // still as read: the next save asks again
    if (s)
        *s->saved = wasSaved;
    // The save showed the estimate; the writer comes back in front with the
    // text, the estimate behind it for customer boxes the save asked for.
    show();
    raise();
    activateWindow();
    return false;
}

void frmRichText::LoadSavedDocument(const QString &document)
{
    int line = 0;
    try {
        line = 10;
        myrtf1->setText(QString());
        show();
        line = 15;
        // Named before the document is looked for: damage may have taken its end.
        const QString damage = StoreDamage(document);
        const QString job = Forms::get<TEGDESK>()->Job().documentsFile();
        if (!damage.isEmpty() && ToldOnce::first(QStringLiteral("damaged document"), job, damage.toUtf8()))
            LogError(basRtfRandom::InvalidFileFormat,
                     QStringLiteral("The job \"%1\" was read with damage.\r\n%2\r\nSaving the job asks first.")
                         .arg(QDir::toNativeSeparators(job), damage),
                     QStringLiteral("Sub LoadSavedDocument"), line);
        line = 20;
        if (const StoreSection *s = storeSection(document)) {
            selectSection(rtbRoof, *s);
            line = 30;
            myrtf1->setSelParagraphs(rtbRoof->selectionModel());
        }
        line = 40;
        myrtf1->setSelStart(0);

    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub LoadSavedDocument"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub LoadSavedDocument"), line);
    }
}

void frmRichText::FillPrintedDocuments()
{
    const StoreSection *s = storeSection(gDocumentType);
    if (!s)
        return;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->DocGrid->setRow(s->gridRow);
    desk->DocGrid->setCol(3);
    desk->DocGrid->setCellPicture(TEGDESK::documentPicture(173));
    desk->DocGrid->setCellPictureAlignment(4);
    *s->printedDate = Format(Clock::today(), QStringLiteral("MM/DD/YYYY"));
    *s->printed = true;
}

void frmRichText::SaveDocument()
{
    int line = 0;
    try {
        line = 10;
        hide();
        line = 20;
        if (!storeAndSaveJob(false))
            show();
    } catch (const AppError &e) {
        gLastSaveSucceeded = false;
        show();
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub SaveDocument"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub SaveDocument"), line);
    }
}
