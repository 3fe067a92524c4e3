/*
 * Builds and runs the Address Book window: a list of contacts in one of four views beside a card
 * of boxes for one contact. The constructor makes the controls, connects them and runs Form_Load,
 * which has the data file converted if needed, ticks a view and sizes the window. Load, ShowFrom
 * and OpenFromEstimate hand out the form, or null when loading found it unusable. While
 * gSavingEstimate is set the form loads without pictures or sizing, and KeptBook brings the user's
 * own book back afterwards. Closing asks about an edited contact, then shows the calling window
 * again.
 */
#include "addressbook/frmPhone.h"

#include "addressbook/CustomerFile.h"
#include "app/GetResolutation.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/HTMLHelp.h"
#include "ui/basCenterForm.h"
#include "ui/basMapWeather.h"
#include "ui/basWebConnection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <utility>

namespace {

// Sizes in this window are in twips and go through Screen::toPixels or place. With 15 twips to the
// pixel, as at 96 dpi, 8760 by 8190 is 584 by 546 pixels.
constexpr int DesignWidth = 8760;
constexpr int DesignHeight = 8190;

frmPhone::EmailHook &emailHook()
{
    // One hook serves the whole program. As a function's static it is constructed at the first
    // call, so setEmailHook may run at any time, before a form exists. Until then it is empty, and
    // cmdEmail_Click tests for that.
    static frmPhone::EmailHook hook;
    return hook;
}

ClikpadButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                          const QString &tip)
{
    // The parent owns the button, as Qt parents do, so nothing here is deleted by hand.
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);
    b->setToolTipText(tip);
    return b;
}

TextBox *makeBox(QWidget *parent, const char *name)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The map button's picture: a map pin.
QPixmap mapPin()
{
    QPixmap pin(20, 20);
    pin.fill(Qt::transparent);
    QPainter p(&pin);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(204, 0, 0));
    // The pin is a circle around (10, 7) with radius 6 and a triangle running down to (10, 19). At
    // y = 10 the circle reaches from about 4.8 to 15.2, so the triangle's upper edge, 5.5 to 14.5,
    // is hidden inside it.
    p.drawEllipse(QRectF(4, 1, 12, 12));
    p.drawPolygon(QPolygonF({QPointF(5.5, 10), QPointF(14.5, 10), QPointF(10, 19)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8, 5, 4, 4));
    return pin;
}

// Moves a frame's contents down, the frame growing with them, until none of
// them lies on the caption or the frame's top line: the window places them
// under a caption drawn through the line, where this style draws it above.
void clearCaption(Frame *frame)
{
    // The style is asked where it would draw the caption and the line, since both depend on the
    // font and the platform. The option therefore has to carry the frame's real title and
    // alignment.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    QStyle *style = frame->style();
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QRect box = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    const int clear = std::max(label.bottom(), box.top()) + 5;   // a little air under the line
    // Direct children only: whatever lies inside a child moves along with it and would otherwise
    // be shifted twice.
    const QList<QWidget *> contents = frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    int top = frame->height();
    int bottom = 0;
    for (const QWidget *w : contents) {
        top = std::min(top, w->y());
        bottom = std::max(bottom, w->geometry().bottom());
    }
    // With the caption ending at 12 and the line at 6, clear is 17; a topmost child at y = 10 then
    // gives a shift of 7. A child already at 17 or lower gives zero or less, and the frame stays
    // as it is.
    const int shift = clear - top;
    if (contents.isEmpty() || shift <= 0)
        return;
    for (QWidget *w : contents)
        w->move(w->x(), w->y() + shift);
    // The frame keeps the margin it had below its line and never shrinks. With a height of 100, a
    // line at 99, a lowest child ending at 95 and a shift of 7, the new height is 95 + 7 + 1 + 1 =
    // 104.
    frame->resize(frame->width(), std::max(frame->height(), bottom + shift + 1 + (frame->height() - box.bottom())));
}

// Widens a control by dx twips and moves it right by mx twips.
void adjust(QWidget *w, int mx, int dx)
{
    // The change is added to the control's present place, so a second call with the same values
    // moves or widens it again.
    place(w, Left(w) + mx, Top(w), Width(w) + dx, Height(w));
}

} // namespace

