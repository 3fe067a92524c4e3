/*
 * Draws a balloon-shaped window that serves as message box, input box or timed notice, each with
 * its own frame in F1. The free functions at the end start from a fresh window and call the method
 * of the same name. That method fills its frame through startBox, lays it out, sets the window
 * height and then calls DrawBalloon, which needs the final size. The first two kinds run modally
 * and leave their outcome in mResult and m_escaped, while the timed notice returns at once and
 * closes itself. Dragging redraws the balloon without its pointer.
 */
#include "ui/msgFrm.h"

#include "platform/runtime/NestedWait.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/controls/Translucency.h"
#include "ui/BalloonShape.h"
#include "ui/ScriptedPrompts.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace {

constexpr int FormWidthTwips = 5115;
// Marks the see-through parts of the icon strip. SetStripImage swaps exactly this colour for the
// background, so no icon may be drawn in it.
const QColor KeyGreen(0, 255, 0);

QFont arial(bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

Label *makeLabel(QWidget *parent, const QString &name, bool bold, bool wrap)
{
    auto *l = new Label(parent);
    l->setObjectName(name);
    l->setFont(arial(bold));
    l->setWordWrap(wrap);
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return l;
}

// A label that sizes itself to its text: one line, or wrapped to a fixed width.
void autoSize(QLabel *label, int widthTwips = 0)
{
    if (widthTwips <= 0) {
        label->adjustSize();
        return;
    }
    const int w = twipsToPixels(widthTwips);
    // At least one line of text high, so an empty text still keeps its place in the layout.
    label->resize(w, std::max(label->heightForWidth(w), label->fontMetrics().height()));
}

QColor faceColor()
{
    // Light grey stands in while no form colour has been set.
    return gFormBackColor.isValid() ? gFormBackColor : QColor(0xF0, 0xF0, 0xF0);
}

ClikpadButton *makeButton(QWidget *parent, const QString &name, int index)
{
    auto *b = new ClikpadButton(parent);
    b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    b->setFont(arial());
    b->setMousePointer(0);
    // Buttons start hidden; SetupButtons or input_box shows the ones that are needed.
    b->hide();
    return b;
}

// Draws icon n, counted from 1, into its own cell of 24 pixels with a margin of 2. Icon 3 starts
// at x = 24 * 2 + 2 = 50.
void drawIcon(QPainter &p, int n)
{
    const QRectF r(24 * (n - 1) + 2, 2, 20, 20);
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    auto mark = [&](const QString &text, const QColor &color, qreal dy = 0) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(color);
        p.drawText(r.translated(0, dy), Qt::AlignCenter, text);
        // The pen is switched off again so that shapes drawn later get no outline.
        p.setPen(Qt::NoPen);
    };
    auto bubble = [&](const QColor &color) {
        p.setBrush(color);
        p.drawEllipse(QRectF(r.left(), r.top(), 20, 16));
        p.drawPolygon(QPolygonF({QPointF(r.left() + 5, r.top() + 13),
                                 QPointF(r.left() + 4, r.bottom()),
                                 QPointF(r.left() + 11, r.top() + 14)}));
    };
    switch (n) {
    case 1: p.setBrush(QColor(200, 0, 0)); p.drawEllipse(r); mark("x", Qt::white, -1); break;
    case 2:
        p.setBrush(QColor(250, 210, 0));
        p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        mark("!", Qt::black, 2);
        break;
    case 3: bubble(QColor(40, 90, 200)); mark("i", Qt::white, -2); break;
    case 4: bubble(QColor(40, 90, 200)); mark("?", Qt::white, -2); break;
    case 5:
        p.setBrush(QColor(60, 110, 60));
        for (int k = 0; k < 3; ++k) {
            p.drawEllipse(QRectF(r.left() + 1 + 6 * k, r.top() + 2, 6, 6));
            p.drawRect(QRectF(r.left() + 1 + 6 * k, r.top() + 9, 6, 10));
        }
        break;
    case 6:
        p.setBrush(QColor(200, 170, 40));
        p.drawEllipse(QRectF(r.left(), r.top() + 6, 9, 9));
        p.drawRect(QRectF(r.left() + 8, r.top() + 9, 11, 3));
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(r.right() - 6, r.top(), 6, 6));
        break;
    case 7:
        p.setPen(QPen(QColor(60, 60, 60), 3));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(r.left(), r.top(), 13, 13));
        p.drawLine(QPointF(r.left() + 12, r.top() + 12), r.bottomRight());
        break;
    case 8: p.setBrush(QColor(250, 220, 0)); p.drawEllipse(r); mark(":)", Qt::black); break;
    case 9: p.setBrush(QColor(200, 0, 0)); p.drawRect(r); mark("x", Qt::white, -1); break;
    case 10: p.setBrush(QColor(0, 160, 0)); p.drawEllipse(r); mark("+", Qt::white); break;
    case 11: p.setBrush(QColor(200, 0, 0)); p.drawEllipse(r); mark("-", Qt::white); break;
    case 12: p.setBrush(QColor(40, 120, 220)); p.drawEllipse(r); mark(">", QColor(0, 200, 0)); break;
    }
}

} // namespace

