/*
 * Builds the about window and answers its three links. The constructor creates the controls,
 * connects the links and ends with Form_Load, which fills in captions, colours and the gradient
 * and then has EnvirmentInfo write the facts about program and computer. Each link handler closes
 * the window when it is done. The version shown in the captions and in the mail subject comes from
 * versionText, with the revision added separately.
 */
#include "app/frmCopyright.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/basErrorHandler.h"
#include "app/basWindowsVersion.h"
#include "app/frmSplash.h"
#include "app/APIInfo.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/system/components.h"
#include "platform/controls/controls.h"
#include "platform/system/msgbox.h"
#include "platform/controls/screen.h"
#include "platform/system/shell.h"
#include "platform/system/sysinfo.h"
#include "ui/basGradientNew.h"
#include "ui/basWebConnection.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString crlf = QStringLiteral("\r\n");

QFont arial(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Label *link(QWidget *parent, const char *name, const QString &text, int left, int width)
{
    // The parent given here owns the label. Top and height are fixed, so that the links stand in
    // one row; callers choose only the left edge and the width.
    auto *l = new Label(parent, text);
    l->setObjectName(QLatin1String(name));
    QFont f = arial(9.75, true);
    f.setUnderline(true);
    l->setFont(f);
    place(l, left, 6480, width, 255);
    return l;
}

QString versionText()
{
    return QStringLiteral("%1.%2").arg(App::Major).arg(App::Minor);
}

} // namespace

frmCopyright::frmCopyright(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCopyright"));
    // Closing destroys the window, so it has to be created with new, and a pointer to it must not
    // be used once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(9450), twipsToPixels(6990));
    setFont(arial(9.75));
    setBackColor(this, Qt::white);
    centerOnScreen(this);

    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(18);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    // move takes pixels, hence the conversion, while place is given twips. No size is set here
    // because the caption is still unknown; Form_Load fits the label to its text.
    Label1->move(twipsToPixels(3300), twipsToPixels(630));
    Label7 = new Label(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(arial(8.25));
    place(Label7, 3330, 1050, 3705, 465);
    Label2 = new Label(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(8.25));
    Label2->setWordWrap(true);
    place(Label2, 420, 1560, 8700, 1095);
    Label8 = new Label(this, QStringLiteral("Application-Computer Information"));
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(arial(9.75, true));
    Label8->move(twipsToPixels(420), twipsToPixels(2790));
    Label8->adjustSize();
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    // Without wrapping each fact stays on one line, and a long path is reached with the horizontal
    // scroll bar.
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtInfo, 300, 3060, 8895, 3165);
    Label3 = link(this, "Label3", QStringLiteral("E-Mail Us"), 450, 915);
    Label4 = link(this, "Label4", QStringLiteral("Visit Home Page"), 3210, 1605);
    Label6 = link(this, "Label6", QStringLiteral("Close"), 8400, 585);
    Clikpad1 = new ClikpadButton(this);
    Clikpad1->setObjectName(QStringLiteral("Clikpad1"));
    place(Clikpad1, 240, 240, 1755, 915);
    // The margins of 16 and 10 are taken off after the conversion, so they are pixels. At 15 twips
    // to the pixel the button is 117 by 61 and the logo 101 by 51.
    Clikpad1->setPicture(frmSplash::Logo(QSize(twipsToPixels(1755) - 16, twipsToPixels(915) - 10)));

    connect(Label3, &Label::Click, this, &frmCopyright::Label3_Click);
    connect(Label4, &Label::Click, this, &frmCopyright::Label4_Click);
    connect(Label6, &Label::Click, this, &frmCopyright::Label6_Click);
    // Has to come last, because it writes to the labels and the text box made above.
    Form_Load();
}

void frmCopyright::AlwaysOnTop(QWidget *window, bool flag)
{
    // Changing a window flag hides a visible window in Qt, so the state is noted first and the
    // window shown again afterwards. A window not yet shown stays hidden, as in the call from
    // Form_Load during construction.
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    if (shown)
        window->show();
}

