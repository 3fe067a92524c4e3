#pragma once

#include "calculators/CalculatorReceiver.h"
#include "costing/CostingClose.h"
#include "costing/CostingWindow.h"
#include "costing/PriceListSections.h"
#include "costing/cLeftGridClass.h"
#include "estimate/GridClipFile.h"
#include "platform/runtime/Currency.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class ClikpadButton;
class ComboBox;
class CTooltip;
class FlexGrid;
class HTMLHelp;
class Label;
class PictureBox;
class QAction;
class QMenu;
class TextBox;

// The window in which a job is priced in detail: materials, labour and
// Misc/Other lines summed into the job-cost totals and the estimate's recap.
// It is mostly hidden rather than unloaded, so that its grids keep the open
// job's costing until the job is saved.
class frmDetailCost : public CostingWindow, public PriceListGridState,
                      public CalculatorReceiver {
    Q_OBJECT
public:
    explicit frmDetailCost(QWidget *parent = nullptr);
    ~frmDetailCost() override;

    // The grids changed since the job was opened or saved.
    bool mGridsAreDirty = false;
    QString mLastEditedGrid;
    // The desk calculator aimed at the current cell of grid.
    void openCalculatorOn(const QString &grid);
    QString mActiveGrid;

    // Toolbar and areas.
    PictureBox *PicToolBar;
    std::vector<ClikpadButton *> cmdToolBar;
    Label *lblMaterialPriceList;
    FlexGrid *LeftGrid;
    PictureBox *PicPriceListUpDown;
    PictureBox *PicButtons;
    ComboBox *CboTemplates;
    ClikpadButton *cmdSaveGrid;
    ClikpadButton *cmdClearLeftGrid;
    ClikpadButton *cmdRefreshPriceList;
    ClikpadButton *cmdTransfer;
    TextBox *txtLeftGrid;
    Label *lblMaterialDetailCost;
    FlexGrid *RightGrid;
    PictureBox *PicDetailCostUpDown;
    ClikpadButton *cmdAddToMaterialList;
    ClikpadButton *cmdClearRightGrid;
    TextBox *txtRightGrid;
    Label *lblJobCostTotal;
    FlexGrid *gridJobCostTotal;
    TextBox *txtJobCost;
    PictureBox *PicSubContract;
    FlexGrid *GridSubContract;
    PictureBox *PicSubContractUpDown;
    TextBox *txtSubcontract;
    ClikpadButton *cmdMisc;
    PictureBox *PicLabor;
    FlexGrid *LaborGrid;
    Label *lblLabor;
    PictureBox *PicLaborUpDown;
    TextBox *txtLabor;
    ClikpadButton *cmdViewLabor;
    // Pop-up panels.
    PictureBox *PicSaveLabor;
    ClikpadButton *cmdaborSave;
    ClikpadButton *Clikpad4;
    ClikpadButton *cmdAddLabor;
    ClikpadButton *cmdOSB;
    PictureBox *picLaborPrices;
    FlexGrid *GridLabor;
    ClikpadButton *cmdUnloadPiclaborPrices;
    PictureBox *PicSaveMiscOther;
    ClikpadButton *cmdMiscSave;
    ClikpadButton *cmdHideQuickBid;
    ClikpadButton *cmdRoofRemoval;
    PictureBox *PicTearOff;
    FlexGrid *GridRoofRemoval;
    ClikpadButton *cmdUnloadtearOff;
    // Print header and notice.
    PictureBox *picMain;
    PictureBox *PicCompany;
    TextBox *txtCompany;
    PictureBox *picBtmMsg;
    Label *lblMsg;
    QMenu *MiscPopUp;
    QAction *xxmscPopSqs, *xxmscPopHip, *xxmscPopTopRidge, *xxmscPopRakes, *xxmscPopEaves, *xxmscPopValley;

    // Totals.
    void OrderJobCostTotal();
    Q_INVOKABLE void CalcJobCostTotal();
    Q_INVOKABLE void UpdateGridMainRecap();
    void ProcessJobCostGrid(const QString &action);
    void gridJobCostTotal_Click();
    // Material.
    void OrderRightGrid();
    Q_INVOKABLE void DisplayRightGridTotalRows();
    void CalcRightGridTotal();
    int FirstTotalRow() const;
    // The first tail row names the listed materials without units, which
    // its sum leaves out; empty when there are none.
    void noteUncountedLines();
    static QString uncountedNote(int lines);
    static bool isUncountedNote(const QString &text);
    void cmdClearRightGrid_Click();
    Q_INVOKABLE void ProcessRightGrid(const QString &action);
    void RightGrid_Click();
    // Labour.
    void OrderLaborGrid();
    Q_INVOKABLE void DisplayLaborGridTotalRows();
    void CalcLaborGridTotal();
    int FirstLaborTotalRow() const;
    Q_INVOKABLE void CalcLaborRow();
    Q_INVOKABLE void ProcessLaborGrid(const QString &action);
    void LaborGrid_Click();
    void OrderLaborPrices();
    void cmdAddLabor_Click();
    void GridLabor_Click();
    void cmdOSB_Click();
    int OsbLaborRow();
    // Misc/Other.
    void OrderSubContractGrid();
    void CalcSubContractTotal();
    Q_INVOKABLE void ProcessSubContractGrid(const QString &action, const QString &RightClick = QString());
    void GridSubContract_Click();
    void OrderGridRoofRemoval();
    void cmdRoofRemoval_Click();
    void GridRoofRemoval_Click();
    bool TextBoxRightClickMenu(int Button, TextBox *box);
    void AddSqsToLabor();
    void AddSqsToMiscOther();
    // Standing lists.
    void cmdaborSave_Click();
    void cmdMiscSave_Click();
    void LoadSavedLabor();
    void LoadSavedMiscOther();
    // Costing block.
    void SaveGridData();
    void ProcessGrids();
    void CheckIfOldGrid();
    // After a No to saving the grids: the job's costing again, or the grids
    // as they loaded when the job holds none; the recap follows.
    void revertToJobCosting();
    // Frame.
    Q_INVOKABLE void LoadSettings();
    void cmdToolBar_Click(int Index);
    void CompressRightGrid();
    void CompressLeftGrid();
    void ExpandorCompressLeftGrid();
    void SetFormHeight();
    void AdjustRightGridHeight(bool setRowFocus = false);
    void AdjustSubContractGrid();
    void AdjustLaborGridHeight();
    void AdjustRightGridForTax();
    void ResetGrids();
    void SpaceBottomGrids();
    // Every figure shows whole: the money columns widen to the widest
    // figure they hold, the grids and panels with them, and the window
    // grows with them as far as the screen allows.
    void fitMoneyColumns();
    void SetToolBarMapTips();
    void FillNamesAddresses();
    void GetHelp(int context);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();
    // Commits whichever editor is open, so its text is in its cell.
    void commitOpenEditor();
    // Price lists.
    std::unique_ptr<cLeftGridClass> mPriceListIni;
    int mLastTemplateIndex = -1;
    bool mLeftGridArrowExpands = false;
    bool mPriceListExpanded = false;
    QString mLeftGridOldText;
    bool mLeftGridTransferClick = false;
    void orderleftGrid();
    void LoadPriceListNames();
    void CboTemplates_Click();
    void CboTemplates_Change();
    void ClickLeftGrid();
    void MakeLeftGridHeightMatchRows();
    void ReadPriceListSection(const QString &name);
    PriceListSections::Written WritePriceListSection(const QString &name,
                                                     const PriceListSections::Renamed &renamed = {});
    bool DeletePriceListSection(const QString &name);
    static QString ReturnNonAlpha(const QString &s);
    // The totals grid's tip for a cell; null leaves the tip as it was.
    static QString JobCostTip(int row, int col);
    // The other grids' tips for a cell, below the first row of their tails.
    static QString MaterialTip(int row, int col, int limit, bool salesTax);
    static QString LaborTip(int row, int col, int limit);
    static QString MiscTip(int row, int col, int totalRow);
    void BlankLeftGrid();
    void cmdSaveGrid_Click();
    void SaveLeftGrid();
    void SaveLeftGrid2();
    void GetLastSavedIndex();
    void ManageLeftGridArrow();
    // Price-list grid.
    void ProcessLeftGrid(const QString &action);
    void LeftGrid_Click();
    void LeftGrid_LeaveCell();
    void LeftGrid_MouseMove(int X, int Y);
    void txtLeftGrid_KeyDown(int &KeyCode, int Shift);
    void txtLeftGrid_KeyPress(int &KeyAscii);
    void txtLeftGrid_LostFocus();
    void txtLeftGrid_DblClick();
    void cmdClearLeftGrid_Click();
    void CboTemplates_KeyDown(int &KeyCode, int Shift);
    void CboTemplates_KeyPress(int &KeyAscii);
    void cmdRefreshPriceList_Click();
    // Adding materials.
    void cmdTransfer_Click();
    void TransferSelectedMaterial();
    // False when the list is as long as the costing keeps (the box told).
    bool AddMaterialRow(int units, const QString &material, float price);
    void cmdAddToMaterialList_Click();
    void loadFromJobCost();
    // Printouts.
    PictureBox *PicPrint;
    Label *lblPrintTitle;
    FlexGrid *PrintGrid;
    Label *lblPrintGrid;
    FlexGrid *GridWorkOrder;
    Label *lblWorkOrder;
    TextBox *txtFname, *txtLname, *txtAddress, *txtCity, *txtState, *txtZip;
    TextBox *txtJobAddress, *txtJobCity, *txtPlanNumber, *txtLotNumber;
    Label *lblDate, *lblDate2;
    void PrintDetailCost();
    // Prints the client area as one page; false when nothing was printed.
    bool PrintFormx(const QString &jobName);
    void PrintPriceList();
    void ArrangeControlsForPriceListPrinting();
    void orderPrintGrid();
    void PutPriceListControlsBack();
    void PrintRightGridWorkOrder();
    double RowsToAdd();
    static void AdjustGridWidth(FlexGrid *grid, QWidget *box = nullptr);
    void RestoreAfterWorkOrderPrint();

    bool queryUnloadByCode() override;

    int mStartHeight = 0;
    int mMaxHeight = 0;
    int mRightGridNeededHeight = 0;
    int mLeftGridNeededHeight = 0;
    int mLaborNeededHeight = 0;
    int mMiscNeededHeight = 0;
    bool mRightGridCompressed = false;
    bool mRightGridExpanded = false;
    bool mLeftGridExpanded = false;
    bool mLaborExpanded = false;
    bool mMiscExpanded = false;
    bool mSectionNamesChanged = false;
    int mLaborRow = 0, mLaborCol = 0;
    int mSubContractRow = 0, mSubContractCol = 0;
    int mRightGridRow = 0, mRightGridCol = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    CostingClose::Steps closeSteps();
    void escapePressed() override;

private:
    FlexGrid *calculatorGrid(const QString &grid) const;
    int lastItemRow(const FlexGrid *g) const;
    // Every change of the window's height, in twips: a grown window stays on the work area.
    void fixHeight(int twips);
    static int footRowsHeight(const FlexGrid *g);
    int footNeededHeight(const QWidget *panel, const FlexGrid *g) const;
    void fitFootGrid(PictureBox *panel, FlexGrid *g, TextBox *editor, int startTop);
    QHash<QPair<const QObject *, int>, int> mDesignColWidth; // twips, before any widening
    QHash<QPair<const QObject *, int>, int> mFittedColWidth; // twips, as last widened
    int mDesignFormWidth = 0;
    bool mLoading = false;
    bool mTipShown = false;
    std::unique_ptr<CTooltip> mTooltip;
    std::unique_ptr<HTMLHelp> mHelp; // made by the first Index or Search and kept
    void showOptions();
    void wireTips();
    void showArrowTip(PictureBox *box, const QString &text);
    void removeTip();
    void gridJobCostTotal_MouseMove();
    int mLeftGridStartHeight = 0;
    int mRightGridStartHeight = 0;
    int mLaborGridStartHeight = 0, mLaborPanelStartTop = 0, mLaborPanelStartHeight = 0;
    int mMiscGridStartHeight = 0, mMiscGridTop = 0, mMiscPanelStartTop = 0;
    QPoint mDrag;
    // Panel places as stored and as shown after loading: a place that the
    // window had to move into sight is written back as it was stored.
    QHash<QString, QPair<int, int>> mStoredPlaces;
    // The cell each editor was opened over; a leave writes only there.
    int mRightEditRow = -1, mRightEditCol = -1;
    int mLaborEditRow = -1, mLaborEditCol = -1;
    int mMiscEditRow = -1, mMiscEditCol = -1;
    int mJobEditRow = -1, mJobEditCol = -1;

    void createControls();
    void createPanels();
    void buildMenus();
    void wireControls();
    void wireEditors();
    void Form_Load();
    void LoadGrids();
    void PositionGridLabels();
    void LoadAllGridStartPositions();
    void TakePlacedHeights();
    void roomForMaterialRows();
    void markDirty(const QString &grid);
    void hideToEstimate();
    void PicDetailCostUpDown_Click();
    bool rightGridShowsCompressed() const;
    void PicPriceListUpDown_Click();
    void PicLaborUpDown_Click();
    void PicSubContractUpDown_Click();
    void foldFootPanels();
    void popupQuantity(int which);
    void openEditor(FlexGrid *grid, TextBox *editor, int widthLess, int heightLess);
    void fitPopUp(PictureBox *panel, FlexGrid *grid, ClikpadButton *close);
    void writeTail(FlexGrid *grid, bool taxOn, Currency rate, bool material);
    void txtRightGrid_KeyDown(int &KeyCode, int Shift);
    void txtRightGrid_KeyPress(int &KeyAscii);
    void txtRightGrid_Change();
    void txtRightGrid_DblClick();
    bool receiveCalculatorResult(const QString &grid, int row, int col, const QString &text) override;
    // What an editor's Enter writes into a cell, the row's total with it; a
    // calculator's figure is written by the same.
    void putRightGridCell(int row, int col, const QString &text);
    void putLaborCell(int row, int col, const QString &text);
    void putMiscCell(int row, int col, const QString &text);
    int rowOfLine(const QString &grid, int row, quint64 key, const QString &line) const override;
    void txtRightGrid_MouseDown(int Button);
    void txtLabor_KeyDown(int &KeyCode, int Shift);
    void txtLabor_KeyPress(int &KeyAscii);
    void txtLabor_DblClick();
    void txtSubcontract_KeyDown(int &KeyCode, int Shift);
    void txtSubcontract_KeyPress(int &KeyAscii);
    void txtSubcontract_DblClick();
    void txtJobCost_KeyDown(int &KeyCode, int Shift);
    void txtJobCost_KeyPress(int &KeyAscii);
    void saveList(FlexGrid *grid, const QString &fileName, PictureBox *panel);
    void loadList(FlexGrid *grid, const QString &fileName);
    // Of each list file read: what its grid cannot show, kept for its Save.
    QHash<QString, GridClipFile::List> mListFiles;
    bool askToSave(int UnloadMode);

    // The grids as they loaded, before any job's costing: what a job that
    // holds none shows.
    QString mLoadedBlock;
    void keepLoadedLayout();
    void showBlock(const QString &block);

    PriceListSections::TakenLines mTakenLines;
    PriceListSections::ListRead mListRead; // the list shown, as read or last saved
    bool mSwitchingView = false; // the program changes the list shown
    int mLeftMouseRow = -1, mLeftMouseCol = -1;
    int mLeftEditRow = -1, mLeftEditCol = -1;
    void selectListQuietly(int index);
    PriceListSections::ListNames listNames();
    void wirePriceList();
    void createPrintControls();
    QList<QWidget *> printOnlyControls() const;
    void showHeader();
    // A copy of the price-list view, so the program's own switches of the
    // view put it back as it was rather than from the file.
    struct ListViewCopy {
        QList<QStringList> cells;
        PriceListSections::TakenLines taken;
        int index = -1, lastTemplate = -1, existing = 0, maxRows = 0, height = 0, col0 = 300, width = 0;
        bool retain = false, changed = false, saveEnabled = true, arrow = false;
        QString typed;
    };
    ListViewCopy copyListView() const;
    void restoreListView(const ListViewCopy &copy);
    bool showAllMaterials();
    PriceListSections::View priceListView();
};
