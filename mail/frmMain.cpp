// The e-mail window's frame: its controls, loading, settings, the sliding
// SMTP panel, keys, closing and the layout by screen size.
#include "mail/frmMain.h"

#include "app/mBasVistaPaths.h"
#include "addressbook/frmPhone.h"
#include "app/App.h"
#include "app/GetResolutation.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/cInifile.h"
#include "platform/files/ProfileTransaction.h"
#include "app/globals.h"
#include "capture/Grabpane.h"
#include "editor/frmRichText.h"
#include "mail/HtmlEditor.h"
#include "mail/frmCamera.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "ui/CTooltip.h"
#include "ui/basCenterForm.h"
#include "ui/basGradientNew.h"
#include "ui/basWebConnection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <utility>

#include <sys/stat.h>

namespace {

// Full size of the sliding SMTP panel, in twips like the other measures handed to place().
// buildSmtpPanel gives the panel this size and Timer2_Timer stops growing it once either side is
// reached, so both must use the same pair.
constexpr int kPanelWidth = 4275;
constexpr int kPanelHeight = 2895;

// Section of Appsettings.ini shared by loading, saving and the password kept on leaving its box.
// Renaming it would cut the window off from the settings already stored under the old name.
const QString kSection = QStringLiteral("EmailSettings");
const QString kNetworkSupportMissing =
    QStringLiteral("No mail can be sent: the network support could not be loaded.");

// keepPassword compares the status line with this text to tell its own notice from another
// message, so the text shown and the text compared must stay this one constant.
const QString kPasswordLeftInFile = QStringLiteral(
    "No keyring answers: the password stays in Appsettings.ini, readable by you only.");

// The settings file holds a password: no one but its owner may read it.
void ownerOnly(const QString &path)
{
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
}

// An empty tip leaves the button's tip title, style and text untouched, as for cmdSend and
// cmdCancel.
ClikpadButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                          const QString &tip = QString())
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) {
        b->setTipTitle(QStringLiteral("Information"));
        b->setTipStyle(1);
        b->setToolTipText(tip);
    }
    return b;
}

TextBox *makeBox(QWidget *parent, const char *name)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Measures are twips. The result may be dropped: the parent owns the label, so captions that stay
// fixed need no member.
Label *makeLabel(QWidget *parent, const QString &caption, int left, int top, int width,
                 int height = 255)
{
    auto *label = new Label(parent, caption);
    place(label, left, top, width, height);
    return label;
}

// Bitmaps 128 and 129: a computer with a smiling or a frowning face.
QPixmap connectionPicture(bool online)
{
    return QPixmap(online ? QStringLiteral(":/mail/128.png") : QStringLiteral(":/mail/129.png"));
}

} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint
                                                        | Qt::WindowCloseButtonHint
                                                        | Qt::WindowTitleHint
                                                        | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    // An accepted close deletes the window, so a pointer to it must not be used afterwards.
    // closeEvent has done the unload work by then, and the destructor finds m_unloaded set and
    // returns at once.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Send Email"));
    // Lets the keys of a focused control reach Form_KeyUp. keyReleaseEvent counts on this and
    // drops the keys of a focused Control; were both to pass them on, one Ctrl+S would run the
    // send twice.
    setKeyPreview(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setBackColor(this, Qt::white);
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    for (int i = 0; i < 16; ++i)
        mCustomColors.append(Qt::white);
    // The order matters: connectHandlers and Form_Load use the control pointers that buildControls
    // fills in. The handlers are connected before the settings load, so a value set while loading
    // can already run one of them.
    buildControls();
    connectHandlers();
    setTips();
    noteOpener();
    Form_Load();
}

frmMain::~frmMain()
{
    // Deleted without an unload: the settings still go to the file and a
    // running transfer stops.
    if (m_unloaded || m_unusable)
        return;
    SaveSettingValues();
    // The client is made late in Form_Load, which an error can end before that step, hence the
    // test. The flags are set first, so that whatever the abort sets off finds the send already
    // cancelled.
    if (m_oSmtp) {
        m_bSendCancelled = m_bSendDone = true;
        m_oSmtp->abort();
    }
}

frmMain *frmMain::Load()
{
    // A closed window goes at the next turn of the event loop; it is never
    // handed out again.
    if (auto *closed = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
        closed && closed->m_unloaded)
        Forms::unload(closed);
    // The window may exist already, in which case its constructor, and the noteOpener in it, does
    // not run again; so the opener is noted here for each command. The result is null when the
    // screen proved too small, and callers must test for it.
    frmMain *form = Forms::get<frmMain>();
    form->noteOpener();
    if (!form->m_unusable)
        return form;
    Forms::unload(form);
    return nullptr;
}

// The opener each command that opens the window names (gEmailCallingForm),
// kept here: a window that unloads meanwhile names itself there again.
void frmMain::noteOpener()
{
    // m_opener keeps the name as the command gave it, since Form_Unload compares it with
    // "Tegdesk", while the lookup needs the window's own name, "TEGDESK". With no name given there
    // is no opener window.
    m_opener = gEmailCallingForm;
    const QString name = m_opener == QLatin1String("Tegdesk") ? QStringLiteral("TEGDESK") : m_opener;
    m_openerWindow = name.isEmpty() ? nullptr : Forms::find(name);
}

