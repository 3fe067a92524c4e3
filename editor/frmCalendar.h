#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class Label;
class Line;
class QFrame;

// " Calendar": a month of days. Opened from the document writer a click on a
// day types that date at the writer's caret in the format chosen last;
// opened from the estimate window it only shows months.
class frmCalendar : public QWidget {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget *parent = nullptr);
    ~frmCalendar() override;

    QFrame *Shape1;
    Label *Label2;
    Label *Label3;
    // 1 previous month, 2 next month, 3 previous year, 4 next year.
    QList<Label *> Label4;
    Label *Label5;
    Label *Label6;
    Line *Line1;
    // The day cells 1..37; 0 is a hidden cell that takes no part.
    QList<Label *> Label1;
    Label *lblFormat;
    Label *lblToday;

    // The picked date; its month is the month shown.
    QDate mCalendarDate;
    // Cells before day 1: the weekday of day 1, Sunday 0.
    int mLeadingBlanks = 0;
    int mPickedCell = 0;
    // Set while the window moves the selection itself, so nothing is typed.
    bool mNoInsert = false;

    static constexpr int CellCount = 37;
    // Where cell i stands, in twips.
    static int cellLeft(int index) { return 120 + 450 * ((index - 1) % 7); }
    static int cellTop(int index) { return 810 + 390 * ((index - 1) / 7); }

    // The date in the format of gDateFormatIndex; the date-and-time formats
    // give the date alone, as a short date.
    QString FormatDate(QDate date) const;
    // Shows the window owned by owner (null: no owner), in front.
    void showOwnedBy(QWidget *owner);

    void Label1_Click(int Index);
    void Label4_Click(int Index);
    void Label4_MouseDown(int Index);
    void Label4_MouseUp(int Index);
    void lblToday_Click();
    void lblFormat_Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_unloaded = false;
    bool mPlaceOnOpener = false;
    void Form_Load();
    void Form_Unload();
    void BuildMonthGrid();
};