// Builds the controls of all three frames at once. The frames stay hidden until startBox shows the
// one in use, and many of the positions given here are replaced when that box is laid out.
msgFrm::msgFrm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("msgFrm"));
    // Without translucency the window has to imitate its see-through parts; blankImage and
    // n_GetShadowRect take another path for that.
    m_opaque = !Translucency::available();
    if (!m_opaque)
        setAttribute(Qt::WA_TranslucentBackground);
    setKeyPreview(true);
    setFont(arial());
    mTwipsX = int(std::lround(double(Screen::TwipsPerPixel)));
    mTwipsY = mTwipsX;
    resize(twipsToPixels(FormWidthTwips), twipsToPixels(m_heightTwips));

    for (int k = 0; k < 3; ++k)
        F1.append(makeFrame(k));

    LblTitle = makeLabel(F1[0], QStringLiteral("LblTitle"), true, false);
    place(LblTitle, 705, 225, 0, 0);
    P1 = new QLabel(F1[0]);
    P1->setObjectName(QStringLiteral("P1"));
    place(P1, 195, 150, 360, 360);
    lblmsg = makeLabel(F1[0], QStringLiteral("lblmsg"), false, true);
    place(lblmsg, 135, 660, 0, 0);
    Check1 = new CheckBox(F1[0]);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(arial());
    place(Check1, 90, 1635, 4470, 255);
    Check1->hide();
    for (int k = 0; k < 3; ++k) {
        ClikpadButton *b = makeButton(F1[0], QStringLiteral("cmd1"), k);
        place(b, k == 0 ? 60 : 1815, 1920, 1200, 375);
        connect(b, &ClikpadButton::Click, this, [this, k] { cmd1_Click(k); });
        cmd1.append(b);
    }

    iTitle = makeLabel(F1[1], QStringLiteral("iTitle"), true, false);
    place(iTitle, 735, 135, 3465, 195);
    iPic = new QLabel(F1[1]);
    iPic->setObjectName(QStringLiteral("iPic"));
    // With scaled contents the label keeps its own size and the icon is stretched to fit. P1 lacks
    // this, so SetStripImage resizes it to the icon.
    iPic->setScaledContents(true);
    place(iPic, 195, 150, 420, 390);
    iMsg = makeLabel(F1[1], QStringLiteral("iMsg"), false, true);
    place(iMsg, 75, 705, 0, 0);
    iTxt = new TextBox(F1[1]);
    iTxt->setObjectName(QStringLiteral("iTxt"));
    iTxt->setFont(arial());
    place(iTxt, 75, 1485, 4545, 315);
    Check2 = new CheckBox(F1[1]);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setFont(arial());
    place(Check2, 60, 1830, 1995, 465);
    Check2->hide();
    const QStringList iCaptions{QStringLiteral("Cancel"), QStringLiteral("OK")};
    const QStringList iTips{QStringLiteral("Close and exit"),
                            QStringLiteral("Use the email address entered")};
    const int iWidths[2] = {1125, 1095};
    for (int k = 0; k < 2; ++k) {
        ClikpadButton *b = makeButton(F1[1], QStringLiteral("iCmd"), k);
        b->setCaption(iCaptions[k]);
        b->setToolTipText(iTips[k]);
        b->setTipTitle(QStringLiteral("Information"));
        b->setTipStyle(1);
        place(b, k == 0 ? 2280 : 3540, 1920, iWidths[k], 360);
        connect(b, &ClikpadButton::Click, this, [this, k] { iCmd_Click(k); });
        iCmd.append(b);
    }

    aTitle = makeLabel(F1[2], QStringLiteral("aTitle"), true, false);
    place(aTitle, 750, 165, 0, 0);
    aPic = new QLabel(F1[2]);
    aPic->setObjectName(QStringLiteral("aPic"));
    aPic->setScaledContents(true);
    place(aPic, 165, 150, 450, 360);
    aMsg = makeLabel(F1[2], QStringLiteral("aMsg"), false, true);
    place(aMsg, 75, 555, 0, 0);
    command1 = makeLabel(F1[2], QStringLiteral("command1"), false, false);
    place(command1, 4200, 75, 390, 300);
    connect(command1, &Label::Click, this, &msgFrm::closeTimedBox);
    // Tracking reports moves with no button held. The filter watches both the close picture and
    // its frame, so it notices the mouse entering the picture and leaving it.
    command1->setMouseTracking(true);
    command1->installEventFilter(this);
    F1[2]->setMouseTracking(true);
    F1[2]->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &msgFrm::closeTimedBox);
    // A move by the window manager reports no button release: the drag ends
    // when the window has rested a moment.
    m_dragSettle = new QTimer(this);
    m_dragSettle->setSingleShot(true);
    m_dragSettle->setInterval(300);
    connect(m_dragSettle, &QTimer::timeout, this, &msgFrm::finishDrag);
}