void frmMain::buildControls()
{
    // PicTop comes first because buildDestination and buildSmtpPanel put their controls into it.
    // The SMTP panel is built after the Destination frame, which it later covers, and
    // buildSmtpPanel also uses sender boxes that buildDestination makes.
    PicTop = new PictureBox(this);
    PicTop->setObjectName(QStringLiteral("PicTop"));
    place(PicTop, 0, 0, DesignWidth, 3435);
    buildAddressList();
    buildDestination();
    buildSmtpPanel();
    buildToolbar();
    htmlEditor = new HtmlEditor(this);
    htmlEditor->setObjectName(QStringLiteral("htmlEditor"));
    // The height leaves 915 twips for the bottom bar and 60 between the two; the width leaves 120
    // on each side. FormSize fits both again once the real window size is known.
    place(htmlEditor, 120, 3960, DesignWidth - 240, DesignHeight - 915 - 3960 - 60);
    buildBottom();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Picture2 = new PictureBox(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->hide();
    Grabpane1 = new Grabpane(this);
    Grabpane1->setObjectName(QStringLiteral("Grabpane1"));
    Grabpane1->hide();
    // Hidden here, yet connectHandlers ties its Click to InsertImage, so taking the label out
    // would cut that route to the method.
    lblDontRemove = new Label(this);
    lblDontRemove->setObjectName(QStringLiteral("lblDontRemove"));
    lblDontRemove->hide();
}

void frmMain::buildDestination()
{
    Frame2 = new Frame(PicTop, QStringLiteral(" Destination "));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 4200, 60, 4380, 2820);
    // Each row holds the address of a member pointer, so that the loop below can both make the box
    // and store it in its member. The order of the rows is the order on the form: tops run 300,
    // 660, 1020 and on to 2100 in steps of 360.
    const struct {
        TextBox **box;
        const char *name;
        const char *label;
    } rows[] = {{&txtFromEmail, "txtFromEmail", "Sender Email:"},
                {&txtFromName, "txtFromName", "Sender Name:"},
                {&txtTo, "txtTo", "To Email:"},
                {&txtCc, "txtCc", "Cc Email"},
                {&txtBcc, "txtBcc", "Bcc: Email:"},
                {&txtReplyTo, "txtReplyTo", "Repy to Email:"}};
    int top = 300;
    for (const auto &row : rows) {
        makeLabel(Frame2, QLatin1String(row.label), 90, top + 30, 1230);
        *row.box = makeBox(Frame2, row.name);
        place(*row.box, 1350, top, 2910, 315);
        top += 360;
    }
    cmdSMTP = makeButton(Frame2, "cmdSMTP", QStringLiteral("Specify SMTP Server"),
                         QStringLiteral("Specify a Smtp Server, SSL And Authenication\r\n"
                                        "Settings will be saved on exit"));
    place(cmdSMTP, 1350, 2400, 2910, 345);

    ckCcToSender = new CheckBox(PicTop, QStringLiteral("Cc To Sender"));
    ckCcToSender->setObjectName(QStringLiteral("ckCcToSender"));
    place(ckCcToSender, 8700, 180, 1800, 285);
    imgWebConnection = new PictureBox(PicTop);
    imgWebConnection->setObjectName(QStringLiteral("imgWebConnection"));
    place(imgWebConnection, 11700, 60, 540, 540);
    lblSubject = makeLabel(PicTop, QStringLiteral("Subject"), 8700, 780, 1500);
    txtSubject = makeBox(PicTop, "txtSubject");
    place(txtSubject, 8700, 1020, 3885, 315);
    lblAttachments = makeLabel(PicTop, QStringLiteral("Attachments"), 8700, 1440, 1500);
    txtAttach = makeBox(PicTop, "txtAttach");
    // Only what Browse and a mailed document add is sent.
    txtAttach->setLocked(true);
    place(txtAttach, 8700, 1680, 3885, 315);
    cmdBrowse = makeButton(PicTop, "cmdBrowse", QStringLiteral("&Browse"),
                           QStringLiteral("Browse for attachments"));
    place(cmdBrowse, 8700, 2100, 1200, 375);
    cmdClear = makeButton(PicTop, "cmdClear", QStringLiteral("&Clear"),
                          QStringLiteral("Clear Attachments"));
    place(cmdClear, 10020, 2100, 1200, 375);
}

