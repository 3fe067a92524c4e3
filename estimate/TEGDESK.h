#pragma once

#include "platform/controls/controls.h"
#include "estimate/GridClipFile.h"
#include "estimate/JobBinding.h"
#include "estimate/JobCostTemplateFile.h"
#include "estimate/MeasurementTable.h"
#include "estimate/basRtfRandom.h"
#include "options/Backuper.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/runtime/Currency.h"
#include "ui/MoneyColumns.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class CTooltip;
class CheckBox;
class ClikpadButton;
class ComboBox;
class FlexGrid;
class Frame;
class Grabpane;
class HTMLHelp;
class Label;
class ListBox;
class OptionButton;
class PictureBox;
class QAction;
class QDialog;
class QFrame;
class QMenu;
class TextBox;
class cInifile;
class cNumber;
class frmNewPricePerSq;
class JobSavePlan;
class cNumberHost;
class Line;
class cRecentFiles;
class AppError;

// The estimate window, one for the whole run. Loading builds it without
// showing it; setVisible(true) or Show() brings it up. Its member functions
// are spread over source files by concern (TEGDESK_*.cpp).
class TEGDESK : public QMainWindow, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit TEGDESK(QWidget *parent = nullptr);
    ~TEGDESK() override;

    // Makes the window visible and brings it to the front.
    void Show();

    // How a window is shown modally: exec() unless a test replaces it; an
    // empty runner gives exec() back.
    using ModalRunner = std::function<void(QDialog *)>;
    static void setModalRunner(ModalRunner runner);
    static void runModal(QDialog *dialog);

    // The first start: hides this window, shows the quick-start guide
    // modally and comes back when the guide is closed.
    void FirstStart();

    // False when the start ended the window (a screen too small).
    bool Started() const { return mStarted; }

    // ---- Menus
    QMenu *xxmnuFile = nullptr;
    QMenu *xxmnuTools = nullptr;
    QMenu *xxmnuView = nullptr;
    QMenu *xxmnuHelp = nullptr;
    QMenu *xxmnuRFilesRecent = nullptr;
    QAction *xxmnuNew = nullptr;
    QAction *xxmnuOpen = nullptr;
    QAction *xxmnuSave = nullptr;
    QAction *xxmnuSaveAs = nullptr;
    QAction *xxmnuSeperator1 = nullptr;
    QAction *xxmnuLocalEmail = nullptr;
    QAction *xxmnurint = nullptr;
    QAction *xxmnuChoosePrinter = nullptr;
    QAction *xxmnuExit = nullptr;
    QAction *xxmnuSeperator2 = nullptr;
    std::vector<QAction *> mnuRecentFiles;   // 0 to 8
    QAction *xxmnuSysInformation = nullptr;
    QAction *xxmnuFloatCamera = nullptr;
    QAction *xxmnuCheckForUpdates = nullptr;
    QAction *xxmnuOptions = nullptr;
    QAction *xxmnuWishList = nullptr;
    QAction *xxmnuAddressBook = nullptr;
    QAction *xxmnuDocumentDesigner = nullptr;
    QAction *xxmnuParagraphSentences = nullptr;
    QAction *xxmnuCalculator = nullptr;
    QAction *xxmnuQuickSqs = nullptr;
    QAction *xxmnuNumberDetails = nullptr;
    QAction *xxmnuCalculationDetails = nullptr;
    QAction *xxmnuQuickBid = nullptr;
    QAction *xxmnuDocumentManager = nullptr;
    QAction *xxmnuPricePerSq = nullptr;
    QAction *xxmnuMap = nullptr;
    QAction *xxmnuWeather = nullptr;
    QAction *xxmnuDetaiCosting = nullptr;
    QAction *mnuWriteEmail = nullptr;
    QAction *xxCalendar = nullptr;
    QAction *xxmnuHelpContents = nullptr;
    QAction *xxmnuHelpIndex = nullptr;
    QAction *xxmnuSearhHelp = nullptr;
    QAction *xxmnuAbout = nullptr;
    QAction *xxmnuLicenseAgreement = nullptr;
    QAction *xxmnuQuickStart = nullptr;

    // The client area under the menu bar; every control below lies in it.
    QWidget *clientArea = nullptr;

    // ---- Toolbar
    PictureBox *Picture7 = nullptr;
    // Elements 1 to 13 are buttons; 0 and 14 stay null (no button).
    QList<ClikpadButton *> cmdToolBar;
    ClikpadButton *cmdViewNumberColumns = nullptr;
    ClikpadButton *cmdViewMeasurments = nullptr;
    ClikpadButton *Clikpad1 = nullptr;

    // ---- Customer and job block
    PictureBox *picMain = nullptr;
    TextBox *txtFname = nullptr;
    TextBox *txtLname = nullptr;
    TextBox *txtAddress = nullptr;
    TextBox *txtCity = nullptr;
    TextBox *txtState = nullptr;
    TextBox *txtZip = nullptr;
    TextBox *txtdate = nullptr;
    TextBox *txtphone = nullptr;
    TextBox *txtWPhone = nullptr;
    TextBox *txtCell = nullptr;
    TextBox *txtPager = nullptr;
    TextBox *txtFax = nullptr;
    TextBox *txtEmail = nullptr;
    TextBox *txtCompany = nullptr;
    TextBox *txtJobAddress = nullptr;
    TextBox *txtJobCity = nullptr;
    TextBox *txtJobState = nullptr;
    TextBox *txtPlanNumber = nullptr;
    TextBox *txtLotNumber = nullptr;
    TextBox *txtNotes = nullptr;
    ClikpadButton *cmdEmail = nullptr;
    std::vector<Label *> lblCustomerInfo;   // 0 to 22

    // ---- Save-by choice
    PictureBox *Picture3 = nullptr;
    OptionButton *optCompany = nullptr;
    OptionButton *optLastName = nullptr;

    // ---- Measurement entry
    PictureBox *Picture4 = nullptr;
    Frame *Frame1 = nullptr;
    PictureBox *picOptionButtons = nullptr;
    OptionButton *OptField = nullptr;
    OptionButton *OptHip = nullptr;
    OptionButton *OptRidge = nullptr;
    OptionButton *OptRake = nullptr;
    OptionButton *OptEave = nullptr;
    OptionButton *OptValley = nullptr;
    TextBox *TextboxAdd = nullptr;
    TextBox *Txtimes1 = nullptr;
    TextBox *Txtimes2 = nullptr;
    Label *LabelField = nullptr;
    Label *LabelHip = nullptr;
    Label *LabelTop = nullptr;
    Label *LabelRake = nullptr;
    Label *LabelEave = nullptr;
    Label *LabelValley = nullptr;
    Label *LblEnter = nullptr;
    Label *LblTimes = nullptr;
    Label *lblRoofArea = nullptr;
    Label *lblJobCostPitch = nullptr;
    ClikpadButton *cboHelpMeasurments = nullptr;
    ListBox *ListBoxdetail = nullptr;
    PictureBox *picCmdButtons = nullptr;
    ClikpadButton *CmdCalc = nullptr;
    ClikpadButton *CmdClearAll = nullptr;
    ClikpadButton *CmdNext = nullptr;
    ClikpadButton *CmdCe = nullptr;
    PictureBox *picRoofPlan = nullptr;
    Label *Labeltotal = nullptr;
    Label *Label16 = nullptr;
    ClikpadButton *CmdRecall = nullptr;

    // ---- Pitch
    CheckBox *ckPitch = nullptr;
    ComboBox *cboPitch = nullptr;

    // ---- Bid information
    PictureBox *PicBidInformation = nullptr;
    TextBox *txtRidgePerSq = nullptr;
    TextBox *txtStarterPerSq = nullptr;
    TextBox *Text1 = nullptr;
    TextBox *Text2 = nullptr;
    CheckBox *ckRidgeOnRakes = nullptr;
    CheckBox *ckStarterOnRakes = nullptr;
    Label *Label1 = nullptr;

    // ---- Pricing method
    Frame *fraPricing = nullptr;
    PictureBox *PicPricingBy = nullptr;
    ClikpadButton *cmdPricingMethod = nullptr;
    OptionButton *OptDetailCost = nullptr;
    OptionButton *OptPerSqPricing = nullptr;

    // ---- Job-cost grid
    PictureBox *Picture2 = nullptr;
    FlexGrid *Grid = nullptr;
    ComboBox *CboTemplates = nullptr;
    TextBox *txtOne = nullptr;
    TextBox *txtColTwo = nullptr;
    TextBox *txtColThree = nullptr;
    TextBox *txtColFour = nullptr;
    ClikpadButton *cmdExpandGrid = nullptr;
    ClikpadButton *cmdHelpCbo1 = nullptr;
    ClikpadButton *cmdSaveGrid = nullptr;
    Label *Label17 = nullptr;
    Label *Label26 = nullptr;
    Label *lblJobCost = nullptr;
    Label *lblRoofTypes = nullptr;

    // ---- Document Manager panel
    PictureBox *PicCreateDocuments = nullptr;
    FlexGrid *DocGrid = nullptr;
    TextBox *txtDocGrid = nullptr;
    CheckBox *ckKeepVisible = nullptr;
    ClikpadButton *cmdCloseDocManager = nullptr;
    Label *lblDocumentManager = nullptr;

    // ---- Quick Bid panel
    PictureBox *PicQuickBid = nullptr;
    FlexGrid *GridQuick = nullptr;
    TextBox *txtQuickBid = nullptr;
    ClikpadButton *cmdHideQuickBid = nullptr;
    ClikpadButton *cmdQuickBidExtras = nullptr;
    ClikpadButton *cmdClearQuickGrid = nullptr;
    ClikpadButton *cmdSaveQuickGrid = nullptr;
    ClikpadButton *cmdRefreshQuickGrid = nullptr;
    ClikpadButton *cmdLabel = nullptr;
    Label *lblQuickBid = nullptr;

    // ---- Price-per-square panel
    PictureBox *PicDisplayPPs = nullptr;
    FlexGrid *GridTotalPrice = nullptr;
    ComboBox *cboLayers = nullptr;
    CheckBox *ckSheathing = nullptr;
    CheckBox *ckTearoff = nullptr;
    ClikpadButton *cmdHidePicDisplayPPs = nullptr;
    Label *lblPitchTotPrice = nullptr;
    Label *lblLayers = nullptr;
    Label *Label27 = nullptr;
    // Element 0 comes with the window; PutButtonsBottomRow loads 1 to 9.
    QList<ClikpadButton *> cmdBottomRow;

    // ---- Recap panels
    PictureBox *PicDisplayJCRecap = nullptr;
    FlexGrid *GridRecap = nullptr;
    Label *Label23 = nullptr;
    Label *lblPitch = nullptr;
    PictureBox *PicGridMainRecap = nullptr;
    FlexGrid *gridMainRecap = nullptr;
    Label *lblJobCostTotal = nullptr;
    PictureBox *PicNumberColumns = nullptr;
    FlexGrid *g2 = nullptr;
    Label *lblNumberColumns = nullptr;

    // ---- Cell information panel
    PictureBox *PicFloatRoofPlan = nullptr;
    ClikpadButton *cmdCloseFloatRoofPlan = nullptr;
    Label *Label28 = nullptr;
    Label *Label25 = nullptr;
    Label *lblRowTotals = nullptr;
    Label *lblRoofPlan = nullptr;

    // ---- Notice strip
    PictureBox *picBtmMsg = nullptr;
    QFrame *picTipBorder = nullptr;
    Label *lblMsg = nullptr;
    Label *Label6 = nullptr;
    ClikpadButton *Clikpad2 = nullptr;
    ClikpadButton *Clikpad3 = nullptr;

    // ---- Spare grid panel
    PictureBox *Picture5 = nullptr;
    ClikpadButton *Command2 = nullptr;
    ClikpadButton *Command3 = nullptr;
    FlexGrid *Grid2 = nullptr;

    // ---- Hosted capture control
    Grabpane *Grabpane1 = nullptr;

    // ---- Public state other windows read or set
    bool mIsNewBid = false;
    bool mIsDirty = false;
    // The job as the file holds it: no unsaved change, and the price figures
    // a later change is told from.
    void markJobClean();
    Currency mpitchamount;
    bool mUnLoadPPS = false;
    QString mHipString;
    QString mTopString;
    QString mRakeString;
    QString mEaveString;
    QString mValleyString;
    QString mbox1String;
    QString mbox2String;
    QString mColTotalString;

    // ---- Frame: start and release
    void TEGDESKUnload();

    // ---- Commands
    void cmdToolBar_Click(int Index);
    void ClickToolBarButtons(int Index);
    void GetHelp(int ContextId);
    void PutButtonsBottomRow();
    void fitGridTotalPrice();
    void followGridTotalPriceScroll();
    void cmdBottomRow_Click(int Index);
    void cmdToolBar_MouseMove(int Index, int Button, int Shift, int X, int Y);
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void cmdViewNumberColumns_Click();
    void cmdViewMeasurments_Click();
    void cmdExpandGrid_Click();
    void cmdPricingMethod_Click();
    void xxmnuNew_Click();
    void xxmnuOpen_Click();
    void xxmnuSave_Click();
    void xxmnuSaveAs_Click();
    void xxmnuLocalEmail_Click();
    void xxmnurint_Click();
    void xxmnuChoosePrinter_Click();
    void xxmnuExit_Click();
    void xxmnuSysInformation_Click();
    void xxmnuFloatCamera_Click();
    void xxmnuCheckForUpdates_Click();
    void xxmnuOptions_Click();
    void xxmnuWishList_Click();
    void xxmnuAddressBook_Click();
    void xxmnuDocumentDesigner_Click();
    void xxmnuParagraphSentences_Click();
    void xxmnuCalculator_Click();
    void xxmnuQuickSqs_Click();
    void xxmnuNumberDetails_Click();
    void xxmnuCalculationDetails_Click();
    void xxmnuQuickBid_Click();
    void xxmnuDocumentManager_Click();
    void xxmnuPricePerSq_Click();
    void xxmnuMap_Click();
    void xxmnuWeather_Click();
    void xxmnuDetaiCosting_Click();
    void mnuWriteEmail_Click();
    void xxCalendar_Click();
    void xxmnuHelpContents_Click();
    void xxmnuHelpIndex_Click();
    void xxmnuSearhHelp_Click();
    void xxmnuAbout_Click();
    void xxmnuLicenseAgreement_Click();
    void xxmnuQuickStart_Click();
    void Command2_Click();
    void Command3_Click();

    // ---- Layout by screen size
    void FormSize();
    void MakeFormWider();
    void MakeFormWider1024_768();

    // ---- Window settings
    void FormStartSettings();
    void FormUnloadSettings();

    // ---- Clearing and colours
    bool cmdClearAll_Click();
    // What starting over keeps of the open job: Clear All re-measures it,
    // New and the address book's "start a new bid" begin another one.
    enum class StartOver { SameJob, NewBid };
    // False when a costing window's questions refused: nothing was cleared.
    bool clearall(StartOver how = StartOver::SameJob);
    // The one list of what the last job leaves behind when the user starts
    // over; every way to start over goes through it.
    void emptyLastJob(StartOver how);
    // The job a Save writes, as a question names it.
    QString jobNameForQuestion() const;
    void clearcustomerinfo();
    void ClearCustomerInfoOnly();
    void ColorStuff();
    // New, and the address book's "start a new bid": false when a question
    // stopped it and the window holds what it held.
    bool newEstimate();

    // ---- Customer block
    void lastNameorCompany();
    void ChangeToWhite();
    void txtdate_DblClick();
    void txtEmail_Validate(bool &Cancel);
    void cmdEmail_Click();
    void cmdEmail_Validate(bool &Cancel);

    // ---- Recent files
    void AddToRecentFileList(const QString &FileName);
    void GetRecent();
    void ShowRecent();
    void SaveRecent();
    QString RecentIniPath() const;
    QString RecentFullPath(const QString &path) const;
    void mnuRecentFiles_Click(int Index);
    QStringList mRecentList;
    QStringList mRecentWritten;   // the list as Recent.ini last got it
    // The files this run put on top since Recent.ini was last read or
    // written, newest first: they stay on top of what another copy saved.
    QStringList mRecentAdded;

    // ---- Panels and tips
    void ShowToolTip(const QString &ToolTip, QWidget *lhwnd, const QString &Title);
    void ToolTipOff();
    void LoadToolTips();
    void cmdCloseDocManager_Click();
    void cmdHidePicDisplayPPs_Click();
    void cmdCloseFloatRoofPlan_Click();
    void cmdHideQuickBid_Click();
    bool mTipShown = false;

    // ---- Measurement entry (filled by the measurement routines)
    void cmdCalc_Click();
    void CmdNext_Click();
    void CmdCe_Click();
    void CmdRecall_Click();
    void OptField_Click();
    void OptHip_Click();
    void OptRidge_Click();
    void OptRake_Click();
    void OptEave_Click();
    void OptValley_Click();
    void changeToPlus();
    void ChangeToTimes();
    void FillPitch();
    void FillPpsPitch();
    void OrderGridTotalPrice();
    void MatchPitches();
    // The job's pitch, tear-off, layers and sheathing are this window's;
    // the worksheet's boxes show them. The first sets the worksheet's boxes
    // from these, the second takes a change the user made in the worksheet
    // (false when it took none: this window is handing its own over).
    void handOptionsToWorksheet(frmNewPricePerSq *sheet);
    bool takeWorksheetOptions();
    // The worksheet's Cancel puts back the options changed there.
    void putBackOptions(const basRtfRandom::RoofOptions &options, int pitch);
    // The job saved, opened or started over: Cancel returns to its options.
    void settleWorksheetOptions();
    // An option changed here stands through the worksheet's Cancel.
    void keepOptionsInWorksheet();
    void ResetOptionValues();
    void RoundUnitsUp();
    // Applies a restored "Add Pitch ?" with its pitch once the start ends.
    void applyRestoredPitch();
    std::unique_ptr<cNumber> mNumbers;
    int mMeasureMode = 14;
    int mMeasureColumn = 0;
    Currency mRunningSum;
    Currency mRoofAreaTotal;
    bool mNumbersEntered = false;
    Currency mValleyWasteSq;
    Currency mHipWasteSq;
    Currency mRakeWasteSq;
    Currency mTotalWasteSq;

    // ---- Job-cost grid (filled by the job-cost routines)
    void OrderGrid();
    void orderGridNumberColumns();
    void orderGridRecap();
    // The recap's figures gone with the roof they came from; the pitch
    // amounts stay with the pitch choice.
    void emptyRecapFigures();
    void OrderQuickGrid();
    void AddFromResource();
    void FillTemplateCombo();
    void OldDivisionNumbers();
    void CboTemplates_Click();
    void cmdRefreshQuickGrid_Click();
    void RefreshJobCostGrid();
    // The waste, the units, the total squares and the prices worked out
    // again from the measurements and the settings in force.
    void recountEstimate();
    void TotalPrice();
    void UpDateFloatGrid();
    void OptDetailCost_Click();
    void OptPerSqPricing_Click();
    void MakeCompCurrentInCbo();
    void RemoveCellpictures();
    void PutCellPicturesBack();
    void ClearUnitsWithoutDivisor();
    void Grid_Click();
    void Grid_LeaveCell();
    void ProcessGrid(const QString &action);
    void numbersOnly(int &KeyAscii, TextBox *box);
    void HighLight();
    void Grid_MouseMove(int Button, int Shift, int X, int Y);
    void GridToolTipText(int row, int col);
    void txtOne_KeyDown(int &KeyCode, int Shift);
    void txtOne_KeyPress(int &KeyAscii);
    void txtOne_GotFocus();
    void txtOne_DblClick();
    void txtOne_Validate(bool &Cancel);
    void txtColTwo_KeyPress(int &KeyAscii);
    void txtColTwo_KeyDown(int &KeyCode, int Shift);
    void txtColTwo_GotFocus();
    void txtColTwo_Validate(bool &Cancel);
    void txtColTwo_LostFocus();
    void txtColThree_Click();
    void txtColThree_KeyPress(int &KeyAscii);
    void txtColThree_KeyDown(int &KeyCode, int Shift);
    void txtColThree_Change();
    void txtColThree_GotFocus();
    void txtColThree_Validate(bool &Cancel);
    void txtColThree_LostFocus();
    void txtColFour_KeyPress(int &KeyAscii);
    void txtColFour_KeyDown(int &KeyCode, int Shift);
    void txtColFour_Validate(bool &Cancel);
    void RefreshJobCostGrid2();
    void PopulateTemplate(const QString &sSection);
    // renamedFrom: the roof type's old name, removed in the same write.
    bool SaveTemplate(const QString &sSection, const QString &renamedFrom = QString());
    bool DeleteTemplate(const QString &sSection);
    void ClearTemplateRows();
    void SectionsAdded(const QString &section, const QString &key);
    void CboTemplates_Change();
    void CboTemplates_KeyPress(int &KeyAscii);
    void cmdSaveGrid_Click();
    void cmdSaveGrid_MouseMove(int Button, int Shift, int X, int Y);
    void cmdHelpCbo1_Click();
    void OrderGridMainRecap();
    // The profit and overhead rates in force, in the recap's Information column.
    void showRecapRates();
    void ClipGridRecapTofrmPitchDetails();
    void UpdateColumnGrid(qint16 iCol, const QString &LineItem, const QString &ITotal);
    void AddARow();
    void RemoveItem(qint16 iCol, qint16 iRow, bool LastItem);
    void CheckRows();
    void GridAddRows();
    void ClipGridTofrmNumberDetails();
    void ProcessQuickBid(const QString &action);
    void TotalQuickBid();
    void GridQuick_Click();
    void GridQuick_LeaveCell();
    void txtQuickBid_KeyDown(int &KeyCode, int Shift);
    void txtQuickBid_KeyPress(int &KeyAscii);
    void txtQuickBid_Change();
    void txtQuickBid_Validate(bool &Cancel);
    void txtQuickBid_DblClick();
    void cmdSaveQuickGrid_Click();
    void cmdClearQuickGrid_Click();
    void cmdQuickBidExtras_Click();
    bool mJobCostGridDirty = false;
    // The grid's mark was set by typing a roof-type name, not by an edit of
    // a row: a refused removal of the roof type takes it back.
    bool mNameMarkedGrid = false;
    void markJobCostGridEdited();
    bool mQuickGridDirty = false;
    // What QuickGrid.dat holds that the grid cannot show, kept for Save.
    GridClipFile::List mQuickGridFile;
    bool mFromGridClick = false;
    int mTemplateIndex = 0;
    // The roof type the grid's rows were read from (or last saved as):
    // what a save in place compares them with.
    JobCostTemplateFile::Read mTemplateRead;

    // ---- Job file (filled by the job-file routines)
    void mnuSave();
    void mnuSaveAs_Click();
    void mnuOpen();
    bool FileOpen(const QString &FileName);
    // True while a job file is read into the window: what its options set
    // is the job as saved, neither a change nor a reason for a question.
    bool openingJob() const { return mOpeningJob; }
    void optLastName_Click();
    void optCompany_Click();

    // ---- Job file
    // Save and Save As write through FileSave, which tells whether the file
    // was written; FileOpen tells whether the job was opened.
    bool FileSave(QString &MyFile, bool bfromFileSave);
    void OpenOldFile(const OldBidRecord &record, const QString &documents, const QByteArray &documentsRtf = {});
    void resetRequiredFields();
    bool CheckForDirt();
    void Form_QueryUnload(bool &Cancel);
    void Form_Unload();
    // The name Save (saveAs false) or Save As builds from the customer block.
    QString BuildJobFileName(bool saveAs) const;
    std::unique_ptr<::Backuper> Backuper = std::make_unique<::Backuper>();
    // The tint of the save-by mode's required boxes.
    static inline const QColor RequiredFieldColor{247, 247, 213};
    // The grids' change flags, as their editors set them.
    void setJobFileDirtyFlags(bool jobCostGrid, bool quickGrid)
    {
        mJobCostGridDirty = jobCostGrid;
        mNameMarkedGrid = false;
        mQuickGridDirty = quickGrid;
    }
    // The costing windows and the update window answer through hooks their
    // subsystems install; with none, the costing text passes through as read.
    struct JobFileHooks {
        std::function<void(bool detail)> saveCostingBlock;    // builds gDetailCostData
        std::function<void(bool detail)> costingBlockWritten; // the file holds it: clears mGridsAreDirty
        std::function<void(bool detail)> processCostingBlock; // spreads gDetailCostData over the grids
        std::function<void()> updateGridMainRecap;
        std::function<void(bool visible)> downloadWindow;     // frmDownLoad shown or hidden
    };
    static JobFileHooks &jobFileHooks();
    // The file this estimate was opened from or last saved to.
    const QString &JobFilePath() const { return mJob.jobFile(); }
    // That file, and the one the job's documents belong to.
    const JobBinding &Job() const { return mJob; }
    // Set while the writer saves the job with the document it just stored.
    bool mSavingStoredDocument = false;
    // The costing's faults found as a job opens go into the job's one
    // damage box; false when no job is opening (the caller tells them).
    bool takeCostingDamage(const QString &faults);
    // The documents grid's pictures: 173 printed, 179 stored, 182 to create.
    static QImage documentPicture(int id);
    // Where each document of the grid keeps its state, in grid order.
    struct DocumentSlot {
        int row;
        bool *saved;
        bool *printed;
        QString *printedDate;
        bool *made;
        bool basRtfRandom::SharedBidFields::*recSaved;
        bool basRtfRandom::SharedBidFields::*recPrinted;
        basRtfRandom::RecordText basRtfRandom::SharedBidFields::*recDate;
        basRtfRandom::RecordText basRtfRandom::SharedBidFields::*recPrintedDate;
        Currency basRtfRandom::SharedBidFields::*recAmount; // none for the Letter and Certification
    };
    static const std::array<DocumentSlot, 5> &documentSlots();
    struct SaveStopped {};

    // ---- Documents (filled by the document routines)
    void orderDocGrid();
    void ClearDocGrid();
    void FormatToCurrency();
    // Documents grid, making documents
    void ProcessDocGrid(const QString &action);
    void DocGridToolTipText(long myrow, int mycol);
    void setSentenceButtons();
    void DocGrid_Click();
    void DocGrid_LeaveCell();
    void DocGrid_MouseMove(int Button, int Shift, int X, int Y);
    void txtDocGrid_KeyDown(int &KeyCode, int Shift);
    void txtDocGrid_KeyPress(int &KeyAscii);
    void txtDocGrid_LostFocus();
    void txtDocGrid_Click();
    void ClickButtons(int myrow);
    // Each tells whether the document was made.
    bool MakeProposal();
    bool MakeChangeOrder();
    bool MakeInvoice();
    bool MakeLetter();
    bool MakeCertifaction();
    // The grid's hand pointer over the cells a click acts on.
    static QCursor docGridPointer();
    void wireDocGrid();
    void fitDocGrid();
    struct MakeSteps;
    bool makeDocument(const MakeSteps &steps);
    bool requiredCustomerFields();
    bool priceQuestions(int myrow);
    void reopenStoredDocument(int myrow);
    void recordWriterStart();

    // measurements
