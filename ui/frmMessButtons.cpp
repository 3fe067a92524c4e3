/*
 * Asks the user a question in a modal box with one to three buttons, an icon and an optional check
 * box. NewMessage drives it all: it takes a scripted answer if prompts are scripted, or else fills
 * in a form, runs it and unloads it. A button click or Ctrl key ends in cmd1_Click, which stores
 * the button's index and updates the remembered default before closing the box. The answer and the
 * default are static, so they outlive the form and are shared by all uses of the box.
 */
#include "ui/frmMessButtons.h"

#include "platform/runtime/NestedWait.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "ui/ScriptedPrompts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace {

constexpr int FormWidth = 7515;
constexpr int ButtonWidth = 1515;
// Indexed by button, and running from right to left: button 0 has the largest left edge.
// buttonLefts returns these unchanged for a count other than 1, 2 or 3.
const std::array<double, 3> DesignLefts{3660, 1920, 330};

// Whole twips, a half going to the even neighbour.
double roundEven(double v)
{
    return std::nearbyint(v);
}

// Draws the picture in code, so no image file is needed. Any index other than 1 or 2 gets the last
// drawing, which is how button 0 gets its own.
QPixmap buttonPicture(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (index == 1) {
        p.setBrush(QColor(0, 150, 0));
        p.drawEllipse(1, 1, 14, 14);
        p.fillRect(7, 4, 2, 8, Qt::white);
        p.fillRect(4, 7, 8, 2, Qt::white);
    } else if (index == 2) {
        p.setBrush(QColor(220, 60, 60));
        p.drawRect(1, 2, 7, 7);
        p.setBrush(QColor(60, 120, 220));
        p.drawEllipse(7, 6, 8, 8);
    } else {
        p.setBrush(QColor(140, 90, 40));
        p.drawRect(3, 1, 9, 14);
        p.setBrush(Qt::yellow);
        p.drawEllipse(9, 8, 2, 2);
    }
    return pm;
}

} // namespace

frmMessButtons::frmMessButtons(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMessButtons"));
    keepBoxOnScreen(this);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setAutoFillBackground(true);
    setBackColor(this, Qt::white);
    setFixedSize(twipsToPixels(FormWidth), twipsToPixels(3150));

    lblmsg = new Label(this);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    QFont big = arial;
    big.setPointSizeF(9.75);
    lblmsg->setFont(big);
    lblmsg->setWordWrap(true);
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblmsg, 1200, 570, 5865, 1515);

    const QStringList captions{QStringLiteral("&Cancel"), QStringLiteral("&New"),
                               QStringLiteral("&Rename")};
    const QStringList tips{QStringLiteral("Cancel and exit"), QStringLiteral("Save as a new item"),
                           QStringLiteral("Rename item")};
    for (int k = 0; k < 3; ++k) {
        auto *b = new ClikpadButton(this, captions[k]);
        b->setObjectName(QStringLiteral("cmd1(%1)").arg(k));
        b->setToolTipText(tips[k]);
        b->setPicture(buttonPicture(k));
        place(b, int(DesignLefts[k]), 2580, ButtonWidth, 435);
        // k is captured by value, so each button keeps reporting its own index after the loop has
        // moved on.
        connect(b, &ClikpadButton::Click, this, [this, k] { cmd1_Click(k); });
        cmd1.append(b);
    }

    ckDefault = new CheckBox(this);
    ckDefault->setObjectName(QStringLiteral("ckDefault"));
    place(ckDefault, 390, 2100, 200, 200);
    ckDefault->hide();
    lblCheckBox = new Label(this, QStringLiteral("Set as default ?"));
    lblCheckBox->setObjectName(QStringLiteral("lblCheckBox"));
    place(lblCheckBox, 690, 2100, 0, 0);
    lblCheckBox->adjustSize();
    lblCheckBox->hide();

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 0, 2400, 7500, 30);

    // The order here fixes the numbers SetDisplayIcon takes: 0 information, 1 warning, 2 question,
    // 3 critical.
    const QStyle::StandardPixmap pictures[4] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical};
    for (int k = 0; k < 4; ++k) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon(%1)").arg(k));
        icon->setPixmap(style()->standardIcon(pictures[k]).pixmap(32, 32));
        icon->setAlignment(Qt::AlignCenter);
        place(icon, 270, 300, k == 2 ? 735 : 825, k == 2 ? 585 : 645);
        icon->hide();
        icons.append(icon);
    }
    centerOnScreen(this);
}

