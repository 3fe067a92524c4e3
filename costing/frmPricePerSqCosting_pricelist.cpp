// The per-square window's price lists in PriceList.ini: choosing, reading,
// saving, renaming and removing a list, and the lines that transfers took
// out of view.
#include "costing/frmPricePerSqCosting.h"

#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"
#include "ui/frmMessTemplate.h"

using PriceListSections::IsAllMaterials;

namespace {

constexpr int kHelpPriceList = 122;

void reportListNotSaved()
{
    MsgBox(QStringLiteral("Your price list could not be saved to PriceList.ini.\r\n")
               + QStringLiteral("Check that the file can be written and try again."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price List not saved"));
}

} // namespace

void frmPricePerSqCosting::notice(const QString &text)
{
    try {
        ShowNoticePicture(this, picBtmMsg, text, true);
    } catch (const AppError &) {
    }
}

PriceListSections::View frmPricePerSqCosting::priceListView()
{
    // The section layer's own notice is not this window's: SaveTemplate says it.
    return PriceListSections::View{*LeftGrid, *mPriceListIni, *this, mPriceListChanged, {}};
}

void frmPricePerSqCosting::LoadTemplateNames()
{
    QStringList names;
    int count = 0;
    mPriceListIni->EnumerateAllSections(names, count);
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

bool frmPricePerSqCosting::SaveTemplate(const QString &name)
{
    PriceListSections::View view = priceListView();
    if (!PriceListSections::WritePriceListSection(view, name, priceListLines()))
        return false;
    mTakenLines.clear();
    notice(CboTemplates->Text() + QStringLiteral(" Saved "));
    return true;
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
    const bool was = mSwitchingView;
    mSwitchingView = true;
    CboTemplates->setListIndex(index);
    mSwitchingView = was;
}

// Leaving an edited list asks first, as closing does; false keeps it.
bool frmPricePerSqCosting::askToKeepListEdits()
{
    const int index = CboTemplates->ListIndex();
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
        if (txtLeftGrid->isVisible())
            ProcessLeftGrid(QStringLiteral("LostFocus"));
        if (!SaveTemplate(CboTemplates->List(mTemplateIndex).trimmed())) {
            reportListNotSaved();
            selectListQuietly(mTemplateIndex);
            return false;
        }
    }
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

void frmPricePerSqCosting::ClickLeftGrid()
{
    ExistingRows = 0;
    const bool all = IsAllMaterials(CboTemplates->Text());
    RetainGrid = all;
    cmdSaveGrid->setEnabled(!all);
    txtLeftGrid->setText(QString());
    txtLeftGrid->hide();
    mLeftEditRow = mLeftEditCol = -1;
    mTakenLines.clear();
    try {
        if (all) {
            for (int k = 0; k < CboTemplates->ListCount(); ++k)
                if (!IsAllMaterials(CboTemplates->List(k)))
                    LoadTemplate(CboTemplates->List(k));
        } else {
            mTemplateIndex = CboTemplates->ListIndex();
            if (mTemplateIndex >= 0)
                LoadTemplate(CboTemplates->List(mTemplateIndex));
            else
                ClearLeftGridCells();
        }
    } catch (const AppError &) {
    }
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

void frmPricePerSqCosting::cmdRefreshPriceList_Click()
{
    // A typed name leaves no entry chosen: the list last loaded comes back.
    if (CboTemplates->ListIndex() < 0 && mTemplateIndex >= 0 && mTemplateIndex < CboTemplates->ListCount())
        selectListQuietly(mTemplateIndex);
    ClickLeftGrid();
    if (IsAllMaterials(CboTemplates->Text()))
        cmdSaveGrid->setEnabled(false);
    mPriceListChanged = false;
    if (LeftGrid->Rows() > 18)
        PicPriceListUpDown->show();
}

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
    if (CboTemplates->ListCount() == 2)
        SaveLeftGrid2();
    else
        SaveLeftGrid();
}

// Names that would break the file's sections, or write into "All Materials".
bool frmPricePerSqCosting::refusedListName(const QString &name)
{
    if (!name.contains(u'[') && !name.contains(u']') && !name.startsWith(u';') && !IsAllMaterials(name))
        return false;
    MsgBox(QStringLiteral("A price list name cannot hold \"[\" or \"]\", begin with \";\" or be \"All Materials\".\r\n")
               + QStringLiteral("Type another name."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price list name"));
    return true;
}

namespace {

// Another list of that name (sections ignore case), to be replaced on Yes.
bool confirmReplace(ComboBox *box, int skip, const QString &name, int &existing)
{
    existing = -1;
    for (int k = 0; k < box->ListCount(); ++k)
        if (k != skip && box->List(k).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            existing = k;
    if (existing < 0)
        return true;
    return MsgBox(QStringLiteral("A price list named ") + name + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
        == MsgBoxResult::Yes;
}

} // namespace

void frmPricePerSqCosting::saveUnderNewName(const QString &oldName, const QString &newName, bool rename)
{
    int existing = -1;
    if (!confirmReplace(CboTemplates, mTemplateIndex, newName, existing))
        return;
    const QString path = mPriceListIni->Path();
    if (rename) {
        if (existing >= 0) {
            if (!DeleteTemplate(oldName)) {
                reportListNotSaved();
                return;
            }
        } else if (!privateprofile::RenamePrivateProfileSection(oldName, newName, path)) {
            mPriceListIni->setSection(oldName);
            if (!mPriceListIni->IniSection().isEmpty()) {
                reportListNotSaved();
                return;
            }
        }
    }
    if (!SaveTemplate(newName)) {
        reportListNotSaved();
        return;
    }
    mSectionNamesChanged = false;
    int select = existing;
    if (rename) {
        if (existing >= 0) {
            CboTemplates->RemoveItem(mTemplateIndex);
            if (existing > mTemplateIndex)
                --select;
            CboTemplates->setList(select, newName);
        } else {
            CboTemplates->setList(mTemplateIndex, newName);
            select = mTemplateIndex;
        }
    } else if (existing >= 0) {
        CboTemplates->setList(existing, newName);
    } else {
        CboTemplates->AddItem(newName);
        select = CboTemplates->ListCount() - 1;
    }
    CboTemplates->setListIndex(select);
}

void frmPricePerSqCosting::SaveLeftGrid()
{
    const QString oldName = mTemplateIndex >= 0 && mTemplateIndex < CboTemplates->ListCount()
        ? CboTemplates->List(mTemplateIndex).trimmed()
        : QString();
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        if (oldName.isEmpty())
            return;
        const MsgBoxResult a = MsgBox(QStringLiteral("Confirm Section Removal"),
                                      MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton,
                                      QString(), gHelpFile, kHelpPriceList);
        if (a != MsgBoxResult::Yes)
            return;
        if (!DeleteTemplate(oldName)) {
            reportListNotSaved();
            return;
        }
        CboTemplates->RemoveItem(mTemplateIndex);
        if (CboTemplates->ListCount() == 0) {
            ClearLeftGridCells();
            mTakenLines.clear();
        } else {
            CboTemplates->setListIndex(std::min(mTemplateIndex, CboTemplates->ListCount() - 1));
        }
        return;
    }
    if (refusedListName(newName))
        return;
    if (newName == oldName) {
        if (!SaveTemplate(newName))
            reportListNotSaved();
        return;
    }
    if (CboTemplates->ListCount() == 0 || oldName.isEmpty()) {
        saveUnderNewName(oldName, newName, false);
        return;
    }
    frmMessTemplate::mCalledFrom = QStringLiteral("Not Templates");
    frmMessTemplate::gOldName = oldName;
    frmMessTemplate::gNewName = newName;
    frmMessTemplate::ShowModal();
    // Closed by its frame: Cancel.
    const QString answer = frmMessTemplate::Response().value_or(QStringLiteral("Cancel"));
    if (answer == QLatin1String("Yes"))
        saveUnderNewName(oldName, newName, true);
    else if (answer == QLatin1String("No"))
        saveUnderNewName(oldName, newName, false);
}

void frmPricePerSqCosting::SaveLeftGrid2()
{
    const QString oldName = mTemplateIndex >= 0 && mTemplateIndex < CboTemplates->ListCount()
        ? CboTemplates->List(mTemplateIndex).trimmed()
        : QString();
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        MsgBox(QStringLiteral("You cannot delete this section, Type a new name"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton, QString(), gHelpFile,
               kHelpPriceList);
        return;
    }
    if (refusedListName(newName))
        return;
    if (newName == oldName) {
        if (!SaveTemplate(newName))
            reportListNotSaved();
        return;
    }
    const MsgBoxResult a = MsgBox(QStringLiteral("Do you want to \r\n\t1) Rename the section from ") + oldName
                                      + QStringLiteral(" to ") + newName + QStringLiteral(" (Yes)\r\n\t2) Create a new template named ")
                                      + newName + QStringLiteral(" (No)\r\n\t3) Abort current operation (Cancel)?           "),
                                  MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton,
                                  QString(), gHelpFile, kHelpPriceList);
    if (a == MsgBoxResult::Yes)
        saveUnderNewName(oldName, newName, true);
    else if (a == MsgBoxResult::No)
        saveUnderNewName(oldName, newName, false);
}

// The list as the file should hold it: the lines shown, with the lines taken
// out by transfers back at their places.
QList<QStringList> frmPricePerSqCosting::priceListLines() const
{
    QList<QStringList> lines = PriceListSections::GridLines(*LeftGrid);
    std::vector<TakenLine> taken = mTakenLines;
    std::sort(taken.begin(), taken.end(), [](const TakenLine &a, const TakenLine &b) { return a.place < b.place; });
    for (const TakenLine &t : taken)
        lines.insert(std::clamp(t.place - 1, 0, int(lines.size())), t.fields);
    return lines;
}

int frmPricePerSqCosting::placeOfViewRow(int row) const
{
    std::vector<int> places;
    for (const TakenLine &t : mTakenLines)
        places.push_back(t.place);
    std::sort(places.begin(), places.end());
    int view = 0;
    for (int p = 1;; ++p) {
        if (std::binary_search(places.begin(), places.end(), p))
            continue;
        if (++view == row)
            return p;
    }
}

void frmPricePerSqCosting::takeViewRow(int row)
{
    const int place = placeOfViewRow(row);
    mTakenLines.push_back({place, {LeftGrid->TextMatrix(row, 1), LeftGrid->TextMatrix(row, 2), LeftGrid->TextMatrix(row, 3)}});
}

void frmPricePerSqCosting::viewRowRemoved(int row)
{
    const int place = placeOfViewRow(row);
    for (TakenLine &t : mTakenLines)
        if (t.place > place)
            --t.place;
}
