// The per-square window's price lists in PriceList.ini: choosing, reading,
// saving, renaming and removing a list, and the lines that transfers took
// out of view.
#include "costing/frmPricePerSqCosting.h"

#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

using PriceListSections::IsAllMaterials;

namespace {

constexpr int kHelpPriceList = 122;

} // namespace

// A failure to show the notice is swallowed, so that it cannot upset the action it reports:
// SaveTemplate still has to return its result after a finished save.
void frmPricePerSqCosting::notice(const QString &text)
{
    try {
        ShowNoticePicture(this, picBtmMsg, text, true);
    } catch (const AppError &) {
    }
}

// Built afresh for each call to the section layer. The taken lines and the read record go in by
// address, so that layer works on the form's own objects and the view must not outlive the form.
PriceListSections::View frmPricePerSqCosting::priceListView()
{
    // The section layer's own notice is not this window's: SaveTemplate says it.
    return PriceListSections::View{*LeftGrid, *mPriceListIni, *this, mPriceListChanged, {}, &mTakenLines, &mListRead};
}

void frmPricePerSqCosting::LoadTemplateNames()
{
    QStringList names;
    int count = 0;
    mPriceListIni->EnumerateAllSections(names, count);
    if (names.isEmpty())
        cInifile::TellUnreadableFile(mPriceListIni->Path(), QStringLiteral("Private Sub LoadTemplateNames"));
    PriceListSections::TellListNames(mPriceListIni->Path(), names);
    // Its cells and list names take any letter the file's encoding holds.
    const bool codePage = !cInifile::HoldsAnyLetter(mPriceListIni->Path());
    txtLeftGrid->setCodePageOnly(codePage);
    CboTemplates->setCodePageOnly(codePage);
    // CboTemplates_Click returns at once while this is set, so clearing and refilling the combo
    // can neither ask about edits nor reload the left grid.
    mSwitchingView = true;
    CboTemplates->Clear();
    for (const QString &name : names)
        CboTemplates->AddItem(name);
    mSwitchingView = false;
}

void frmPricePerSqCosting::LoadTemplate(const QString &name)
{
    PriceListSections::View view = priceListView();
    PriceListSections::ReadPriceListSection(view, name);
    txtLeftGrid->setText(QString());
}

// Writes the left grid under the given name. Only a result of Saved brings up the notice; other
// results go back silently, and the caller judges them through NotWritten.
PriceListSections::Written frmPricePerSqCosting::SaveTemplate(const QString &name,
                                                               const PriceListSections::Renamed &renamed)
{
    PriceListSections::View view = priceListView();
    // The lines taken out of view stay in the list: the next save writes
    // them again.
    const PriceListSections::Written written =
        PriceListSections::WritePriceListSection(view, name, mTakenLines.lines(*LeftGrid), renamed);
    if (written == PriceListSections::Written::Saved)
        notice(CboTemplates->Text() + QStringLiteral(" Saved "));
    return written;
}

bool frmPricePerSqCosting::DeleteTemplate(const QString &name)
{
    PriceListSections::View view = priceListView();
    return PriceListSections::DeletePriceListSection(view, name);
}

void frmPricePerSqCosting::ClearLeftGridCells()
{
    PriceListSections::BlankLeftGrid(*LeftGrid);
}

QString frmPricePerSqCosting::ReturnNonAlpha(const QString &s)
{
    return PriceListSections::ReturnNonAlpha(s);
}

void frmPricePerSqCosting::selectListQuietly(int index)
{
    // The earlier value is put back rather than false, so a call made during a longer switch does
    // not end that switch early.
    const bool was = mSwitchingView;
    mSwitchingView = true;
    CboTemplates->setListIndex(index);
    mSwitchingView = was;
}

