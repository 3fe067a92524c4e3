#pragma once

#include "calculators/CalculatorReceiver.h"
#include "costing/GridDataSegment.h"
#include "estimate/GridClipFile.h"
#include "platform/controls/controls.h"
#include "platform/files/TextEncoding.h"
#include "platform/runtime/Currency.h"
#include "ui/MoneyColumns.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CheckBox;
class ClikpadButton;
class ComboBox;
class CTooltip;
class FlexGrid;
class Label;
class PictureBox;
class QFrame;
class TextBox;
class cInifile;

// The price-per-square worksheet: six price grids on four tabs that turn the
// contractor's prices per square into a bid price per square for each roof
// type. Loaded hidden with the estimate window and kept for the whole run;
// closing it only hides it.
class frmNewPricePerSq : public QWidget, public KeyPreviewForm, public CalculatorReceiver {
    Q_OBJECT
public:
    explicit frmNewPricePerSq(QWidget *parent = nullptr);
    ~frmNewPricePerSq() override;

    // ---- controls
    PictureBox *picToolBar;
    QList<ClikpadButton *> cmdToolBar;
    PictureBox *picBottom;
    ClikpadButton *cmdCancelGeneral;
    PictureBox *picLeft;
    Label *lblChangePrices;
    ClikpadButton *cmdTab1, *cmdTab2, *cmdTab3, *cmdTab4;
    PictureBox *picTab1, *picTab2, *picTab3, *picTab4;
    PictureBox *picPrintTotalPrice, *PicPrintLabor, *picPrintMaterialPrices, *picPrintProfit;
    PictureBox *PicTotalPrice, *Piclabor, *PicFelts, *PicMaterial, *PicProfit;
    PictureBox *Picture1;
    Label *lblLegendColor, *lblLegendWhite, *lbllegendYellow;
    QFrame *Picture2;
    PictureBox *Image1, *imgLabor, *imgFelt, *imgMaterial, *imgCalculator, *imgMoney, *imgOverhead, *imgCleanup,
        *ImgTearoff;
    QWidget *picBtmMsg;

    ComboBox *cboPitch;
    ComboBox *cboLayers;
    CheckBox *ckTearoff;
    CheckBox *ckSheathing;
    CheckBox *ckTax;
    TextBox *txtOSBPrice;
    TextBox *txtTaxRate;
    Label *Label6, *Label19, *Label4, *Label25, *Label3;

    FlexGrid *GridTotalPrice, *GridLabor, *GridRoofRemoval, *GridMaterial, *gridProfit, *GridFelts;
    TextBox *txtTotPrice, *txtLabor, *txtRemoval, *txtProfit, *txtFelt, *txtMaterialPrice;
    ComboBox *cboFelt;
    QList<ClikpadButton *> cmdBottomRow;

    // ---- state other windows and the tests read
    bool mAddTax = false;
    Currency mTaxRate;
    bool mTaxRateTyped = false;
    bool mLoading = false;
    bool mLoaded = false;
    QString mRowCountText;
    QString mEditBackColor;
    QString mEditableCellColor;
    QString mDataFilePath;
    // How PPSNumbers.dat was written (a save writes it so), and why it could
    // not be read at all (empty when it was): a save then asks first. It
    // asks too when some bytes read stood for no character, or did not
    // tell their byte order.
    TextEncoding::Kind mDataEncoding = TextEncoding::Kind::CodePage;
    QString mFileNotRead;
    bool mDataClean = true;
    bool mDataSure = true; // its bytes told their byte order
    qsizetype mDataSigns = 0; // signs U+FFFD the file's text read with
    // The file as read or last saved: a save over another program's change asks first.
    EncodedFile::Version mDataVersion;
    // A figure that read as no number: where it stands (the part of the
    // file, 0-5, its row and column), named for the user, as the file holds it.
    struct NoNumber {
        int part = 0;
        int row = 0;
        int col = 0;
        QString named;
        QString held;
    };
    // The figures that read as no number, and what the reading mended or
    // filled in, named for the save's question.
    QList<NoNumber> mDamagedNumbers;
    QStringList mDataMended;
    // The bid-price grid's headings were read damaged: not copied over the
    // other grids' own.
    bool mKeepFileHeadings = false;
    QString mCurrentTab;
    bool mTotalPriceDirty = false;
    bool mLaborRemovalDirty = false;
    bool mFeltMaterialDirty = false;
    bool mProfitDirty = false;
    bool mTipShown = false;
    int mBottomRowClicks = 0;
    // Set by the estimate window while it asks at the end of the run: the
    // answers then show no window.
    bool mClosingRun = false;
    std::unique_ptr<cInifile> mIniFile;
    std::unique_ptr<CTooltip> mTip;

    // ---- load (frmNewPricePerSq.cpp)
    void Form_Load();
    void LoadAllGrids();
    void ReloadGrids();
    void CopyHeadingsToGrids();
    void UnPackfiles();
    void DisplayAllGridsRowsCount();
    // Copies the total-price grid into the estimate window's.
    void ClipGrid();

