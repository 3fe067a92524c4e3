#pragma once

#include "platform/controls/controls.h"

#include <QDateTime>
#include <QDialog>

class ClikpadButton;
class Label;
class ListBox;

// " Insert Date and Time": the date and time of its loading in fourteen
// formats; OK types the chosen one at the caret of the editor in use and
// remembers its index for the run.
class frmDateTime : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmDateTime(QWidget *parent = nullptr);

    Label *Label1;
    ListBox *List1;
    ClikpadButton *cmdOkay;
    ClikpadButton *cmdCancel;

    static constexpr int FormatCount = 14;
    // The list's entry at index for the moment given; empty outside the list.
    static QString DateEntry(int index, const QDateTime &at);
    // "May 12th, 2011": the month name, the day with its ordinal ending, the year.
    static QString OrdinalDate(QDate date);

    void cmdOkay_Click();
    void cmdCancel_Click();
    void Form_KeyDown(int &KeyCode, int Shift) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void List1_KeyUp(int &KeyCode, int Shift);
};