// Gives an empty canvas of the window's size. The window must already have its final size and
// place, because in opaque mode the screen is copied from exactly that spot.
QImage msgFrm::blankImage() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!m_opaque)
        return image;
    // Opaque, the window starts from what the screen shows beneath it, so the
    // parts of the shadow region that no layer covers look see-through.
    image.fill(mFaceColor.isValid() ? mFaceColor : QColor(Qt::white));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QImage beneath = screen->grabWindow(0, x(), y(), width(), height()).toImage();
        if (!beneath.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, beneath);
        }
    }
    return image;
}

QWidget *msgFrm::makeFrame(int index)
{
    auto *f = new QWidget(this);
    f->setObjectName(QStringLiteral("F1(%1)").arg(index));
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// The frame is 30 pixels narrower than the window, matching the geometry in startBox. At 15 twips
// per pixel the window is 341 pixels wide, so the frame has 311, or 4665 twips.
int msgFrm::frameWidthTwips() const
{
    return mTwipsX * (width() - 30);
}

void msgFrm::setHeightTwips(int twips)
{
    // Kept in twips as well, because DrawBalloon centres the window from this value.
    m_heightTwips = twips;
    resize(width(), twipsToPixels(twips));
}

// Must come first for every kind of box: it sets mFaceColor, which the balloon and the icons are
// painted with, and sizes the message, from which the callers work out the rest. Index 0 is the
// message box, 1 the input box, 2 the timed notice.
void msgFrm::startBox(int index, const QString &caption, const QString &prompt)
{
    QLabel *titles[3] = {LblTitle, iTitle, aTitle};
    QLabel *messages[3] = {lblmsg, iMsg, aMsg};
    titles[index]->setText(caption);
    messages[index]->setText(prompt);
    mFaceColor = faceColor();
    QWidget *frame = F1[index];
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, mFaceColor);
    frame->setPalette(pal);
    frame->setGeometry(8, 30, width() - 30, frame->height());
    frame->show();
    // The input box title keeps the fixed size from the constructor.
    if (index != 1)
        autoSize(titles[index]);
    autoSize(messages[index], frameWidthTwips() - 130);
}

// Returns the code of the chosen button, plus 100 when the check box is ticked: Yes is 6, or 106
// with the tick. Esc and closing the window give 0.
int msgFrm::msg_Box(const QString &mPrompt, int mFlags, const QString &mCaption, bool NoPointer,
                    const QString &CheckboxTxt, const QString &Btn1, const QString &Btn2,
                    const QString &Btn3, int, double x, double y, int Intensity)
{
    startBox(0, mCaption, mPrompt);
    const int msgBottom = Top(lblmsg) + Height(lblmsg);
    // The 900 twips under the message hold the check box and the row of buttons.
    const int frameHeight = int(std::lround((msgBottom + 900) / double(mTwipsY)));
    F1[0]->resize(F1[0]->width(), frameHeight);
    if (!CheckboxTxt.isEmpty()) {
        Check1->setPalette(F1[0]->palette());
        place(Check1, Left(lblmsg), msgBottom + 70, 4470, 255);
        Check1->setCaption(CheckboxTxt);
        Check1->show();
    }
    // The frame starts 30 pixels down, so 65 leaves another 35 below it.
    setHeightTwips((frameHeight + 65) * mTwipsY);
    DrawBalloon(NoPointer, x, y, Intensity);
    SetupButtons(mFlags, Btn1, Btn2, Btn3);
    SetDisplayIcon(mFlags, 0);
    SetDefaultButton(mFlags);
    mResult = 0;
    {
        // A box of its own: windows closed meanwhile go once this has returned.
        const NestedWait wait;
        exec();
    }
    // Returns before the tick is counted, so Esc with a ticked box still gives 0 and not 100.
    if (m_escaped)
        return 0;
    // The dialog is hidden by now and isVisible would be false. isVisibleTo asks whether the check
    // box was shown within the dialog.
    if (Check1->isVisibleTo(this) && Check1->Value() == 1)
        mResult += 100;
    return mResult;
}

