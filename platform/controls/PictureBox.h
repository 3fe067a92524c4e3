#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <future>

// A picture box: a container that shows its picture at its own size from the
// top-left corner, with mouse events in twips.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap Picture() const { return picture(); }
    void setPicture(const QPixmap &picture);
    // A picture still being made on another thread: the box takes it, waiting
    // if need be, when it first paints or is asked for its picture.
    void setPicture(std::future<QImage> pending);
    int BackColor() const { return m_backColor; }
    void setBackColor(int color);

signals:
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X, Y in twips.
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    mutable QPixmap m_picture;
    mutable std::future<QImage> m_pending;
    const QPixmap &picture() const;
    int m_backColor = 0xF0F0F0;
    void raiseMouse(void (PictureBox::*signal)(int, int, int, int), QMouseEvent *event);
};
