/*
 * Keeps a tip's settings and hands them to a BalloonTip window when Create makes one. The setters
 * for icon, title, text and colours also update a living window; style, centring and times are
 * read in Create alone, so a change to them waits for its next call.
 */
#include "ui/CTooltip.h"

#include "platform/controls/BalloonTip.h"
#include "platform/controls/controls.h"

CTooltip::~CTooltip()
{
    Destroy();
}

void CTooltip::setIcon(int icon)
{
    m_icon = icon;
    if (m_window && !m_title.isEmpty() && m_icon != 0)
        m_window->setTitle(m_icon, m_title);
}

void CTooltip::setTitle(const QString &title)
{
    m_title = title;
    if (m_window && !m_title.isEmpty() && m_icon != 0)
        m_window->setTitle(m_icon, m_title);
}

void CTooltip::setTipText(const QString &text)
{
    m_tipText = text;
    if (m_window)
        m_window->setText(text);
}

void CTooltip::setForeColor(int color)
{
    m_foreColor = color;
    if (m_window)
        m_window->setTextColor(toQColor(color));
}

void CTooltip::setBackColor(int color)
{
    m_backColor = color;
    if (m_window)
        m_window->setBackgroundColor(toQColor(color));
}

void CTooltip::Create(QWidget *ParentHwnd)
{
    Destroy();
    m_parent = ParentHwnd;
    m_window = new BalloonTip(ParentHwnd, m_style == 1, m_centered);
    m_window->setText(m_tipText);
    // Either one is enough here, while the setters need both before they touch a living window.
    if (!m_title.isEmpty() || m_icon != 0)
        m_window->setTitle(m_icon, m_title);
    // A stored 0 means no colour was set, and the window keeps its own.
    if (m_foreColor != 0)
        m_window->setTextColor(toQColor(m_foreColor));
    if (m_backColor != 0)
        m_window->setBackgroundColor(toQColor(m_backColor));
    m_window->setVisibleTime(m_visibleTime);
    m_window->setInitialTime(m_delayTime);
}

void CTooltip::Destroy()
{
    // The QPointer turns null if the window was already deleted elsewhere, so it is not deleted
    // twice.
    delete m_window.data();
    m_window = nullptr;
}