frmPhone::frmPhone(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmPhone"));
    // Closing destroys the form, so a pointer got from Load must not be used after the window has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Address Book"));
    setKeyPreview(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    // Set before buildControls, because buildViewFrame derives its bold and plain fonts from the
    // form's font.
    setFont(arial);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QPalette().color(QPalette::Window));
    setPalette(pal);
    // The size has to stand before Form_Load runs: makeWider adds to the width set here.
    setFixedBorder(this, QSize(Screen::toPixels(DesignWidth), Screen::toPixels(DesignHeight)));
    buildControls();
    connectHandlers();
    // Last, since it fills controls and ticks an option, which needs them built and their handlers
    // connected.
    Form_Load();
}

// Defined here, where CTooltip is a complete type, as deleting mDateTip requires.
frmPhone::~frmPhone() = default;

void frmPhone::buildControls()
{
    Label13 = new Label(this, QStringLiteral("Contact Information"));
    Label13->setObjectName(QStringLiteral("Label13"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(15.75);
    verdana.setBold(true);
    Label13->setFont(verdana);
    Label13->move(Screen::toPixels(300), Screen::toPixels(90));
    Label13->adjustSize();
    Label14 = new Label(this, QStringLiteral("Type a name or select from list below"));
    Label14->setObjectName(QStringLiteral("Label14"));
    place(Label14, 480, 570, 2985, 225);

    txtFind = makeBox(this, "txtFind");
    txtFind->setToolTip(QStringLiteral("Type a last name here"));
    place(txtFind, 330, 840, 1905, 345);
    cmdEdit = makeButton(this, "cmdEdit", QStringLiteral("&Edit"),
                         QStringLiteral("Select a record and click to edit"));
    place(cmdEdit, 2340, 840, 1185, 345);
    lstEmployee = new ListBox(this);
    lstEmployee->setObjectName(QStringLiteral("lstEmployee"));
    lstEmployee->setSorted(true);
    // Every row is one line in one font: the list lays out thousands of rows
    // from the first one's height instead of measuring each row at every
    // fill, add and selection. As in a plain list box, a row longer than the
    // list is cut at its right edge.
    lstEmployee->setUniformItemSizes(true);
    lstEmployee->setTextElideMode(Qt::ElideNone);
    lstEmployee->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(lstEmployee, 330, 1320, 3135, 3000);

    buildViewFrame();
    buildContactPanel();

    cmdInsert = makeButton(this, "cmdInsert", QStringLiteral("&Insert Into Estimate"),
                           QStringLiteral("Insert customer into estimate"));
    QFont insertFont(QStringLiteral("Arial"));
    insertFont.setPointSizeF(9.75);
    insertFont.setBold(true);
    cmdInsert->setFont(insertFont);
    place(cmdInsert, 4800, 6720, 2415, 435);
    cmdMap = makeButton(this, "cmdMap", QString(), QStringLiteral("Open Online Google Map"));
    cmdMap->setPicture(mapPin());
    place(cmdMap, 7410, 6750, 525, 375);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    place(Line1, 0, 7320, 8850, 30);

    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"), QStringLiteral("Get help on Email"));
    place(cmdHelp, 3030, 7560, 1065, 405);
    cmdDelete = makeButton(this, "cmdDelete", QStringLiteral("&Delete"),
                           QStringLiteral("Delete selected customer"));
    place(cmdDelete, 4170, 7560, 1095, 405);
    cmdNew = makeButton(this, "cmdNew", QStringLiteral("&New"), QStringLiteral("Create a new contact"));
    place(cmdNew, 5310, 7560, 1035, 405);
    cmdSave = makeButton(this, "cmdSave", QStringLiteral("&Save"),
                         QStringLiteral("Save customer information"));
    // Save and Exit stand on the row of the other buttons (not 2 px above it).
    place(cmdSave, 6420, 7560, 1035, 405);
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("E&xit"), QStringLiteral("Close Address Book"));
    place(cmdExit, 7530, 7560, 1065, 405);
}

void frmPhone::buildViewFrame()
{
    Frame1 = new Frame(this, QStringLiteral(" Sort by:   "));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont bold = font();
    bold.setBold(true);
    Frame1->setFont(bold);
    QPalette caption = Frame1->palette();
    // Children inherit the frame's bold font and dark red text, so each option button below is
    // given a plain font and the application's own text colour again.
    caption.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Frame1->setPalette(caption);
    place(Frame1, 330, 4680, 3105, 2355);

    const struct {
        OptionButton **option;
        const char *name;
        const char *caption;
        int top;
    } views[] = {{&optCompany, "optCompany", "Company Name", 690},
                 {&optLastName, "optLastName", "Last Name ", 210},
                 {&optSupplier, "optSupplier", "Suppliers/Subcontractors", 1140},
                 {&optPersonal, "optPersonal", "Personal", 1650}};
    // The index v is the view number used by tickView, optView_Click and gAddressBookView: 0
    // company, 1 last name, 2 suppliers, 3 personal. It is not the order on screen, where Last
    // Name at 210 stands above Company Name at 690. Reordering this table means reordering the
    // arrays in connectHandlers and tickView as well.
    for (int v = 0; v < 4; ++v) {
        auto *o = new OptionButton(Frame1, QLatin1String(views[v].caption));
        o->setObjectName(QLatin1String(views[v].name));
        QFont plain = font();
        plain.setBold(false);
        o->setFont(plain);
        QPalette text = o->palette();
        text.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
        o->setPalette(text);
        place(o, 690, views[v].top, 2250, 315);
        *views[v].option = o;
        auto *pic = new PictureBox(Frame1);
        pic->setObjectName(QStringLiteral("imgView(%1)").arg(v));
        place(pic, 270, views[v].top - 45, 390, 390);
        imgView.append(pic);
    }
    // Runs once all options and pictures are placed, because it measures where they lie.
    clearCaption(Frame1);
}

void frmPhone::buildContactPanel()
{
    // The panel sits at index 2 and the first two entries are null, so code going through Picture1
    // has to expect null pointers.
    Picture1 = {nullptr, nullptr, new PictureBox(this)};
    PictureBox *panel = Picture1[2];
    panel->setObjectName(QStringLiteral("Picture1(2)"));
    place(panel, 4110, 60, 4065, 6525);
    imgContact = new PictureBox(panel);
    imgContact->setObjectName(QStringLiteral("imgContact"));
    place(imgContact, 60, 60, 480, 480);

    const struct {
        TextBox **box;
        const char *name;
        const char *label;
        int top;
    } rows[] = {{&txtDate, "txtDate", "Entry Date", 630},     {&txtCompany, "txtCompany", "Company", 930},
                {&txtLastName, "txtLastName", "Last Name", 1230}, {&txtFirstName, "txtFirstName", "First Name", 1530},
                {&txtStreet, "txtStreet", "Street", 1830},     {&txtCity, "txtCity", "City", 2130},
                {&txtState, "txtState", "State", 2430},        {&txtPhone, "txtPhone", "Phone", 2730},
                {&txtWPhone, "txtWPhone", "Work Phone", 3030}, {&txtCell, "txtCell", "Cell Phone", 3330},
                {&txtPager, "txtPager", "Pager", 3630},        {&txtFax, "txtFax", "Fax", 3960},
                {&txtEmail, "txtEmail", "Email", 4260}};
    for (const auto &row : rows) {
        *row.box = makeBox(panel, row.name);
        place(*row.box, 1110, row.top, 2265, 285);
        auto *label = new Label(panel, QLatin1String(row.label));
        // The size before the append is the label's index: the thirteen rows become lblContact(0)
        // to lblContact(12), and the notes label further down lblContact(13).
        label->setObjectName(QStringLiteral("lblContact(%1)").arg(lblContact.size()));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(label, 60, row.top, 990, 285);
        lblContact.append(label);
    }
    // The loop gave the state box the full width of 2265. Narrowed to 465 it ends at 1575, which
    // leaves room on the same row for the zip label at 1800 and the zip box at 2190.
    place(txtState, 1110, 2430, 465, 285);
    txtZip = makeBox(panel, "txtZip");
    place(txtZip, 2190, 2430, 1155, 285);
    lblZip = new Label(panel, QStringLiteral("Zip"));
    lblZip->setObjectName(QStringLiteral("lblZip"));
    place(lblZip, 1800, 2430, 360, 285);

    cmdEmail = makeButton(panel, "cmdEmail", QStringLiteral("Send E&mail"), QStringLiteral("Send an email"));
    place(cmdEmail, 1290, 4620, 1635, 315);
    auto *notesLabel = new Label(panel, QStringLiteral("Notes"));
    notesLabel->setObjectName(QStringLiteral("lblContact(%1)").arg(lblContact.size()));
    place(notesLabel, 210, 4740, 900, 255);
    lblContact.append(notesLabel);
    txtNotes = makeBox(panel, "txtNotes");
    txtNotes->setMultiLine(true);
    place(txtNotes, 210, 5010, 3585, 1395);

    // Each box takes no more than its field in Customer.dat holds, so what is
    // shown is what is saved.
    const std::pair<TextBox *, int> widths[] = {
        {txtDate, 10},  {txtCompany, 25}, {txtLastName, 25}, {txtFirstName, 20}, {txtStreet, 45},
        {txtCity, 25},  {txtState, 3},    {txtZip, 12},      {txtPhone, 35},     {txtWPhone, 35},
        {txtCell, 35},  {txtPager, 35},   {txtFax, 35},      {txtEmail, 35},     {txtNotes, 250}};
    for (const auto &[box, width] : widths)
        box->setMaxLength(width);
    // Customer.dat holds 8-bit text: a letter it has no byte for is refused
    // where it is typed, not stored as "?".
    for (TextBox *box : contactBoxes())
        box->setCodePageOnly(true);

    // Tab goes down the card as it reads: the zip box beside the state.
    QWidget *order[] = {txtDate, txtCompany, txtLastName, txtFirstName, txtStreet, txtCity, txtState, txtZip,
                        txtPhone, txtWPhone, txtCell, txtPager, txtFax, txtEmail, cmdEmail, txtNotes};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<TextBox *> frmPhone::contactBoxes() const
{
    // The order is shared: contactTexts reads the boxes in it, and contactEdited compares the
    // result position by position with mStoredContact. A box left out here would not be noticed
    // when edited, nor widened by makeWider, nor limited to the code page.
    return {txtDate, txtCompany, txtLastName, txtFirstName, txtStreet, txtCity, txtState, txtZip,
            txtPhone, txtWPhone, txtCell, txtPager, txtFax, txtEmail, txtNotes};
}

void frmPhone::connectHandlers()
{
    connect(cmdNew, &ClikpadButton::Click, this, &frmPhone::cmdNew_click);
    connect(cmdSave, &ClikpadButton::Click, this, &frmPhone::cmdSave_Click);
    connect(cmdEdit, &ClikpadButton::Click, this, &frmPhone::cmdEdit_Click);
    connect(cmdDelete, &ClikpadButton::Click, this, &frmPhone::cmdDelete_Click);
    connect(cmdExit, &ClikpadButton::Click, this, &frmPhone::cmdExit_Click);
    connect(cmdHelp, &ClikpadButton::Click, this, &frmPhone::cmdHelp_Click);
    connect(cmdInsert, &ClikpadButton::Click, this, &frmPhone::cmdInsert_Click);
    connect(cmdEmail, &ClikpadButton::Click, this, &frmPhone::cmdEmail_Click);
    connect(cmdMap, &ClikpadButton::Click, this, &frmPhone::cmdMap_Click);
    connect(lstEmployee, &ListBox::DblClick, this, &frmPhone::lstEmployee_DblClick);
    connect(txtFind, &TextBox::Change, this, &frmPhone::txtFind_Change);
    connect(txtDate, &TextBox::DblClick, this, &frmPhone::txtDate_DblClick);
    // In view order, so that the captured v is the view number. Clicks are ignored while mLoading
    // is set, because tickView loads the list itself.
    const OptionButton *options[] = {optCompany, optLastName, optSupplier, optPersonal};
    for (int v = 0; v < 4; ++v)
        connect(options[v], &OptionButton::Click, this, [this, v] {
            if (!mLoading)
                optView_Click(v);
        });
    // The filters guard typing; pasted text goes in as it is.
    for (TextBox *box : {txtCompany, txtLastName, txtFirstName, txtStreet, txtCity, txtState, txtZip}) {
        connect(box, &TextBox::KeyPress, this, &frmPhone::symbolFilter_KeyPress);
        PasteGuard::takeAsPasted(box);
    }
    // The phone box has a length check of its own in place of the symbol filter.
    connect(txtPhone, &TextBox::KeyPress, this, &frmPhone::txtPhone_KeyPress);
    PasteGuard::takeAsPasted(txtPhone);
    // Without mouse tracking Qt sends move events only while a button is held, and eventFilter
    // would not see the pointer merely passing over the box.
    txtDate->setMouseTracking(true);
    txtDate->installEventFilter(this);
}

frmPhone *frmPhone::Load()
{
    // Form_Load cannot refuse from inside the constructor, so it leaves mUnusable set and the form
    // is unloaded here. Callers have to allow for null.
    frmPhone *form = Forms::get<frmPhone>();
    if (form->mUnusable) {
        Forms::unload(form);
        return nullptr;
    }
    // A window a save left loaded reads its list once it is used.
    if (!gSavingEstimate && !form->mListLoaded)
        form->LoadMyFile();
    return form;
}

frmPhone *frmPhone::ShowFrom(const QString &caller)
{
    // Set before loading; Form_Unload reads it to choose the window to show when the book closes.
    gAddressBookCaller = caller;
    frmPhone *form = Load();
    if (form) {
        form->show();
        form->raise();
        form->activateWindow();
    }
    return form;
}

frmPhone *frmPhone::OpenFromEstimate(QWidget *estimate)
{
    gAddressBookCaller = QStringLiteral("TEGDESK");
    frmPhone *form = Load();
    if (!form)
        return nullptr;
    // The book opens in the view by which a save files its customer: last name when gSaveByMode is
    // 1, else company. If that option is already ticked the list is not loaded again.
    OptionButton *option = gSaveByMode == 1 ? form->optLastName : form->optCompany;
    if (!option->Value())
        form->tickView(gSaveByMode == 1 ? 1 : 0);
    // Hidden only after Load has succeeded, so that a book that cannot open leaves the estimate on
    // screen.
    estimate->hide();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

frmPhone::KeptBook::KeptBook(const frmPhone *book)
{
    // Only a book the user has had on screen is worth keeping. For none, or for one loaded just by
    // a save, m_kept is left alone and the destructor does nothing.
    if (!book || !book->mUsersBook)
        return;
    m_kept = true;
    m_shown = book->isVisible();
    m_caller = gAddressBookCaller;
    m_view = book->view();
    m_behind = book->mBehind;
}

frmPhone::KeptBook::~KeptBook()
{
    if (!m_kept)
        return;
    // An exception leaving a destructor would end the program, so an AppError is reported here
    // instead.
    try {
        auto *open = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
        // The save stopped before it took the book.
        if (open && open->mUsersBook)
            return;
        // Has to come before Load: a newly made form takes its view from gAddressBookView in
        // Form_Load. A form that is already open does not pass through there again and gets its
        // view from tickView.
        gAddressBookView = qint16(m_view);
        frmPhone *form = open ? open : Load();
        if (!form)
            return;
        // The save's own book: its view and the customer it filed go.
        if (open)
            form->tickView(m_view);
        // showEvent sets this mark only when the window appears. A book that was hidden stays
        // hidden, so it is marked here, or the next KeptBook would pass it over.
        form->mUsersBook = true;
        form->comeBackAfter(m_behind);
        gAddressBookCaller = m_caller;
        if (m_shown)
            form->show();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmPhone"), QStringLiteral("KeptBook"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("KeptBook"), 0);
    }
}

void frmPhone::setEmailHook(EmailHook hook)
{
    emailHook() = std::move(hook);
}

void frmPhone::Form_Load()
{
    // An ordinary opening does the full set-up in firstloadsub. During a save only the conversion
    // of the data file is needed; pictures, the map tip and the date tooltip are left out, so
    // mDateTip stays null.
    if (!gSavingEstimate) {
        firstloadsub();
    } else if (!CustomerFile::ConvertUdtifNeeded()) {
        mUnusable = true;
    }
    // Stops before the contact file is used when the conversion did not succeed.
    if (mUnusable)
        return;
    CustomerFile().TellFlaws();
    // A save files its customer by last name (1) or else by company (0).
    tickView(gSavingEstimate ? (gSaveByMode == 1 ? 1 : 0) : gAddressBookView);
    if (!gSavingEstimate)
        FormSize();
    // Done last, so that whatever loading put in the boxes counts as stored and closing an
    // untouched book asks nothing.
    markContactStored();
}

// Ticks the option of a view and loads its list once, whatever rule the
// option follows for raising Click.
void frmPhone::tickView(int view)
{
    OptionButton *options[] = {optCompany, optLastName, optSupplier, optPersonal};
    // A view number outside 0 to 3, such as 4, has no option to tick: it is remembered as it is
    // and the list is left empty.
    if (view < 0 || view > 3) {
        mView = view;
        gAddressBookView = qint16(view);
        lstEmployee->Clear();
        return;
    }
    // setValue may raise Click; the handler in connectHandlers ignores it while mLoading is set.
    // The direct call after it loads the list exactly once, even if the option was ticked before.
    mLoading = true;
    options[view]->setValue(true);
    mLoading = false;
    optView_Click(view);
}

void frmPhone::firstloadsub()
{
    // Comes first, because a form that cannot use its data file needs none of the set-up below.
    if (!CustomerFile::ConvertUdtifNeeded()) {
        mUnusable = true;
        return;
    }
    cmdMap->setToolTipText(QStringLiteral("Get an online ") + gMapProvider + QStringLiteral(" map"));
    QPalette heading = Label13->palette();
    heading.setColor(QPalette::WindowText, QPalette().color(QPalette::Highlight));
    Label13->setPalette(heading);
    mDateTip = std::make_unique<CTooltip>();
    mDateTip->setIcon(1);
    // In view order: pictures[v] goes beside the option of view v.
    const int pictures[] = {169, 168, 110, 108};
    try {
        for (int v = 0; v < 4; ++v)
            imgView[v]->setPicture(QPixmap::fromImage(LoadPictureFromResource(pictures[v], QStringLiteral("BITMAP"))));
        imgContact->setPicture(QPixmap::fromImage(LoadPictureFromResource(244, QStringLiteral("BITMAP"))));
    } catch (const AppError &) {
        // A missing picture leaves its place empty; the window works without it.
    }
}

void frmPhone::makeWider()
{
    // Each step is relative to the present layout, so this may run only once for a window.
    for (TextBox *box : contactBoxes())
        adjust(box, 0, 300);
    adjust(txtFind, 0, 300);
    adjust(cmdEdit, 300, 0);
    // The state box, now 765 wide, ends at 1110 + 765 = 1875; the zip label moves from 1800 to
    // 1900 to stay clear of it.
    adjust(lblZip, 100, 0);
    adjust(lstEmployee, 0, 300);
    adjust(Frame1, 0, 300);
    adjust(Picture1[2], 300, 500);
    adjust(cmdInsert, 300, 0);
    adjust(cmdMap, 300, 0);
    // From the design width this gives 8760 + 800 = 9560 twips. The separator follows through
    // resizeEvent.
    setFixedWidth(Screen::toPixels(Screen::toTwips(width()) + 800));
}

void frmPhone::FormSize()
{
    // The resolution is compared as text, and only the sizes named below are treated specially;
    // any other keeps the design size and is centred.
    const QString resolution = GetScreenResolution();
    if (resolution == QLatin1String("640x480")) {
        MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"),
               MsgBoxStyle::vbOKOnly);
        // The form still exists at this point; Load sees the mark, unloads it and returns null.
        mUnusable = true;
        return;
    }
    if (resolution == QLatin1String("800x600")) {
        PlaceForm(this, Screen::toPixels(Screen::workAreaTwips()).topLeft());
        return;
    }
    if (resolution == QLatin1String("1024x768") || resolution == QLatin1String("1152x864")
        || resolution == QLatin1String("1280x768")) {
        makeWider();
        setFixedHeight(Screen::toPixels(8625));
        // The window has grown by 800 twips, so moving the row by half of that, 400, keeps it as
        // far from both edges as before.
        for (QWidget *b : {cmdHelp, cmdDelete, cmdNew, cmdSave, cmdExit})
            adjust(b, 400, 0);
        CenterForm(this);
        return;
    }
    if (resolution == QLatin1String("1280x800")) {
        // The height stays: a lower window would put the bottom buttons out of reach.
        makeWider();
        CenterFormAtTop(this);
        return;
    }
    CenterForm(this);
}

// The separator spans the window, whatever width the screen gives it.
void frmPhone::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A resize can arrive before buildControls has made the line.
    if (Line1)
        Line1->resize(width(), Line1->height());
}

void frmPhone::Form_KeyDown(int &KeyCode, int Shift)
{
    // The shortcuts act on release; their presses must not reach the boxes.
    if (Shift == keys::CtrlMask && QByteArray("NSEDXHI").contains(char(KeyCode)))
        KeyCode = 0;
}

void frmPhone::Form_KeyPress(int &KeyAscii)
{
    // Esc goes through close() like the Exit button, so closeEvent can still ask about an edited
    // contact.
    if (KeyAscii == 27) {
        KeyAscii = 0;
        close();
    }
}

void frmPhone::Form_KeyUp(int &KeyCode, int Shift)
{
    // The letters handled here and the list in Form_KeyDown belong together: a new shortcut needs
    // both, or its key press still reaches the focused box.
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'N': cmdNew_click(); break;
    case 'S': cmdSave_Click(); break;
    case 'E': update(); break;
    case 'D': cmdDelete_Click(); break;
    case 'X': cmdExit_Click(); return;
    case 'H': GetHelp(27); break;
    case 'I':
        // The key must not do what the disabled button would refuse.
        if (cmdInsert->isEnabled())
            cmdInsert_Click();
        break;
    default: return;
    }
}