// Leaving an edited list asks first, as closing does; false keeps it.
bool frmPricePerSqCosting::askToKeepListEdits()
{
    // The combo already shows the newly picked entry, while mTemplateIndex still names the list
    // whose lines are in the grid. The save therefore goes by mTemplateIndex, and a cancel selects
    // it again.
    const int index = CboTemplates->ListIndex();
    // There is nothing to ask when no edit was made, when the "All Materials" view is up, when no
    // loaded list is known, or when the same entry was picked again.
    if (!mPriceListChanged || RetainGrid || mTemplateIndex < 0 || mTemplateIndex >= CboTemplates->ListCount()
        || index == mTemplateIndex)
        return true;
    const MsgBoxResult a = MsgBox(QStringLiteral("Changes have been made to your Price List.\r\nDo you want to save changes? "),
                                  MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion,
                                  QStringLiteral("Save changes to your Price List ? "));
    if (a == MsgBoxResult::Cancel) {
        selectListQuietly(mTemplateIndex);
        return false;
    }
    if (a == MsgBoxResult::Yes) {
        // Text still in the cell editor is brought into the grid first, the same way as when the
        // box loses focus, so the save includes it.
        if (txtLeftGrid->isVisible())
            ProcessLeftGrid(QStringLiteral("LostFocus"));
        // If the list was not written, the old entry comes back and false stops the caller from
        // loading another list over the unsaved lines.
        if (PriceListSections::NotWritten(SaveTemplate(CboTemplates->List(mTemplateIndex).trimmed()),
                                          mPriceListIni->Path())) {
            selectListQuietly(mTemplateIndex);
            return false;
        }
    }
    // Reached after a good save and after No. With the flag left up, the next switch would ask
    // again about edits that are already settled.
    mPriceListChanged = false;
    return true;
}

void frmPricePerSqCosting::CboTemplates_Click()
{
    if (mSwitchingView)
        return;
    if (!askToKeepListEdits())
        return;
    ClickLeftGrid();
}

// Loads whatever the combo shows, without asking about edits: CboTemplates_Click asks beforehand,
// and a refresh means to drop them.
void frmPricePerSqCosting::ClickLeftGrid()
{
    ExistingRows = 0;
    const bool all = IsAllMaterials(CboTemplates->Text());
    // While this is true, cmdSaveGrid_Click does nothing, typing in the combo does not enable the
    // save button, and askToKeepListEdits puts no question.
    RetainGrid = all;
    cmdSaveGrid->setEnabled(!all);
    txtLeftGrid->setText(QString());
    txtLeftGrid->hide();
    mLeftEditRow = mLeftEditCol = -1;
    // SaveTemplate writes these lines back with the grid, so lines taken from the previous list
    // would otherwise end up in the next one saved.
    mTakenLines.clear();
    try {
        if (all) {
            QStringList names;
            // The combined entry is left out of the names to read, as it stands for the others.
            // mTemplateIndex is not changed on this path and goes on naming the last single list.
            for (int k = 0; k < CboTemplates->ListCount(); ++k)
                if (!IsAllMaterials(CboTemplates->List(k)))
                    names.append(CboTemplates->List(k));
            PriceListSections::View view = priceListView();
            PriceListSections::ReadPriceListSections(view, names);
            txtLeftGrid->setText(QString());
        } else {
            // A typed name that matches no entry gives -1, and the grid is then blanked instead of
            // loaded.
            mTemplateIndex = CboTemplates->ListIndex();
            if (mTemplateIndex >= 0)
                LoadTemplate(CboTemplates->List(mTemplateIndex));
            else
                ClearLeftGridCells();
        }
    } catch (const AppError &) {
    }
    // The limits leave a gap: 30 rows or more show the picture, 28 or fewer fit the grid's height
    // to its rows, and a list of 29 gets neither.
    if (LeftGrid->Rows() >= 30) {
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
        PicPriceListUpDown->show();
        mLeftGridCompressed = true;
        mLeftGridExpanded = false;
    } else {
        PicPriceListUpDown->hide();
    }
    CompressLeftGrid();
    if (LeftGrid->Rows() <= 28)
        MakeLeftGridHeightMatchRows();
}

// Any key counts here, while KeyPress raises the flag only when TemplateKeyPress returns true.
void frmPricePerSqCosting::CboTemplates_KeyDown(int &, int)
{
    mSectionNamesChanged = true;
}

void frmPricePerSqCosting::CboTemplates_KeyPress(int &KeyAscii)
{
    if (PriceListSections::TemplateKeyPress(*CboTemplates, KeyAscii))
        mSectionNamesChanged = true;
}

void frmPricePerSqCosting::CboTemplates_Change()
{
    if (!RetainGrid)
        cmdSaveGrid->setEnabled(true);
}

