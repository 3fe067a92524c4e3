// The material price lists of PriceList.ini: choosing, reading, saving,
// renaming and deleting a list, and the lines that transfers took out of view.
#include "costing/frmDetailCost.h"

#include "app/mBasVistaPaths.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

using PriceListSections::IsAllMaterials;

namespace {

constexpr int kHelpPriceList = 122;

} // namespace

// Gathers what the PriceListSections functions work on: the form's own grid and ini file, the
// change flag and the lines that transfers took out. It is built afresh for each call and refers
// back to the form, so it must not outlive it.
PriceListSections::View frmDetailCost::priceListView()
{
    return PriceListSections::View{*LeftGrid, *mPriceListIni, *this, gPriceListChanged, [this](const QString &text) {
                                       try {
                                           // A notice that fails is dropped, so that it does not
                                           // break off the reading or saving that issued it.
                                           ShowNoticePicture(this, picBtmMsg, text, true);
                                       } catch (const AppError &) {
                                       }
                                   },
                                   &mTakenLines, &mListRead};
}

void frmDetailCost::LoadPriceListNames()
{
    QStringList names;
    int count = 0;
    mPriceListIni->EnumerateAllSections(names, count);
    if (names.isEmpty())
        cInifile::TellUnreadableFile(mPriceListIni->Path(), QStringLiteral("Private Sub LoadPriceListNames"));
    PriceListSections::TellListNames(mPriceListIni->Path(), names);
    // Its cells and list names take any letter the file's encoding holds.
    const bool codePage = !cInifile::HoldsAnyLetter(mPriceListIni->Path());
    txtLeftGrid->setCodePageOnly(codePage);
    CboTemplates->setCodePageOnly(codePage);
    // While the flag is set, CboTemplates_Click returns at once, so filling the box loads no list.
    mSwitchingView = true;
    CboTemplates->Clear();
    for (const QString &name : names)
        CboTemplates->AddItem(name);
    mSwitchingView = false;
}

// Sets the list index without the questions and reloading of a user's choice.
void frmDetailCost::selectListQuietly(int index)
{
    // The earlier value is put back, not false: called inside another quiet switch, it leaves that
    // one quiet.
    const bool was = mSwitchingView;
    mSwitchingView = true;
    CboTemplates->setListIndex(index);
    mSwitchingView = was;
}

void frmDetailCost::CboTemplates_Click()
{
    if (mSwitchingView)
        return;
    ClickLeftGrid();
}

void frmDetailCost::CboTemplates_Change()
{
    if (!RetainGrid)
        cmdSaveGrid->setEnabled(true);
}