void frmPhone::keyReleaseEvent(QKeyEvent *event)
{
    // Keys that reach the window itself (no box focused) still act; a
    // focused control has already shown them to the window.
    QDialog::keyReleaseEvent(event);
    // A focused control has already passed this key to Form_KeyUp; going on would run the command
    // twice, for instance ask twice about deleting.
    if (controlOf(QApplication::focusWidget()))
        return;
    int code = keys::keyCode(event);
    if (code)
        Form_KeyUp(code, keys::shiftMask(event->modifiers()));
}

void frmPhone::reject()
{
    // QDialog sends Esc and similar dismissals to reject(). Turning them into close() leaves one
    // way out, with its question and its unload code.
    close();
}

void frmPhone::symbolFilter_KeyPress(int &KeyAscii)
{
    // The commas around the code make it match as a whole number: 42 is found as ",42,", while 2
    // gives ",2,", which is not in the list.
    if (!QStringLiteral(",42,47,60,62,58,92,63,").contains("," + QString::number(KeyAscii) + ","))
        return;
    KeyAscii = 0;
    MsgBox(QStringLiteral(" These symbols not allowed:  (<) (>) (:) (/) (\\) (?) (*)      "),
           MsgBoxStyle::vbExclamation, QStringLiteral("Invalid entry"));
}