void frmMain::buildSmtpPanel()
{
    PicSMTP = new PictureBox(PicTop);
    PicSMTP->setObjectName(QStringLiteral("PicSMTP"));
    PicSMTP->setBackColor(0xFFFFFF);
    // A child widget in Qt is otherwise see-through, and the Destination boxes under the panel
    // would show between its controls.
    PicSMTP->setAutoFillBackground(true);
    // Just the size of this call lasts: placeSmtpPanel moves the panel onto the Destination frame
    // while the form loads.
    place(PicSMTP, 8350, 30, kPanelWidth, kPanelHeight);
    PicSMTP->hide();
    // A raised edge sets the panel apart from what it slides over.
    mSmtpBorder = new QFrame(PicSMTP);
    mSmtpBorder->setFrameStyle(QFrame::Panel | QFrame::Raised);
    mSmtpBorder->setLineWidth(2);
    // The border covers the whole panel, so it must let the mouse through to what lies under it.
    // The controls made after it are stacked above it.
    mSmtpBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSmtpBorder->setGeometry(PicSMTP->rect());
    makeLabel(PicSMTP, QStringLiteral("Server"), 120, 90, 1500);
    textServer = makeBox(PicSMTP, "textServer");
    place(textServer, 120, 330, 3990, 315);
    chkAuth = new CheckBox(PicSMTP, QStringLiteral("My server requires user authentication"));
    chkAuth->setObjectName(QStringLiteral("chkAuth"));
    place(chkAuth, 120, 690, 3990, 285);
    makeLabel(PicSMTP, QStringLiteral("User"), 120, 1050, 780);
    textUser = makeBox(PicSMTP, "textUser");
    place(textUser, 960, 1020, 3150, 315);
    makeLabel(PicSMTP, QStringLiteral("Password"), 120, 1410, 840);
    textPassword = makeBox(PicSMTP, "textPassword");
    textPassword->setEchoMode(QLineEdit::Password);
    place(textPassword, 960, 1380, 3150, 315);
    chkSSL = new CheckBox(PicSMTP, QStringLiteral("My server requires secure connection (SSL)"));
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    place(chkSSL, 120, 1770, 3990, 285);
    makeLabel(PicSMTP, QStringLiteral("Port:"), 120, 2160, 600);
    txtPort = makeBox(PicSMTP, "txtPort");
    place(txtPort, 720, 2130, 900, 315);
    makeLabel(PicSMTP, QStringLiteral("Starttls:"), 1740, 2160, 840);
    txtStarttlis = makeBox(PicSMTP, "txtStarttlis");
    place(txtStarttlis, 2580, 2130, 450, 315);
    // The sender and server settings are kept in Appsettings.ini: 8-bit
    // text unless an editor saved it in Unicode, which holds any letter.
    const bool anyLetter = cInifile::HoldsAnyLetter(DataFile(QStringLiteral("Appsettings.ini")));
    // Three of these boxes, the sender's address and name and the reply address, come from
    // buildDestination, so that method must have run. Boxes such as txtTo and txtSubject are left
    // out because SaveSettingValues does not write them.
    for (TextBox *box : {txtFromEmail, txtFromName, txtReplyTo, textServer, textUser, txtPort, txtStarttlis})
        box->setCodePageOnly(!anyLetter);
    makeLabel(PicSMTP, QStringLiteral("(0 or 1)"), 3090, 2160, 900);
    // A button of the window's usual size, captioned as its tip reads.
    cmdHidePic = makeButton(PicSMTP, "cmdHidePic", QStringLiteral("Hide"),
                            QStringLiteral("Hide Window"));
    place(cmdHidePic, 3030, 2490, 1080, 345);
}

void frmMain::buildToolbar()
{
    cboFont = new ComboBox(this, false);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setToolTip(QStringLiteral(" Font "));
    place(cboFont, 120, 3510, 2700, 315);
    cboSize = new ComboBox(this, false);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setToolTip(QStringLiteral(" Font Size"));
    place(cboSize, 2910, 3510, 1500, 315);
    const struct {
        ClikpadButton **button;
        const char *name;
        const char *caption;
        const char *tip;
    } buttons[] = {{&cmdBold, "cmdBold", "B", "Bold text"},
                   {&cmdItalic, "cmdItalic", "I", "Italic text"},
                   {&cmdUnderline, "cmdUnderline", "U", "Underline"},
                   {&cmdColor, "cmdColor", "A", "Color text"},
                   {&cmdInserPic, "cmdInserPic", "Pic", "Insert Picture"},
                   {&cmdCamera, "cmdCamera", "Cam", "Capture images"}};
    // Buttons are 570 wide and 630 apart, which leaves gaps of 60. The sixth starts at 4530 + 5 *
    // 630 = 7680 and ends at 8250, short of cmdAddPrices at 8700; one more in the row would run
    // into it.
    int left = 4530;
    for (const auto &b : buttons) {
        *b.button = makeButton(this, b.name, QLatin1String(b.caption), QLatin1String(b.tip));
        place(*b.button, left, 3480, 570, 375);
        left += 630;
    }
    QFont bold = cmdBold->font();
    bold.setBold(true);
    cmdBold->setFont(bold);
    cmdAddPrices = makeButton(this, "cmdAddPrices", QStringLiteral("A&dd Prices"),
                              QStringLiteral("Add prices from job cost"));
    place(cmdAddPrices, 8700, 3480, 1800, 375);
    cmdSend = makeButton(this, "cmdSend", QStringLiteral("&Send"));
    place(cmdSend, 10620, 3480, 1965, 375);
}