void frmCopyright::Form_Load()
{
    AlwaysOnTop(this, true);
    Label1->setCaption(App::Title() + QLatin1Char(' ') + versionText());
    Label1->adjustSize();
    Label7->setCaption(QStringLiteral("Version: ") + versionText() + QStringLiteral(" Revision: ")
                       + QString::number(App::Revision));
    setWindowTitle(App::Title());
    setForeColor(Label1, Qt::red);
    // One copy of the settings decides on both links, so the two tests below see the same state.
    const DeploySettings deploy = DeploySettings::current();
    for (Label *l : {Label3, Label4, Label6}) {
        l->setCursor(Qt::PointingHandCursor);
        setForeColor(l, QColor(0, 0, 255));
    }
    // A link whose address was not set at deployment has nowhere to go.
    Label3->setVisible(!deploy.supportMailbox.isEmpty());
    Label4->setVisible(!deploy.homePage.isEmpty());
    Label2->setCaption(QString(QChar(169)) + QLatin1Char(' ') + QString::number(Clock::today().year())
                       + QLatin1Char(' ') + App::RightsStatement() + QLatin1Char('\n')
                       + QStringLiteral("Warning: this computer program is protected by copyright law and international treaties. ")
                       + QStringLiteral("Unauthorized reproduction or distribution of this program, or any portion of it, ")
                       + QStringLiteral("may result in severe civil and criminal penalties."));
    bool flip = false;
    GradObj(this, flip);
    update();
    EnvirmentInfo();
}

void frmCopyright::EnvirmentInfo()
{
    // The values are collected before the text is put together, and the box is then filled in one
    // step, so calling this again replaces the old text instead of adding to it.
    const SystemValues sys = SysInfo::current();
    const QString computer = GetComputer();
    const QString user = GetUser();
    const QString windows = GetWindowsVersionName();
    // The HTTP object is optional, and an AppError from its Clear is only logged, so the
    // information below appears in either case.
    if (gSimpleHTTP) {
        try {
            CallByName(gSimpleHTTP, QStringLiteral("Clear"));
        } catch (const AppError &e) {
            LogError(e.number(), e.description(), QStringLiteral("Sub EnvirmentInfo"), 20);
        }
    }
    // One element makes one line of the box. Both path lines are built from gDataRoot, the second
    // with the folder name added.
    const QStringList lines = {
        QStringLiteral("Application title: ") + App::Title(),
        QStringLiteral("App Exey name: Tegwell.exe"),
        QStringLiteral("Major Version: ") + QString::number(App::Major),
        QStringLiteral("Minor version: ") + QString::number(App::Minor),
        QStringLiteral("App Path: ") + gDataRoot,
        QStringLiteral("Path to AppFolder: ") + gDataRoot + QStringLiteral("/AppFolder  "),
        QStringLiteral("MachineName: ") + computer,
        QStringLiteral("User name: ") + user,
        QStringLiteral("Windows Version: ") + windows,
        QStringLiteral("Processor: ") + sys.processor,
        QStringLiteral("User is Administrator: ") + (sys.administrator ? QStringLiteral("True") : QStringLiteral("False")),
    };
    txtInfo->setPlainText(lines.join(crlf));
}

void frmCopyright::Label3_Click()
{
    const QString subject = QStringLiteral("I have questions about ") + App::Title() + QLatin1Char(' ')
                            + versionText() + QStringLiteral(" Revision: ") + QString::number(App::Revision);
    // The address is put together from parts so that QUrl takes care of encoding the blanks and
    // the quote mark. Form_Load hides this link when no mailbox is set, which is why there is no
    // check here.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(DeploySettings::current().supportMailbox);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), QStringLiteral(" \""));
    url.setQuery(query);
    Shell::openUrl(url);
    close();
}

void frmCopyright::Label4_Click()
{
    // There are three outcomes: the page opens, TellNetworkSupportMissing returns true and no
    // further message follows, or the user is told that there is no connection. The window closes
    // after each of them. fromUserInput also accepts a home page written without its scheme.
    if (IsConnectedToInternet())
        Shell::openUrl(QUrl::fromUserInput(DeploySettings::current().homePage));
    else if (!TellNetworkSupportMissing())
        MsgBox(QStringLiteral("No internet connection detected") + crlf + QStringLiteral("Connect and try again"),
               MsgBoxStyle::vbExclamation, App::Title());
    close();
}

void frmCopyright::Label6_Click()
{
    close();
}

void frmCopyright::keyPressEvent(QKeyEvent *event)
{
    // Only while the window itself holds the focus: its controls' keys are
    // not previewed.
    if (event->key() == Qt::Key_Escape && (!focusWidget() || focusWidget() == this)) {
        close();
        return;
    }
    // Other keys, and Esc while a control has the focus, get the default treatment.
    QWidget::keyPressEvent(event);
}
