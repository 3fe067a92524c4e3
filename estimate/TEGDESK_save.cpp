// Saving the estimate to its job file: the Save and Save As commands, the
// save-by choice with its required boxes, and FileSave, which gathers the
// job from the window and writes it.
#include "estimate/TEGDESK.h"

#include "app/mBasVistaPaths.h"
#include "addressbook/frmPhone.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "editor/frmRichText.h"
#include "estimate/basEveryProject.h"
#include "estimate/basRtfRandom.h"
#include "estimate/JobSavePlan.h"
#include "estimate/cNumber.h"
#include "options/Backuper.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

#include <QDir>
#include <QFileInfo>

using basRtfRandom::RecordText;

namespace {

const QColor kWhite(255, 255, 255);
constexpr int kStopStyle = 272; // OK, stop icon, second button default
constexpr int kMeasureListWidth = 75;

// A typed part of a built file name: characters that would make a path,
// or that no file name may hold, become "_".
QString safeNamePart(const QString &typed)
{
    QString out = typed;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return out;
}

// A job read from a file whose name holds letters its record could not hold
// (older saves stored them as "?") builds a name with "_" in their place: it
// is still that job, saved under the name it was opened from.
QString keptJobName(const QString &built, const QString &jobFile)
{
    if (jobFile.isEmpty())
        return built;
    const QString opened = QFileInfo(jobFile).fileName();
    const QString asStored = safeNamePart(codepage::toUnicode(codepage::fromUnicode(opened)));
    return opened != built && asStored == built ? opened : built;
}

// A measurement list that does not fit its field keeps its whole entries:
// it is cut after the last "," that fits.
QString fitMeasureList(const QString &list, bool *shortened)
{
    *shortened = list.size() > kMeasureListWidth;
    if (!*shortened)
        return list;
    const qsizetype comma = list.left(kMeasureListWidth).lastIndexOf(QLatin1Char(','));
    return comma < 0 ? QString() : list.left(comma + 1);
}

// Currency of a cell that the system's conversion accepts; 0 otherwise.
Currency cellCurrency(const QString &text)
{
    try {
        return text.trimmed().isEmpty() ? Currency() : CCur(text);
    } catch (const AppError &) {
        return Currency();
    }
}

frmDetailCost *loadedDetailCost()
{
    return dynamic_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
}

frmPricePerSqCosting *loadedPerSqCosting()
{
    return dynamic_cast<frmPricePerSqCosting *>(Forms::find(QStringLiteral("frmPricePerSqCosting")));
}

// A costing window holds prices typed since the job was opened or saved.
bool costingTypedSinceOpen()
{
    auto *detail = loadedDetailCost();
    auto *perSq = loadedPerSqCosting();
    return (detail && detail->mGridsAreDirty) || (perSq && perSq->mGridsAreDirty);
}

// A cell still being typed counts as typed before the plan is made.
void commitCostingEditors()
{
    if (auto *detail = loadedDetailCost())
        detail->commitOpenEditor();
    if (auto *perSq = loadedPerSqCosting())
        perSq->commitOpenEditor();
}

// A ridge or starter box: a whole number of 16 bits, or the save stops.
qint16 perSquareValue(TextBox *box, const QString &name)
{
    try {
        return CInt(box->Text());
    } catch (const AppError &) {
        MsgBox(QStringLiteral("%1 must be a whole number from -32768 to 32767.\r\n"
                              "The estimate was not saved.")
                   .arg(name),
               MsgBoxStyle::vbExclamation, QStringLiteral("Save"));
        throw TEGDESK::SaveStopped();
    }
}

} // namespace

