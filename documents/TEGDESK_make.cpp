// Making a document from the Document Manager: the checks before it, the
// template filled in the writer, or the stored document reopened.
#include "estimate/TEGDESK.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/basFindMarkers.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/frmMessageBox.h"

#include <QDir>
#include <algorithm>

namespace {

const QString kModule = QStringLiteral("TEGDESK");

struct Kind {
    const char *type;     // gDocumentType
    const char *priced;   // the price question's name; none for unpriced kinds
};
const Kind kKinds[] = {{"Proposal", "Proposal"},
                       {"Change Order", "Change Order"},
                       {"Invoice", "Invoice"},
                       {"Letter", nullptr},
                       {"Certifaction", nullptr}};

// The busy pointer for as long as a document is being built.
struct BusyPointer {
    explicit BusyPointer(bool on) : m_on(on)
    {
        if (m_on)
            setScreenMousePointer(11);
    }
    ~BusyPointer()
    {
        if (m_on)
            setScreenMousePointer(0);
    }
    bool m_on;
};

} // namespace

struct TEGDESK::MakeSteps {
    QString heading;        // as the failure names it
    QString type;           // gDocumentType
    QString section;        // the template's section
    bool *made;
    bool busy;
    bool proposal;          // filled out of sight, reported to the error reporter
    bool formatInvoice;
    bool disableRefresh;
};

// The required boxes of the save-by mode, each "" exactly when missing.
// The empty ones receive the focus in turn, so the last keeps it.
bool TEGDESK::requiredCustomerFields()
{
    QList<TextBox *> required;
    QList<TextBox *> focusOrder;
    QString message, title;
    if (gSaveByMode == 1) {
        required = focusOrder = {txtFname, txtAddress, txtLname};
        message = QStringLiteral("First Name, Last Name and Address required");
        title = QStringLiteral("Save by Last Name");
    } else if (gSaveByMode == 0) {
        required = {txtCompany, txtAddress, txtJobAddress};
        focusOrder = {txtJobAddress, txtAddress, txtCompany};
        message = QStringLiteral("Company Name, Company Address and Job Address  required");
        title = QStringLiteral("Save by Company Name");
    } else {
        return true;
    }
    if (std::none_of(required.cbegin(), required.cend(), [](TextBox *t) { return t->Text().isEmpty(); }))
        return true;
    MsgBox(message, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, title);
    for (TextBox *t : focusOrder)
        if (t->Text().isEmpty())
            SetFocus(t);
    return false;
}

// The missing-price question and the Proposal's total-bid check; false
// when nothing is to be made.
bool TEGDESK::priceQuestions(int myrow)
{
    const Kind &kind = kKinds[myrow - 1];
    if (!kind.priced)
        return true;
    if (DocGrid->TextMatrix(myrow, 1).isEmpty()) {
        const MsgBoxResult answer =
            MsgBox(QStringLiteral("Continue without entering a price for this %1 ?").arg(QLatin1String(kind.priced)),
                   MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation, QStringLiteral("Price missing"));
        if (answer == MsgBoxResult::No) {
            SetFocus(DocGrid);
            DocGrid->setRow(myrow);
            DocGrid->setCol(1);
            DocGrid_Click();
            return false;
        }
        return true;
    }
    if (myrow != 1)
        return true;
    const QString totalBid = gDetailPricingMode ? gridMainRecap->TextMatrix(7, 2) : Grid->TextMatrix(13, 2);
    if (totalBid == DocGrid->TextMatrix(1, 1))
        return true;
    switch (frmMessageBox::MessageAction()) {
    case 2: DocGrid->setTextMatrix(1, 1, totalBid); return true;
    case 3: return false;
    default: return true;
    }
}

void TEGDESK::reopenStoredDocument(int myrow)
{
    frmRichText *writer = Forms::get<frmRichText>();
    gDocumentType = QLatin1String(kKinds[myrow - 1].type);
    gDocumentOpen = true;
    writer->LoadSavedDocument(gDocumentType);
    hide();
    gDocTextChanged = true;
    bool keepLibrary = false;
    if (myrow == 1) {
        writer->myrtf1->setSelStart(0);
        keepLibrary = writer->myrtf1->Find(QStringLiteral("#paragraph_marker"), 0) >= 0;
    } else {
        gDocNeedsSaving = false;
    }
    if (!keepLibrary) {
        writer->cboProposal->setEnabled(false);
        writer->cmdRefresh->setEnabled(false);
        writer->setWindowTitle(windowTitle());
    }
    writer->show();
}

bool TEGDESK::keptDocumentsInForce() const
{
    // Documents shown with their damage passed over have their sections.
    const bool shown = std::any_of(mJobReadDamage.cbegin(), mJobReadDamage.cend(),
                                   [](const JobReadDamage &d) { return d.shown; });
    return mKeptDocuments && !shown && Forms::get<frmRichText>()->rtbRoof->TextRTFBinaryBytes() == mDocumentsAtOpen;
}