// Centres one button in the form and any others in the space left beside it. A lone button starts
// at 7515 / 2 - 1515 / 2 = 3000. With two, button 0 stays at 3000 and ends at 4515, so button 1 is
// centred in the remaining 3000 and starts at 5257.5. With three, button 1 takes the centre,
// button 0 goes right to 5257.5 and button 2 goes left to 742.5, rounded to the even 742.
std::array<double, 3> frmMessButtons::buttonLefts(int count)
{
    const double W = FormWidth, w0 = ButtonWidth, w1 = ButtonWidth;
    std::array<double, 3> lefts = DesignLefts;
    if (count == 1) {
        lefts[0] = W / 2 - w0 / 2;
    } else if (count == 2) {
        lefts[0] = W / 2 - w0 / 2;
        const double R = roundEven(lefts[0] + w0);
        const double gap = roundEven(W - R);
        lefts[1] = R + gap / 2 - w1 / 2;
    } else if (count == 3) {
        lefts[1] = W / 2 - w0 / 2;
        const double R = roundEven(lefts[1] + w1);
        const double gap = roundEven(W - R);
        lefts[0] = (lefts[1] + w1) + gap / 2 - w0 / 2;
        lefts[2] = roundEven(lefts[1] / 2 - w1 / 2);
    }
    return lefts;
}

void frmMessButtons::ShowButtons(int count)
{
    // A count out of range changes nothing, so a new form keeps all three buttons at their design
    // places.
    if (count < 1 || count > 3)
        return;
    const std::array<double, 3> lefts = buttonLefts(count);
    for (int k = 0; k < 3; ++k) {
        cmd1[k]->setVisible(k < count);
        // lround takes halves away from zero, unlike roundEven above: 5257.5 becomes 5258.
        place(cmd1[k], int(std::lround(lefts[k])), 2580, ButtonWidth, 435);
    }
}

// An index that matches no icon, such as -1 or 4, hides all four.
void frmMessButtons::SetDisplayIcon(int index)
{
    for (int k = 0; k < icons.size(); ++k)
        icons[k]->setVisible(k == index);
}

void frmMessButtons::ChangeButtonCaptions(const QString &ButZero, const QString &ButOne)
{
    cmd1[0]->setCaption(ButZero);
    cmd1[1]->setCaption(ButOne);
}

void frmMessButtons::AlwaysOnTop(int, int &OnTop)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    OnTop = 1;
}

int frmMessButtons::NewMessage(const QString &message, const QString &frmCaption,
                               int IconToDisplay, int IsDefault, const QString &CheckCaption,
                               int DoNotShowCheckbox, int NuButtons,
                               const QString &sDefaultValue)
{
    if (ScriptedPrompts *s = ScriptedPrompts::current()) {
        // No window is made on this path and mReturnValue is left alone. A script without an
        // answer gives 0, the same as closing the box.
        auto answer = s->take(QStringLiteral("NewMessage"), message, frmCaption);
        return answer ? answer->toInt() : 0;
    }
    // An earlier box is dropped first, so its tick, captions and hidden buttons do not carry over
    // into this question.
    if (QWidget *old = Forms::find(QStringLiteral("frmMessButtons")))
        Forms::unload(old);
    const QPointer<frmMessButtons> form = Forms::get<frmMessButtons>();
    s_defaultValue = sDefaultValue;
    // Only cmd1_Click changes this, so 0 can mean either button 0 or no choice; the caller cannot
    // tell them apart.
    s_answer = 0;
    form->setWindowTitle(frmCaption);
    form->lblmsg->setCaption(message);
    form->SetDisplayIcon(IconToDisplay);
    // The tick counts even if the check box is hidden below, since cmd1_Click reads its value and
    // not its visibility.
    if (IsDefault != 0)
        form->ckDefault->setValue(1);
    form->ckDefault->show();
    form->lblCheckBox->show();
    if (!CheckCaption.isEmpty()) {
        form->lblCheckBox->setCaption(CheckCaption);
        form->lblCheckBox->adjustSize();
    }
    form->ShowButtons(NuButtons == 0 ? 3 : NuButtons);
    // Zero hides the check box and its caption; any other value leaves them shown.
    if (DoNotShowCheckbox == 0) {
        form->ckDefault->hide();
        form->lblCheckBox->hide();
    }
    {
        // A box of its own: windows closed meanwhile go once this has returned.
        const NestedWait wait;
        form->exec();
    }
    Forms::unload(form);
    return s_answer;
}

// Records the choice for every button, button 0 included. A ticked box makes s_defaultValue the
// remembered default. An unticked one forgets it only if it is the value now remembered: with "A"
// remembered and "B" offered, "A" stays. Closing the box skips this method, so mReturnValue is
// then unchanged.
void frmMessButtons::cmd1_Click(int index)
{
    if (ckDefault->Value() == 1)
        mReturnValue = s_defaultValue;
    else if (mReturnValue == s_defaultValue)
        mReturnValue.clear();
    s_answer = index;
    accept();
}

void frmMessButtons::keyPressEvent(QKeyEvent *event)
{
    // Esc (through QDialog) closes with no choice, as the close box does.
    // The Ctrl keys belong to the window itself: not while a control has the focus.
    QWidget *focused = focusWidget();
    // The modifiers must be exactly Ctrl; Ctrl+Shift+N, for example, goes on to QDialog.
    if (event->modifiers() == Qt::ControlModifier && (!focused || focused == this)) {
        switch (event->key()) {
        case Qt::Key_C: cmd1_Click(0); return;
        case Qt::Key_N: cmd1_Click(1); return;
        case Qt::Key_R: cmd1_Click(2); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}
