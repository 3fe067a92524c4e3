/*
 * Shows one month of days and, when the document writer is visible, types a picked date into it.
 * The arrows, the Today link and loading set mCalendarDate and let BuildMonthGrid lay out the
 * cells, which ends in a pick through Label1_Click. mNoInsert must be set around such a pick, or
 * mere browsing would type dates. gCalendarFromMainWindow turns picking off, and gDateFormatIndex,
 * set by frmDateTime, decides the format typed.
 */
#include "editor/frmCalendar.h"

#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/frmDateTime.h"
#include "editor/frmRichText.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "ui/basCenterForm.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>

namespace {
constexpr int DayCellColor = 0xC0FFFF;
// The scroll-bar colour a pressed arrow takes.
const QColor PressedArrowColor(200, 200, 200);

// Read at each call, so a released arrow takes the highlight colour of the palette in force at
// that moment.
QColor highlightColor()
{
    return QApplication::palette().color(QPalette::Highlight);
}

Label *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height)
{
    auto *l = new Label(parent, caption);
    l->setObjectName(name);
    place(l, left, top, width, height);
    return l;
}

Label *link(QWidget *parent, const char *name, const QString &caption, const QString &tip, int left)
{
    Label *l = label(parent, QLatin1String(name), caption, left, 3240, 1200, 255);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    setForeColor(l, Qt::blue);
    l->setToolTip(tip);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}
// The weekday heading: each name of its caption stands centred over its
// column of day cells, whatever the width of the font's blanks.
class WeekdayHeading : public Label {
public:
    using Label::Label;

protected:
    // Label's own painting is left out, as the names are placed one by one. Column i starts at i *
    // 450 twips and is 405 wide, like the day cells, so Mon (i = 1) stands over cells 2, 9, 16 and
    // so on.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QStringList days = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < days.size(); ++i)
            p.drawText(QRect(twipsToPixels(i * 450), 0, twipsToPixels(405), height()), Qt::AlignCenter, days[i]);
    }
};

} // namespace

frmCalendar::frmCalendar(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Calendar"));
    setFixedBorder(this, QSize(twipsToPixels(3360), twipsToPixels(3690)));
    setBackColor(this, Qt::white);
    setFont(QFont(QStringLiteral("Arial"), 8));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    place(Shape1, 60, 540, 3225, 2625);
    QFont heading = font();
    heading.setBold(true);
    Label2 = label(this, QStringLiteral("Label2"), QString(), 120, 45, 1455, 195);
    Label3 = label(this, QStringLiteral("Label3"), QString(), 2640, 45, 615, 195);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (Label *l : {Label2, Label3})
        l->setFont(heading);
    const struct {
        int left;
        const char *text;
        const char *tip;
    } arrows[] = {{90, "<<", "Previous month"}, {390, ">>", "Next Month"}, {2610, "<<", "Previous year"},
                  {2910, ">>", "Next year"}};
    // Slot 0 stays null so that the indexes match the numbers 1 to 4 that Label4_Click expects.
    Label4 = QList<Label *>(5, nullptr);
    for (int i = 1; i <= 4; ++i) {
        Label *l = label(this, QStringLiteral("Label4(%1)").arg(i), QLatin1String(arrows[i - 1].text),
                         arrows[i - 1].left, 225, 300, 255);
        l->setFont(heading);
        l->setToolTip(QLatin1String(arrows[i - 1].tip));
        l->setCursor(Qt::PointingHandCursor);
        setForeColor(l, highlightColor());
        l->installEventFilter(this);
        connect(l, &Label::Click, this, [this, i] { Label4_Click(i); });
        Label4[i] = l;
    }
    Label6 = label(this, QStringLiteral("Label6"), QString(), 1290, 210, 1200, 255);
    Label6->setAlignment(Qt::AlignCenter);
    Line1 = new Line(this, 120, 510, 3240, 510);
    Line1->setObjectName(QStringLiteral("Line1"));
    // Over the day cells' columns: the heading starts where column 0 does.
    Label5 = new WeekdayHeading(this, QStringLiteral(" Sun  Mon Tue  Wed Thu   Fri   Sat"));
    Label5->setObjectName(QStringLiteral("Label5"));
    place(Label5, 120, 585, 3135, 210);
    Label5->setFont(heading);
    Label1 = QList<Label *>(CellCount + 1, nullptr);
    // Cell 0 gets no click handler, and cellLeft and cellTop are asked only from 1 on. Cell 8, for
    // one, opens the second row at 120, 1200 twips.
    for (int i = 0; i <= CellCount; ++i) {
        Label *cell = label(this, QStringLiteral("Label1(%1)").arg(i), QString(), i ? cellLeft(i) : 0,
                            i ? cellTop(i) : 0, 405, 345);
        cell->setAlignment(Qt::AlignCenter);
        setBackColor(cell, toQColor(DayCellColor));
        cell->setLineWidth(1);
        cell->hide();
        if (i)
            connect(cell, &Label::Click, this, [this, i] { Label1_Click(i); });
        Label1[i] = cell;
    }
    lblFormat = link(this, "lblFormat", QStringLiteral("Change Format"), QStringLiteral("Change the way dates look"), 180);
    lblToday = link(this, "lblToday", QStringLiteral("Today"), QStringLiteral("Goto todays date"), 2640);
    connect(lblFormat, &Label::Click, this, &frmCalendar::lblFormat_Click);
    connect(lblToday, &Label::Click, this, &frmCalendar::lblToday_Click);
    Form_Load();
}