// The low three bits of the flags choose the buttons and their codes: 0x24 has 4 in them and gives
// Yes (6) and No (7). places receives the number of positions before the list is filled up to
// three. It needs no window, so the scripted path uses it too.
QList<msgFrm::ButtonSlot> msgFrm::buttonSet(int MF, const QString &b1, const QString &b2,
                                             const QString &b3, int *places)
{
    using S = ButtonSlot;
    QList<S> set;
    switch (MF & 7) {
    case 1: set = {{true, "OK", 1}, {true, "Cancel", 2}}; break;
    case 2: set = {{true, "Abort", 3}, {true, "Retry", 4}, {true, "Ignore", 5}}; break;
    case 3: set = {{true, "Yes", 6}, {true, "No", 7}, {true, "Cancel", 2}}; break;
    case 4: set = {{true, "Yes", 6}, {true, "No", 7}}; break;
    case 5: set = {{true, "Retry", 4}, {true, "Cancel", 2}}; break;
    case 6: {
        // An empty caption between two others keeps its position as a gap, while empty ones at the
        // end are dropped. "A", "", "C" takes three places with codes 1 and 3; "A", "B", "" takes
        // two.
        const QString given[3] = {b1, b2, b3};
        for (int k = 0; k < 3; ++k)
            set.append({!given[k].isEmpty(), given[k], k + 1});
        while (!set.isEmpty() && !set.last().shown)
            set.removeLast();
        // Without any caption the box could only be left by Esc.
        if (set.isEmpty())
            set = {{true, "OK", 1}};
        break;
    }
    default: set = {{true, "OK", 1}}; break;
    }
    if (places)
        *places = int(set.size());
    // Filled up to three entries because SetupButtons reads one for each button.
    while (set.size() < 3)
        set.append(S{});
    return set;
}

// Left edges for buttons 1200 twips wide in a frame of width FW. With FW = 4665 one button goes to
// 1732.5, two to 955 and 2510, three to 307.5, 1732.5 and 3157.5.
QList<double> msgFrm::buttonLefts(int places, double FW)
{
    switch (places) {
    case 1: return {(FW - 1200) / 2};
    case 2: {
        const double first = FW / 3 - 600;
        return {first, FW - 1200 - first};
    }
    case 3: {
        const double first = (1815 - 1200) / 2.0;
        return {first, (FW - 1200) / 2, FW - 1200 - first};
    }
    default: return {};
    }
}

void msgFrm::SetupButtons(int MF, const QString &b1, const QString &b2, const QString &b3)
{
    // Measured up from the bottom of the frame, so the frame must have its final height before
    // this runs.
    const int top = mTwipsY * F1[0]->height() - Height(cmd1[0]) - 100;
    int places = 0;
    const QList<ButtonSlot> set = buttonSet(MF, b1, b2, b3, &places);
    const QList<double> lefts = buttonLefts(places, frameWidthTwips());
    for (int k = 0; k < 3; ++k) {
        ClikpadButton *b = cmd1[k];
        const int left = k < lefts.size() ? int(std::lround(lefts[k])) : Left(b);
        place(b, left, top, Width(b), Height(b));
        b->setVisible(set[k].shown);
        if (set[k].shown) {
            b->setCaption(set[k].caption);
            // The tag carries the result code that cmd1_Click reads back.
            b->setTag(QString::number(set[k].code));
        }
    }
}

// Stores the position counted from 1, which showEvent uses once the box appears. Both bits set
// (0x300) falls back to the first button.
void msgFrm::SetDefaultButton(int MF)
{
    switch (MF & 0x300) {
    case 0x100: mDefaultButton = 2; break;
    case 0x200: mDefaultButton = 3; break;
    default: mDefaultButton = 1; break;
    }
}