public:
    MeasurementTable mMeasurements;
    std::unique_ptr<cNumberHost> mNumberHost;
    std::vector<Line *> mRoofPlanLines;      // Line1 to Line23 at 1 to 23
    std::vector<Line *> mFloatRoofLines;     // Line25 to Line47 at 25 to 47
    Line *roofLine(int n) const;
    std::array<QString, 16> mPitchNames;
    std::array<double, 16> mPitchAmounts{};
    void wireMeasurement();
    bool CheckKeys(TextBox *box, int &KeyAscii);
    void TextboxAdd_KeyPress(int &KeyAscii);
    void Txtimes1_KeyPress(int &KeyAscii);
    void Txtimes2_KeyPress(int &KeyAscii);
    void TextboxAdd_Click();
    void TextboxAdd_LostFocus();
    void Txtimes1_GotFocus();
    void Txtimes2_GotFocus();
    void Txtimes1_LostFocus();
    void Txtimes2_LostFocus();
    void start();
    void startimes();
    void NxtOption();
    void OptEaveLikeClick();
    void switchLineal(int code, int column, const QString &caption, bool focus);
    void linealOptionClick(int code, int column, const QString &caption, const QString &failureName);
    void UpdateIfPitchAdded();
    void ToArray(const QString &YeNa);
    void RoofAreaToArray();
    void ArrayToListbox();
    void InArray();
    void PlusNumbersToArray();
    void FillRoofValues();
    void ListboxToArray();
    void Movenumbers(const QString &YaNa);
    void cmdxclear();
    void CmdXRecall();
    void CheckArrayStatus();
    void LinesBlack();
    void cboHelpMeasurments_Click();
    void PutSumsInNumbers(Currency sum);
    void UpdateArrayToClass();
    void UpdatecNumberClass(int RoofArrayCol, Currency Amount);
    void AddForValleyWaste();
    void AddForHipWaste();
    void AddForRakeWaste();
    void AddAllWaste();
    // The three waste values and their sum from the lengths as they stand.
    void WasteSquaresFromLengths();
    void CalculateTotalSquares();
    Currency RoundUpsquares(Currency total);
    void DetermineIfNumbersEntered();
    void ColorOptionCells();
    void cboPitch_Click();
    void cboPitch_KeyPress(int &KeyAscii);
    void ckPitch_Click();
    void ckPitch_MouseMove();
    void SetPitch(int index);
    void showNoPitchAdded();
    void txtRidgePerSq_Change();
    void txtStarterPerSq_Change();
    void txtRidgePerSq_KeyPress(int &KeyAscii);
    void txtStarterPerSq_KeyPress(int &KeyAscii);
    void ckRidgeOnRakes_Click();
    void ckStarterOnRakes_Click();
    void cboLayers_Click();
    void ckSheathing_Click();
    void ckTearoff_Click();
    // The job's tear-off, layers and sheathing as the panel's boxes hold
    // them; setting them runs each box's own handling, so the worksheet
    // and the panel price what they show.
    basRtfRandom::RoofOptions roofOptions() const;
    void setRoofOptions(const basRtfRandom::RoofOptions &options);
    // A change of the job's options (tear-off, layers, sheathing, the two
    // on-rakes ticks), from any window, is a change of the job; an open,
    // a clear or the window's start only shows the job as it is.
    void noteOptionChange();
    // After an open, told once: sheathing priced with an OSB price of 0.
    void tellMissingOSBPrice();
    void LoadStringsFromArray();
    void OpenTimesStrings2(const QString &String1, const QString &string2);
    void OpenNumberStrings2(const QString &StringtoParse);
    void OpenTimesStrings(const QString &String1, const QString &string2);
    void OpenNumberStrings(const QString &StringtoParse);
    void ColorRoofPlanLines(int row);
    // The tip of copy button Index: the price per square it copies.
    QString cmdBottomRowTip(int Index) const;
    void cmdBottomRow_MouseMove(int Index);
    void FloatRoofLinesBlack();
