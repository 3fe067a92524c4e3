#pragma once

#include <QGroupBox>

// A frame: a captioned container for other controls.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget *parent = nullptr, const QString &caption = QString());

    QString Caption() const { return title(); }
    void setCaption(const QString &caption) { setTitle(caption); }

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