// The documents in grid order, with where each keeps its state.
const std::array<TEGDESK::DocumentSlot, 5> &TEGDESK::documentSlots()
{
    using S = basRtfRandom::SharedBidFields;
    static const std::array<DocumentSlot, 5> table{{
        {1, &gProposalSaved, &gProposalPrinted, &gProposalPrintedDate, &gProposalMade, &S::ProposalSaved,
         &S::ProposalPrinted, &S::ProposalDate, &S::ProposalPrintedDate, &S::ProposalAmount},
        {2, &gChangeOrderSaved, &gChangeOrderPrinted, &gChangeOrderPrintedDate, &gChangeOrderMade,
         &S::ChangeOrderSaved, &S::ChangeOrderPrinted, &S::ChangeOrderDate, &S::ChangeOrderPrintedDate,
         &S::ChangeOrderAmount},
        {3, &gInvoiceSaved, &gInvoicePrinted, &gInvoicePrintedDate, &gInvoiceMade, &S::InvoiceSaved,
         &S::InvoicePrinted, &S::InvoiceDate, &S::InvoicePrintedDate, &S::InvoiceAmount},
        {4, &gLetterSaved, &gLetterPrinted, &gLetterPrintedDate, &gLetterMade, &S::LetterSaved,
         &S::LetterPrinted, &S::LetterDate, &S::LetterPrintedDate, nullptr},
        {5, &gCertificationSaved, &gCertificationPrinted, &gCertificationPrintedDate, &gCertificationMade,
         &S::CertificationSaved, &S::CertificationPrinted, &S::CertificationDate,
         &S::CertificationPrintedDate, nullptr},
    }};
    return table;
}

QString TEGDESK::todayShortDate()
{
    return Format(Clock::today(), QStringLiteral("m/d/yyyy"));
}

// ---- Save-by choice ---------------------------------------------------

void TEGDESK::optLastName_Click()
{
    try {
        if (!optLastName->Value())
            return;
        gSaveByMode = 1;
        lblCustomerInfo[2]->setCaption(QStringLiteral("Address"));
        if (!txtLname->Text().trimmed().isEmpty() && !txtFname->Text().isEmpty()
            && !txtAddress->Text().isEmpty()) {
            resetRequiredFields();
            return;
        }
        for (TextBox *t : {txtFname, txtLname, txtAddress})
            setBackColor(t, RequiredFieldColor);
        if (isVisible() && txtFname->isVisible() && txtFname->isEnabled())
            txtFname->setFocus();
        setBackColor(txtJobAddress, kWhite);
        setBackColor(txtCompany, kWhite);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("optLastName_Click %1 %2").arg(e.number()).arg(e.description()));
    }
}

void TEGDESK::optCompany_Click()
{
    try {
        if (!optCompany->Value())
            return;
        gSaveByMode = 0;
        lblCustomerInfo[2]->setCaption(QStringLiteral("Company Address"));
        if (!txtCompany->Text().isEmpty() && !txtAddress->Text().isEmpty() && !txtJobAddress->Text().isEmpty()) {
            resetRequiredFields();
            return;
        }
        for (TextBox *t : {txtCompany, txtJobAddress, txtAddress})
            setBackColor(t, RequiredFieldColor);
        setBackColor(txtFname, kWhite);
        setBackColor(txtLname, kWhite);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("optCompany_Click %1 %2").arg(e.number()).arg(e.description()));
    }
}

void TEGDESK::resetRequiredFields()
{
    const int line = 0;
    try {
        if (gSaveByMode != 0 && gSaveByMode != 1)
            return;
        for (TextBox *t : {txtFname, txtLname, txtAddress, txtCompany, txtJobAddress})
            setBackColor(t, kWhite);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub resetRequiredFields"), line, e.number(),
                    e.description());
        MsgBox(QStringLiteral("Error %1 %2 %3 Sub resetRequiredFields, Line: %4")
                   .arg(e.number())
                   .arg(objectName(), e.description())
                   .arg(line));
    }
}

// The mode's required boxes, each needing text once trimmed. On a missing
// one: the message, the cursor in the first empty box, and false.
bool TEGDESK::checkRequiredBoxes(bool saveAs)
{
    const QString tail = saveAs ? QString() : QStringLiteral("   ");
    QList<TextBox *> order;
    QString message, title;
    if (gSaveByMode == 0) {
        order = {txtCompany, txtAddress, txtJobAddress};
        message = QStringLiteral("Company Name, Company Address and Job Address  required") + tail;
        title = QStringLiteral("Save by Company Name");
    } else if (gSaveByMode == 1) {
        order = {txtLname, txtAddress, txtFname};
        message = QStringLiteral("First Name, Last Name and Address required") + tail;
        title = QStringLiteral("Save by Last Name");
    } else {
        return true;
    }
    TextBox *empty = nullptr;
    for (TextBox *t : order)
        if (!empty && t->Text().trimmed().isEmpty())
            empty = t;
    if (!empty)
        return true;
    MsgBox(message, kStopStyle, title);
    if (isVisible() && empty->isVisible() && empty->isEnabled())
        empty->setFocus();
    return false;
}