void frmPricePerSqCosting::cmdRefreshPriceList_Click()
{
    // A typed name leaves no entry chosen: the list last loaded comes back.
    if (CboTemplates->ListIndex() < 0 && mTemplateIndex >= 0 && mTemplateIndex < CboTemplates->ListCount())
        selectListQuietly(mTemplateIndex);
    ClickLeftGrid();
    if (IsAllMaterials(CboTemplates->Text()))
        cmdSaveGrid->setEnabled(false);
    // The reload has replaced the edits on screen, so the next switch has nothing to ask about.
    mPriceListChanged = false;
    if (LeftGrid->Rows() > 18)
        PicPriceListUpDown->show();
}

// Empties the view only; the file keeps its lines until the list is saved. The taken lines are
// dropped as well, since the next save would otherwise write them back into the cleared list.
void frmPricePerSqCosting::cmdClearLeftGrid_Click()
{
    if (IsAllMaterials(CboTemplates->Text())) {
        MsgBox(QStringLiteral("Cannot clear the section \"All Materials\""),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, kHelpPriceList);
        return;
    }
    ClearLeftGridCells();
    mTakenLines.clear();
    txtLeftGrid->setText(QString());
    mPriceListChanged = true;
}

void frmPricePerSqCosting::cmdSaveGrid_Click()
{
    if (RetainGrid)
        return; // the "All Materials" view is never written; the name check refuses it typed
    if (txtLeftGrid->isVisible())
        ProcessLeftGrid(QStringLiteral("LostFocus"));
    // With exactly two entries the save goes through SaveLeftGrid2, which turns down an empty name
    // and asks whether a new name means a rename or a further list.
    if (CboTemplates->ListCount() == 2)
        SaveLeftGrid2();
    else
        SaveLeftGrid();
}

// Bundles what the section layer needs to save, rename or delete. The callbacks capture this form,
// so the bundle must not outlive it; the save methods keep it as a local.
PriceListSections::ListNames frmPricePerSqCosting::listNames()
{
    return PriceListSections::ListNames{*CboTemplates,
                                        mTemplateIndex,
                                        mSectionNamesChanged,
                                        *mPriceListIni,
                                        [this](const QString &name, const PriceListSections::Renamed &renamed) {
                                            return SaveTemplate(name, renamed);
                                        },
                                        [this](const QString &name) { return DeleteTemplate(name); },
                                        [this] {
                                            // The grid and the taken lines are emptied together,
                                            // so no line of the old list is left for a later save.
                                            ClearLeftGridCells();
                                            mTakenLines.clear();
                                        }};
}

void frmPricePerSqCosting::SaveLeftGrid()
{
    PriceListSections::ListNames names = listNames();
    PriceListSections::SaveLeftGrid(names);
}

void frmPricePerSqCosting::SaveLeftGrid2()
{
    PriceListSections::ListNames names = listNames();
    const QString oldName = PriceListSections::ShownName(names);
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        MsgBox(QStringLiteral("You cannot delete this section, Type a new name"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton, QString(), gHelpFile,
               kHelpPriceList);
        return;
    }
    // Stands before the first write, so a refused name leaves the file as it was.
    if (PriceListSections::RefusedListName(newName))
        return;
    // An unchanged name is a plain save with no question. The comparison minds case, so "ridge"
    // typed over "Ridge" counts as a new name.
    if (newName == oldName) {
        PriceListSections::NotWritten(SaveTemplate(newName), mPriceListIni->Path());
        return;
    }
    const MsgBoxResult a = MsgBox(QStringLiteral("Do you want to \r\n\t1) Rename the section from ") + oldName
                                      + QStringLiteral(" to ") + newName + QStringLiteral(" (Yes)\r\n\t2) Create a new template named ")
                                      + newName + QStringLiteral(" (No)\r\n\t3) Abort current operation (Cancel)?           "),
                                  MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton,
                                  QString(), gHelpFile, kHelpPriceList);
    // Yes passes true to rename the old section, No passes false to create another one; Cancel
    // matches neither branch and nothing is written.
    if (a == MsgBoxResult::Yes)
        PriceListSections::SaveUnderNewName(names, oldName, newName, true);
    else if (a == MsgBoxResult::No)
        PriceListSections::SaveUnderNewName(names, oldName, newName, false);
}
