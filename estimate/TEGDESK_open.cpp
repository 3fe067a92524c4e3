// Opening a job file into the estimate window, in both layouts. The file
// is read and checked whole before the window changes; the window is then
// filled in an order that lets each control's handler run as it is set
// (pitch before measurements).
#include "estimate/TEGDESK.h"

#include "app/ProgramPicture.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/basRtfRandom.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

using basRtfRandom::RecordText;
using basRtfRandom::SharedBidFields;

namespace {

QString trimmedText(const RecordText &t)
{
    return t.value_or(QString()).trimmed();
}

// A step whose control refuses the value is passed over.
template <typename F> void orSkip(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

QString refusalReason(const AppError &e)
{
    // The reader names the damaged part and its place where it can tell.
    if (e.description().startsWith(QLatin1String("its ")) || e.description().startsWith(QLatin1String("the file ends")))
        return e.description();
    switch (e.number()) {
    case ErrNo::FileNotFound:
        return QStringLiteral("the file was not found.");
    case ErrNo::PermissionDenied:
    case ErrNo::PathFileAccess:
        return QStringLiteral("the file cannot be read.");
    case basRtfRandom::InvalidFileFormat:
        return QStringLiteral("it is not a Tegwell job file.");
    default:
        return QStringLiteral("the file is damaged or incomplete.");
    }
}

} // namespace

// The documents grid's pictures: 173 printed, 179 stored, 182 to create.
QImage TEGDESK::documentPicture(int id)
{
    return ProgramPicture::read(QStringLiteral("bitmap/%1").arg(id));
}

void TEGDESK::mnuOpen()
{
    int line = 0;
    try {
        line = 10;
        Dialogs::FileRequest request;
        request.owner = this;
        request.title = QStringLiteral("Select a Bid File to Open");
        request.filter = QStringLiteral("Bid Files (*.bid)|*.bid|All Files(*.*)|*.*");
        request.filterIndex = 1;
        request.initDir = gDataRoot;
        line = 20;
        const std::optional<Dialogs::FileAnswer> answer = Dialogs::getFile(request);
        if (!answer)
            return;
        line = 60;
        if (FileOpen(answer->path))
            markJobClean();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub mnuOpen"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub mnuOpen"), line);
    }
}