void frmPhone::txtPhone_KeyPress(int &KeyAscii)
{
    // At most 21 typed characters; Backspace still gets through so the
    // user can correct a full box.
    if (txtPhone->Text().size() > 20 && KeyAscii != 8) {
        KeyAscii = 0;
        txtPhone->showLimitTip(21);
    }
}

bool frmPhone::eventFilter(QObject *watched, QEvent *event)
{
    // The tooltip is created at the first move over the date box, once for each window. With tips
    // switched off mDateTipShown stays false, so it can still appear if they are switched on
    // later. The event is passed on in either case.
    if (watched == txtDate && event->type() == QEvent::MouseMove && gToolTipsOn && mDateTip
        && !mDateTipShown) {
        mDateTipShown = true;
        mDateTip->setTitle(QStringLiteral("Information"));
        mDateTip->setTipText(QStringLiteral("Double-Click to enter todays date"));
        mDateTip->Create(txtDate);
    }
    return QDialog::eventFilter(watched, event);
}

void frmPhone::GetHelp(int contextId)
{
    ShowHelpTopic(mHelp, gHelpFile, contextId, this);
}

void frmPhone::cmdMap_Click()
{
    // When TellNetworkSupportMissing returns true the command ends there, and the message about
    // the connection is not shown as well.
    if (!IsConnectedToInternet()) {
        if (TellNetworkSupportMissing())
            return;
        MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open ") + gMapProvider
                   + QStringLiteral(" online maps, you must be connected    \r\nConnect to the internet and try again"),
               MsgBoxStyle::vbCritical | MsgBoxStyle::vbOKOnly, QStringLiteral("No Internet connection"));
        return;
    }
    PGetMap();
}

