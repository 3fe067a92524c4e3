#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>

class ClikpadButton;
class Label;

// Asks which price the proposal uses when it differs from the estimate's
// total bid price.
class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget *parent = nullptr);

    // The prices as the estimate window's grids hold them.
    struct Prices {
        QString proposal;       // DocGrid row 1, column 1
        QString detailTotal;    // gridMainRecap row 7, column 2
        QString jobCostTotal;   // Grid row 13, column 2
    };
    // Where the prices come from; the default reads the estimate window.
    static std::function<Prices()> &priceSource();

    // Shows the box modally: 0 none (close box), 1 OK, 2 use the estimate's
    // total, 3 cancel.
    static int MessageAction(const QVariant &unused = {});
    void Displaymessage();
    static void mymessage(QString &text, const QVariant & = {}, const QVariant & = {},
                          const QVariant & = {});
    void AlwaysOnTop(int frmID, int &OnTop);

    int answer() const { return m_answer; }

    Label *lblMessage;
    ClikpadButton *cmdOk;
    ClikpadButton *cmdUseJobCost;
    ClikpadButton *cmdCancel;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_answer = 0;
    void finish(int answer);
};
