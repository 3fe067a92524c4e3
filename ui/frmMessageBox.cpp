/*
 * Builds a modal box that compares the proposal price with the estimate's total and hands the
 * user's choice back as a number. MessageAction is the way in: it takes an answer from the
 * scripted prompts when they are active, and otherwise builds a new box, runs it and reads
 * m_answer. The constructor fills in the text through Displaymessage, which gets its prices from
 * priceSource, so a replacement source has to be set before the box is built. Each button goes
 * through finish, which stores the number and closes the box.
 */
#include "ui/frmMessageBox.h"

#include "platform/runtime/NestedWait.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "ui/basGradientNew.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "ui/ScriptedPrompts.h"

#include <QPainter>
#include <QStyle>

namespace {

// Gives an empty string when the estimate window is not found, has no grid of that name, or the
// grid is too small, so the message then shows a blank price. Cell (7, 2) needs at least 8 rows
// and 3 columns, because rows and columns count from 0.
QString cell(const char *grid, int row, int col)
{
    QWidget *desk = Forms::find(QStringLiteral("TEGDESK"));
    auto *g = desk ? desk->findChild<FlexGrid *>(QLatin1String(grid)) : nullptr;
    // The recap has its rows only once detail pricing was chosen.
    return g && row < g->Rows() && col < g->Cols() ? g->TextMatrix(row, col) : QString();
}

// The values fill Prices by position, so their order must stay that of its fields: proposal,
// detail total, job cost total.
frmMessageBox::Prices estimatePrices()
{
    return {cell("DocGrid", 1, 1), cell("gridMainRecap", 7, 2), cell("Grid", 13, 2)};
}

ClikpadButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    b->setFont(f);
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);   // balloon
    b->setToolTipText(tip);
    return b;
}

const QString Blanks14(14, QLatin1Char(' '));

} // namespace

// Returns a reference to the one stored function, so assigning to the result changes the source
// for the box, for mymessage and for the scripted path alike.
std::function<frmMessageBox::Prices()> &frmMessageBox::priceSource()
{
    static std::function<Prices()> source = estimatePrices;
    return source;
}

frmMessageBox::frmMessageBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMessageBox"));
    keepBoxOnScreen(this);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setBackColor(this, Qt::white);
    setFixedSize(twipsToPixels(6825), twipsToPixels(2940));

    lblMessage = new Label(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // The zero size is temporary: Displaymessage sizes the label to its text.
    place(lblMessage, 1980, 450, 0, 0);
    cmdOk = makeButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"),
                       QStringLiteral("Use the price entered"));
    place(cmdOk, 270, 2310, 1695, 435);
    cmdUseJobCost = makeButton(this, QStringLiteral("cmdUseJobCost"),
                               QStringLiteral("Job Cost Price"),
                               QStringLiteral("Use Job Cost Price"));
    place(cmdUseJobCost, 2430, 2310, 1935, 435);
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                           QStringLiteral("Cancel"));
    place(cmdCancel, 4830, 2310, 1695, 435);
    // The numbers are what MessageAction returns to its caller. 0 is left for a box closed without
    // a button.
    connect(cmdOk, &ClikpadButton::Click, this, [this] { finish(1); });
    connect(cmdUseJobCost, &ClikpadButton::Click, this, [this] { finish(2); });
    connect(cmdCancel, &ClikpadButton::Click, this, [this] { finish(3); });

    // Form_Load
    m_answer = 0;
    // Set before Displaymessage, which puts another title in its place in detail pricing mode.
    setWindowTitle(QStringLiteral(" Prices are different in Proposal and Job Cost !"));
    Displaymessage();
    bool flip = false;
    GradObj(this, flip);
    centerOnScreen(this);
}

// The label and cmdUseJobCost must exist before this runs. The prices are read at the moment of
// the call, so a box already open does not follow later changes in the grids.
void frmMessageBox::Displaymessage()
{
    const Prices prices = priceSource()();
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    // The mode decides both the total that is shown and the wording: detailTotal with "Use Detail
    // Cost" on the button, or jobCostTotal with the caption the constructor gave it.
    if (gDetailPricingMode) {
        setWindowTitle(QStringLiteral("Detail Price and Proposal Price Mismatch"));
        cmdUseJobCost->setCaption(QStringLiteral("Use Detail Cost"));
        lines << QStringLiteral("This Proposal Price is different than the Detail Bid Price")
                     + Blanks14
              << QString() << QStringLiteral("This Proposal price: ") + prices.proposal
              << QStringLiteral("Total Bid Price in Detail Pricing: ") + prices.detailTotal
              << QStringLiteral(
                     "To use the Total Bid Price in Detail Price, Click Detail Cost Price");
    } else {
        lines << QStringLiteral("This Proposal Price is different than the Total Bid Price")
                     + Blanks14
              << QString() << QStringLiteral("This Proposal price: ") + prices.proposal
              << QStringLiteral("The Total Bid Price in Job Cost: ") + prices.jobCostTotal
              << QStringLiteral("To use the Total Bid Price in Job Cost Click Job Cost Price");
    }
    lines << QStringLiteral("To continue using different prices, click OK")
          << QStringLiteral("To cancel, click Cancel");
    lblMessage->setCaption(lines.join(crlf));
    lblMessage->adjustSize();
}

// Replaces the caller's text with the job cost wording, whatever gDetailPricingMode says, and
// leaves out the two closing lines about OK and Cancel. The three other arguments are ignored.
void frmMessageBox::mymessage(QString &text, const QVariant &, const QVariant &,
                              const QVariant &)
{
    const Prices prices = priceSource()();
    const QString crlf = QStringLiteral("\r\n");
    text = QStringLiteral("This Proposal Price is different than the Total Bid Price") + Blanks14
           + crlf + crlf + QStringLiteral("This Proposal price: ") + prices.proposal + crlf
           + QStringLiteral("The Total Bid Price in Job Cost: ") + prices.jobCostTotal + crlf
           + QStringLiteral("To use the Total Bid Price in Job Cost Click Job Cost Price");
}

void frmMessageBox::AlwaysOnTop(int, int &OnTop)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    OnTop = 1;
}

int frmMessageBox::MessageAction(const QVariant &)
{
    if (ScriptedPrompts *s = ScriptedPrompts::current()) {
        // The script is asked with the proposal price as the prompt text. Having no answer gives
        // 0, the same as the close box.
        auto answer = s->take(QStringLiteral("MessageAction"), priceSource()().proposal,
                              QString());
        return answer ? answer->toInt() : 0;
    }
    // An old box would still hold the prices and the answer of its own time, so it is unloaded
    // first.
    if (QWidget *old = Forms::find(QStringLiteral("frmMessageBox")))
        Forms::unload(old);
    // The pointer turns null if the box is destroyed while exec runs. The answer is then 0.
    const QPointer<frmMessageBox> form = Forms::get<frmMessageBox>();
    {
        // A box of its own: windows closed meanwhile go once this has returned.
        const NestedWait wait;
        form->exec();
    }
    const int answer = form ? form->m_answer : 0;
    Forms::unload(form);
    return answer;
}

// The close box does not pass through here, which is why m_answer stays 0 in that case.
void frmMessageBox::finish(int answer)
{
    m_answer = answer;
    accept();
}

void frmMessageBox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // These are pixels, not twips. The icon ends at x = 87, and at 15 twips per pixel the label
    // would start at 1980 / 15 = 132.
    p.drawPixmap(55, 60, style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
}