// Runs on a change of list: it settles unsaved edits of the old list, empties the editor and the
// store of taken lines, fills the grid from one list or, for "All Materials", from the others
// together, and then fits the grid's height and arrow to the row count.
void frmDetailCost::ClickLeftGrid()
{
    const int index = CboTemplates->ListIndex();
    // Leaving an edited list asks first, as closing does.
    if (gPriceListChanged && !mSwitchingView && !RetainGrid && mLastTemplateIndex >= 0 && mLastTemplateIndex < CboTemplates->ListCount()
        && index != mLastTemplateIndex) {
        const MsgBoxResult a = MsgBox(QStringLiteral("Changes have been made to your Price List.\r\nDo you want to save changes? "),
                                      MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion,
                                      QStringLiteral("Save changes to your Price List ? "));
        if (a == MsgBoxResult::Cancel) {
            selectListQuietly(mLastTemplateIndex);
            return;
        }
        if (a == MsgBoxResult::Yes) {
            // Text still in the editor is stored in the grid first, or the saved list would lack
            // it.
            if (txtLeftGrid->isVisible())
                ProcessLeftGrid(QStringLiteral("LostFocus"));
            if (PriceListSections::NotWritten(WritePriceListSection(CboTemplates->List(mLastTemplateIndex).trimmed()),
                                              mPriceListIni->Path())) {
                // After a failed write the box returns to the old list and the grid is not
                // reloaded, so the edits are still there to save.
                selectListQuietly(mLastTemplateIndex);
                return;
            }
        }
        gPriceListChanged = false;
    }
    ExistingRows = 0;
    LeftGrid->raise();
    // During loading, "All Materials" is read like an ordinary section. Otherwise RetainGrid is
    // set, which turns saving off: the combined view belongs to no single section.
    const bool all = CboTemplates->Text() == PriceListSections::kAllMaterials && !mLoading;
    RetainGrid = all;
    cmdSaveGrid->setEnabled(!all);
    txtLeftGrid->setText(QString());
    txtLeftGrid->hide();
    // These lines belong to the list being left; kept, they would be written into the next one on
    // saving.
    mTakenLines.clear();
    if (!all) {
        // Not updated for the combined view, so it keeps naming the last single list.
        mLastTemplateIndex = index;
        if (index >= 0)
            ReadPriceListSection(CboTemplates->List(index));
        else
            BlankLeftGrid();
    } else {
        QStringList names;
        for (int k = 0; k < CboTemplates->ListCount(); ++k)
            if (CboTemplates->List(k) != PriceListSections::kAllMaterials)
                names.append(CboTemplates->List(k));
        PriceListSections::View view = priceListView();
        PriceListSections::ReadPriceListSections(view, names);
        txtLeftGrid->setText(QString());
    }
    if (LeftGrid->Rows() > 18) {
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
        PicPriceListUpDown->show();
        mLeftGridArrowExpands = false;
        mPriceListExpanded = false;
    } else {
        PicPriceListUpDown->hide();
    }
    CompressLeftGrid();
    // Up to 28 rows the grid is made tall enough for the whole list. A list of 40 rows stays
    // compressed, gets the other arrow picture and sets the flag for expanding.
    if (LeftGrid->Rows() < 29) {
        MakeLeftGridHeightMatchRows();
    } else {
        // shown at the normal height: the arrow's next click expands
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
        mLeftGridArrowExpands = true;
    }
}

void frmDetailCost::MakeLeftGridHeightMatchRows()
{
    // Assumes that the rows are as high as the last one. Twenty rows of 240 give 4800, and with
    // the fixed 90 the height is 4890.
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid),
          LeftGrid->RowHeight(LeftGrid->Rows() - 1) * LeftGrid->Rows() + 90);
}

void frmDetailCost::ReadPriceListSection(const QString &name)
{
    PriceListSections::View view = priceListView();
    PriceListSections::ReadPriceListSection(view, name);
    txtLeftGrid->setText(QString());
}

PriceListSections::Written frmDetailCost::WritePriceListSection(const QString &name,
                                                                 const PriceListSections::Renamed &renamed)
{
    PriceListSections::View view = priceListView();
    // The taken lines go along with the grid, because a transfer removes them from view and not
    // from the price list.
    return PriceListSections::WritePriceListSection(view, name, mTakenLines.lines(*LeftGrid), renamed);
}

bool frmDetailCost::DeletePriceListSection(const QString &name)
{
    PriceListSections::View view = priceListView();
    return PriceListSections::DeletePriceListSection(view, name);
}

QString frmDetailCost::ReturnNonAlpha(const QString &s)
{
    return PriceListSections::ReturnNonAlpha(s);
}

void frmDetailCost::BlankLeftGrid()
{
    PriceListSections::BlankLeftGrid(*LeftGrid);
}

PriceListSections::ListNames frmDetailCost::listNames()
{
    return PriceListSections::ListNames{*CboTemplates,
                                        mLastTemplateIndex,
                                        mSectionNamesChanged,
                                        *mPriceListIni,
                                        [this](const QString &name, const PriceListSections::Renamed &renamed) {
                                            return WritePriceListSection(name, renamed);
                                        },
                                        [this](const QString &name) { return DeletePriceListSection(name); },
                                        [this] {
                                            // Both are emptied together; taken lines left behind
                                            // would be saved with the next list.
                                            BlankLeftGrid();
                                            mTakenLines.clear();
                                        }};
}