void frmMain::buildBottom()
{
    picBottom = new PictureBox(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    // The place for the design size; FormSize moves the bar to the bottom of the real window and
    // keeps the height of 915.
    place(picBottom, 0, DesignHeight - 915, DesignWidth, 915);
    pgBar = new QProgressBar(picBottom);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->setTextVisible(false);
    place(pgBar, 120, 90, 6000, 255);
    pgBar->hide();
    lblStatus = new Label(picBottom);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    place(lblStatus, 120, 420, 7800, 285);
    cmdAddressBook = makeButton(picBottom, "cmdAddressBook", QStringLiteral("&Address Book"));
    place(cmdAddressBook, 8400, 240, 1950, 435);
    cmdCancel = makeButton(picBottom, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 10500, 240, 1950, 435);
}

void frmMain::connectHandlers()
{
    // Needs the controls, so it runs after buildControls. Both slide timers repeat until stopped,
    // and their handlers stop them when the slide is done.
    connect(cmdSMTP, &ClikpadButton::Click, this, &frmMain::cmdSMTP_Click);
    connect(cmdHidePic, &ClikpadButton::Click, this, &frmMain::cmdHidePic_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);
    connect(chkAuth, &CheckBox::Click, this, &frmMain::chkAuth_Click);
    connect(textUser, &TextBox::Click, this, [this] {
        // The first click in the box selects the whole text so that typing replaces it; the
        // exchange clears the flag in the same step, and later clicks just place the cursor.
        if (std::exchange(m_firstUserClick, false))
            textUser->selectAll();
    });
    // A password is kept once it is typed, not only when the window closes.
    connect(textPassword, &TextBox::LostFocus, this, &frmMain::keepChangedPassword);
    connect(textPassword, &TextBox::Click, this, [this] {
        if (std::exchange(m_firstPasswordClick, false))
            textPassword->selectAll();
    });
    connect(cmdAddressBook, &ClikpadButton::Click, this, &frmMain::cmdAddressBook_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmMain::cmdCancel_Click);
    connect(cmdSend, &ClikpadButton::Click, this, &frmMain::cmdSend_Click);
    connect(cboFont, &ComboBox::Click, this, &frmMain::cboFont_Click);
    connect(cboSize, &ComboBox::Click, this, &frmMain::cboSize_Click);
    connect(cmdBold, &ClikpadButton::Click, this, &frmMain::cmdBold_Click);
    connect(cmdItalic, &ClikpadButton::Click, this, &frmMain::cmdItalic_Click);
    connect(cmdUnderline, &ClikpadButton::Click, this, &frmMain::cmdUnderline_Click);
    connect(cmdColor, &ClikpadButton::Click, this, &frmMain::cmdColor_Click);
    connect(cmdInserPic, &ClikpadButton::Click, this, &frmMain::cmdInserPic_Click);
    connect(cmdCamera, &ClikpadButton::Click, this, &frmMain::cmdCamera_Click);
    connect(cmdAddPrices, &ClikpadButton::Click, this, &frmMain::cmdAddPrices_Click);
    connect(cmdBrowse, &ClikpadButton::Click, this, &frmMain::AddAttachments);
    connect(cmdClear, &ClikpadButton::Click, this, &frmMain::cmdClear_Click);
    connect(lblDontRemove, &Label::Click, this, &frmMain::InsertImage);
    connect(cmdEdit, &ClikpadButton::Click, this, [this] { update(); });
    connect(lstEmployee, &ListBox::DblClick, this, &frmMain::lstEmployee_DblClick);
    connect(txtFind, &TextBox::Change, this, &frmMain::txtFind_Change);
    // The position in this array is the number optView_Click receives: 0 company, 1 last name, 2
    // supplier, 3 personal. Reordering it would make the buttons choose other views. Each lambda
    // copies its v, as the loop variable is gone when a click comes.
    const OptionButton *views[] = {optCompany, optLastName, optSupplier, optPersonal};
    for (int v = 0; v < 4; ++v)
        connect(views[v], &OptionButton::Click, this, [this, v] { optView_Click(v); });
}

void frmMain::Form_Load()
{
    int line = 0;
    try {
        line = 10;
        mIni = std::make_unique<cInifile>();
        line = 20;
        if (!gSavingEstimate)
            firstloadsub();
        line = 30;
        LoadSettingValues();
        line = 40;
        placeSmtpPanel();
        line = 50;
        if (!gDocumentType.isEmpty())
            txtSubject->setText(QStringLiteral("Your ") + frmRichText::DocumentKindName(gDocumentType));
        line = 60;
        // Its list's view is its own: the address book's stays as it is.
        tickView(gSaveByMode);
        line = 70;
        pgBar->setStyleSheet(QStringLiteral(
            "QProgressBar { background-color: rgb(252, 234, 56); border: 1px solid gray; }"
            "QProgressBar::chunk { background-color: rgb(0, 252, 64); }"));
        line = 80;
        bool flip = false;
        GradObj(this, flip);
        line = 90;
        mIni = std::make_unique<cInifile>();
        line = 100;
        const bool online = IsConnectedToInternet();
        // No network support at all is not a lost connection: said in the
        // window, where a window manager cuts no word of it.
        const QString missing = online ? QString() : Net::supportMissingText();
        if (!online && missing.isEmpty())
            setWindowTitle(QStringLiteral("Not connected to the internet"));
        imgWebConnection->setPicture(connectionPicture(online));
        line = 110;
        htmlEditor->clear();
        line = 120;
        // The list starts with one empty entry, so its size is 1 with nothing attached and cannot
        // by itself tell whether there are attachments.
        mAttachmentList = {QString()};
        line = 130;
        m_oSmtp = new SmtpClient(this);
        connect(m_oSmtp, &SmtpClient::connected, this, &frmMain::m_oSmtp_OnConnected);
        connect(m_oSmtp, &SmtpClient::authenticated, this, &frmMain::m_oSmtp_OnAuthenticated);
        connect(m_oSmtp, &SmtpClient::sending, this, &frmMain::m_oSmtp_OnSending);
        connect(m_oSmtp, &SmtpClient::closed, this, &frmMain::m_oSmtp_OnClosed);
        connect(m_oSmtp, &SmtpClient::error, this, &frmMain::m_oSmtp_OnError);
        // Queued, so transferEnded runs from the event loop after the client's own code has
        // returned, not in the middle of the call that emitted the signal.
        connect(m_oSmtp, &SmtpClient::finished, this, &frmMain::transferEnded,
                Qt::QueuedConnection);
        line = 140;
        QStringList families = QFontDatabase::families();
        families.removeAll(QString());
        families.sort(Qt::CaseInsensitive);
        for (const QString &family : std::as_const(families))
            cboFont->AddItem(family);
        cboFont->setPlaceholderText(QStringLiteral("Select Font Style"));
        // The heading takes index 0 with data 0, so that for the sizes index and data agree:
        // picking "3" gives index 3 and data 3. Data 0 means that no size was chosen.
        cboSize->AddItem(QStringLiteral("Font Size ..."));
        cboSize->setItemData(0, 0);
        for (int size = 1; size <= 7; ++size) {
            cboSize->AddItem(QString::number(size));
            cboSize->setItemData(size, size);
        }
        cboSize->setListIndex(0);
        line = 150;
        gTextImageItalic = false;
        gTextImageBold = true;
        line = 160;
        // Missing network support outranks the password notice, as the line holds one message.
        // With both conditions true, the password notice waits until keepPassword next runs.
        if (!missing.isEmpty()) {
            lblStatus->setCaption(kNetworkSupportMissing);
            lblStatus->setToolTip(missing);
        } else {
            lblStatus->setCaption(mPasswordLeftInFile ? kPasswordLeftInFile : QString());
        }
        line = 190;
        FormSize();
        line = 200;
        setScreenMousePointer(0);
        // The subject as loaded, including a "Your ..." text from step 50, is what messageTyped
        // compares with. Taken earlier, that ready-made subject would count as typed and closing
        // an untouched window would ask about it.
        m_keptSubject = txtSubject->Text();
    } catch (const AppError &e) {
        reportError(QStringLiteral("Private Sub Form_Load()"), line, e.number(), e.description());
    }
}

namespace {

// The company's address as Options keeps it: the sender until the window
// has one of its own.
QString companyEmail(const QString &settingsPath)
{
    // Reads another section of the same settings file. The address found goes into the sender box,
    // and SaveSettingValues then stores it as the window's own; from then on a change in Options
    // no longer reaches this window, unless its own address is blanked.
    cInifile ini;
    ini.setPath(settingsPath);
    ini.setSection(QStringLiteral("RegCustomerSettings"));
    ini.setKey(QStringLiteral("FromEmail"));
    ini.setDefault(QString());
    return ini.value().trimmed();
}

} // namespace

void frmMain::LoadSettingValues()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(kSection);
    // Sets key and default anew for each call, so no default carries over from the call before.
    // The keys must match those in SaveSettingValues letter for letter, odd spellings such as
    // "ckAuthenicate" and "Startlis" included, or a setting would come back as its default.
    auto read = [&ini](const char *key, const QString &fallback) {
        ini.setKey(QLatin1String(key));
        ini.setDefault(fallback);
        return ini.value();
    };
    // Anything but the number 1 (a hand-edited word included) is unticked.
    auto ticked = [](const QString &text) { return IsNumeric(text) && Val(text) == 1; };
    txtFromEmail->setText(read("FromEmail", QString()));
    if (txtFromEmail->Text().trimmed().isEmpty())
        txtFromEmail->setText(companyEmail(ini.Path()));
    txtFromName->setText(read("TxtFromName", QString()));
    const QString cc = read("cCToSender", QStringLiteral("0"));
    ckCcToSender->setValue(IsNumeric(cc) && Val(cc) == 1 ? 1 : 0);
    txtReplyTo->setText(read("txtReplyTo", QString()));
    textServer->setText(read("txtServer", QString()));
    chkAuth->setValue(ticked(read("ckAuthenicate", QStringLiteral("0"))) ? 1 : 0);
    // Called directly because setting the box to the value it already has need not raise a Click;
    // the user and password boxes must match it in either case.
    chkAuth_Click();
    textUser->setText(read("UserName", QString()));
    const QString legacy = read("TextPassWord", QString()).trimmed();
    chkSSL->setValue(ticked(read("CheckSSL", QStringLiteral("0"))) ? 1 : 0);
    txtPort->setText(read("Port", QStringLiteral("25")));
    txtStarttlis->setText(read("Startlis", QStringLiteral("1")));

    // The server and user boxes must be filled by now: passwordKey is built from their text, and
    // with empty boxes the password would be looked up or stored under the wrong entry.
    QString password;
    mPasswordLeftInFile = false;
    if (!legacy.isEmpty()) {
        // A password in the file (an older version's, or one typed while no
        // keyring answered) moves to the keyring, and leaves the file only
        // once the keyring holds it, so that no restart without one loses it.
        password = legacy;
        if (SecretStore::write(passwordKey(), legacy) == SecretStore::Result::Ok) {
            ini.setKey(QStringLiteral("TextPassWord"));
            ini.setValue(QString());
        } else {
            ownerOnly(ini.Path());
            // Form_Load turns this flag into the status line at step 160. A caption set here would
            // be overwritten there.
            mPasswordLeftInFile = true;
            tellKeyringMissing();
        }
    } else if (hasPasswordKey()) {
        SecretStore::read(passwordKey(), &password);
        tellKeyringMissing();
    }
    textPassword->setText(password);
    // Remembers entry and password together, parted by a line feed, so that keepChangedPassword
    // can tell whether either has changed since.
    m_keptPassword = passwordKey() + QLatin1Char('\n') + password;
}