void frmPhone::PGetMap()
{
    // Takes the address as it stands in the boxes, saved or not.
    basMapWeather::OpenContactMap({txtStreet->Text(), txtCity->Text(), txtState->Text(), txtZip->Text()});
}

void frmPhone::cmdEmail_Click()
{
    if (txtEmail->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a Email address"), MsgBoxStyle::vbOKOnly);
        return;
    }
    if (!emailHook())
        return;
    gEmailCallingForm = QStringLiteral("frmPhone");
    emailHook()(txtEmail->Text(), this);
    // Looked up after the hook has run, so that a frmMain opened by the hook is found. The book
    // then hides and returns when that window is destroyed.
    comeBackAfter(Forms::find(QStringLiteral("frmMain")));
    hide();
}

void frmPhone::comeBackAfter(QWidget *window)
{
    if (!window)
        return;
    // Kept so that KeptBook can make a replacement book wait for the same window.
    mBehind = window;
    // Having this form as the receiver ends the connection when the form is destroyed. Repeated
    // calls add connections, but once one has shown the book the others find it visible and do
    // nothing.
    connect(window, &QObject::destroyed, this, [this] {
        // Not while the program ends and every window goes.
        if (!gDocWindowMayClose && Forms::isLoaded(this) && !isVisible())
            show();
    });
}