bool TEGDESK::FileOpen(const QString &FileName)
{
    const QString context = QStringLiteral("File Open(Filename): ") + FileName + QStringLiteral("\r\nMinor Version ")
        + QString::number(App::Minor);
    int line = 10;
    // Reading a named pipe would wait for good: the kind is told, nothing opened.
    const QString special = RegularFile::why(RegularFile::kindOf(FileName));
    if (!special.isEmpty()) {
        LogError(ErrNo::PathFileAccess,
                 QStringLiteral("The job file \"%1\" cannot be opened: it is %2. The estimate was not changed.")
                     .arg(FileName, special),
                 QStringLiteral(" Sub FileOpen"), line);
        return false;
    }
    QScopedValueRollback opening(mOpeningJob, true);
    const bool current = basRtfRandom::IsCurrentLayoutFile(FileName);
    BidRecord record;
    OldBidRecord oldRecord;
    QString quick, documents, costing;
    QByteArray documentsRtf; // documents of rich text, as their bytes
    QList<JobReadDamage> damage;
    JobFileTail leftovers; // after a job read whole
    // Of the bytes the one read takes: a change landing during it is asked
    // about at the next Save rather than missed.
    EncodedFile::Version version;
    try {
        line = 20;
        if (current)
            ReadJobFileStrings(FileName, record, quick, documents, costing, &damage, &documentsRtf, &leftovers,
                               &version);
        else
            ReadOldJobFileStrings(FileName, oldRecord, quick, documents, &damage, &documentsRtf, &leftovers,
                                  &version);
    } catch (const AppError &e) {
        // The logged line is the one message the user sees.
        LogError(e.number(),
                 QStringLiteral("The job file \"%1\" cannot be opened: %2 The estimate was not changed.")
                     .arg(FileName, refusalReason(e)),
                 QStringLiteral(" Sub FileOpen"), line);
        return false;
    }
    try {
        line = 30;
        // A costing window that refuses to close keeps the open job whole.
        if (!clearEstimate())
            return false;
        // A costing window that reads the costing names its marks out of
        // place itself; one no window reads (a material list of 185
        // characters or fewer, as loadRecord passes over) is kept as the
        // file holds it.
        const bool costingRead = current && (record.DetailPricingMode ? !costing.isEmpty() : costing.size() > 185);
        damage.removeIf([&](const JobReadDamage &d) { return d.costingMarks && costingRead; });
        for (JobReadDamage &d : damage)
            if (d.costingMarks)
                d.kept = JobReadDamage::Part::Costing;
        keepUnreadParts(damage, documents, costing);
        // Documents the record lists may be among the bytes no part takes.
        const bool leftOver = leftovers.bytes > 0
            || std::any_of(damage.cbegin(), damage.cend(), [](const JobReadDamage &d) { return d.leftOver; });
        const bool held = !documents.isEmpty() || !documentsRtf.isEmpty() || mKeptDocuments || !leftOver;
        if (!held) {
            if (const QString listed = documentsNotHeld(current ? static_cast<const SharedBidFields &>(record)
                                                                : oldRecord);
                !listed.isEmpty())
                damage << JobReadDamage{QStringLiteral("The record lists %1 as stored, but the file holds no "
                                                       "documents: none is listed as stored.")
                                            .arg(listed),
                                        QStringLiteral("Saving writes the job without them.")};
        }
        mDocumentsHeld = held;
        gQuickGridText = quick;
        if (current) {
            gDetailCostData = costing;
            gDetailCostDataIsDetail = record.DetailPricingMode;
            mCostingReadDamage.clear();
            loadRecord(record, documents, documentsRtf, line);
        } else {
            OpenOldFile(oldRecord, documents, documentsRtf);
        }
    } catch (const AppError &e) {
        // What was filled so far is dropped: a half-loaded job saved again
        // would be a new, wrong job.
        orSkip([&] { clearEstimate(); });
        ReportError(QStringLiteral("Error"), objectName(), context, line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub FileOpen"), line);
        return false;
    }
    // A job of the older layout is as much a saved job as any. Its
    // documents belong to it: another job's file takes them only when asked.
    mJob.opened(FileName, BuildJobFileName(false),
                mKeptDocuments || Forms::get<frmRichText>()->StoreHoldsADocument());
    mJob.setVersion(version);
    AddToRecentFileList(FileName);
    if (mKeptDocuments)
        mDocumentsAtOpen = Forms::get<frmRichText>()->rtbRoof->TextRTFBinaryBytes();
    damage << std::exchange(mCostingReadDamage, {});
    tellJobReadDamage(FileName, std::move(damage), leftovers);
    // No box while the job comes in: told once it stands on screen.
    if (ckSheathing->Value() == 1)
        QTimer::singleShot(0, this, &TEGDESK::tellMissingOSBPrice);
    return true;
}

// Documents that are not rich text are never shown as text, and a costing
// without its marks is not spread over the windows: each is kept for the
// save as the file held it.
void TEGDESK::keepUnreadParts(QList<JobReadDamage> &damage, QString &documents, QString &costing)
{
    for (JobReadDamage &d : damage) {
        // Documents shown with their damage passed over are kept as read too.
        if (d.kept == JobReadDamage::Part::Documents && d.shown)
            mKeptDocuments = std::exchange(d.keptText, QString());
        else if (d.kept == JobReadDamage::Part::Documents)
            mKeptDocuments = std::exchange(documents, QString());
        else if (d.kept == JobReadDamage::Part::Costing)
            mKeptCosting = std::exchange(costing, QString());
    }
}

bool TEGDESK::takeCostingDamage(const QString &faults)
{
    if (!mOpeningJob)
        return false;
    mCostingReadDamage << JobReadDamage{QStringLiteral("The costing's %1.").arg(faults),
                                        QStringLiteral("Saving writes the costing as it shows.")};
    return true;
}

// The documents into the writer's store: rich text read as its bytes
// goes in as them, its pictures keeping those bytes rather than a copy.
void TEGDESK::showStore(const QString &documents, const QByteArray &documentsRtf)
{
    RichTextBox *store = Forms::get<frmRichText>()->rtbRoof;
    if (documentsRtf.isEmpty())
        store->setTextRTF(documents);
    else
        store->setTextRTFBytes(documentsRtf);
}

// Named once, as the job opens; the job's Save asks before it writes over
// what the file held.
void TEGDESK::tellJobReadDamage(const QString &fileName, QList<JobReadDamage> damage, const JobFileTail &leftovers)
{
    if (const QString marks = Forms::get<frmRichText>()->StoreMarksDamage(); !marks.isEmpty())
        damage << JobReadDamage{marks, QStringLiteral("Saving writes the documents as they show.")};
    // Bytes after a job read whole are an older writer's, said nowhere and
    // kept in their own file; after a damaged job they may be a part, named.
    if (leftovers.bytes > 0 && damage.isEmpty())
        mJob.keepLeftovers(leftovers);
    else if (leftovers.bytes > 0)
        damage << JobFileBlocks::leftOverDamage(leftovers);
    mJobReadDamage = damage;
    if (damage.isEmpty())
        return;
    QStringList what;
    for (const JobReadDamage &d : damage)
        what << d.what;
    LogError(basRtfRandom::InvalidFileFormat,
             QStringLiteral("The job \"%1\" was read with damage.\r\n%2\r\nSaving the job asks first.")
                 .arg(QDir::toNativeSeparators(fileName), what.join(QStringLiteral("\r\n"))),
             QStringLiteral(" Sub FileOpen"), 20);
}

// ---- Current layout ----------------------------------------------------------

void TEGDESK::loadRecord(const BidRecord &r, const QString &documents, const QByteArray &documentsRtf, int &line)
{
    line = 50;
    const QString quickTotal = pasteQuickGrid();
    line = 60;
    loadCustomerBoxes(r);
    line = 70;
    gSaveByMode = r.SaveByMode;
    tickSaveBy(gSaveByMode != 0);
    line = 80;
    loadOnRakes(r);
    line = 90;
    loadJobCostGrid(r, true);
    txtJobCity->setText(trimmedText(r.JobCity));
    txtJobState->setText(trimmedText(r.JobState));
    line = 100;
    txtJobAddress->setText(trimmedText(r.JobAddress));
    txtPlanNumber->setText(trimmedText(r.PlanNumber));
    txtLotNumber->setText(trimmedText(r.LotNumber));
    txtNotes->setText(trimmedText(r.Notes));
    line = 110;
    showPricePerSquare(r.PricePerSquare);
    line = 120;
    loadPitch(r);
    // A job saved without its roof options opens with the boxes as the
    // clear left them.
    if (const auto options = basRtfRandom::DecodeRoofOptions(r.Reserved746))
        setRoofOptions(*options);
    line = 130;
    loadDocumentState(r, mDocumentsHeld);
    line = 160;
    gDetailPricingMode = r.DetailPricingMode;
    // The writer stores the sales-tax switch for a detail job only; a job
    // priced per square keeps the settings file's switch.
    if (r.DetailPricingMode) {
        gAddSalesTax = r.AddSalesTax;
        gSalesTaxAmount = r.SalesTaxAmount;
        gAddPayRollTax = r.AddPayRollTax;
        gPayRollTaxAmount = r.PayRollTaxAmount;
        gProfitRate = r.ProfitRate;
        gOverheadRate = r.OverheadRate;
    }
    // The job's settings win over the detail-cost window's when it loads, in
    // either pricing: a job priced per square has its own rounding switches,
    // and its rates are the ones in force.
    gJobKeepsCostingSettings = true;
    gRoundUpMaterials = r.RoundUpMaterials;
    gRoundUpBidPrice = r.RoundUpBidPrice;
    // A template the list no longer holds is passed over.
    orSkip([&] { showJobTemplate(trimmedText(r.TemplateName)); });
    gRoundUpSquares = r.RoundUpSquares;
    mValleyWasteSq = r.ValleyWasteSquares;
    mHipWasteSq = r.HipWasteSquares;
    mRakeWasteSq = r.RakeWasteSquares;
    mTotalWasteSq = r.TotalWasteSquares;
    gAddForValleyWaste = r.bAddForValleyWaste;
    gValleyWaste = r.ValleyWaste;
    gAddForHipWaste = r.bAddForHipWaste;
    gHipWaste = r.HipWaste;
    gAddForRakeWaste = r.bAddForRakeWaste;
    gRakeWaste = r.RakeWaste;
    line = 170;
    mMeasureMode = 15;
    changeToPlus();
    line = 180;
    captionAndRequired(gSaveByMode != 0);
    line = 190;
    loadMeasureStrings(r);
    mMeasureMode = 14;
    OpenTimesStrings2(mbox1String, mbox2String);
    const QString *lists[] = {&mHipString, &mTopString, &mRakeString, &mEaveString, &mValleyString};
    for (int column = 0; column < 5; ++column) {
        mMeasureColumn = column;
        OpenNumberStrings2(*lists[column]);
    }
    UpDateFloatGrid();
    RefreshJobCostGrid2();
    line = 200;
    mLoading = true;
    line = 210;
    saveByFromContents(r.SaveByMode);
    line = 220;
    Grid->setRow(1);
    Grid->setCol(2);
    Grid_Click();
    line = 230;
    showStore(documents, documentsRtf);
    line = 240;
    if (gDetailPricingMode && !gDetailCostData.isEmpty())
        processCostingBlock(true);
    if (!gDetailPricingMode && gDetailCostData.size() > 185) {
        processCostingBlock(false);
        gSavedBidLoaded = true;
    }
    line = 250;
    if (gDetailPricingMode) {
        updateGridMainRecap();
        OptDetailCost->setValue(true);
    } else {
        OptPerSqPricing->setValue(true);
    }
    line = 260;
    UpDateFloatGrid();
    gSavedBidLoaded = true;
    Show();
    OptField->setValue(true);
    markJobClean();
    line = 270;
    if (Val(quickTotal) > 0)
        showPanelClear(PicQuickBid);
    line = 280;
    mLoading = false;
    if (gRoundUpMaterials)
        RoundUnitsUp();
    CalculateTotalSquares();
}

// Pastes gQuickGridText over the quick-bid cells; gives the grid's total
// (its last cell without "$" and ",").
QString TEGDESK::pasteQuickGrid()
{
    if (GridQuick->Rows() < 2 || GridQuick->Cols() < 2)
        return QString();
    GridQuick->setRow(1);
    GridQuick->setCol(1);
    GridQuick->setRowSel(GridQuick->Rows() - 1);
    GridQuick->setColSel(GridQuick->Cols() - 1);
    GridQuick->setClip(gQuickGridText);
    GridQuick->setRow(0);
    GridQuick->setCol(0);
    GridQuick->Refresh();
    txtQuickBid->hide();
    QString total = GridQuick->TextMatrix(GridQuick->Rows() - 1, GridQuick->Cols() - 1);
    return total.remove(QLatin1Char('$')).remove(QLatin1Char(','));
}

void TEGDESK::loadCustomerBoxes(const SharedBidFields &r)
{
    const std::pair<TextBox *, const RecordText *> boxes[] = {
        {txtLname, &r.LastName}, {txtFname, &r.FirstName}, {txtAddress, &r.Address}, {txtCity, &r.City},
        {txtState, &r.State},    {txtZip, &r.Zip},         {txtphone, &r.Phone},     {txtWPhone, &r.WorkPhone},
        {txtCell, &r.CellPhone}, {txtPager, &r.Pager},     {txtEmail, &r.Email},     {txtdate, &r.BidDate},
        {txtFax, &r.Fax},        {txtCompany, &r.CompanyName}};
    for (const auto &[box, field] : boxes)
        box->setText(trimmedText(*field));
}

void TEGDESK::tickSaveBy(bool byLastName)
{
    if (byLastName)
        optLastName->setValue(true);
    else
        optCompany->setValue(true);
}

// Divisors, materials, the price rows' units and the descriptions.
void TEGDESK::loadJobCostGrid(const SharedBidFields &r, bool skipRefused)
{
    auto set = [&](int row, int col, const QString &text) {
        if (skipRefused)
            orSkip([&] { Grid->setTextMatrix(row, col, text); });
        else
            Grid->setTextMatrix(row, col, text);
    };
    // The record keeps an empty cell as 0, and a 0 divisor or price counts
    // as none: the cell reopens empty, as it was typed.
    for (int row = 1; row <= 8; ++row)
        set(row, 3, r.JobCostDivisor[row] == Currency() ? QString() : r.JobCostDivisor[row].toString());
    for (int row = 9; row <= 15; ++row)
        set(row, 3, trimmedText(r.JobCostDivisorText[row]));
    for (int row = 1; row <= 15; ++row) {
        const QString material = trimmedText(r.JobCostMaterial[row]);
        // The record keeps 20 characters: a cut of the window's own label
        // of a total row leaves the label whole.
        const QString label = row >= 9 ? Grid->TextMatrix(row, 1) : QString();
        set(row, 1, !material.isEmpty() && label.startsWith(material) ? label : material);
    }
    // Money reopens with its cents, as it was typed ("280.40", not "280.4").
    for (int row = 10; row <= 15; ++row)
        set(row, 2, r.JobCostUnits[row] == Currency() ? QString() : MoneyText(r.JobCostUnits[row]));
    for (int row = 1; row <= 15; ++row)
        set(row, 4, trimmedText(r.JobCostDescription[row]));
}

// A 0 price counts as none: the cell stays empty, as it was when saved.
void TEGDESK::showPricePerSquare(Currency price)
{
    Grid->setTextMatrix(10, 2, price == Currency() ? QString() : MoneyText(price));
}

void TEGDESK::loadPitch(const SharedBidFields &r)
{
    txtRidgePerSq->setText(QString::number(r.RidgePerSquare));
    txtStarterPerSq->setText(QString::number(r.StarterPerSquare));
    // A value the list or the box refuses leaves it as it was.
    orSkip([&] {
        const qint32 index = CLng(r.PitchIndex);
        if (index < -1 || index >= cboPitch->ListCount())
            return;
        cboPitch->setListIndex(index);
    });
    orSkip([&] {
        if (r.AddPitch >= 0 && r.AddPitch <= 2)
            ckPitch->setValue(r.AddPitch);
    });
    // The job's pitch is listed but not added: the label says so, as it did
    // when the job was saved, not the name the list's click put there.
    if (ckPitch->Value() != 1)
        showNoPitchAdded();
}

// Cleared as well as set: the last roof type or job, or the settings, may
// have left either box ticked.
void TEGDESK::loadOnRakes(const SharedBidFields &r)
{
    ckStarterOnRakes->setValue(r.StarterOnRakes ? 1 : 0);
    ckRidgeOnRakes->setValue(r.RidgeOnRakes ? 1 : 0);
}

// The kinds the record lists as stored, for a message ("the Proposal and
// the Letter"); empty when it lists none.
QString TEGDESK::documentsNotHeld(const SharedBidFields &r)
{
    static const char *const kKindOfRow[] = {"Proposal", "Change Order", "Invoice", "Letter", "Certification"};
    QStringList kinds;
    for (const DocumentSlot &d : documentSlots())
        if (r.*d.recSaved)
            kinds << QStringLiteral("the ") + QLatin1String(kKindOfRow[d.row - 1]);
    if (kinds.size() > 1)
        kinds.last() = QStringLiteral("and ") + kinds.last();
    return kinds.join(kinds.size() > 2 ? QStringLiteral(", ") : QStringLiteral(" "));
}

void TEGDESK::loadDocumentState(const SharedBidFields &r, bool held)
{
    for (const DocumentSlot &d : documentSlots()) {
        // A document the file does not hold is not listed as stored:
        // there is nothing to open.
        *d.saved = held && r.*d.recSaved;
        *d.printed = r.*d.recPrinted;
        *d.printedDate = r.*d.recPrintedDate ? *(r.*d.recPrintedDate) : QString();
    }
    for (const DocumentSlot &d : documentSlots()) {
        if (!*d.printed)
            continue;
        DocGrid->setRow(d.row);
        DocGrid->setCol(3);
        DocGrid->setCellPicture(documentPicture(173));
        DocGrid->setCellPictureAlignment(4);
        const QString printedOn = d.printedDate->trimmed();
        if (!printedOn.isEmpty()) {
            DocGrid->setTextMatrix(d.row, 2, printedOn);
            if (d.row == 4)
                DocGrid->setColAlignment(2, 4);
        }
    }
    for (const DocumentSlot &d : documentSlots()) {
        if (!*d.saved)
            continue;
        *d.made = false;
        DocGrid->setRow(d.row);
        DocGrid->setCol(4);
        DocGrid->setCellPicture(documentPicture(179));
        DocGrid->setCellPictureAlignment(4);
        if (d.recAmount)
            DocGrid->setTextMatrix(d.row, 1, Format(r.*d.recAmount, QStringLiteral("Currency")));
        DocGrid->setTextMatrix(d.row, 2, trimmedText(r.*d.recDate));
        if (d.row == 4) {
            DocGrid->setRow(4);
            DocGrid->setCol(2);
        }
    }
}

// The caption from the stored mode; the tint comes off when that mode's
// required boxes are all filled.
void TEGDESK::captionAndRequired(bool byLastName)
{
    showJobCaption(byLastName);
    requiredCheckAgain(byLastName);
}

void TEGDESK::showJobCaption(bool byLastName)
{
    if (byLastName)
        setWindowTitle(QStringLiteral("Bid for ") + txtLname->Text() + QLatin1Char(' ') + txtAddress->Text());
    else
        setWindowTitle(QStringLiteral("Bid for ") + txtCompany->Text() + QLatin1Char(' ') + txtJobAddress->Text());
}

void TEGDESK::requiredCheckAgain(bool byLastName)
{
    const bool filled = byLastName
        ? !txtAddress->Text().isEmpty() && !txtFname->Text().isEmpty() && !txtLname->Text().isEmpty()
        : !txtJobAddress->Text().isEmpty() && !txtAddress->Text().isEmpty() && !txtCompany->Text().isEmpty();
    if (filled)
        resetRequiredFields();
}

// A stored mode holds; only a record without one (or with none we know) takes
// it from the boxes.
void TEGDESK::saveByFromContents(qint16 stored)
{
    if (stored == 0 || stored == 1)
        gSaveByMode = stored;
    else
        gSaveByMode = txtCompany->Text().isEmpty() && txtJobAddress->Text().isEmpty() ? 1 : 0;
    lastNameorCompany();
    requiredCheckAgain(gSaveByMode == 1);
}

void TEGDESK::loadMeasureStrings(const SharedBidFields &r)
{
    mHipString = trimmedText(r.HipString);
    mTopString = trimmedText(r.TopString);
    mRakeString = trimmedText(r.RakeString);
    mEaveString = trimmedText(r.EaveString);
    mValleyString = trimmedText(r.ValleyString);
    mbox1String = trimmedText(r.Box1String);
    mbox2String = trimmedText(r.Box2String);
}

// ---- Older layout ----------------------------------------------------------

// Every step on its own: one that fails is passed over without a word.
void TEGDESK::OpenOldFile(const OldBidRecord &r, const QString &documents, const QByteArray &documentsRtf)
{
    orSkip([&] { mNumbers = std::make_unique<cNumber>(); });
    orSkip([&] {
        if (gQuickGridText.size() < 45) {
            PicQuickBid->hide();
            return;
        }
        pasteQuickGrid();
        GridQuick_Click();
        txtQuickBid->hide();
        showPanelClear(PicQuickBid);
    });
    orSkip([&] { loadCustomerBoxes(r); });
    orSkip([&] {
        gSaveByMode = r.SaveByMode;
        tickSaveBy(gSaveByMode != 0);
    });
    orSkip([&] { loadOnRakes(r); });
    orSkip([&] { loadJobCostGrid(r, true); });
    orSkip([&] {
        txtJobAddress->setText(trimmedText(r.JobAddress));
        txtJobCity->setText(trimmedText(r.JobCity));
        txtPlanNumber->setText(trimmedText(r.PlanNumber));
        txtLotNumber->setText(trimmedText(r.LotNumber));
        txtNotes->setText(trimmedText(r.Notes));
    });
    orSkip([&] { showPricePerSquare(r.PricePerSquare); });
    orSkip([&] { loadPitch(r); });
    orSkip([&] { loadDocumentState(r, mDocumentsHeld); });
    orSkip([&] {
        mMeasureMode = 15;
        changeToPlus();
    });
    orSkip([&] { captionAndRequired(gSaveByMode != 0); });
    orSkip([&] { loadMeasureStrings(r); });
    orSkip([&] {
        OpenTimesStrings(mbox1String, mbox2String);
        CmdNext_Click();
        mMeasureMode = 15;
        const QString *lists[] = {&mHipString, &mTopString, &mRakeString, &mEaveString, &mValleyString};
        for (const QString *list : lists) {
            OpenNumberStrings(*list);
            CmdNext_Click();
        }
        CmdNext_Click();
    });
    mLoading = true;
    orSkip([&] { saveByFromContents(-1); });
    orSkip([&] {
        Grid->setRow(1);
        Grid->setCol(2);
        Grid_Click();
    });
    orSkip([&] { showStore(documents, documentsRtf); });
    // As the current layout does: left set, the ridge and starter boxes
    // would recompute nothing until the next Calc.
    mLoading = false;
    orSkip([&] { Show(); });
    markJobClean();
}
