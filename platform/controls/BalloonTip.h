#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The platform's tooltip control: one tip window serving one control. It
// shows by itself when the mouse has rested on the control for the initial
// delay and hides after the visible time, when the mouse leaves or clicks.
// Balloon tips have rounded corners and a pointer; icons: 0 none,
// 1 information, 2 warning, 3 error.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    BalloonTip(QWidget *tool, bool balloon, bool centered);
    ~BalloonTip() override;

    QWidget *tool() const { return m_tool; }
    bool isBalloon() const { return m_balloon; }
    bool isCentered() const { return m_centered; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString title() const { return m_title; }
    int icon() const { return m_icon; }
    void setTitle(int icon, const QString &title);
    // An invalid colour leaves the platform's colour.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor backgroundColor() const { return m_backColor; }
    void setBackgroundColor(const QColor &color);
    int visibleTime() const { return m_autoPop.interval(); }
    int initialTime() const { return m_delay.interval(); }
    void setVisibleTime(int ms) { m_autoPop.setInterval(ms); }
    void setInitialTime(int ms) { m_delay.setInterval(ms); }

    // Shows the tip at once for the mouse at cursor (screen pixels). It opens
    // toward the middle of the work area, its pointer at the corner nearest
    // the cursor, and always lies wholly inside the work area.
    void popup(const QPoint &cursor);
    bool pointerAtBottom() const { return m_pointerBottom; }
    bool pointerAtRight() const { return m_pointerRight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_tool;
    bool m_balloon;
    bool m_centered;
    QString m_text;
    QString m_title;
    int m_icon = 0;
    QColor m_textColor;
    QColor m_backColor;
    QTimer m_delay;
    QTimer m_autoPop;
    bool m_clicked = false; // since the pointer came over the control
    bool m_pointerBottom = false;
    bool m_pointerRight = false;
    bool m_opaque = false;
    bool m_lookChosen = false;

    static constexpr int Margin = 8;
    static constexpr int Pointer = 10;
    QString shownText() const;
    QSize contentSize() const;
    void chooseLook();
    void relayout();
    QPainterPath outline() const;
};