bool frmMain::hasPasswordKey() const
{
    // One of the two is enough: with no server and the user "sales" the entry is "smtp:/sales".
    // With both blank it would be "smtp:/", which names no account, so loading reads nothing and
    // keepPassword removes nothing.
    return !textServer->Text().trimmed().isEmpty() || !textUser->Text().trimmed().isEmpty();
}

QString frmMain::passwordKey() const
{
    // Server "host" and user "sales" give "smtp:host/sales". The trimming keeps stray blanks from
    // making a second entry, which matters because the user name is saved untrimmed. Editing
    // either box changes the entry; keepPassword then works on the new one and leaves the old one
    // alone.
    return QStringLiteral("smtp:") + textServer->Text().trimmed() + QLatin1Char('/')
           + textUser->Text().trimmed();
}

void frmMain::SaveSettingValues()
{
    int line = 0;
    try {
        line = 10;
        cInifile ini;
        ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
        ini.setSection(kSection);
        // Opened on the same path before the first write and committed after the last, so that the
        // settings go to the file as one batch. The copy to the flash drive comes after the
        // commit, since it takes the file as it then stands.
        ProfileTransaction batch(ini.Path());
        auto write = [&ini](const char *key, const QString &text) {
            ini.setKey(QLatin1String(key));
            ini.setValue(text);
        };
        line = 25;
        write("FromEmail", txtFromEmail->Text());
        // Written as its number, while chkAuth and chkSSL are reduced to 1 or 0. Loading takes any
        // value but 1 as unticked, so both forms read back alike.
        write("cCToSender", QString::number(ckCcToSender->Value()));
        write("TxtFromName", txtFromName->Text());
        write("txtReplyTo", txtReplyTo->Text().trimmed());
        write("txtServer", textServer->Text().trimmed());
        write("ckAuthenicate", chkAuth->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        write("UserName", textUser->Text());
        keepPassword(ini);
        // keepPassword has just decided where the password lives. Without this test the line below
        // would wipe the one it had to leave in the file.
        if (!mPasswordLeftInFile)
            write("TextPassWord", QString());
        write("CheckSSL", chkSSL->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        write("Port", txtPort->Text());
        write("Startlis", txtStarttlis->Text());
        batch.commit();
        line = 30;
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Appsettings.ini"));
    } catch (const AppError &e) {
        // The error is reported and goes no further, so a failed save does not stop the window
        // from closing.
        reportError(QStringLiteral("Private Sub SaveSettingValues()"), line, e.number(),
                    e.description());
    }
}

void frmMain::keepPassword(cInifile &ini)
{
    const QString password = textPassword->Text().trimmed();
    // Ok also stands for having nothing to do, when both the password and its entry are blank. A
    // typed password is stored; an emptied box removes the entry of the current server and user.
    SecretStore::Result r = SecretStore::Result::Ok;
    if (!password.isEmpty())
        r = SecretStore::write(passwordKey(), password);
    else if (hasPasswordKey())
        r = SecretStore::remove(passwordKey());
    if (r != SecretStore::Result::Ok)
        tellKeyringMissing();
    const bool wasInFile = mPasswordLeftInFile;
    // A removal that fails leaves nothing to put in the file. So a failed write of "abc" sets the
    // flag, while a failed removal with an empty box clears it.
    mPasswordLeftInFile = r != SecretStore::Result::Ok && !password.isEmpty();
    ini.setKey(QStringLiteral("TextPassWord"));
    if (mPasswordLeftInFile) {
        // Narrowed before the password is written and after, should the write make the file.
        ownerOnly(ini.Path());
        ini.setValue(password);
        ownerOnly(ini.Path());
    } else {
        ini.setDefault(QString());
        // Looks before writing, so that the file is not touched when it holds no password to wipe.
        if (!ini.value().isEmpty())
            ini.setValue(QString());
    }
    m_keptPassword = passwordKey() + QLatin1Char('\n') + password;
    // The notice is taken down only while it is still what the line shows; any other message that
    // has replaced it stays.
    if (mPasswordLeftInFile)
        lblStatus->setCaption(kPasswordLeftInFile);
    else if (wasInFile && lblStatus->Caption() == kPasswordLeftInFile)
        lblStatus->setCaption(QString());
}

// A keyring module missing is told once a window, in a box that names its
// file; the password typed still serves this send (a keyring that does not
// answer is the status line's).
void frmMain::tellKeyringMissing()
{
    const QString missing = SecretStore::moduleMissingText();
    if (missing.isEmpty() || mKeyringMissingTold)
        return;
    // Set before the box opens, since events still run while it is up. Leaving the password box
    // could then lead back here through keepChangedPassword, and a second box would open over the
    // first.
    mKeyringMissingTold = true;
    MsgBox(missing, MsgBoxStyle::vbExclamation, App::Title());
}

void frmMain::keepChangedPassword()
{
    // Runs each time the password box loses focus, so an unchanged password must cost no keyring
    // or file access. The entry is compared too: the same password after a change of server from
    // "host" to "host2" counts as changed and is stored under the new entry.
    if (m_keptPassword == passwordKey() + QLatin1Char('\n') + textPassword->Text().trimmed())
        return;
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(kSection);
    keepPassword(ini);
}

void frmMain::chkAuth_Click()
{
    // Greys the boxes but keeps their text, so the user name and password are still saved and come
    // back when the tick is set again.
    const bool on = chkAuth->Value() == 1;
    for (TextBox *box : {textUser, textPassword}) {
        box->setEnabled(on);
        setBackColor(box, on ? palette().color(QPalette::Base)
                             : palette().color(QPalette::Disabled, QPalette::Window));
    }
}

void frmMain::cmdSMTP_Click()
{
    // One slide at a time: the other direction stops.
    if (PicSMTP->isVisible()) {
        // A click during an opening slide finds the panel visible and turns it round from the size
        // it has reached. Were both timers to run, one would undo the steps of the other.
        Timer2->stop();
        Timer1->start(25);
    } else {
        Timer1->stop();
        Timer2->start(25);
    }
}

void frmMain::Timer2_Timer()
{
    // Grows by 90 by 150 twips a tick. After a full hide the panel measures 2565 by 45, so 19
    // ticks, about half a second, bring it to 4275 by 2895, where both limits are met. The first
    // opening takes one tick, because the panel was built at full size.
    PicSMTP->show();
    PicSMTP->raise();
    place(PicSMTP, Left(PicSMTP), Top(PicSMTP), Width(PicSMTP) + 90, Height(PicSMTP) + 150);
    if (Width(PicSMTP) >= kPanelWidth || Height(PicSMTP) >= kPanelHeight)
        Timer2->stop();
}

void frmMain::Timer1_Timer()
{
    // Shrinks at the rate Timer2_Timer grows. From 4275 by 2895 the height gets to 45 after 19
    // ticks, with the width still 2565, and the height test ends the slide. That last size stays
    // on the hidden panel and is where the next opening starts.
    place(PicSMTP, Left(PicSMTP), Top(PicSMTP), Width(PicSMTP) - 90, Height(PicSMTP) - 150);
    if (Width(PicSMTP) <= 90 || Height(PicSMTP) <= 150) {
        Timer1->stop();
        PicSMTP->hide();
    }
}

void frmMain::Form_KeyUp(int &KeyCode, int Shift)
{
    // An exact match: Ctrl together with Shift or Alt is not a shortcut here.
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'A': cmdAddressBook_Click(); break;
    case 'C': {
        // In a box or the editor Ctrl+C copies; elsewhere it cancels.
        QWidget *focus = QApplication::focusWidget();
        if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
            || qobject_cast<QPlainTextEdit *>(focus))
            return;
        cmdCancel_Click();
        break;
    }
    case 'B': AddAttachments(); break;
    case 'S': cmdSend_Click(); break;
    case 'D': cmdAddPrices_Click(); break;
    default: return;
    }
}

