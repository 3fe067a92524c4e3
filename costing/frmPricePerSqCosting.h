#pragma once

#include "calculators/CalculatorReceiver.h"
#include "costing/CostingClose.h"
#include "costing/CostingWindow.h"
#include "costing/PriceListSections.h"
#include "costing/cLeftGridClass.h"

#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class ClikpadButton;
class ComboBox;
class FlexGrid;
class FlexGridModel;
class HTMLHelp;
class Label;
class PictureBox;
class QAction;
class QMenu;
class TextBox;

// The window-level values of the per-square costing window: they outlive an
// unload, as the next load sets only the values it names.
struct PerSqCostingState {
    bool mGridsAreDirty = false;
    bool mSectionNamesChanged = false;
    bool mPriceListChanged = false;
    int mStartFormHeight = 0;
    int mMaxFormHeight = 0;
    int mLeftGridStartHeight = 0;
    static PerSqCostingState &instance();
};

// Where a contractor pricing per square keeps price lists and builds the
// job's material list, which is stored with the estimate and prints as the
// work order. Mostly hidden rather than unloaded, so its list stays with the
// open job.
class frmPricePerSqCosting : public CostingWindow, public PriceListGridState, public CalculatorReceiver {
    Q_OBJECT
public:
    explicit frmPricePerSqCosting(QWidget *parent = nullptr);
    ~frmPricePerSqCosting() override;

    // The desk calculator's Transfer into the material list.
    bool receiveCalculatorResult(const QString &grid, int row, int col, const QString &text) override;
    int rowOfLine(const QString &grid, int row, quint64 key, const QString &line) const override;

    // Screen metrics in twips; tests inject them (0 offscreen).
    struct Metrics {
        int maximizedHeight = 0;  // SM_CYMAXIMIZED
        int frameHeight = -1;     // outer less client height; -1 asks the window
    };
    static void setMetrics(const Metrics &m);

    bool &mGridsAreDirty = PerSqCostingState::instance().mGridsAreDirty;
    bool &mSectionNamesChanged = PerSqCostingState::instance().mSectionNamesChanged;
    bool &mPriceListChanged = PerSqCostingState::instance().mPriceListChanged;
    int &mStartFormHeight = PerSqCostingState::instance().mStartFormHeight;
    int &mMaxFormHeight = PerSqCostingState::instance().mMaxFormHeight;
    int &mLeftGridStartHeight = PerSqCostingState::instance().mLeftGridStartHeight;
    std::unique_ptr<cLeftGridClass> mPriceListIni;
    std::unique_ptr<HTMLHelp> mHelp; // made by the first Index or Search and kept
    int mTemplateIndex = -1;

    PictureBox *PicToolBar;
    std::vector<ClikpadButton *> cmdToolBar;
    Label *Label2;
    Label *lblMaterialPriceList;
    FlexGrid *LeftGrid;
    TextBox *txtLeftGrid;
    PictureBox *PicPriceListUpDown;
    PictureBox *PicButtons;
    ComboBox *CboTemplates;
    ClikpadButton *cmdRefreshPriceList, *cmdSaveGrid, *cmdClearLeftGrid;
    ClikpadButton *cmdTransfer;
    Label *lblMaterialDetailCost;
    FlexGrid *RightGrid;
    TextBox *txtRightGrid;
    ClikpadButton *cmdAddToMaterialList;
    PictureBox *picBtmMsg, *picTipBorder;
    Label *lblMsg;
    PictureBox *picMain, *PicCompany, *PicPrint;
    TextBox *txtFname, *txtLname, *txtAddress, *txtCity, *txtState, *txtZip;
    TextBox *txtCompany, *txtJobAddress, *txtJobCity, *txtPlanNumber, *txtLotNumber;
    Label *lblDate, *lblDate2, *lblWorkOrder;
    FlexGrid *GridWorkOrder;
    QMenu *MiscPopUp;
    QAction *xxmscPopSqs, *xxmscPopHip, *xxmscPopTopRidge, *xxmscPopRakes, *xxmscPopEaves, *xxmscPopValley;