// Bits 0x70 of the flags choose the icon, and every value they can take except 0 is in the table.
// ID is the frame index, as in startBox.
void msgFrm::SetDisplayIcon(int MF, int ID)
{
    QLabel *pictures[3] = {P1, iPic, aPic};
    QLabel *titles[3] = {LblTitle, iTitle, aTitle};
    QLabel *messages[3] = {lblmsg, iMsg, aMsg};
    static const QMap<int, int> images{{0x10, 1}, {0x20, 4}, {0x30, 2}, {0x40, 3},
                                       {0x50, 5}, {0x60, 6}, {0x70, 7}};
    const int icon = MF & 0x70;
    if (icon == 0) {
        pictures[ID]->hide();
        // With no icon the title moves left to line up with the message.
        titles[ID]->move(messages[ID]->x(), titles[ID]->y());
        return;
    }
    SetStripImage(pictures[ID], images.value(icon), 24, mFaceColor);
    pictures[ID]->show();
}

// Drawn on the first call and kept; it holds 12 cells of 24 pixels side by side.
QImage msgFrm::iconStrip()
{
    static const QImage strip = [] {
        QImage image(289, 28, QImage::Format_RGB32);
        image.fill(KeyGreen);
        QPainter p(&image);
        // Smoothed edges would mix with the key colour, no longer match it and leave a green rim
        // around the icons.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int n = 1; n <= 12; ++n)
            drawIcon(p, n);
        return image;
    }();
    return strip;
}

// Copies cell n of the strip, counted from 1, with the key colour replaced by the background. For
// n = 9 and size 24 the cell starts at x = 192.
void msgFrm::SetStripImage(QLabel *target, int n, int size, const QColor &background)
{
    const QImage strip = iconStrip();
    QImage keyed(strip.size(), QImage::Format_RGB32);
    keyed.fill(background);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb px = strip.pixel(x, y);
            if (px != KeyGreen.rgb())
                keyed.setPixel(x, y, px);
        }
    }
    const QPixmap picture = QPixmap::fromImage(keyed.copy(size * (n - 1), 0, size, size));
    target->setPixmap(picture);
    if (!target->hasScaledContents())
        target->resize(picture.size());
}

// Places the window first and paints afterwards, since blankImage may copy the screen at the
// window's position. The shadow goes down first, then the balloon over it, then the pointer. The
// joined regions become the window's mask, and whatever lies outside is neither shown nor
// clickable.
void msgFrm::DrawBalloon(bool NoPointer, double x, double y, int Inty)
{
    m_inty = Inty;
    m_corner = 0;
    if (NoPointer) {
        const QRect screen = Screen::screenTwips();
        const int top = screen.y() + (screen.height() - m_heightTwips) / 2;
        const int left = screen.x() + (screen.width() - FormWidthTwips) / 2;
        move(twipsToPixels(left), twipsToPixels(top));
    } else {
        m_corner = GetPointerStyle(x, y);
    }
    m_image = blankImage();
    QRegion shape = n_GetShadowRect(Inty);
    shape += n_GetMainRect();
    if (m_corner)
        shape += n_SetPointer(m_corner);
    else
        mPointerRgn = QRegion();
    m_shape = shape;
    setMask(m_shape);
    update();
}

QSize msgFrm::GetScreenPixels()
{
    return Screen::toPixels(Screen::screenTwips()).size();
}

// Points at the mouse unless both x and y are non-zero, so a target with one coordinate at 0 is
// ignored. It also moves the window to fit, and the corner it returns tells DrawBalloon which
// pointer to paint.
int msgFrm::GetPointerStyle(double x, double y)
{
    QPoint p = QCursor::pos();
    if (x != 0 && y != 0)
        p = QPoint(int(std::lround(x)), int(std::lround(y)));
    const int corner = BalloonShape::pointerCorner(p, GetScreenPixels());
    move(BalloonShape::windowTopLeft(corner, p, size()));
    return corner;
}

// Like the shadow and pointer functions, this both paints into m_image and returns the matching
// region, so the order of the calls is the order of the layers.
QRegion msgFrm::n_GetMainRect()
{
    BalloonShape::paintMain(m_image, mFaceColor, palette().color(QPalette::ButtonText));
    mMainRgn = BalloonShape::mainRegion(size());
    return mMainRgn;
}