// The file name from the customer block, as Save (saveAs false) or Save
// As builds it; empty for a mode that is neither.
QString TEGDESK::BuildJobFileName(bool saveAs) const
{
    const bool byCompany = gSaveByMode == 0;
    if (!byCompany && gSaveByMode != 1)
        return QString();
    const bool lot = !txtLotNumber->Text().isEmpty();
    const bool plan = !txtPlanNumber->Text().isEmpty();
    // Save by company trims every part; the other three join them as typed.
    auto part = [&](TextBox *box) {
        return safeNamePart(byCompany && !saveAs ? box->Text().trimmed() : box->Text());
    };
    const QString who = byCompany ? part(txtCompany) : part(txtLname);
    const QString where = byCompany ? part(txtJobAddress) : part(txtAddress);
    const QString lotText = part(txtLotNumber);
    const QString planText = part(txtPlanNumber);
    QString name;
    if (!lot && !plan)
        name = who + QLatin1Char(' ') + where;
    else if (!lot)
        name = who + QStringLiteral(" Plan ") + planText + QStringLiteral(", ") + where;
    else if (!plan)
        name = who + (byCompany && !saveAs ? QStringLiteral(" Lot# ") : QStringLiteral(" Lot ")) + lotText
            + QStringLiteral(", ") + where;
    else if (byCompany && saveAs)
        name = who + QLatin1Char(' ') + lotText + QStringLiteral(", Plan ") + planText + QStringLiteral(", ") + where;
    else
        name = who + QStringLiteral(" Lot ") + lotText + QStringLiteral(", Plan ") + planText + QStringLiteral(", ")
            + where;
    return name + QStringLiteral(".bid");
}

// ---- Save and Save As ---------------------------------------------------

void TEGDESK::mnuSave()
{
    int line = 0;
    try {
        line = 10;
        if (!checkRequiredBoxes(false)) {
            gLastSaveSucceeded = false;
            return;
        }
        line = 20;
        QString name = keptJobName(BuildJobFileName(false), mJob.jobFile());
        // Two jobs can build one name (two customers of one name and
        // street): replacing another job's file needs the user's word.
        const QString path = RootFile(name);
        if (!name.isEmpty() && QFileInfo(path).isFile() && !isJobFile(path)) {
            line = 30;
            // A link there is named by the file it ends at: that file is the one replaced.
            const RegularFile::WriteTarget where = RegularFile::writeTarget(path);
            const QString shown =
                where.linked ? QDir::toNativeSeparators(QFileInfo(where.path).absoluteFilePath()) : name;
            const QString deleted = documentsReplacing(path);
            const MsgBoxResult answer = MsgBox(
                QStringLiteral("A job file named \"%1\" already exists.\r\n%2Do you want to replace it?")
                    .arg(shown, deleted.isEmpty() ? QString() : deleted + QStringLiteral("\r\n")),
                MsgBoxStyle::vbYesNo + MsgBoxStyle::vbExclamation + MsgBoxStyle::vbDefaultButton2,
                QStringLiteral("Save"));
            if (answer != MsgBoxResult::Yes) {
                gLastSaveSucceeded = false;
                return;
            }
        }
        line = 40;
        if (!FileSave(name, false)) {
            gLastSaveSucceeded = false;
            return;
        }
        line = 50;
        const bool byCompany = gSaveByMode == 0;
        const QString who = (byCompany ? txtCompany : txtLname)->Text().trimmed();
        const QString where = (byCompany ? txtJobAddress : txtAddress)->Text().trimmed();
        ShowNoticePicture(this, picBtmMsg,
                          QStringLiteral("The ") + who + QStringLiteral(" Job at ") + where
                              + QStringLiteral("\r\n Has been saved"),
                          false);
        line = 60;
        if (gSaveCancelled) {
            gSaveCancelled = false;
            hide();
            showDownloadWindow(true);
        }
        gLastSaveSucceeded = true;
    } catch (const AppError &e) {
        gLastSaveSucceeded = false;
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub mnuSave"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub menuSave"), line);
    }
}

