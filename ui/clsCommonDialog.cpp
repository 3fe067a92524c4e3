/*
 * Shows the colour, font, printer, open and save dialogs, and the help window, from the values
 * held in the object's properties. Each Show method first calls start(), then passes what it needs
 * from the properties to Dialogs or HelpViewer. When the user confirms a dialog, the choice is
 * written back into the same properties and m_apiReturn becomes 1; after a cancel they keep their
 * values and m_apiReturn stays 0.
 */
#include "ui/clsCommonDialog.h"

#include "platform/runtime/AppError.h"
#include "platform/controls/controls.h"
#include "platform/system/dialogs.h"
#include "platform/help/helpviewer.h"

#include <QFileInfo>
#include <cmath>

namespace {
bool fits16(int value)
{
    return value >= -32768 && value <= 32767;
}
} // namespace

// Clears the last call's outcome, so an early return from a Show method reports 0 and not an older
// success.
void clsCommonDialog::start()
{
    m_apiReturn = 0;
    m_extendedError = 0;
}

void clsCommonDialog::ShowColor()
{
    start();
    m_action = 3;
    const auto chosen = Dialogs::chooseColor({m_hWndOwner, toQColor(m_Color), {}});
    if (!chosen) {
        // Raise leaves by an exception, with m_apiReturn still 0 and m_Color unchanged.
        if (m_CancelError)
            Raise(CancelPressed, QStringLiteral("Cancel Pressed"));
        return;
    }
    m_apiReturn = 1;
    m_Color = fromQColor(*chosen);
}

void clsCommonDialog::ShowFont()
{
    start();
    m_action = 4;
    Dialogs::FontRequest request;
    request.font = {QString(), double(m_FontSize), m_FontBold, m_FontItalic, m_FontUnderline,
                    m_FontStrikethru, QColor()};
    const auto chosen = Dialogs::chooseFont(request);
    if (!chosen)
        return; // a cancel returns normally, whatever CancelError says
    m_apiReturn = 1;
    m_FontBold = chosen->bold;
    m_FontItalic = chosen->italic;
    m_FontUnderline = chosen->underline;
    m_FontStrikethru = chosen->strikeThru;
    m_FontName = chosen->name;
    // Tenths of a point to whole points, halves to even: 10.5 gives 10, 11.5 gives 12.
    m_FontSize = int(std::nearbyint(std::lround(chosen->size * 10) / 10.0));
}

void clsCommonDialog::ShowPrinter()
{
    start();
    m_action = 5;
    // One value outside 16 bits, such as a Max of 40000, ends the call before a dialog appears,
    // with m_action already 5.
    for (int v : {m_FromPage, m_ToPage, m_Min, m_Max, m_Copies})
        if (!fits16(v))
            return; // ends quietly, as at any other failure
    const auto chosen = Dialogs::choosePrint({nullptr, {m_FromPage, m_ToPage, m_Min, m_Max, m_Copies}});
    if (!chosen)
        return;
    m_apiReturn = 1;
    m_FromPage = chosen->fromPage;
    m_ToPage = chosen->toPage;
    m_Min = chosen->minPage;
    m_Max = chosen->maxPage;
    m_Copies = chosen->copies;
}

void clsCommonDialog::ShowHelp()
{
    start();
    m_action = 6;
    // The help file is the program's own help archive, shown in its help
    // window: the quit command closes it, any other shows its contents.
    constexpr int HelpQuit = 2;
    if (m_HelpCommand == HelpQuit) {
        HelpViewer::HtmlHelp(nullptr, std::nullopt, HelpCommand::CloseAll, HelpData{});
        m_apiReturn = 1;
        return;
    }
    const quint32 handle =
        HelpViewer::HtmlHelp(nullptr, m_HelpFile, HelpCommand::DisplayToc, HelpData{});
    m_apiReturn = handle != 0 ? 1 : 0;
}

void clsCommonDialog::ShowOpen() { showFile(false); }
void clsCommonDialog::ShowSave() { showFile(true); }

void clsCommonDialog::showFile(bool save)
{
    start();
    // size is at least 1, so left() below never gets a negative count, which would return the
    // whole name. A MaxFileSize of 0 gives 255, which passes on at most 254 characters.
    const int size = m_MaxFileSize > 0 ? m_MaxFileSize : 255;
    Dialogs::FileRequest r;
    r.save = save;
    r.owner = m_hWndOwner;
    r.title = m_DialogTitle;
    r.initDir = m_InitDir;
    r.fileName = m_FileName.left(size - 1);
    r.filter = m_Filter;
    r.filterIndex = m_FilterIndex;
    r.defaultExt = m_DefaultExt;
    const auto chosen = Dialogs::getFile(r);
    if (!chosen)
        return;
    m_apiReturn = 1;
    m_FileName = chosen->path;
    m_FileTitle = QFileInfo(chosen->path).fileName();
}