QRegion msgFrm::n_GetShadowRect(int Inty)
{
    // In opaque mode the shadow is laid over the copied screen; otherwise it is painted into the
    // transparent image.
    if (m_opaque)
        BalloonShape::paintShadowOver(m_image, Inty);
    else
        BalloonShape::paintShadow(m_image, Inty);
    return BalloonShape::shadowRegion(size());
}

QRegion msgFrm::n_SetPointer(int idx)
{
    BalloonShape::paintPointer(m_image, idx, mFaceColor);
    mPointerRgn = QRegion(BalloonShape::outerPointer(idx, size()), Qt::OddEvenFill);
    return mPointerRgn;
}

// Rebuilds image and mask where the window now stands, with the shadow back in place.
void msgFrm::n_RefreshShadow(int Inty)
{
    // The pointer does not come back after a drag.
    m_corner = 0;
    mPointerRgn = QRegion();
    m_image = blankImage();
    QRegion shape = n_GetShadowRect(Inty);
    shape += n_GetMainRect();
    m_shape = shape;
    setMask(m_shape);
    update();
}

void msgFrm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode replaces the pixels together with their alpha; blending would not clear what was
    // there before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_image);
}

void msgFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the message box sets a default button. The other two leave mDefaultButton at 0 and are
    // skipped here.
    if (!F1[0]->isVisibleTo(this) || mDefaultButton <= 0)
        return;
    ClikpadButton *target = cmd1[mDefaultButton - 1];
    // A default that names a hidden button leaves the focus on the first one shown.
    for (int k = 0; !target->isVisibleTo(this) && k < 3; ++k)
        target = cmd1[k];
    // Marked as the default from the start, not only once Tab shows the focus.
    for (ClikpadButton *b : cmd1)
        b->setDefault(b == target);
    target->setFocus(Qt::OtherFocusReason);
}

void msgFrm::cmd1_Click(int index)
{
    mResult = cmd1[index]->Tag().toInt();
    done(QDialog::Accepted);
}

// Cancel leaves -1 for input_box to recognise. OK does nothing while the text is empty, so the box
// stays open.
void msgFrm::iCmd_Click(int index)
{
    if (index == 0) {
        mResult = -1;
    } else {
        if (iTxt->Text().isEmpty())
            return;
        mResult = 0;
    }
    done(QDialog::Accepted);
}

// Runs once per box, however many key events arrive. The timed notice was opened with show and not
// exec, so it is closed by its own routine.
void msgFrm::escape()
{
    if (m_escaped)
        return;
    m_escaped = true;
    mResult = 0;
    if (F1[2]->isVisibleTo(this))
        closeTimedBox();
    else
        done(QDialog::Rejected);
}

void msgFrm::Form_KeyUp(int &KeyCode, int)
{
    // Accepts both Qt's key value and the plain code 27. The key is cleared to mark it as used.
    if (KeyCode == Qt::Key_Escape || KeyCode == 27) {
        KeyCode = 0;
        escape();
    }
}

void msgFrm::keyPressEvent(QKeyEvent *event)
{
    // Esc acts when it is let go, as the window's KeyUp.
    if (event->key() == Qt::Key_Escape) {
        // Handed on, the press would make QDialog close the box at once.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void msgFrm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        escape();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// A request to close the window counts as Esc. m_closing leaves out a timed notice that is already
// on its way out.
void msgFrm::closeEvent(QCloseEvent *event)
{
    if (!m_escaped && !m_closing) {
        m_escaped = true;
        mResult = 0;
    }
    QDialog::closeEvent(event);
}

// Starts a drag with the left button; the timed notice cannot be dragged. The image and mask are
// cut down to the balloon until finishDrag restores the shadow.
void msgFrm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || F1[2]->isVisibleTo(this))
        return;
    // While dragged the box is the balloon alone: no shadow, no pointer.
    m_dragging = true;
    m_image = blankImage();
    m_shape = n_GetMainRect();
    {
        QPainter p(&m_image);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawLine(5, 20, width() - 5, 20);
    }
    m_corner = 0;
    setMask(m_shape);
    update();
    // The window manager moves the window where it can: Qt may not know where
    // a frameless window stands, and would make it jump.
    m_systemMove = windowHandle() && windowHandle()->startSystemMove();
    // In a system move the timer decides when the drag is over. Otherwise the distance from the
    // mouse to the window corner is kept, and mouseMoveEvent moves the window by it.
    if (m_systemMove)
        m_dragSettle->start();
    else
        m_dragOffset = event->globalPosition().toPoint() - pos();
}