void frmPhone::cmdExit_Click()
{
    close();
}

void frmPhone::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    // Not the dialog's own handling, which would reject() and so close again.
    if (!askToSaveContact()) {
        event->ignore();
        return;
    }
    // After the question, since Form_Unload clears the caller and brings another window up; a
    // cancelled close must not get that far.
    runUnloadCode();
    event->accept();
}

void frmPhone::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mUsersBook = true;
    // A book a save left loaded lists its view once the user sees it.
    if (!mListLoaded && !gSavingEstimate)
        LoadMyFile();
}

void frmPhone::runUnloadCode()
{
    // The flag is set before Form_Unload starts, so neither a second close nor a call made during
    // the first runs the code again.
    if (!std::exchange(mUnloadCodeRan, true))
        Form_Unload();
}

QStringList frmPhone::contactTexts() const
{
    QStringList texts;
    for (TextBox *box : contactBoxes())
        texts << box->Text();
    return texts;
}

bool frmPhone::contactEdited() const
{
    // A contact with neither last name nor company does not count as edited, whatever else was
    // typed: a phone number alone is dropped without a question.
    if (txtLastName->Text().trimmed().isEmpty() && txtCompany->Text().trimmed().isEmpty())
        return false;
    return contactTexts() != mStoredContact;
}

