/*
 * Fills a font dialog from the stored properties and writes the user's choice back into them, and
 * shows an about box.
 */
#include "ui/CommonDialog.h"

#include "platform/controls/controls.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"

#include <cmath>

int CommonDialog::IconSize() const
{
    // The member starts at 0, so a first read without a set size stores 32; hence it is mutable.
    if (m_IconSize != 16 && m_IconSize != 32)
        m_IconSize = 32;
    return m_IconSize;
}

void CommonDialog::setIconSize(int size)
{
    m_IconSize = size == 16 ? 16 : 32;
}

void CommonDialog::ShowFont()
{
    Dialogs::FontRequest request;
    request.owner = m_hOwner;
    request.font = {m_FontName, double(m_FontSize), m_Bold, m_Italic, m_Underline, m_StrikeThru,
                    toQColor(m_rgbResult)};
    const auto chosen = Dialogs::chooseFont(request);
    if (!chosen) {
        if (m_CancelError)
            Dialogs::raiseCancel();
        return;
    }
    m_Italic = chosen->italic;
    m_Underline = chosen->underline;
    m_StrikeThru = chosen->strikeThru;
    // Whole points, the rest dropped: 10.5 points come back as 10.
    m_FontSize = int(std::lround(chosen->size * 10) / 10);
    // An invalid colour, like an empty name below, leaves the earlier value standing.
    if (chosen->color.isValid())
        m_rgbResult = fromQColor(chosen->color);
    m_Bold = chosen->bold;
    if (!chosen->name.isEmpty())
        m_FontName = chosen->name;
}

void CommonDialog::ShowAbout()
{
    // An empty name is stored as a single null character and so no longer tests as empty
    // afterwards; the copy drops it again, and the title is then just "About ".
    if (m_AppName.isEmpty())
        m_AppName = QString(QChar(0));
    QString name = m_AppName;
    name.remove(QChar(0));
    MsgBox(m_DialogPrompt, MsgBoxStyle::vbInformation, "About " + name);
}