private:
    int mDecimalTyped = 0;
    bool mTabLeaving = false;
    void selectKind(OptionButton *option);
    void lineal(int code, int column, const QString &caption);
    void paintKind(const std::vector<int> &lines);
    Currency divisorValue(int row) const;
    Currency unitsValue(int row) const;
    void showUnits(int row, Currency value);
    void emptyUnitsIfZero(int row);
    void colorOption(OptionButton *option, Label *label);
    void measurementTip(QWidget *control, const QString &title, const QString &text);
    bool refuseLongList(const QString &entry);
    void dropRefusedEntry();
    void refuseTyping(TextBox *box, const QString &kept);
    QStringList listItems() const;
    void buildRoofPlan();
    void buildFloatRoofPlan();
    void perSqKey(TextBox *box, int &KeyAscii, bool minusRule);
    void perSqChange();
    void wireMeasurementTips();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Start flags and objects of the window.
    bool mFormLoading = false;
    bool mStartingUp = false;
    bool mLoading = false;
    bool mStarted = true;
    bool m_firstStartDone = false;
    std::unique_ptr<CTooltip> mTooltip;
    std::unique_ptr<HTMLHelp> mHelp;
    QString mJobCostIniPath;
    std::unique_ptr<cInifile> mIni;
    std::unique_ptr<cRecentFiles> mRecentFiles;
    int mBottomRowClicks = 0;
    // Set while the options pass between this window and the worksheet:
    // the worksheet's handlers then hand nothing back.
    bool mSharingOptions = false;
    // Set while a price arrow leaves the worksheet for the panel: a second
    // arrow meanwhile (inside its box or its notice) is the same request.
    bool mLeavingWorksheet = false;
    bool mOpeningJob = false;
    bool mClearing = false;
    // A roof type's own on-rakes ticks follow its rule for a change of the
    // job, not the rule for a tick the user changes.
    bool mPickingRoofType = false;
    // The job's options as last seen by noteOptionChange.
    struct JobOptions {
        basRtfRandom::RoofOptions roof;
        int ridgeOnRakes = 0;
        int starterOnRakes = 0;
        bool operator==(const JobOptions &) const = default;
    };
    JobOptions jobOptions() const;
    JobOptions mNotedOptions;
    QSize mTotalDesignSize;               // the price grid's, in twips, once its rows show
    MoneyColumns mTotalColumns;
    float mDragX = 0;
    float mDragY = 0;

    void Form_Initialize();
    void Form_Load();
    void firstloadsub();
    void createControls();
    void createToolbar();
    void createCustomerBlock();
    void createMeasurementEntry();
    void createJobCostPanel();
    void createPanels();
    void createNoticeStrip();
    void buildMenus();
    void wireControls();
    // The window's own size (menu bar included) and the menu bar's height, in twips.
    int formWidth() const;
    int formHeight() const;
    int menuBarTwips() const;
    // The job-cost grid shows every row and whole totals above its legend.
    void fitJobCostGrid(int designHeight);
    void fitJobCostColumns();
    void fitMainRecapGrid();
    // The quick-bid figures show whole: its columns, grid and panel widen.
    void fitQuickColumns();
    void tellQuickGridDamage(const QString &path);
    // The pitch box and the pricing frame stand under the recap while it shows.
    void placePricingRow();
    void roomForMainRecap();
    void setFormSize(int widthTwips, int heightTwips);
    void placeNotice();
    void spreadCustomerBlock(int step);
    // The five floating panels, and their drag limits.
    QList<QWidget *> panels() const;
    void keepPanelWithinLimits(QWidget *panel);
    void panelMouseDown(QWidget *panel, int Button, float X, float Y);
    void panelMouseMove(QWidget *panel, int Button, float X, float Y);
    void panelMouseUp(QWidget *panel);
    // Shows the Quick Bid or the Document Manager panel in front, stepped
    // clear of the other one when that is shown where this one would lie.
    void showPanelClear(QWidget *panel);
    // Shows a tip of this window's own controls: once, until the mouse
    // passes over a background area.
    void showTip(QWidget *control, const QString &title, const QString &text);
    QWidget *mTipServed = nullptr;
    QList<OptionButton *> measureOptions() const;
    void emptyCustomerBoxes();
    // The twenty boxes in tab order, the job state box last.
    QList<TextBox *> customerBoxes() const;
    void customerKeyPress(const TextBox *box, int &KeyAscii, bool filter);
    int helpTopicOf(QWidget *focus) const;
    bool tipMouseMove(QObject *watched);
    void wireCustomerBlock();
    void wirePanels();
    // Runs a menu entry's handler after leaving an always-on-top state.
    void menuCommand(void (TEGDESK::*handler)());
    enum class SaveAnswer { Saved, No, Cancelled };
    SaveAnswer askToSave(const QString &prompt);
    bool askToSaveJobCostGrid();
    // The writer's text that is saved nowhere, asked about as its close box
    // asks; false when the user keeps the writer.
    bool askAboutWritersText();
    void showJobCaption(bool byLastName);
    bool requiredFieldsFilled();
    void markRequiredFields();
    void focusRequiredField();
    bool clearEstimate();
    void openEstimate();
    void printEstimate();
    void openDocumentWriter();
    void openDocumentDesigner();
    void noConnectionForWeather();
    // The key whose press a menu shortcut took; its release runs no key command.
    int mMenuKeyTaken = 0;
    void showHelpPage(bool search);
    // ---- job-cost grid
    // The cell an editor was laid over, until code empties the editor.
    struct EditorCell {
        FlexGrid *grid;
        int row;
        int col;
    };
    QHash<TextBox *, EditorCell> mEditorCells;
    void wireJobCost();
    void paintEditableCells(int color);
    void placeEditor(FlexGrid *grid, TextBox *editor, int left, int top, int width, int height);
    void placeGridEditor(TextBox *editor, int less);
    bool storeEditor(TextBox *editor, FlexGrid *grid, int row, int col);
    bool storeEditor(TextBox *editor);
    void storeDivisor();
    void divisorRecalculation();
    // A roof-area divisor the waste rule cannot use (none, 0 or less, above
    // 100) is told at its cell, with the squares it prices.
    void tellUnusableDivisor();
    void divisorEditorUp();
    // The price figures of the job-cost grid (rows 10, 12, 14), which other
    // windows write too; a change from the clean ones marks the job changed.
    std::array<double, 3> priceFigures() const;
    std::array<double, 3> mCleanPrices{};
    void notePriceChange();
    // A cell edit still open when the user leaves the job goes in first.
    void commitOpenEditor();
    void emptyEditor(TextBox *editor);
    // The editor code is emptying: the Change that raises is no edit.
    TextBox *mEmptying = nullptr;
    void reloadEditor(TextBox *editor, FlexGrid *grid);
    void materialEditorKeyDown(TextBox *editor, int keyCode);
    void errorBox(const QString &handler, const AppError &e);
    void colourOption(OptionButton *option, const Label *label);
    void showPricePerSquarePanel();
    void showRoofPlanForExtras();
    void newTemplateStore();
    void tellDamagedTemplateFile();
    int templateIndexOf(const QString &name, int skip) const;
    bool confirmReplaceTemplate(const QString &name);
    bool mayCompleteCutRoofType(const QString &section);
    void deleteCurrentTemplate(const QString &oldName);
    void keepGridAfterRefusedRemoval();
    bool mayDeleteChangedTemplate(const QString &name);
    void showJobTemplate(const QString &name);
    void renameTemplate(const QString &oldName, const QString &newName);
    void addTemplate(const QString &newName);
    void centreQuickBidTitle(const QString &caption);
    void updateDetailCostRecap();
    void setNumberColumnsHeight(int gridHeight);

    // ---- Job file
    // The file this estimate was opened from or last saved to (and that
    // file's version as read or written), and the one the job's documents
    // belong to.
    JobBinding mJob;
    // Right before a Save writes target: the open job's own file changed
    // elsewhere since is asked about, No by default; No stops the save
    // (SaveStopped), the job still on screen and unsaved. Returns with turn
    // held: another copy of the program saves the file only after the write.
    void askIfJobFileChanged(const QString &target, std::optional<savefile::FileLock> &turn,
                             std::optional<WindowUpdateLock> &drawing);
    // What did not fit in the job file as it was read: its Save asks first.
    QList<JobReadDamage> mJobReadDamage;
    // A part the reader could not read as its kind, as the file held it:
    // a save writes it back so while the window holds nothing in its place
    // (the plan says which).
    std::optional<QString> mKeptDocuments, mKeptCosting;
    QByteArray mDocumentsAtOpen;
    // While a job opens (mOpeningJob), the costing's own faults join its
    // damage list.
    QList<JobReadDamage> mCostingReadDamage;
    void tellJobReadDamage(const QString &fileName, QList<JobReadDamage> damage, const JobFileTail &leftovers);
    void keepUnreadParts(QList<JobReadDamage> &damage, QString &documents, QString &costing);
    JobSavePlan savePlan(const QByteArray &shown, bool documentsGo, const QString &target) const;
    // documentsWent: the documents went into the file; left out, they stay
    // as they were, named as read, for their own job's file.
    void keepPlannedParts(const JobSavePlan &plan, bool documentsWent);
    // What the reading found wrong with the documents, as against the
    // numbers, the lists and the costing.
    static bool aboutDocuments(const JobReadDamage &d);
    // Whether the job's documents go into the file a save writes: asked
    // when they belong to another file and the customer's boxes now name
    // another job. Empty when the save stops.
    std::optional<bool> documentsMayGoTo(const QString &target);
    // The documents the file held unreadable are what the job holds: no
    // document was stored in their place since.
    bool keptDocumentsInForce() const;
    // A stored document asked for while the documents are unreadable: one
    // box names them, and a new document is made in its place.
    void tellDocumentNotShown(int myrow);
    QStringList mShortenedLists;
    static QString todayShortDate();
    bool checkRequiredBoxes(bool saveAs);
    bool isJobFile(const QString &path) const;
    void fillCustomerFields(BidRecord &r);
    void fillJobCostFields(BidRecord &r);
    void fillDocumentFields(BidRecord &r);
    // The Document Manager shows a document saved once the file holding it is written.
    void showSavedDocuments();
    void fillSettingsFields(BidRecord &r);
    void copyToFlashDrive(const QString &file);
    void reportShortenedLists();
    void loadRecord(const BidRecord &r, const QString &documents, const QByteArray &documentsRtf, int &line);
    void showStore(const QString &documents, const QByteArray &documentsRtf);
    QString pasteQuickGrid();
    void loadCustomerBoxes(const basRtfRandom::SharedBidFields &r);
    void tickSaveBy(bool byLastName);
    void loadJobCostGrid(const basRtfRandom::SharedBidFields &r, bool skipRefused);
    void showPricePerSquare(Currency price);
    void loadPitch(const basRtfRandom::SharedBidFields &r);
    void loadOnRakes(const basRtfRandom::SharedBidFields &r);
    // held: the file holds documents; without them none is listed as stored.
    void loadDocumentState(const basRtfRandom::SharedBidFields &r, bool held);
    // Documents the record lists were not among bytes the open left out.
    bool mDocumentsHeld = true;
    static QString documentsNotHeld(const basRtfRandom::SharedBidFields &r);
    QString documentsReplacing(const QString &path);
    void captionAndRequired(bool byLastName);
    void requiredCheckAgain(bool byLastName);
    void saveByFromContents(qint16 stored);
    void loadMeasureStrings(const basRtfRandom::SharedBidFields &r);
    void saveCostingBlock(bool detail);
    void costingBlockWritten(bool detail);
    void processCostingBlock(bool detail);
    void updateGridMainRecap();
    void showDownloadWindow(bool visible);
};