void msgFrm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && !m_systemMove && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void msgFrm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Each move starts the 300 ms again, so the drag ends only after the window has been still
    // that long.
    if (m_dragging && m_systemMove)
        m_dragSettle->start();
}

void msgFrm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        finishDrag();
}

void msgFrm::finishDrag()
{
    // The button release and the timer can both arrive for one drag; the second finds nothing left
    // to do.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_systemMove = false;
    m_dragSettle->stop();
    n_RefreshShadow(m_inty);
}

// Returns the text entered, or an empty string after Cancel or Esc. A ticked check box adds the
// character U+00AC at the end, which the caller has to look for and strip.
QString msgFrm::input_box(const QString &mPrompt, int mFlags, const QString &mCaption,
                          const QString &DefaultText, bool NoPointer,
                          const QString &CheckboxTxt, int, double x, double y, int Intensity)
{
    startBox(1, mCaption, mPrompt);
    const int txtTop = Top(iMsg) + Height(iMsg) + 300;
    place(iTxt, Left(iMsg), txtTop, Width(iMsg), Height(iTxt));
    const int buttonTop = txtTop + Height(iTxt) + 70;
    // OK lines up with the right edge of the text field. Cancel starts 1165 twips further left and
    // is 1125 wide, which leaves a gap of 40.
    const int okLeft = Left(iTxt) + Width(iTxt) - 1095;
    const int cancelLeft = okLeft - 1095 - 70;
    place(iCmd[1], okLeft, buttonTop, 1095, 360);
    place(iCmd[0], cancelLeft, buttonTop, 1125, 360);
    iCmd[0]->show();
    iCmd[1]->show();
    int grow = 0;
    if (!CheckboxTxt.isEmpty()) {
        Check2->setPalette(F1[1]->palette());
        place(Check2, Left(iTxt), buttonTop, cancelLeft - Left(iTxt) - 10, 465);
        Check2->setCaption(CheckboxTxt);
        // A long caption wraps beside the buttons; the box grows to hold it.
        Check2->setWordWrap(true);
        const int needed = pixelsToTwips(Check2->heightForWidth(Check2->width()));
        // 465 twips is the normal height of the check box. A caption that needs 600 adds 135 to
        // the frame, while the buttons stay where they are.
        if (needed > 465) {
            place(Check2, Left(iTxt), buttonTop, Width(Check2), needed);
            grow = Height(Check2) - 465;
        }
        Check2->show();
    }
    const int frameHeight = (buttonTop + 360 + 115 + grow) / mTwipsY;
    F1[1]->resize(F1[1]->width(), frameHeight);
    setHeightTwips((frameHeight + 65) * mTwipsY);
    iTxt->setText(DefaultText);
    DrawBalloon(NoPointer, x, y, Intensity);
    SetDisplayIcon(mFlags, 1);
    // Stops showEvent from giving the focus to a button of the message box.
    mDefaultButton = 0;
    mResult = 0;
    {
        // A box of its own: windows closed meanwhile go once this has returned.
        const NestedWait wait;
        exec();
    }
    if (m_escaped || mResult == -1)
        return QString();
    QString text = iTxt->Text();
    if (Check2->isVisibleTo(this) && Check2->Value() == 1)
        text += QChar(0x00AC);
    return text;
}

// Shows the notice and returns an empty string straight away. It closes by the timer, by a click
// on the close picture or by Esc. With nTime 0 no timer runs, so it stays until the user closes
// it.
QString msgFrm::MsgAuto_box(const QString &mPrompt, int mFlags, const QString &mCaption,
                            int nTime, bool NoPointer, int, double x, double y, int Intensity)
{
    // The interval is a 16-bit number of milliseconds.
    if (nTime < 0 || nTime * 1000 > 32767)
        Raise(6, QStringLiteral("Overflow"));
    startBox(2, mCaption, mPrompt);
    const int frameHeight = (Top(aMsg) + Height(aMsg) + 300) / mTwipsY;
    F1[2]->resize(F1[2]->width(), frameHeight);
    place(command1, frameWidthTwips() - 390 - 50, Top(aPic), 390, 300);
    setHeightTwips((F1[2]->y() + frameHeight + 40) * mTwipsY);
    DrawBalloon(NoPointer, x, y, Intensity);
    SetDisplayIcon(mFlags, 2);
    SetStripImage(command1, 9, 24, mFaceColor);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    mDefaultButton = 0;
    show();
    if (nTime > 0) {
        Timer1->setInterval(nTime * 1000);
        Timer1->start();
    }
    return QString();
}