    // Frame.
    void FormSize();
    void GetLastSavedIndex();
    void SaveIniSettings();
    void SetToolBarMapTips();
    void FillNamesAddresses();
    void GetHelp(int context);
    void showHelpPane(bool search);
    void cmdToolBar_Event9(int Index);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();
    // After a No to saving the material list: the job's list again, or the
    // list as it loaded when the job holds none.
    void revertToJobList();
    bool queryUnloadByCode() override;
    void hideToEstimate();
    // Sizing.
    void SizeGridsandForm();
    // Material list.
    void OrderRightGrid();
    void PositionGridLabels();
    Q_INVOKABLE void ProcessRightGrid(const QString &action);
    void RightGrid_Click();
    void InsertRowInGrid2(FlexGridModel &grid, int p);
    int FindEmptyRowInGrid2(FlexGridModel &grid, int startRow, int col, const QString &value, int step);
    double RowsToAdd();
    void AdjustRightGridHeight(bool = false) {}
    void ResetGrids() {}
    // Costing block and import.
    void SaveGridData();
    void ProcessGrids();
    void cmdAddToMaterialList_Click();
    void loadFromJobCost();
    bool TextBoxRightClickMenu(int Button, TextBox *box);
    void AddSqsToRightGrid();
    // Price lists.
    void LoadTemplateNames();
    void LoadTemplate(const QString &name);
    PriceListSections::Written SaveTemplate(const QString &name, const PriceListSections::Renamed &renamed = {});
    bool DeleteTemplate(const QString &name);
    void ClearLeftGridCells();
    static QString ReturnNonAlpha(const QString &s);
    void orderleftGrid();
    void ClickLeftGrid();
    void ProcessLeftGrid(const QString &action);
    void LeftGrid_Click();
    void CompressLeftGrid();
    void MakeLeftGridHeightMatchRows();
    void PicPriceListUpDown_Click();
    void CboTemplates_Click();
    void CboTemplates_KeyDown(int &KeyCode, int Shift);
    void CboTemplates_KeyPress(int &KeyAscii);
    void CboTemplates_Change();
    void cmdRefreshPriceList_Click();
    void cmdSaveGrid_Click();
    void cmdClearLeftGrid_Click();
    void SaveLeftGrid();
    void SaveLeftGrid2();
    // Transfer.
    void cmdTransfer_Click();
    void MoveItemToMaterialList();
    // False when the list is as long as the costing keeps (the box told).
    bool AddMaterialListRow(const QString &units, const QString &material);
    int RowAfterMaterialList();
    // Work order.
    void PrintRightGridWorkOrder();
    bool PrintFormx(const QString &jobName);
    void RestoreAfterWorkOrderPrint();
    void AdjustGridWidth(FlexGrid *grid, QWidget *box = nullptr);
    int AdjustWorkOrderHeight();
    // Commits whichever editor is open, so its text is in its cell.
    void commitOpenEditor();

protected:
    void closeEvent(QCloseEvent *event) override;
    CostingClose::Steps closeSteps();
    void escapePressed() override;

private:
    bool mLoading = false;
    bool mSwitchingView = false;
    bool mItemMovedByClick = false;
    bool mLeftClickByMouse = false; // only a click moves an item out of column 0
    bool mLeftGridCompressed = false, mLeftGridExpanded = false;
    // The window height, frame included, that keeps the whole material list
    // in view; 0 until the arrow or a transfer into a long list sets it.
    int mMaterialListFormHeight = 0;
    int formHeight() const;
    void setFormHeight(int height);
    void raiseFormHeightTo(int height);
    QString mCellTextAtOpen;
    int mRightEditRow = -1, mRightEditCol = -1;
    int mLeftEditRow = -1, mLeftEditCol = -1;
    PriceListSections::TakenLines mTakenLines;
    PriceListSections::ListRead mListRead; // the list shown, as read or last saved
    // The material list as it loaded, before any job's list: what a job that
    // holds none shows.
    QString mLoadedList;
    void showList(const QString &block);

    void createControls();
    void createPrintControls();
    void buildMenus();
    void wireControls();
    void Form_Load();
    void LoadGrids();
    void openEditor(FlexGrid *grid, TextBox *editor, int widthLess);
    void txtRightGrid_KeyDown(int &KeyCode, int Shift);
    void txtRightGrid_KeyPress(int &KeyAscii);
    void txtRightGrid_DblClick();
    void txtRightGrid_MouseDown(int Button);
    void txtLeftGrid_KeyDown(int &KeyCode, int Shift);
    void txtLeftGrid_KeyPress(int &KeyAscii);
    void popupQuantity(int which);
    void notice(const QString &text);
    PriceListSections::View priceListView();
    void selectListQuietly(int index);
    PriceListSections::ListNames listNames();
    bool askToKeepListEdits();
    bool askToClose(int UnloadMode, int &Cancel);
    int frameHeight() const;
    void TakePlacedHeights();
    int menuHeight() const;
    int clientHeight() const;
    void setClientHeight(int twips);
};