frmCalendar::~frmCalendar()
{
    Form_Unload();
}

void frmCalendar::Form_Load()
{
    const QPoint at = ModIniSettings::LoadCalendarPosition();
    PlaceForm(this, QPoint(twipsToPixels(at.x()), twipsToPixels(at.y())));
    // The first place is a corner of the screen, far from the window that
    // opens the calendar; a place the user chose is kept.
    mPlaceOnOpener = at == QPoint(200, 200);
    mNoInsert = true;
    lblToday_Click();
    mNoInsert = false;
    setBackColor(Shape1, QColor(239, 239, 239));
}

// Does its work once, guarded by m_unloaded. An AppError from saving must not get out, because the
// destructor calls this and an exception leaving a destructor ends the program.
void frmCalendar::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    gCalendarFromMainWindow = false;
    try {
        ModIniSettings::SaveCalendarPosition(QPoint(Left(this), Top(this)));
    } catch (const AppError &e) {
        LogError(e.number(), e.description(), QStringLiteral(" Private Sub Form_Unload(Cancel As Integer)"), 0);
    }
}

void frmCalendar::showOwnedBy(QWidget *owner)
{
    // Changing the parent hides the window and can move it, so the position is put back; the flags
    // are passed again to keep it a window of its own.
    if (parentWidget() != owner) {
        const QPoint at = pos();
        setParent(owner, windowFlags());
        move(at);
    }
    // Done at most once per window object; without an owner the application's active window serves
    // instead.
    if (mPlaceOnOpener) {
        mPlaceOnOpener = false;
        if (QWidget *opener = owner ? owner : QApplication::activeWindow(); opener && opener != this)
            CenterOnOwner(this, opener);
    }
    if (gCalendarFromMainWindow) {
        // Shown from the estimate window: no day is picked.
        Label6->setCaption(QString());
        if (mPickedCell >= 1 && mPickedCell <= CellCount)
            Label1[mPickedCell]->setFrameShape(QFrame::NoFrame);
    }
    show();
    raise();
    activateWindow();
}

// Indexes 0 to 6 are the entries of frmDateTime::DateEntry without a time of day; 7 and above, or
// a negative index, fall back to the short date. Midnight is passed only because DateEntry takes a
// moment.
QString frmCalendar::FormatDate(QDate date) const
{
    if (gDateFormatIndex >= 0 && gDateFormatIndex <= 6)
        return frmDateTime::DateEntry(gDateFormatIndex, QDateTime(date, QTime(0, 0)));
    return Format(date, QStringLiteral("Short Date"));
}

// Relies on the caller to have set mCalendarDate and mNoInsert, as it ends by picking day 1
// through Label1_Click.
void frmCalendar::BuildMonthGrid()
{
    const QDate first(mCalendarDate.year(), mCalendarDate.month(), 1);
    const int days = first.daysInMonth();
    // Qt counts Monday 1 to Sunday 7, so the remainder makes Sunday 0. April 2011 begins on a
    // Friday: 5 blanks, day 1 in cell 6 and day 30 in cell 35. The longest case, 31 days from a
    // Saturday, needs 6 + 31 = 37 cells, which is CellCount.
    mLeadingBlanks = first.dayOfWeek() % 7;
    for (int i = 1; i <= CellCount; ++i) {
        Label *cell = Label1[i];
        cell->hide();
        // Today's bold underline may still sit on this cell from the month shown before.
        QFont f = cell->font();
        f.setBold(false);
        f.setUnderline(false);
        cell->setFont(f);
        if (i > mLeadingBlanks && i <= mLeadingBlanks + days) {
            cell->setCaption(QString::number(i - mLeadingBlanks));
            cell->show();
        }
    }
    const QDate today = Clock::today();
    if (today.year() == first.year() && today.month() == first.month()) {
        Label *cell = Label1[mLeadingBlanks + today.day()];
        QFont f = cell->font();
        f.setBold(true);
        f.setUnderline(true);
        cell->setFont(f);
    }
    Label1_Click(mLeadingBlanks + 1);
    Label2->setCaption(Format(first, QStringLiteral("mmmm")));
    Label3->setCaption(Format(first, QStringLiteral("yyyy")));
}

