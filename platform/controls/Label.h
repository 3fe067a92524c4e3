#pragma once

#include <QLabel>

// A label. It takes no focus; Change is raised when the caption is set.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr, const QString &caption = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);

signals:
    void Change();
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