// What the job file at path holds that the job shown does not, as the
// question before replacing it names it ("It holds a Letter with 2
// pictures and a Proposal: replacing it deletes them."); empty when it
// holds nothing more, or cannot be read.
QString TEGDESK::documentsReplacing(const QString &path)
{
    QByteArray theirs;
    try {
        QString quick, documents, costing;
        QList<JobReadDamage> damage;
        if (basRtfRandom::IsCurrentLayoutFile(path)) {
            BidRecord record;
            ReadJobFileStrings(path, record, quick, documents, costing, &damage, &theirs);
        } else {
            OldBidRecord record;
            ReadOldJobFileStrings(path, record, quick, documents, &damage, &theirs);
        }
        if (theirs.isEmpty())
            theirs = documents.toLatin1();
    } catch (const AppError &) {
        return QString();
    }
    frmRichText *writer = Forms::get<frmRichText>();
    QStringList ours = writer->StoredDocumentKinds();
    if (mKeptDocuments)
        for (const frmRichText::HeldDocument &d : frmRichText::DocumentsHeldIn(mKeptDocuments->toLatin1()))
            ours << d.kind;
    QStringList named;
    for (const frmRichText::HeldDocument &d : frmRichText::DocumentsHeldIn(theirs)) {
        if (ours.contains(d.kind))
            continue;
        const bool vowel = QStringLiteral("AEIOU").contains(d.kind.left(1));
        QString one = (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + d.kind;
        if (d.pictures > 0)
            one += d.pictures == 1 ? QStringLiteral(" with 1 picture") : QStringLiteral(" with %L1 pictures").arg(d.pictures);
        named << one;
    }
    if (named.isEmpty())
        return QString();
    QString list = named.first();
    for (qsizetype i = 1; i < named.size(); ++i)
        list += (i == named.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ")) + named[i];
    return QStringLiteral("It holds %1: replacing it deletes %2.")
        .arg(list, named.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

void TEGDESK::mnuSaveAs_Click()
{
    int line = 0;
    try {
        line = 10;
        if (!checkRequiredBoxes(true))
            return;
        line = 20;
        Dialogs::FileRequest request;
        request.save = true;
        request.owner = this;
        request.title = QStringLiteral("Select a Bid File to save");
        request.filter = QStringLiteral("Bid Files (*.bid)|*.bid|All Files(*.*)|*.*");
        request.filterIndex = 1;
        request.initDir = gDataRoot;
        request.fileName = BuildJobFileName(true);
        line = 30;
        const std::optional<Dialogs::FileAnswer> answer = Dialogs::getFile(request);
        if (!answer)
            return;
        line = 40;
        QString path = answer->path.trimmed();
        FileSave(path, true);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub mnuSaveAs_Click"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub mnuSaveAs_Click"), line);
    }
}

// The plan of what a save writes of a job read with damage, made from
// the documents the store holds now (shown, as the save would write them).
JobSavePlan TEGDESK::savePlan(const QByteArray &shown, bool documentsGo, const QString &target) const
{
    frmRichText *writer = Forms::get<frmRichText>();
    JobSavePlan::State s;
    s.damage = mJobReadDamage;
    s.target = target;
    s.leftovers = mJob.leftoversFor(target);
    // Documents left out of the file are not written, damaged or whole.
    if (!documentsGo) {
        s.damage.removeIf(aboutDocuments);
        return JobSavePlan(s);
    }
    s.storeDamage = writer->StoreDamage(QString(), true);
    s.documentsKept = mKeptDocuments.has_value();
    s.documentsStored = s.documentsKept && shown != mDocumentsAtOpen;
    if (s.documentsStored)
        s.storedKinds = writer->StoredDocumentKinds();
    s.costingKept = mKeptCosting.has_value();
    s.costingTyped = s.costingKept && costingTypedSinceOpen();
    return JobSavePlan(s);
}

// Once the file is written: what it holds as the window showed it is
// asked about no more; a part it holds as it was read stays held so, and
// named, until a save writes the window's in its place.
void TEGDESK::keepPlannedParts(const JobSavePlan &plan, bool documentsWent)
{
    if (documentsWent) {
        Forms::get<frmRichText>()->rtbRoof->setReadDamage({});
        if (plan.documents() == JobSavePlan::Source::Shown) {
            mKeptDocuments.reset();
            mDocumentsAtOpen.clear();
        }
    }
    if (plan.costing() == JobSavePlan::Source::Shown)
        mKeptCosting.reset();
    mJobReadDamage.removeIf([&](const JobReadDamage &d) {
        if (!documentsWent && aboutDocuments(d))
            return false;
        return !((d.kept == JobReadDamage::Part::Documents && mKeptDocuments)
                 || (d.kept == JobReadDamage::Part::Costing && mKeptCosting) || d.leftOver);
    });
}

bool TEGDESK::isJobFile(const QString &path) const
{
    return !mJob.jobFile().isEmpty() && JobBinding::sameFile(path, mJob.jobFile());
}

bool TEGDESK::aboutDocuments(const JobReadDamage &d)
{
    // The reader names each part's faults by the part ("The documents ...").
    return d.kept == JobReadDamage::Part::Documents || d.pictureCounts
        || d.what.startsWith(QLatin1String("The documents"));
}

std::optional<bool> TEGDESK::documentsMayGoTo(const QString &target)
{
    frmRichText *writer = Forms::get<frmRichText>();
    if (!mKeptDocuments && !writer->StoreHoldsADocument())
        return true;
    switch (mJob.documentsInto(target, BuildJobFileName(false))) {
    case JobBinding::Into::Freely:
        return true;
    case JobBinding::Into::LeftOut:
        // That file's No stands for the job as it is; a document the
        // writer stores now is asked about anew.
        if (!mSavingStoredDocument)
            return false;
        break;
    case JobBinding::Into::Ask:
        break;
    }
    const QString &from = mJob.documentsFile();
    QStringList kinds = writer->StoredDocumentKinds();
    if (kinds.isEmpty())
        for (const DocumentSlot &d : documentSlots())
            if (*d.saved)
                kinds << DocGrid->TextMatrix(d.row, 0);
    QString which = kinds.isEmpty() ? QStringLiteral("The documents") : QStringLiteral("The ") + kinds.first();
    for (qsizetype i = 1; i < kinds.size(); ++i)
        which += (i == kinds.size() - 1 ? QStringLiteral(" and the ") : QStringLiteral(", the ")) + kinds[i];
    const bool one = kinds.size() == 1;
    if (mKeptDocuments) {
        which += one ? QStringLiteral(", kept unread as the file holds it,")
                     : QStringLiteral(", kept unread as the file holds them,");
    } else if (const int pictures = writer->StoredPictureCount(); pictures > 0) {
        which += pictures == 1 ? QStringLiteral(" (1 picture)") : QStringLiteral(" (%L1 pictures)").arg(pictures);
    }
    // Two files of one name are told apart by their folders.
    const bool oneName = QFileInfo(from).fileName() == QFileInfo(target).fileName();
    auto named = [&](const QString &path) {
        return oneName ? QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) : QFileInfo(path).fileName();
    };
    const QString source = named(from), written = named(target);
    QString prompt = QStringLiteral("%1 %2 to the job \"%3\".\r\nSave %4 in \"%5\" too?\r\n\r\n")
                         .arg(which, one ? QStringLiteral("belongs") : QStringLiteral("belong"), source,
                              one ? QStringLiteral("it") : QStringLiteral("them"), written);
    if (mSavingStoredDocument)
        prompt += QStringLiteral("No leaves \"%1\" unsaved, and the document in the writer.").arg(written);
    else if (QFileInfo(from).isFile())
        prompt += QStringLiteral("No saves \"%1\" without %2; %3 in \"%4\" only.")
                      .arg(written, one ? QStringLiteral("it") : QStringLiteral("them"),
                           one ? QStringLiteral("it stays") : QStringLiteral("they stay"), source);
    else
        prompt += QStringLiteral("No saves \"%1\" without %2.").arg(written, one ? QStringLiteral("it") : QStringLiteral("them"));
    const MsgBoxResult answer = MsgBox(
        prompt, MsgBoxStyle::vbYesNo + MsgBoxStyle::vbExclamation + MsgBoxStyle::vbDefaultButton2, QStringLiteral("Save"));
    if (answer == MsgBoxResult::Yes)
        return true;
    if (mSavingStoredDocument)
        return std::nullopt;
    return false;
}

// ---- FileSave -------------------------------------------------------------

bool TEGDESK::FileSave(QString &MyFile, bool bfromFileSave)
{
    int line = 0;
    // The save unloads the address book: a contact typed there is asked
    // about first, as the book's own close asks, whether the book is shown
    // or hidden behind the e-mail window it opened; Cancel stops the save.
    auto *book = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
    if (book && !book->askToSaveContact())
        return false;
    const frmPhone::KeptBook keptBook(book);
    // Drawing and the saving flag end with the save, on every way out.
    // Drawing stops only once the save's questions are answered: the
    // estimate stands behind them.
    std::optional<WindowUpdateLock> drawing;
    struct SavingFlag {
        SavingFlag() { gSavingEstimate = true; }
        ~SavingFlag() { gSavingEstimate = false; }
    };
    const QString bare = MyFile.trimmed();
    if (MyFile.isEmpty() || (!bfromFileSave && (bare.isEmpty() || bare == QLatin1String(".")
                                                || bare == QLatin1String("..")))) {
        MsgBox(QStringLiteral("You must enter a file name to save a file"), MsgBoxStyle::vbExclamation,
               QStringLiteral("Missing File Name"));
        return false;
    }
    try {
        line = 25;
        const QString target = bfromFileSave ? MyFile : RootFile(MyFile);
        const std::optional<bool> documentsGo = documentsMayGoTo(target);
        if (!documentsGo)
            return false;
        // Pictures go as their own bytes: half the size of hex, and quick.
        frmRichText *writer = Forms::get<frmRichText>();
        const QByteArray shown = *documentsGo ? writer->rtbRoof->TextRTFBinaryBytes() : writer->EmptyStoreBytes();
        // A job read with damage is written by its plan, on the user's word
        // to the plan's own words: No leaves the file as it is.
        if (mKeptCosting)
            commitCostingEditors();
        const JobSavePlan plan = savePlan(shown, *documentsGo, target);
        if (plan.asks()) {
            if (MsgBox(plan.question(mJob.readFile(), target),
                       MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2, App::Title())
                != MsgBoxResult::Yes)
                return false;
        }
        drawing.emplace(this);
        line = 30;
        SavingFlag saving;
        if (QWidget *book = Forms::find(QStringLiteral("frmPhone")))
            Forms::unload(book);
        line = 50;
        LoadStringsFromArray();
        line = 60;
        saveCostingBlock(gDetailPricingMode);
        line = 70;
        GridQuick->setRow(1);
        GridQuick->setCol(1);
        GridQuick->setRowSel(GridQuick->Rows() - 1);
        GridQuick->setColSel(GridQuick->Cols() - 1);
        gQuickGridText = GridQuick->Clip();
        GridQuick->setRow(0);
        GridQuick->setCol(0);
        line = 80;
        RefreshJobCostGrid();
        line = 90;
        BidRecord record;
        fillCustomerFields(record);
        line = 100;
        fillJobCostFields(record);
        line = 110;
        if (*documentsGo)
            fillDocumentFields(record);
        line = 130;
        fillSettingsFields(record);
        line = 150;
        if (!bfromFileSave)
            MyFile = RootFile(MyFile);
        line = 160;
        std::optional<savefile::FileLock> turn;
        askIfJobFileChanged(MyFile, turn, drawing);
        const QString &costing =
            plan.costing() == JobSavePlan::Source::AsFileHeld ? *mKeptCosting : gDetailCostData;
        EncodedFile::Version written;
        if (plan.documents() == JobSavePlan::Source::AsFileHeld)
            WriteJobFileStrings(MyFile, record, gQuickGridText, *mKeptDocuments, costing, plan.after(), &written);
        else
            basRtfRandom::WriteJobFileRichText(MyFile, record, gQuickGridText, shown, costing, plan.after(),
                                               &written);
        // The job shown is now a saved one (the address book asks before
        // another customer's name goes onto it). Documents left out stay
        // listed, stored and their own job's, and the writer keeps its text.
        mJob.saved(MyFile, BuildJobFileName(false), *documentsGo,
                   mKeptDocuments || writer->StoreHoldsADocument());
        mJob.setVersion(written);
        turn.reset();
        keepPlannedParts(plan, *documentsGo);
        // Change marks go only once the file holds the job.
        costingBlockWritten(gDetailPricingMode);
        if (*documentsGo)
            showSavedDocuments();
        // The writer's text is not in the store unless the writer put it
        // there (its own save clears its marks): it stays asked about.
        showJobCaption(gSaveByMode != 0);
        line = 180;
        // Loaded hidden: the link files the customer through its boxes and buttons.
        frmPhone::Load();
        line = 190;
        if (gSaveByMode == 1) {
            gAddressBookView = 1;
            basEveryProject::saveCustomerInfo(record.LastName.value_or(QString()).trimmed(),
                                              record.FirstName.value_or(QString()).trimmed(),
                                              record.Address.value_or(QString()).trimmed());
        } else {
            gAddressBookView = 0;
            basEveryProject::CustomerInfoByCompany(record.CompanyName.value_or(QString()).trimmed(),
                                                   record.JobAddress.value_or(QString()).trimmed());
        }
        line = 200;
        markJobClean();
        line = 210;
        resetRequiredFields();
        FormatToCurrency();
        AddToRecentFileList(MyFile);
        line = 220;
        copyToFlashDrive(MyFile);
    } catch (const SaveStopped &) {
        return false;
    } catch (const AppError &e) {
        ReportError(QStringLiteral("myfile : ") + MyFile + QStringLiteral("\r\n") + gSystemInfoText, objectName(),
                    QStringLiteral("FileSave"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("FileSave"), line);
        return false;
    }
    drawing.reset();
    reportShortenedLists();
    return true;
}

void TEGDESK::fillCustomerFields(BidRecord &r)
{
    auto trimmed = [](TextBox *box) { return RecordText(box->Text().trimmed()); };
    r.LayoutMark = QStringLiteral("10");
    r.LastName = trimmed(txtLname);
    r.FirstName = trimmed(txtFname);
    r.Address = trimmed(txtAddress);
    r.City = trimmed(txtCity);
    r.State = trimmed(txtState);
    r.Zip = trimmed(txtZip);
    r.Phone = trimmed(txtphone);
    r.WorkPhone = trimmed(txtWPhone);
    r.Notes = trimmed(txtNotes);
    r.CellPhone = trimmed(txtCell);
    r.Pager = trimmed(txtPager);
    r.Email = trimmed(txtEmail);
    // A date is stored in the short date form; text that is no date as typed.
    const QString date = txtdate->Text().trimmed();
    if (!txtdate->Text().isEmpty())
        r.BidDate = IsDate(date) ? Format(CDate(date).date(), QStringLiteral("m/d/yyyy")) : date;
    r.LotNumber = trimmed(txtLotNumber);
    r.PlanNumber = trimmed(txtPlanNumber);
    r.PricePerSquare = CCur(Val(Grid->TextMatrix(10, 2)));
    if (!txtRidgePerSq->Text().isEmpty())
        r.RidgePerSquare = perSquareValue(txtRidgePerSq, QStringLiteral("Ridge per square"));
    if (!txtStarterPerSq->Text().isEmpty())
        r.StarterPerSquare = perSquareValue(txtStarterPerSq, QStringLiteral("Starter per square"));
    r.TotalSquares = mNumbers->totsquares();
    r.HipLength = mNumbers->Hip();
    r.ValleyLength = mNumbers->Valley();
    r.EaveLength = mNumbers->Eave();
    r.RakeLength = mNumbers->Gable();
    r.TopRidgeLength = mNumbers->TopRidge();
    r.RoofSquares = mNumbers->Squares();
    r.TotalPriceValue = mNumbers->TotPrice();
    r.ExtrasValue = mNumbers->Extras();
    r.GrandTotalValue = mNumbers->GrandTotal();
    cboPitch->setEnabled(true);
    r.PitchIndex = Currency::fromInt(cboPitch->ListIndex());
    r.AddPitch = qint16(ckPitch->Value());
    r.Fax = trimmed(txtFax);
    r.CompanyName = trimmed(txtCompany);
    r.JobAddress = trimmed(txtJobAddress);
    r.JobCity = trimmed(txtJobCity);
    // Left zero when empty, as files without the field have it.
    if (!txtJobState->Text().trimmed().isEmpty())
        r.JobState = trimmed(txtJobState);
    r.SaveByMode = gSaveByMode;
    r.StarterOnRakes = ckStarterOnRakes->Value() != 0;
    r.RidgeOnRakes = ckRidgeOnRakes->Value() != 0;
}

void TEGDESK::fillJobCostFields(BidRecord &r)
{
    for (int row = 1; row <= 15; ++row)
        r.JobCostMaterial[row] = Grid->TextMatrix(row, 1);
    for (int row = 1; row <= 15; ++row)
        r.JobCostUnits[row] = row <= 9 ? cellCurrency(Grid->TextMatrix(row, 2)) : CCur(Val(Grid->TextMatrix(row, 2)));
    for (int row = 1; row <= 8; ++row)
        r.JobCostDivisor[row] = cellCurrency(Grid->TextMatrix(row, 3));
    for (int row = 9; row <= 15; ++row)
        r.JobCostDivisorText[row] = Grid->TextMatrix(row, 3);
    for (int row = 1; row <= 15; ++row)
        r.JobCostDescription[row] = Grid->TextMatrix(row, 4);
    r.Reserved746 = basRtfRandom::EncodeRoofOptions(roofOptions());
    mShortenedLists.clear();
    const struct {
        const QString *list;
        RecordText *field;
        const char *name;
    } lists[] = {{&mHipString, &r.HipString, "Hip"},          {&mTopString, &r.TopString, "Top Ridge"},
                 {&mRakeString, &r.RakeString, "Rakes"},      {&mEaveString, &r.EaveString, "Eave"},
                 {&mValleyString, &r.ValleyString, "Valley"}, {&mbox1String, &r.Box1String, "Roof Area lengths"},
                 {&mbox2String, &r.Box2String, "Roof Area widths"}};
    for (const auto &l : lists) {
        bool shortened = false;
        *l.field = fitMeasureList(*l.list, &shortened);
        if (shortened)
            mShortenedLists << QString::fromLatin1(l.name);
    }
    r.ColTotalString = mColTotalString.trimmed();
    r.TemplateName = CboTemplates->Text();
}

void TEGDESK::fillDocumentFields(BidRecord &r)
{
    for (const DocumentSlot &d : documentSlots()) {
        if (!*d.saved)
            continue;
        const QString today = todayShortDate();
        r.*d.recSaved = true;
        r.*d.recDate = today;
        if (d.recAmount)
            r.*d.recAmount = cellCurrency(DocGrid->TextMatrix(d.row, 1));
        r.*d.recPrintedDate = *d.printedDate;
        r.*d.recPrinted = *d.printed;
    }
}

void TEGDESK::showSavedDocuments()
{
    for (const DocumentSlot &d : documentSlots()) {
        if (!*d.saved)
            continue;
        DocGrid->setTextMatrix(d.row, 2, todayShortDate().trimmed());
        DocGrid->setRow(d.row);
        DocGrid->setCol(4);
        DocGrid->setCellPicture(documentPicture(179));
        DocGrid->setCellPictureAlignment(4);
        *d.made = false;
    }
}

void TEGDESK::fillSettingsFields(BidRecord &r)
{
    if (gDetailPricingMode) {
        r.DetailPricingMode = true;
        r.AddSalesTax = gAddSalesTax;
        r.SalesTaxAmount = gSalesTaxAmount;
        r.AddPayRollTax = gAddPayRollTax;
        r.PayRollTaxAmount = gPayRollTaxAmount;
        r.ProfitRate = gProfitRate;
        r.OverheadRate = gOverheadRate;
    }
    r.RoundUpMaterials = gRoundUpMaterials;
    r.RoundUpBidPrice = gRoundUpBidPrice;
    r.RoundUpSquares = gRoundUpSquares;
    r.ValleyWasteSquares = mValleyWasteSq;
    r.HipWasteSquares = mHipWasteSq;
    r.RakeWasteSquares = mRakeWasteSq;
    r.TotalWasteSquares = mTotalWasteSq;
    r.bAddForValleyWaste = gAddForValleyWaste;
    r.ValleyWaste = gValleyWaste;
    r.bAddForHipWaste = gAddForHipWaste;
    r.HipWaste = gHipWaste;
    r.bAddForRakeWaste = gAddForRakeWaste;
    r.RakeWaste = gRakeWaste;
}

// The copy on the flash drive: a failing step only costs the copy.
void TEGDESK::copyToFlashDrive(const QString &file)
{
    if (!gAutoFlashBidUpdates)
        return;
    try {
        const QString drive = FindBidBackupDrive();
        if (drive.isEmpty())
            return;
        const QString folder = drive + QStringLiteral("BidFileBackups/");
        QDir().mkpath(folder);
        Backuper->SetFolders(gDataRoot, folder);
        Backuper->BackupOneFile(file);
    } catch (const AppError &) {
    }
}

void TEGDESK::reportShortenedLists()
{
    if (mShortenedLists.isEmpty())
        return;
    MsgBox(QStringLiteral("These measurement lists were too long for the job file; their last entries were not "
                          "saved:\r\n")
               + mShortenedLists.join(QStringLiteral(", ")),
           MsgBoxStyle::vbInformation, QStringLiteral("Measurements shortened"));
}