void TEGDESK::tellDocumentNotShown(int myrow)
{
    const QString kind = frmRichText::DocumentKindName(QLatin1String(kKinds[myrow - 1].type));
    QString what = QStringLiteral("The documents the file holds could not be read as rich text.");
    for (const JobReadDamage &d : mJobReadDamage)
        if (d.kept == JobReadDamage::Part::Documents)
            what = d.what;
    MsgBox(QStringLiteral("The %1 stored with the job \"%2\" cannot be shown.\r\n%3\r\n\r\nA new %1 is made. Stored, it "
                          "replaces the documents the file holds when the job is saved; the save asks first.")
               .arg(kind, QDir::toNativeSeparators(mJob.documentsFile()), what),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Document not shown"));
}

// The writer's close measures changes to the document just put in it from
// here; only a Create/See that put one there moves the mark.
void TEGDESK::recordWriterStart()
{
    frmRichText *writer = Forms::get<frmRichText>();
    writer->mStartLengthMyrtf1 = writer->myrtf1->TextModel();
    writer->mRefusedPrintedText.reset();
}

void TEGDESK::ClickButtons(int myrow)
{
    int line = 0;
    try {
        if (myrow < 1 || myrow > 5)
            return;
        line = 20;
        if (myrow != 4 && !requiredCustomerFields())
            return;
        line = 25;
        // The writer's text that no file holds is asked about before another
        // document takes its place; Cancel, or a save that failed, keeps it.
        if (!askAboutWritersText())
            return;
        line = 30;
        gDocChanged = false;
        line = 40;
        const DocumentSlot &slot = documentSlots().at(std::size_t(myrow - 1));
        if (*slot.saved) {
            if (!keptDocumentsInForce()) {
                reopenStoredDocument(myrow);
                recordWriterStart();
                return;
            }
            // Unreadable, the stored document has no section to open:
            // it is named, and a new one is made as for a job without it.
            tellDocumentNotShown(myrow);
        }
        line = 50;
        if (!priceQuestions(myrow))
            return;
        line = 60;
        bool (TEGDESK::*const makers[])() = {&TEGDESK::MakeProposal, &TEGDESK::MakeChangeOrder,
                                              &TEGDESK::MakeInvoice, &TEGDESK::MakeLetter,
                                              &TEGDESK::MakeCertifaction};
        if (!(this->*makers[myrow - 1])()) {
            // Nothing was made: the estimate stays in front, the state as it was.
            Show();
            return;
        }
        line = 70;
        gDocumentOpen = true;
        gDocNeedsSaving = true;
        *slot.made = true;
        gDocumentType = QLatin1String(kKinds[myrow - 1].type);
        hide();
        Forms::get<frmRichText>()->setWindowTitle(windowTitle());
        recordWriterStart();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub ClickButtons(myrow As Integer)"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ClickButtons(myrow As Integer)"), line);
    }
}

bool TEGDESK::makeDocument(const MakeSteps &steps)
{
    int line = 0;
    BusyPointer busy(steps.busy);
    // A document that could not be made leaves the state as it found it.
    const bool wasOpen = gDocumentOpen;
    const bool markerUsed = gParagraphMarkerUsed;
    const QString type = gDocumentType;
    try {
        frmRichText *writer = Forms::get<frmRichText>();
        line = 10;
        if (steps.formatInvoice) {
            const QString amount = DocGrid->TextMatrix(3, 1);
            if (!amount.isEmpty() && IsNumeric(amount))
                DocGrid->setTextMatrix(3, 1, Format(CCur(amount), QStringLiteral("currency")));
        }
        if (steps.proposal)
            writer->hide();
        else
            hide();
        line = 20;
        gDocumentOpen = false;
        if (steps.proposal)
            gParagraphMarkerUsed = false;
        line = 30;
        writer->CleanRTF();
        line = 40;
        gDocumentType = steps.type;
        line = 50;
        if (!writer->LoadHeadings(steps.section)) {
            // The box is up already; a document made from a broken template
            // would be taken for the real one.
            gDocumentOpen = wasOpen;
            gParagraphMarkerUsed = markerUsed;
            gDocumentType = type;
            return false;
        }
        line = 60;
        basFindMarkers::FillMarkers();
        line = 70;
        setSentenceButtons();
        if (steps.disableRefresh)
            writer->cmdRefresh->setEnabled(false);
        line = 80;
        gParagraphInserted = 0;
        line = 90;
        gDocumentOpen = true;
        gDocNeedsSaving = true;
        *steps.made = true;
        line = 100;
        hide();
        writer->show();
        writer->myrtf1->setFocus();
        return true;
    } catch (const AppError &e) {
        gDocumentOpen = wasOpen;
        gParagraphMarkerUsed = markerUsed;
        gDocumentType = type;
        if (steps.proposal) {
            ReportError(gSystemInfoText, kModule, steps.heading, line, e.number(), e.description());
            LogError(e.number(), e.description(), steps.heading, line);
        } else {
            MsgBox(steps.heading + QString::number(e.number()) + u' ' + e.description());
        }
        return false;
    }
}

bool TEGDESK::MakeProposal()
{
    return makeDocument({QStringLiteral("sub MakeProposal"), QStringLiteral("Proposal"), QStringLiteral("Proposal"),
                         &gProposalMade, true, true, false, false});
}

bool TEGDESK::MakeChangeOrder()
{
    return makeDocument({QStringLiteral("Sub MakeChangeOrder"), QStringLiteral("Change Order"),
                         QStringLiteral("Change Order"), &gChangeOrderMade, false, false, false, true});
}

bool TEGDESK::MakeInvoice()
{
    return makeDocument({QStringLiteral("Sub MakeInvoice"), QStringLiteral("Invoice"), QStringLiteral("Invoice"),
                         &gInvoiceMade, false, false, true, true});
}

bool TEGDESK::MakeLetter()
{
    return makeDocument({QStringLiteral("Sub MakeLetter"), QStringLiteral("Letter"), QStringLiteral("Letter"),
                         &gLetterMade, true, false, false, false});
}

bool TEGDESK::MakeCertifaction()
{
    return makeDocument({QStringLiteral("Sub MakeCertifaction"), QStringLiteral("Certifaction"),
                         QStringLiteral("Certification"), &gCertificationMade, true, false, false, true});
}