void frmDetailCost::cmdSaveGrid_Click()
{
    if (RetainGrid)
        return; // "All Materials" is never written
    if (txtLeftGrid->isVisible())
        ProcessLeftGrid(QStringLiteral("LostFocus"));
    // With two names in the box SaveLeftGrid2 is used, which turns away an empty name.
    if (CboTemplates->ListCount() == 2)
        SaveLeftGrid2();
    else
        SaveLeftGrid();
}

void frmDetailCost::SaveLeftGrid()
{
    PriceListSections::ListNames names = listNames();
    names.firstList = [this](const QString &newName) {
        int existing = -1;
        if (!PriceListSections::ConfirmReplace(*CboTemplates, mLastTemplateIndex, newName, existing))
            return;
        // Written before the name enters the box, so a failed write leaves no name without a list.
        if (PriceListSections::NotWritten(WritePriceListSection(newName), mPriceListIni->Path()))
            return;
        mSectionNamesChanged = false; // the typed name is saved with its list
        if (existing < 0) {
            CboTemplates->AddItem(newName);
            existing = CboTemplates->ListCount() - 1;
        }
        // Set without mSwitchingView, so the choice goes the ordinary way through
        // CboTemplates_Click and the saved list is read back.
        CboTemplates->setListIndex(existing);
    };
    PriceListSections::SaveLeftGrid(names);
}

void frmDetailCost::SaveLeftGrid2()
{
    PriceListSections::ListNames names = listNames();
    const QString oldName = PriceListSections::ShownName(names);
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        MsgBox(QStringLiteral("You cannot delete this section, Type a new name"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, kHelpPriceList);
        return;
    }
    if (PriceListSections::RefusedListName(newName))
        return;
    // An unchanged name, or no list to rename, needs no question: the grid is written under the
    // typed name.
    if (newName == oldName || oldName.isEmpty()) {
        PriceListSections::NotWritten(WritePriceListSection(newName), mPriceListIni->Path());
        return;
    }
    const MsgBoxResult a =
        MsgBox(QStringLiteral("Do you want to \r\n\t1) Rename the section from ") + oldName + QStringLiteral(" to ") + newName
                   + QStringLiteral(" (Yes)\r\n\t2) Create a new template named ") + newName
                   + QStringLiteral(" (No)\r\n\t3) Abort current operation (Cancel)?          "),
               MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, kHelpPriceList);
    // The last argument tells a rename from a new list; Cancel matches neither test and leaves
    // file and box alone.
    if (a == MsgBoxResult::Yes)
        PriceListSections::SaveUnderNewName(names, oldName, newName, true);
    else if (a == MsgBoxResult::No)
        PriceListSections::SaveUnderNewName(names, oldName, newName, false);
}

void frmDetailCost::GetLastSavedIndex()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("PriceList"));
    ini.setKey(QStringLiteral("PriceListIndex"));
    ini.setDefault(QStringLiteral("0"));
    int index = 0;
    try {
        // Val takes the leading number and gives 0 for text without one; a number that CInt
        // refuses ends in the catch, which also falls back to 0.
        index = CInt(Val(ini.value()));
    } catch (const AppError &) {
        index = 0;
    }
    // An index of -1 is allowed and selects nothing. A stored 6 with four lists left becomes 0,
    // and with no list at all -1.
    if (index < -1 || index >= CboTemplates->ListCount())
        index = CboTemplates->ListCount() > 0 ? 0 : -1; // lists deleted since
    CboTemplates->setListIndex(index);
}

void frmDetailCost::ManageLeftGridArrow()
{
    if (LeftGrid->Rows() < 18)
        return;
    CompressLeftGrid();
    PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
    PicPriceListUpDown->show();
    mLeftGridArrowExpands = true;
}