    // ---- file (frmNewPricePerSq_file.cpp)
    void ProcessGrids();
    // True when the worksheet was written; false when a question, a refusal
    // or a failure left the file as it was (the grids keep their changes).
    bool SaveGridData();
    bool shippedMayReplaceFile();
    // texts: the six parts the save writes; notWorkedOut: the figures it
    // writes empty, as not worked out.
    bool damageMayBeWritten(const QString &block, const QStringList &texts, int notWorkedOut);
    // The file's six grid texts; throws AppError when the text cannot be read.
    static QStringList ReadSegments(const QByteArray &bytes);

    // ---- arithmetic (frmNewPricePerSq_arith.cpp)
    int PitchRow() const;
    void CopyLaborPriceToTotalPrice();
    void AddOSBLaborToLayLabor();
    void UdateOneColumnTotalPriceFromLabor(int row, int col);
    void CopyTearOffPriceToTotalPrice();
    void RemoveTearoffPrice();
    void AddOSBMaterialToMaterialGrid();
    void TotalMaterialColumnsGrid();
    void CopyMaterialToBidPrice();
    void CopyOverHeadCleanUpToTotalPrice();
    void CopyProfitToTotalPrice();
    void AddUpTotalPriceColumns();
    void TotalUpOneTotalPriceColumn(int col);
    void SquaresTimesPricePerSquare(int col);
    static double RoundUp(double amount);
    // What a figure shows that could not be worked out, since one it is
    // worked out from is no number; a save writes it empty.
    static const QString NotWorkedOut;
    // Blank, or a figure as the worksheet writes it ("$" and thousands
    // commas allowed).
    static bool IsFigure(const QString &text);
    // A cell's leading number in the money type; none when it is no figure.
    static std::optional<Currency> cellFigure(const FlexGrid *grid, int row, int col);
    // The material grid's tax and total of one roof type.
    void TotalMaterialColumn(int col);
    // Rows 2 to 7 of a total-price column added up; none when one is no figure.
    std::optional<Currency> TotalPriceColumnSum(int col) const;

    // ---- options (frmNewPricePerSq_options.cpp)
    void fillPitch();
    void displaybidinfo();
    void CheckTaxRate();
    void cboPitch_Click();
    void cboLayers_Click();
    void ckTearoff_Click();
    void ckSheathing_Click();
    void handOptionsToEstimate();
    // The job's options as they stand are the ones Cancel returns to: the
    // estimate calls it when the job is saved, opened or started over.
    void settleOptions();
    // The estimate's user changed an option there: what changed stands, and
    // a choice changed here and not there stays for Cancel to put back.
    void keepEstimateOptions();
    void ckTax_Click();
    void txtTaxRate_Change();
    void txtTaxRate_KeyPress(int &KeyAscii);
    void txtTaxRate_Validate(bool &Cancel);
    void txtTaxRate_GotFocus();
    void txtOSBPrice_Change();
    bool osbPriceWanted() const;
    void txtOSBPrice_KeyPress(int &KeyAscii);
    // True when the rate text reads no more than .13.
    static bool TaxRateAllowed(const QString &text);
    void refuseTaxRate();

    // ---- editors (frmNewPricePerSq_editors.cpp)
    void ProcessGridTotalPrice(const QString &action);
    void ProcessLaborGrid(const QString &action);
    void ProcessGridRoofRemoval(const QString &action);
    void ProcessGridProfit(const QString &action);
    void numbersOnly(int &KeyAscii, TextBox *box);
    void GridTotalPrice_Click();
    void txtTotPrice_KeyDown(int KeyCode);
    void txtTotPrice_KeyPress(int &KeyAscii);
    void txtTotPrice_Change();
    void txtTotPrice_DblClick();
    void txtLabor_Change();
    void txtLabor_LostFocus();
    void txtRemoval_KeyDown(int KeyCode);
    void txtRemoval_LostFocus();
    void txtProfit_Change();
    void PutButtonsBottomRow();
    QRect bottomRowButtonAt(const QRect &cell, bool squares) const;
    void SetToolTipsBottomRow();
    void cmdBottomRow_Click(int Index);

    // ---- felts and materials (frmNewPricePerSq_materials.cpp)
    void DivideFelts();
    void ProcessGridFelts(const QString &action);
    void ProcessGridMaterial(const QString &action);
    bool receiveCalculatorResult(const QString &grid, int row, int col, const QString &text) override;
    void UpdateOneMaterialColumn(int col);
    void UpdateLettersInColumns(int index);
    void LoadlettersFromSavedGrid();
    void LoadFeltCombo();
    void GridMaterial_Click();
    void GridMaterial_LeaveCell();
    void txtFelt_Change();
    void txtFelt_Validate(bool &Cancel);
    void txtMaterialPrice_Change();
    void txtMaterialPrice_KeyPress(int &KeyAscii);
    void txtMaterialPrice_LostFocus();
    void txtMaterialPrice_DblClick();
    void cboFelt_Click();
    void cboFelt_DropDown();