bool msgFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The close picture follows the mouse; its Tag marks the hover state.
    const QEvent::Type t = event->type();
    if (watched == command1 && t == QEvent::MouseMove) {
        // The tag keeps the picture from being rebuilt at every move while the mouse stays on it.
        if (command1->property("Tag") != "1") {
            setCloseLook(1);
            command1->setProperty("Tag", "1");
        }
        return true;   // not passed on to the frame beneath
    }
    if (watched == command1 && t == QEvent::MouseButtonPress) {
        setCloseLook(2);
    } else if (watched == command1 && t == QEvent::MouseButtonRelease) {
        // After a click that closed the notice this still runs, since the window is deleted only
        // later.
        setCloseLook(1);
    } else if (watched == F1[2] && t == QEvent::MouseMove && command1->property("Tag") == "1") {
        setCloseLook(0);
        command1->setProperty("Tag", QString());
    }
    return QDialog::eventFilter(watched, event);
}

// Each look starts from the untouched strip image, so lightening and darkening do not add up.
void msgFrm::setCloseLook(int look)
{
    // 0 rest (image 9 of the strip), 1 hover (lighter), 2 pressed (darker).
    SetStripImage(command1, 9, 24, mFaceColor);
    if (look == 0)
        return;
    QImage image = command1->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            image.setPixelColor(x, y, look == 1 ? c.lighter(125) : c.darker(130));
        }
    }
    command1->setPixmap(QPixmap::fromImage(image));
}

// The timer, the close picture and Esc all end here, and m_closing lets only the first of them
// through.
void msgFrm::closeTimedBox()
{
    if (m_closing)
        return;
    m_closing = true;
    Timer1->stop();
    hide();
    // Unloaded at once for IsFormLoaded; deleted once the event that closed it is done.
    setObjectName(QString());
    deleteLater();
}

namespace {
// Only one window of this name is kept, so opening any box also removes a timed notice that is
// still showing.
msgFrm *freshForm()
{
    // Every box starts from the window's first state.
    if (QWidget *old = Forms::find(QStringLiteral("msgFrm")))
        Forms::unload(old);
    return Forms::get<msgFrm>();
}
} // namespace

int msg_Box(const QString &mPrompt, int mFlags, const QString &mCaption, bool NoPointer,
            const QString &CheckboxTxt, const QString &Btn1, const QString &Btn2,
            const QString &Btn3, int mColor, double x, double y, int Intensity)
{
    if (ScriptedPrompts *s = ScriptedPrompts::current()) {
        if (auto answer = s->take(QStringLiteral("msg_Box"), mPrompt, mCaption))
            return answer->toInt();
        int places = 0;
        // With no scripted answer the first button is taken: flags 4 give 6, the code of Yes. No
        // window is created.
        return msgFrm::buttonSet(mFlags, Btn1, Btn2, Btn3, &places).first().code;
    }
    msgFrm *form = freshForm();
    const int result = form->msg_Box(mPrompt, mFlags, mCaption, NoPointer, CheckboxTxt, Btn1,
                                     Btn2, Btn3, mColor, x, y, Intensity);
    Forms::unload(form);
    return result;
}

QString input_box(const QString &mPrompt, int mFlags, const QString &mCaption,
                  const QString &DefaultText, bool NoPointer, const QString &CheckboxTxt,
                  int mColor, double x, double y, int Intensity)
{
    if (ScriptedPrompts *s = ScriptedPrompts::current()) {
        if (auto answer = s->take(QStringLiteral("input_box"), mPrompt, mCaption))
            return answer->toString();
        // With no scripted answer the result is the same as for Cancel.
        return QString();
    }
    msgFrm *form = freshForm();
    const QString result = form->input_box(mPrompt, mFlags, mCaption, DefaultText, NoPointer,
                                           CheckboxTxt, mColor, x, y, Intensity);
    Forms::unload(form);
    return result;
}

// The window is not unloaded here, because it must outlive this call and deletes itself when it
// closes.
QString MsgAuto_box(const QString &mPrompt, int mFlags, const QString &mCaption, int nTime,
                    bool NoPointer, int mColor, double x, double y, int Intensity)
{
    return freshForm()->MsgAuto_box(mPrompt, mFlags, mCaption, nTime, NoPointer, mColor, x, y,
                                    Intensity);
}