void frmMain::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
    // Keys of a focused control have reached the window through it already.
    if (dynamic_cast<Control *>(QApplication::focusWidget()))
        return;
    int code = keys::keyCode(event);
    Form_KeyUp(code, keys::shiftMask(event->modifiers()));
}

void frmMain::cmdAddressBook_Click()
{
    // The window is hidden, not closed, so the message being written survives the visit to the
    // address book. The caller's name is set before the book is asked to show. If the book does
    // not open, the window must come back by itself, or the user would be left with neither.
    hide();
    gAddressBookCaller = QStringLiteral("frmMain");
    if (!frmPhone::ShowFrom(QStringLiteral("frmMain")))
        show();
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Closing from inside the show event would pull the window away while Qt is still showing it;
    // a timer of 0 puts the close off to the next turn of the event loop.
    if (m_unusable)
        QTimer::singleShot(0, this, &frmMain::closeQuietly);
}

bool frmMain::messageTyped() const
{
    // Compares with what was there after loading or after the last answer of No. The body is
    // trimmed on both sides, so blank lines alone do not count. Recipients and attachments are not
    // looked at: a window with just those filled in closes without a question.
    return txtSubject->Text() != m_keptSubject || htmlEditor->bodyText().trimmed() != m_keptBody;
}

bool frmMain::mayDropMessage()
{
    if (!messageTyped())
        return true;
    // As No to every "Save changes" question of the program drops the
    // changes, No drops the message; Yes, Cancel and Esc keep it.
    const MsgBoxResult answer = MsgBox(QStringLiteral("The message you typed has not been sent.") + QStringLiteral("\r\n")
                                           + QStringLiteral("Keep it?"),
                                       MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion, App::Title());
    if (answer != MsgBoxResult::No)
        return false;
    // Asked once: the closing that follows asks no more.
    m_keptSubject = txtSubject->Text();
    m_keptBody = htmlEditor->bodyText().trimmed();
    return true;
}