// Serves a user's click and the picks made by code alike. The date is typed only if mNoInsert is
// clear and the writer is visible. Opened from the estimate window, it returns at once and leaves
// mCalendarDate as the caller set it.
void frmCalendar::Label1_Click(int Index)
{
    if (gCalendarFromMainWindow)
        return;
    const int day = Index - mLeadingBlanks;
    // A cell before day 1 gives a day of 0 or less, one past the month's end a day too high; QDate
    // is invalid for both, so nothing changes.
    const QDate picked(mCalendarDate.year(), mCalendarDate.month(), day);
    if (Index < 1 || Index > CellCount || !picked.isValid())
        return;
    if (mPickedCell >= 1 && mPickedCell <= CellCount)
        Label1[mPickedCell]->setFrameShape(QFrame::NoFrame);
    Label1[Index]->setFrameShape(QFrame::Box);
    mCalendarDate = picked;
    Label6->setCaption(Format(picked, QStringLiteral("Short Date")));
    mPickedCell = Index;
    auto *writer = static_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    if (!writer || !writer->isVisible() || mNoInsert)
        return;
    try {
        writer->ConfigreUnderline(FormatDate(picked));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmCalendar"), QStringLiteral("Private Sub Label1_Click(Index As Integer)"),
                    0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Private Sub Label1_Click(Index As Integer)"), 0);
    }
}

// addMonths and addYears cut the day to the length of the new month: 31 January plus one month is
// 28 or 29 February. BuildMonthGrid then picks day 1, so the cut day lasts only while picking is
// off.
void frmCalendar::Label4_Click(int Index)
{
    QDate next;
    switch (Index) {
    case 1: next = mCalendarDate.addMonths(-1); break;
    case 2: next = mCalendarDate.addMonths(1); break;
    case 3: next = mCalendarDate.addYears(-1); break;
    case 4: next = mCalendarDate.addYears(1); break;
    default: return;
    }
    // The runtime's dates run from the year 100 to 9999.
    if (!next.isValid() || next.year() < 100 || next.year() > 9999)
        return;
    mCalendarDate = next;
    mNoInsert = true;
    BuildMonthGrid();
    mNoInsert = false;
}

void frmCalendar::Label4_MouseDown(int Index)
{
    setForeColor(Label4[Index], PressedArrowColor);
}

void frmCalendar::Label4_MouseUp(int Index)
{
    setForeColor(Label4[Index], highlightColor());
}

// BuildMonthGrid first picks day 1; the second pick moves on to today's cell, after the blanks.
// The flag ends up cleared whatever it was on entry.
void frmCalendar::lblToday_Click()
{
    mNoInsert = true;
    const QDate today = Clock::today();
    mCalendarDate = today;
    BuildMonthGrid();
    Label1_Click(mLeadingBlanks + today.day());
    mNoInsert = false;
}

// The dialog answers through gDateFormatIndex, which FormatDate reads at the next pick, so no
// result is awaited here.
void frmCalendar::lblFormat_Click()
{
    frmDateTime *dialog = Forms::get<frmDateTime>();
    dialog->show();
    dialog->raise();
}

bool frmCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // For a watched object that is no Label the cast gives null, which indexOf finds in slot 0;
    // hence the test from 1 on. The event is passed on after the colour change, so the label still
    // gets its press and release.
    const int index = Label4.indexOf(qobject_cast<Label *>(watched));
    if (index >= 1) {
        if (event->type() == QEvent::MouseButtonPress)
            Label4_MouseDown(index);
        else if (event->type() == QEvent::MouseButtonRelease)
            Label4_MouseUp(index);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCalendar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    Line1->paint(p);
}