// Exit, the close box and every command that puts another contact or none
// in the boxes ask once about a typed contact; false keeps it there
// (Cancel, or a save that did not write it).
bool frmPhone::askToSaveContact()
{
    if (!contactEdited())
        return true;
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("The contact in the Address Book has changed.    \r\nDo you want to save changes? "),
               MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbInformation, QStringLiteral("Save changes to Address Book ?"));
    if (answer == MsgBoxResult::Cancel)
        return false;
    if (answer == MsgBoxResult::Yes) {
        cmdSave_Click();
        // Success is judged by the boxes, not by a result from the save: if they still differ from
        // mStoredContact the contact was not stored, and the caller has to stop.
        return !contactEdited();
    }
    // No is final: nothing asks about this contact again.
    markContactStored();
    return true;
}

void frmPhone::Form_Unload()
{
    // A book that goes during a save must not bring a window up in the middle of it.
    if (gSavingEstimate)
        return;
    // Tells the error report how far the code got: 10 while settings are saved, 20 while the next
    // window is shown.
    int line = 0;
    try {
        line = 10;
        SaveSettingValues();
        line = 20;
        // Copied and cleared at once, so that the name does not carry over to a later opening.
        const QString caller = gAddressBookCaller;
        gAddressBookCaller.clear();
        // Three callers are shown again by their own name; any other, an empty one included, leads
        // to TEGDESK. If the chosen window is not loaded, nothing is shown.
        QString shown = QStringLiteral("TEGDESK");
        if (caller == QLatin1String("frmMain") || caller == QLatin1String("frmDetailCost")
            || caller == QLatin1String("frmPricePerSqCosting"))
            shown = caller;
        if (QWidget *w = Forms::find(shown)) {
            w->show();
            w->raise();
        }
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("frmPhone"), QStringLiteral("Sub Form_Unload"),
                    line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub Form_Unload"), line);
    }
}

void frmPhone::SaveSettingValues()
{
    // AppErrors are dealt with here rather than in Form_Unload, so a failed copy does not keep the
    // calling window from being shown.
    try {
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Appsettings.ini"));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmPhone"), QStringLiteral("xxx "), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("xxx "), 0);
    }
}

void frmPhone::reportError(const QString &procedure, int line, int number, const QString &description)
{
    // The two calls take their arguments in different orders: the procedure and line come before
    // the number for ReportError, but after the description for LogError.
    ReportError(gSystemInfoText, QStringLiteral("frmPhone"), procedure, line, number, description);
    LogError(number, description, procedure, line);
}