void frmMain::closeQuietly()
{
    // Serves a single close: closeEvent clears the flag as it reads it, so a later click on the
    // close box asks again.
    m_quietClose = true;
    close();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The close box asks before a typed message is dropped; a close of the
    // window's own (after a send, or one already answered) does not.
    if (!std::exchange(m_quietClose, false) && !m_closeRequested && !mayDropMessage()) {
        event->ignore();
        return;
    }
    // Set before the abort below, so that the running send finds itself cancelled when the
    // transfer ends. With m_closeRequested set as well, the close that follows does not ask about
    // the message a second time.
    m_bSendCancelled = true;
    m_bSendDone = true;
    if (m_sending) {
        // The running send ends as cancelled first; the window goes after.
        m_closeRequested = true;
        m_oSmtp->abort();
        event->ignore();
        return;
    }
    // Must come before the event is accepted, while the controls that hold the settings are sure
    // to exist.
    unloadOnce(true);
    event->accept();
}

// Unlike closeEvent this has no event to refuse, so it neither asks about a typed message nor
// waits for a running send; Form_Unload aborts that.
void frmMain::runUnloadCode()
{
    // A window found unusable while it loaded keeps its settings unwritten.
    unloadOnce(!m_unusable);
}

void frmMain::unloadOnce(bool saveSettings)
{
    // A close and an unload can both arrive for one window. The flag is set before any work, so a
    // second call that comes while the first is still saving or showing an error returns at once.
    if (std::exchange(m_unloaded, true))
        return;
    if (saveSettings)
        SaveSettingValues();
    m_bSendCancelled = true;
    m_bSendDone = true;
    mAttachmentName.clear();
    Form_Unload();
}

void frmMain::Form_Unload()
{
    // unloadOnce has set the cancel flags before this runs, so the abort is taken as a cancelled
    // send.
    if (m_oSmtp)
        m_oSmtp->abort();
    // OpenFromEmail hands the capture window a pointer to this one, so it must not outlive it. It
    // is unloaded whoever opened it, and its own unload code stores its position.
    if (IsFormLoaded(QStringLiteral("frmCamera")))
        Forms::unload(Forms::find(QStringLiteral("frmCamera")));
    if (m_opener == QLatin1String("Tegdesk") && gDocWindowMayClose)
        return;     // the program is closing
    // The estimate first and the opener last, so that the opener is the
    // window in front, whichever close it was. A writer or book loaded
    // since, by another command, was opened by no one here.
    if (QWidget *w = Forms::find(QStringLiteral("TEGDESK")))
        w->show();
    // The name alone is not enough: if the writer that opened this window was closed and another
    // one loaded, the lookup finds a different window and it is left alone. An opener of "Tegdesk"
    // needs nothing here, as it was shown just above.
    if ((m_opener == QLatin1String("frmRichText") || m_opener == QLatin1String("frmPhone")) && m_openerWindow
        && Forms::find(m_opener) == m_openerWindow) {
        m_openerWindow->show();
        m_openerWindow->raise();
        m_openerWindow->activateWindow();
    }
    mAttachmentName.clear();
}