    // ---- tips (frmNewPricePerSq_tips.cpp)
    static QString GridTip(const FlexGrid *grid, int row, int col);
    void gridMouseMove(FlexGrid *grid);
    void balloonTip(QWidget *control, const QString &text);
    void removeBalloon();

    // ---- frame (frmNewPricePerSq_layout.cpp)
    void ManagePics(const QString &name);
    void cmdTab1_Click();
    void cmdToolBar_Click(int Index);
    void Form_KeyUp(int &KeyCode, int Shift) override;
    void GetHelp(int context);
    void PrintPic(QWidget *box);
    void cmdCancelGeneral_Click();
    void Form_QueryUnload(bool &Cancel);
    void Form_Unload(bool &Cancel);
    void FormLoadSettings();
    void FormUnloadSettings();
    void LoadResources();
    void ColorStuff();
    void ColorCells();
    void FormSize();
    void MakePicTransparent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The cell each editor opened on; a step that stores and clears the
    // editor ends the tie.
    struct Tie {
        int row = -1;
        int col = -1;
        bool set() const { return row >= 0; }
    };
    QString mTaxRateText = QStringLiteral(".0775"); // the rate accepted before the typing began
    bool mSettingsWritten = false;
    Tie mTotTie, mLaborTie, mRemovalTie, mProfitTie, mFeltTie, mMaterialTie;

    void createControls();
    void createTab1();
    void createTab2();
    void createTab3();
    void createTab4();
    void createFrame();
    void wireControls();
    void wireEditors();
    void openEditor(TextBox *box, FlexGrid *grid, Tie &tie, int widthLess = 0, int heightLess = 0);
    void hideBalloonsAndShowDesk();
    // What each tab held when it last had no unsaved change: a No to the
    // tab's question puts that back, under the options the job has now.
    struct Kept {
        QList<QList<QStringList>> grids; // in the order of fileGrids()
        int tax = 0;
        QString taxRate, taxRateAccepted, osbPrice;
        bool dirty[4] = {};
    };
    Kept mKept;
    // What every tab showed when the window was last shown or saved: Cancel
    // puts all of it back, unsaved-change flags included.
    Kept mShown;
    // The job's options (pitch, layers, tear-off, sheathing) Cancel returns
    // to: a change made here stays pending until it is saved or cancelled,
    // however the window left the screen. The estimate's pitch is kept too,
    // as the worksheet's list joins some of its entries.
    struct Options {
        int tearOff = 0;
        int layers = -1;
        int sheathing = 0;
        int pitch = -1;
        int deskPitch = -1;
        bool operator==(const Options &) const = default;
    };
    std::optional<Options> mSettled;
    // The options as this window last saw them after a change of its own
    // or a settle: anything else that differs was changed on the estimate.
    Options mSeen;
    Options currentOptions() const;
    void putBackOptions();
    bool mPuttingBack = false;
    // Set while the close's questions are asked and their Yes saved: a
    // close, Esc or arrow inside that box or notice asks nothing again.
    bool mAskingToLeave = false;
    Kept wholeState() const;
    QList<FlexGrid *> tabGrids(int tab) const;
    void keepCleanTabs();
    void putBackTab(int tab);
    void restoreTab(int tab, const Kept &from);
    // The tax and OSB boxes belong to the first tab: a change to them is
    // asked about, put back and saved with it.
    void settingChanged();
    void closeTabEditors(int tab);
    void recomputeFromParts();
    // The figures the options and the price tabs give, worked out whole:
    // the figure shown never rests on what a file's bid part held.
    void workOutFromParts();
    void copyHeadings(int &line);
    QList<FlexGrid *> fileGrids() const;
    // Per grid of the file, its rows as read or last saved: the next save
    // writes each row the grid still shows so as the file held it, its
    // cells past the grid's columns and its row end included.
    QList<GridClipFile::List> mFileRows;
    void fillFromFile(const QStringList &texts);
    // The cells take any letter kind, the file's, holds.
    void takeLettersOf(TextEncoding::Kind kind);
    bool fitsTheRead(qint64 size);
    void restoreDefaultsInMemory();
    void reportLoad(const QString &procedure, const QString &logText, int line, int number,
                    const QString &description, const QString &heading = QStringLiteral("Error"));
    QString rowCountsHeading() const;
    void afterRow8(int col);
    void commitTotalPriceEditor();

    // The total-price grid's money columns widen to the widest figure they
    // hold; past the window's edge the grid scrolls, its captions fixed.
    MoneyColumns mTotalColumns;
    int mTotalDesignGridWidth = 0;
    bool mTotalFitPending = false;
    bool mOutlineMade = false;
    void scheduleTotalPriceFit();
    void fitTotalPriceColumns();
    void followTotalPriceScroll();
};
