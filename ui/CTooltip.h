#pragma once

#include "platform/controls/BalloonTip.h"

#include <QPointer>
#include <QString>

class QWidget;

// One help tip: style, title and icon, text, colours and times, shown by a
// tip window attached to one control at a time. Create moves it to another
// control; releasing the object destroys its window.
class CTooltip {
public:
    CTooltip() = default;
    ~CTooltip();
    CTooltip(const CTooltip &) = delete;
    CTooltip &operator=(const CTooltip &) = delete;

    int Style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    bool Centered() const { return m_centered; }
    void setCentered(bool centered) { m_centered = centered; }
    int Icon() const { return m_icon; }
    void setIcon(int icon);
    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString &text);
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int color);
    int BackColor() const { return m_backColor; }
    void setBackColor(int color);
    int VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(int ms) { m_visibleTime = ms; }
    int DelayTime() const { return m_delayTime; }
    void setDelayTime(int ms) { m_delayTime = ms; }

    void Create(QWidget *ParentHwnd);
    void Destroy();

    // The tip window, null when there is none.
    BalloonTip *window() const { return m_window; }

private:
    int m_style = 0;
    bool m_centered = false;
    int m_icon = 0;
    QString m_title;
    QString m_tipText;
    int m_foreColor = 0;
    int m_backColor = 0;
    int m_visibleTime = 5000;
    int m_delayTime = 500;
    QPointer<BalloonTip> m_window;
    QPointer<QWidget> m_parent;
};