// The panel lies over the whole Destination frame, never over part of its
// boxes or of the subject and attachments; its own button hides it.
void frmMain::placeSmtpPanel()
{
    // Moves the corner and leaves the size alone, which belongs to the slide timers, so it may be
    // called with the panel hidden or half open.
    place(PicSMTP, Left(Frame2), Top(Frame2), Width(PicSMTP), Height(PicSMTP));
}

void frmMain::FitEditor()
{
    // Stretches or shrinks the editor so that it ends 800 twips above the window's bottom edge.
    // With its top at 3960 in a window 9000 high it becomes 9000 - 4760 = 4240 high. Call it after
    // the window has its height, as the result is not updated by itself.
    place(htmlEditor, Left(htmlEditor), Top(htmlEditor), Width(htmlEditor),
          pixelsToTwips(height()) - (Top(htmlEditor) + 800));
}

void frmMain::FormSize()
{
    int line = 0;
    try {
        // Compared as whole text, so a size not listed, such as 1920x1080, takes the last branch
        // and gets a width of 12885.
        const QString screen = GetScreenResolution();
        auto setWidth = [this](int twips) { resize(twipsToPixels(twips), height()); };
        auto setHeight = [this](int twips) { resize(width(), twipsToPixels(twips)); };
        // The subject column moves with the frame, which would else lie over its left edge.
        auto moveFrame = [this] {
            // The shift is relative, so each call adds another 200; no branch below calls it
            // twice. The frame's right edge goes from 8580 to 8780, past the column's old left
            // edge of 8700, so the column moves to 8900. The subject box then ends at 12785,
            // inside the widths of 12940, 13000 and 12960 set by the branches that call this.
            for (QWidget *w : std::initializer_list<QWidget *>{Frame2, ckCcToSender, lblSubject, txtSubject,
                                                               lblAttachments, txtAttach, cmdBrowse, cmdClear})
                place(w, Left(w) + 200, Top(w), Width(w), Height(w));
        };
        line = 10;
        if (screen == QLatin1String("640x480")) {
            MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at "
                                  "1280x1024"));
            // Unloaded once loading is over, never from inside it.
            m_unusable = true;
        } else if (screen == QLatin1String("800x600")) {
            setWidth(16000);
            CenterFormFullHeight(this);
        } else if (screen == QLatin1String("1024x768")) {
            setWidth(12940);
            CenterFormFullHeight(this);
            FitEditor();
            moveFrame();
        } else if (screen == QLatin1String("1152x864")) {
            setWidth(13000);
            CenterFormFullHeight(this);
            // Takes 240 off the full height first, then fits the editor to what is left, and
            // centres last, since centring depends on the final size.
            setHeight(pixelsToTwips(height()) - 240);
            FitEditor();
            moveFrame();
            CenterForm(this);
        } else if (screen == QLatin1String("1280x768") || screen == QLatin1String("1280x800")
                   || screen == QLatin1String("1360x768") || screen == QLatin1String("1366x768")) {
            CenterFormFullHeight(this);
            // Picks 1360x768 and 1366x768 out of the four sizes of this branch; those two get a
            // window 400 twips lower than the 1280 wide ones.
            if (screen.startsWith(QLatin1String("13")))
                setHeight(pixelsToTwips(height()) - 400);
            setWidth(12960);
            moveFrame();
            FitEditor();
            CenterForm(this);
        } else if (screen == QLatin1String("1280x1024")) {
            resize(twipsToPixels(12915), twipsToPixels(11475));
            CenterForm(this);
        } else if (screen == QLatin1String("1440x900")) {
            setWidth(12900);
            CenterForm(this);
        } else {
            setWidth(12885);
            CenterForm(this);
        }
        // What follows works from the window's final size and so must stay after the branches. A
        // width of 12885, for instance, gives bars of 12885 and, with the left margin of 120, an
        // editor of 12645.
        line = 20;
        // Both bars span the window whatever width it took.
        place(PicTop, 0, 0, pixelsToTwips(width()), Height(PicTop));
        place(picBottom, 0, pixelsToTwips(height()) - 915, pixelsToTwips(width()), 915);
        // A window shrunk to fit the screen shortens its editor too.
        if (Top(htmlEditor) + Height(htmlEditor) > pixelsToTwips(height()) - 800)
            FitEditor();
        // The editor keeps the same margin on both sides, not a band of background at its right.
        place(htmlEditor, Left(htmlEditor), Top(htmlEditor), pixelsToTwips(width()) - 2 * Left(htmlEditor),
              Height(htmlEditor));
        // Placed again because moveFrame may have shifted the Destination frame since Form_Load
        // first put the panel over it.
        placeSmtpPanel();
    } catch (const AppError &e) {
        // Caught here, so Form_Load carries on with its last steps after a failed layout, among
        // them resetting the mouse pointer and noting the subject as loaded.
        ReportError(QStringLiteral("Error"), QStringLiteral("frmMain"), QStringLiteral("FormSize"),
                    line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("FormSize"), line);
    }
}

void frmMain::reportError(const QString &procedure, int line, int number,
                          const QString &description)
{
    // The two calls take line and number in different orders. Both are int, so swapping them would
    // compile and merely report the wrong figures.
    ReportError(gSystemInfoText, QStringLiteral("frmMain"), procedure, line, number, description);
    LogError(number, description, procedure, line);
}
