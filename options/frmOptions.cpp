// The options window's frame: loading, the tabs, layout by screen size,
// tips, help, the key filters and the progress bar.
#include "options/frmOptions.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/GetResolutation.h"
#include "app/basFlashPluggedIn.h"
#include "app/basNewFileName.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/CommaTip.h"
#include "options/Backuper.h"
#include "options/basAutoBackUp.h"
#include "options/basFontFixed.h"
#include "options/DrawnProgressBar.h"
#include "platform/controls/ChangeMarks.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "ui/NumberLimit.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/basCenterForm.h"
#include "ui/basMapWeather.h"
#include "ui/basWebConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QRegularExpression>

#include <utility>

namespace {
// Runs one step of a list that skips a failing step and goes on.
template<typename F>
void step(F &&f)
{
    // Only an AppError is swallowed; another kind of exception still leaves the caller. What the
    // step did before it failed stays done and the rest of that step is skipped, so lines that
    // must not stop each other belong in separate steps.
    try {
        f();
    } catch (const AppError &) {
    }
}

// Whether a number key the file holds already says what the window would
// write: the same plain decimal number in another form ("5.00" for "5"),
// which every reader takes as the same rate.
bool sameNumber(const QString &held, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!number.match(held).hasMatch() || !number.match(value).hasMatch())
        return false;
    // Comparing the doubles exactly is enough here: two spellings of one decimal number, such as
    // ".075" and "0.0750", convert to the same double.
    return held.toDouble() == value.toDouble();
}

// Whether a key the file holds says in other words what the window shows:
// letter case, a number's form, a switch as a number. Text (a name, a zip)
// has no other words: "02134" or "ACME" is another value.
bool saysTheSame(const QString &held, const QString &shown, bool text)
{
    // A value longer than a read gives is shown cut (never within a pair).
    constexpr qsizetype kShown = 254;
    // The lower bound is 253, not 254, because a cut that would split a surrogate pair stops one
    // unit earlier. A held value of 300 characters thus matches its own first 254, while a short
    // shown text that merely begins the held one does not match.
    if (held == shown || (held.size() > kShown && shown.size() >= kShown - 1 && held.startsWith(shown)))
        return true;
    // Text leaves before the looser tests, so neither case nor number form can make two names or
    // zips equal.
    if (text)
        return false;
    if (held.compare(shown, Qt::CaseInsensitive) == 0 || sameNumber(held, shown))
        return true;
    // Without this guard every shown value but "True" would be compared as a False: a shown
    // "Google" would match any held text that reads as False.
    if (shown != QLatin1String("True") && shown != QLatin1String("False"))
        return false;
    try {
        return modText::ReadBoolean(held) == (shown == QLatin1String("True"));
    } catch (const AppError &) {
        // A held text that cannot be read as a switch says something other than True or False, so
        // it counts as a different value.
        return false;
    }
}
} // namespace

// One State serves every frmOptions the program opens and outlives each of them. The change marks
// and saved copies therefore carry over from one window to the next until something sets them
// again, and pointers into it stay valid after a window is gone.
frmOptions::State &frmOptions::state()
{
    static State s;
    return s;
}

// The order matters: buildFrame makes the controls, the connections and filters then refer to
// them, and Form_Load fills them last. The fill therefore runs with the event handlers already
// connected, which is why it works under mLoading and clears change marks afterwards.
frmOptions::frmOptions(QWidget *parent) : QWidget(parent), st(state())
{
    setObjectName(QStringLiteral("frmOptions"));
    // The window deletes itself when closed, so it must be created with new, and a plain pointer
    // to it is not valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(twipsToPixels(11760), twipsToPixels(9390));
    keepChangeMarks();
    buildFrame();
    // The bar draws on controls that buildFrame has just made, so it cannot be created earlier.
    mProgressBar = std::make_unique<DrawnProgressBar>(picProgress, lblBack, lblFace);
    connectTopics();
    connectEstimateDefaults();
    // The tab is looked up at the click, not when the connection is made, so the help topic
    // follows the tab then in front: 139 for picTab5 and 126 for the others.
    connect(cmdHelp, &ClikpadButton::Click, this,
            [this] { GetHelp(mCurrentTab == QLatin1String("picTab5") ? 139 : 126); });
    connect(cmdSave, &ClikpadButton::Click, this, &frmOptions::cmdSave_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmOptions::cmdCancel_Click);
    // Esc is the Cancel button's key, from any box of the window: it takes
    // the focus first, as a click does.
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cmdView, &ClikpadButton::Click, this, &frmOptions::cmdView_Click);
    connect(cmdBackUpDataFiles, &ClikpadButton::Click, this, [this] { runCommand(&frmOptions::cmdBackUpDataFiles_Click); });
    connect(cmdBackUpBidFiles, &ClikpadButton::Click, this, [this] { runCommand(&frmOptions::cmdBackUpBidFiles_Click); });
    connect(cmdRestoreDataFiles, &ClikpadButton::Click, this, [this] { runCommand(&frmOptions::cmdRestoreDataFiles_Click); });
    connect(cmdRestoreBidFiles, &ClikpadButton::Click, this, [this] { runCommand(&frmOptions::cmdRestoreBidFiles_Click); });
    connect(backuper, &Backuper::FilesCounted, this, &frmOptions::Backuper_FilesCounted);
    connect(backuper, &Backuper::FileChange, this, &frmOptions::Backuper_FileChange);
    connect(backuper, &Backuper::BackupFinished, this, &frmOptions::Backuper_BackupFinished);
    connect(backuper, &Backuper::ErrorFound, this, &frmOptions::Backuper_ErrorFound);
    connect(backuper, &Backuper::ProgressChange, this, &frmOptions::Backuper_ProgressChange);
    // eventFilter watches two kinds of widget: the check boxes and rate boxes, which show a tip
    // when the pointer enters, and the picture boxes, which take the tip away. A new control with
    // a tip needs a filter here and a text in showTip.
    for (QWidget *w : {static_cast<QWidget *>(ckSalesTax), static_cast<QWidget *>(ckPayrollTax),
                       static_cast<QWidget *>(txtProfit), static_cast<QWidget *>(txtOverHead),
                       static_cast<QWidget *>(txtTaxRate), static_cast<QWidget *>(txtPayRollTaxRate),
                       static_cast<QWidget *>(Picture1), static_cast<QWidget *>(Picture2),
                       static_cast<QWidget *>(Picture3), static_cast<QWidget *>(Picture4)})
        w->installEventFilter(this);
    // Tab panels are counted from 1 to 6, matching the names picTab1 to picTab6.
    for (int k = 1; k <= 6; ++k)
        picTab[k]->installEventFilter(this);
    for (OptionButton *o : std::as_const(OptMapToUse))
        o->installEventFilter(this);
    Form_Load();
}

frmOptions::~frmOptions() = default;

// A refused number puts back every mark its box's events set, whichever
// topic they belong to.
void frmOptions::keepChangeMarks()
{
    for (bool *mark : changeMarks())
        ChangeMarks::keep(this, mark);
}

QList<bool *> frmOptions::changeMarks()
{
    // keepChangeMarks and showSettingsInForce both work from this list. A mark missing from it
    // would neither be put back after a refused number nor be cleared after a restore. The
    // pointers lead into the shared State, not into this window.
    return {&st.mAutoFlashBidChanged, &st.mAutoFlashDataChanged, &st.mPersonalInfoChanged,
            &st.mEmailChanged, &st.mWeatherProviderChanged, &st.mDefaultCityChanged,
            &st.mMapProviderChanged, &st.mStateChanged, &st.mSquaresRoundingChanged,
            &st.mMaterialRoundingChanged, &st.mBidPriceRoundingChanged, &st.mSalesTaxChanged,
            &st.mSalesTaxRateChanged, &st.mPayrollTaxChanged, &st.mPayrollTaxRateChanged,
            &st.mProfitChanged, &st.mOverheadChanged, &st.mValleyWasteTextChanged,
            &st.mValleyWasteChanged, &st.mHipWasteTextChanged, &st.mHipWasteChanged,
            &st.mRakeWasteTextChanged, &st.mRakeWasteChanged, &st.mCheckUpdatesChanged,
            &st.mFixedFontChanged, &st.mFontSizeChanged, &st.mPrintCopiesChanged};
}

void frmOptions::Form_Load()
{
    // Stays true until the boxes are filled and takeRead has recorded them, so that handlers can
    // tell the program's own filling from the user's typing.
    mLoading = true;
    const QString dataTip = QStringLiteral("Your Price List,Custom headings, Paragraphs, Sentences \r\n"
                                           "Price Per Square Prices, Job Cost Templates etc");
    cmdBackUpDataFiles->setToolTipText(dataTip);
    cmdRestoreDataFiles->setToolTipText(dataTip);
    ManagePics(QStringLiteral("picTab1"));
    // The rows must be in the list before FormLoadSettings selects one of them by its position.
    FillComboWithStates();
    FormLoadSettings();
    mTooltip = std::make_unique<CTooltip>();
    mTooltip->setStyle(1);
    mTooltip->setIcon(1);
    // These marks are cleared after FormLoadSettings because filling a box raises the same events
    // as typing in it. Cleared earlier, they would be set again by the fill and untouched settings
    // would look changed.
    st.mWeatherProviderChanged = st.mDefaultCityChanged = false;
    st.mSalesTaxChanged = st.mSalesTaxRateChanged = false;
    st.mPayrollTaxChanged = st.mPayrollTaxRateChanged = false;
    st.mProfitChanged = st.mOverheadChanged = false;
    st.mMaterialRoundingChanged = st.mBidPriceRoundingChanged = st.mMapProviderChanged = false;
    loadPictures();
    st.mStateChanged = false;
    // The families are added before showFixedFont runs, since it checks the stored position
    // against the length of this list.
    for (const QString &family : basFontFixed::FixedPitchFamilies())
        cboFixedFont->AddItem(family);
    ckCheckForUpdates->setValue(gAutoCheckForUpdates ? 1 : 0);
    LoadFontSize();
    mExampleTop = Top(lblExample);
    showFixedFont();
    SetLabelText();
    GetPrintCopies();
    // Takes the starting point that later writes are compared with, so it has to follow every fill
    // above. A box filled after it would not be part of that record.
    takeRead();
    mLoading = false;
    mShownWith = OptionValues::take();
    FormatProgressBar();
    SetProgressRange(0, 100);
    FormSize();
    // Centred only after FormSize, which gives the panel its final width. The sum is in twips and
    // is turned into pixels for move.
    lblDetailCostOnly->move(twipsToPixels(Width(picTab[4]) / 2 - Width(lblDetailCostOnly) / 2), lblDetailCostOnly->y());
}

// Turns the stored font position into a list row. ListPosition gets the present number of rows,
// and a negative answer leaves both the box and the font name as they were. With a valid row the
// name is taken from the list itself, and the saved name is copied last so that it matches what is
// in force.
void frmOptions::showFixedFont()
{
    GetCboFontIndex();
    GetFixedWithFontName();
    step([&] {
        const int font = basFontFixed::ListPosition(QString::number(gFixedWidthFontIndex), cboFixedFont->ListCount());
        if (font >= 0) {
            cboFixedFont->setListIndex(font);
            gFixedWidthFontName = cboFixedFont->Text();
        }
    });
    st.mSavedFixedFontName = gFixedWidthFontName;
}

// The window stays open through a restore: Save, No and Cancel act on the
// settings now in force, and a change made before it went with the old file.
void frmOptions::showSettingsInForce()
{
    // The earlier value is put back at the end instead of a plain false, so a call made during a
    // load does not end that load too soon.
    const bool loading = std::exchange(mLoading, true);
    mRefilling = true;
    // The load fills this box only for a rate in force.
    txtTaxRate->setText(QString());
    FormLoadSettings();
    ckCheckForUpdates->setValue(gAutoCheckForUpdates ? 1 : 0);
    showFixedFont();
    GetPrintCopies();
    // The restore may have replaced the settings file, so the record of what was read is taken
    // anew. With the old record, writeChangedSetting would compare against values of the former
    // file.
    takeRead();
    mRefilling = false;
    mLoading = loading;
    // Clearing comes after the refill because the refill's own events set marks as well. It also
    // drops the changes the user had made before the restore.
    for (bool *mark : changeMarks())
        *mark = false;
    st.mPayrollSaved = false;
}

// Copies the settings in force from the globals into the boxes; it does not read the file. Each
// group has its own step, so one value that cannot be shown leaves the other groups filled.
void frmOptions::FormLoadSettings()
{
    // An index of -1 from a failed search, one past the end or an empty place in the array selects
    // nothing and leaves the buttons as they are.
    auto choose = [](QList<OptionButton *> &array, int index) {
        if (index >= 0 && index < array.size() && array[index])
            array[index]->setValue(true);
    };
    step([&] { cboState->setListIndex(stateRowOf(gMapStateText, gMapStateIndex)); });
    step([&] { txtProfit->setText(CStr(gProfitRate)); });
    step([&] { txtOverHead->setText(CStr(gOverheadRate)); });
    step([&] { txtMapCity->setText(gDefaultCity); });
    step([&] { txtRakeWaste->setText(CStr(CCur(Val(CStr(gRakeWaste))))); });
    step([&] { txtValleyWaste->setText(CStr(CCur(Val(CStr(gValleyWaste))))); });
    step([&] { txtHipWaste->setText(CStr(gHipWaste)); });
    showTaxes();
    // Undoes part of the fill above: a rate of zero is shown as an empty box instead of "0".
    step([&] {
        if (gProfitRate == Currency())
            txtProfit->setText(QString());
        if (gOverheadRate == Currency())
            txtOverHead->setText(QString());
    });
    // In the rounding pairs button 0 stands for rounding up and button 1 for not doing so.
    step([&] { choose(OptRoundMaterials, gRoundUpMaterials ? 0 : 1); });
    step([&] { choose(OptRoundBidPrice, gRoundUpBidPrice ? 0 : 1); });
    step([&] {
        // The order must be that of the buttons in OptMapToUse, as the position found is the
        // button chosen. The search minds letter case, so "google" gives -1 and chooses nothing.
        const QStringList maps{QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Mapquest")};
        choose(OptMapToUse, int(maps.indexOf(gMapProvider)));
    });
    step([&] { choose(OptRoundTotalSquares, gRoundUpSquares ? 0 : 1); });
    step([&] {
        // The empty entry holds place 2 so that Weatherbug falls on button 3. The test for an
        // empty provider is needed because an empty text would otherwise be found at that place.
        const QStringList weather{QStringLiteral("Google"), QStringLiteral("Yahoo"), QString(),
                                  QStringLiteral("Weatherbug")};
        if (!gWeatherProvider.isEmpty())
            choose(OptWeather, int(weather.indexOf(gWeatherProvider)));
    });
    // A waste figure can be edited only while its switch is on, but the figure stays visible when
    // the switch is off.
    step([&] {
        ckValleyWaste->setValue(gAddForValleyWaste ? 1 : 0);
        txtValleyWaste->setEnabled(gAddForValleyWaste);
    });
    step([&] {
        ckHipWaste->setValue(gAddForHipWaste ? 1 : 0);
        txtHipWaste->setEnabled(gAddForHipWaste);
        txtHipWaste->setText(CStr(gHipWaste));
    });
    step([&] {
        ckRakeWaste->setValue(gAddForRakeWaste ? 1 : 0);
        txtRakeWaste->setEnabled(gAddForRakeWaste);
    });
    step([&] {
        ckAutoUpDateBidFiles->setValue(gAutoFlashBidUpdates ? 1 : 0);
        CkAutoUpdateDataFiles->setValue(gAutoFlashDataUpdates ? 1 : 0);
    });
    step([&] {
        txtFirstName->setText(gCompanyFirstName);
        txtLastName->setText(gCompanyLastName);
        txtCompanyName->setText(gCompanyName);
        txtAddress->setText(gCompanyStreet);
        txtCity2->setText(gCompanyCity);
        txtState->setText(gCompanyState);
        txtZip2->setText(gCompanyZip);
        txtEmail->setText(gFromEmail);
    });
    // The copies are taken from the globals, not from the boxes, so a step that failed above does
    // not affect them.
    takeSavedCopies();
}

// The two taxes behave differently. With sales tax off its box is emptied; with it on and a rate
// of zero nothing is written, so whatever the box held stays. The payroll box always gets its
// rate, even when it is disabled.
void frmOptions::showTaxes()
{
    // The format gives four decimals and no leading zero: .075 shows as ".0750" and 1.5 as
    // "1.5000". Zero would come out as ".0000", so both uses test for it first.
    auto rate4 = [](Currency v) { return Format(v, QStringLiteral("#.0000")); };
    // The plain form is written first and replaced below by the four-decimal form when the rate is
    // not zero. A zero rate therefore stays as "0".
    step([&] { txtPayRollTaxRate->setText(CStr(CCur(Val(CStr(gPayRollTaxAmount))))); });
    step([&] {
        ckSalesTax->setValue(gAddSalesTax ? 1 : 0);
        txtTaxRate->setEnabled(gAddSalesTax);
        if (!gAddSalesTax)
            txtTaxRate->setText(QString());
    });
    step([&] {
        if (gAddSalesTax && gSalesTaxAmount != Currency())
            txtTaxRate->setText(rate4(gSalesTaxAmount));
    });
    step([&] {
        ckPayrollTax->setValue(gAddPayRollTax ? 1 : 0);
        txtPayRollTaxRate->setEnabled(gAddPayRollTax);
    });
    step([&] {
        if (gPayRollTaxAmount != Currency())
            txtPayRollTaxRate->setText(rate4(gPayRollTaxAmount));
    });
    step([&] {
        showRate(lblTaxRatePercent, txtTaxRate, gAddSalesTax);
        showRate(lblPayrollTax, txtPayRollTaxRate, gAddPayRollTax);
    });
}

// Records the settings as they stood when the boxes were filled, so that a later change to the
// globals can be told from them. Calling this again after an edit has reached the globals would
// lose the earlier values.
void frmOptions::takeSavedCopies()
{
    st.mSavedAddSalesTax = gAddSalesTax;
    st.mSavedRoundUpMaterials = gRoundUpMaterials;
    st.mSavedRoundUpBidPrice = gRoundUpBidPrice;
    st.mSavedRoundUpSquares = gRoundUpSquares;
    st.mSavedWeatherProvider = gWeatherProvider;
    st.mSavedMapProvider = gMapProvider;
    st.mSavedDefaultCity = gDefaultCity;
    st.mSavedMapStateText = gMapStateText;
    st.mSavedAddForValleyWaste = gAddForValleyWaste;
    st.mSavedAddForHipWaste = gAddForHipWaste;
    st.mSavedAddForRakeWaste = gAddForRakeWaste;
    st.mSavedRakeWaste = gRakeWaste;
    st.mSavedAutoFlashBid = gAutoFlashBidUpdates;
    st.mSavedAutoFlashData = gAutoFlashDataUpdates;
    st.mSavedAutoCheck = gAutoCheckForUpdates;
}

void frmOptions::loadPictures()
{
    auto load = [](PictureBox *box, int id, const QString &type) {
        // Every picture has its own step, so one that cannot be loaded leaves only its own box
        // without a new image. A null image is skipped too, which keeps what the box already
        // shows.
        step([&] {
            const QImage image = LoadPictureFromResource(id, type);
            if (!image.isNull())
                box->setPicture(QPixmap::fromImage(image));
        });
    };
    const QString custom = QStringLiteral("CUSTOM");
    const QString bitmap = QStringLiteral("BITMAP");
    load(imgGoogle, 109, custom);
    load(imgGoogleWeather, 109, custom);
    load(imgYahoo, 110, custom);
    load(imgYahooWeather, 110, custom);
    load(imgMapquest, 105, custom);
    load(imgWeatherBug, 111, custom);
    load(imgBigFlash, 128, custom);
    load(imgPrinter, 133, bitmap);
    load(imgCopy1, 130, bitmap);
    load(imgcopy2, 131, bitmap);
    load(imgCopy3, 132, bitmap);
}

void frmOptions::SetLabelText()
{
    auto three = [](const char *middle) {
        return QStringLiteral("Plug in a USB Flash Drive\r\n") + QString::fromLatin1(middle)
               + QStringLiteral("\r\nClick this button");
    };
    lblbackupBidFiles->setCaption(three("to copy your bid files"));
    lblBackupDataFiles->setCaption(three("to copy your data files"));
    lblRestoreBids->setCaption(three("containing your bid files"));
    lblRestoreData->setCaption(three("containing your data files"));
}

// Gives the label's left edge in twips. Dividing by 2.0 keeps the half until the end: a panel of
// 9000 and a label of 2001 give 4500 - 1000.5 = 3499.5, rounded to 3500. A label wider than its
// panel gets a negative left edge.
int frmOptions::CenterLabel(const QWidget *label, const QWidget *panel)
{
    return int(std::lround(Width(panel) / 2.0 - Width(label) / 2.0));
}

QWidget *frmOptions::headingOf(int k) const
{
    // The null at place 0 makes the index equal the tab number. The index is not checked, so k
    // must be from 1 to 6.
    QWidget *headings[] = {nullptr, lblPersonal, lblRoundWaste, lblMapWeather, lblProfitTax, lblFlashDrive, lblMisc};
    return headings[k];
}

// The panel takes all the room right of picLeft and above picBottom. The window's size is in
// pixels and place works in twips, hence the conversion. The heading comes second because its
// centring uses the panel's new width; its top and size do not change.
void frmOptions::placeTabPanel(int k)
{
    PictureBox *panel = picTab[k];
    const int innerW = pixelsToTwips(width());
    const int innerH = pixelsToTwips(height());
    place(panel, Width(picLeft), 0, innerW - Width(picLeft), innerH - Height(picBottom));
    QWidget *h = headingOf(k);
    place(h, CenterLabel(h, panel), Top(h), Width(h), Height(h));
}

// The panels lie over one another in the same area, and raising one is what brings its tab to the
// front; the others are covered, not hidden. A name other than picTab1 to picTab6 changes nothing,
// and mCurrentTab keeps its value.
void frmOptions::ManagePics(const QString &name)
{
    for (int k = 1; k <= 6; ++k) {
        if (name != QStringLiteral("picTab%1").arg(k))
            continue;
        placeTabPanel(k);
        picTab[k]->raise();
        mCurrentTab = name;
        return;
    }
}

void frmOptions::FormSize()
{
    // If the resolution cannot be read the text stays empty, matches none of the cases below, and
    // the default layout is used: 12240 twips wide and centred.
    QString screen;
    step([&] { screen = GetScreenResolution(); });
    if (screen == QLatin1String("640x480")) {
        MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"),
               MsgBoxStyle::vbOKOnly, App::Title());
        // The close is queued because this runs inside the constructor, by way of Form_Load. It
        // takes effect once the event loop runs, and until then the callers go on with a window
        // whose layout was not adjusted.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    int twipsWide = 12240;
    bool fullHeight = false, centre = true;
    // Left edges for Help, Save and Cancel in twips. Zero means the button stays where it was
    // built, so a real left edge of 0 cannot be given here.
    int lefts[3] = {0, 0, 0};
    if (screen == QLatin1String("800x600")) {
        twipsWide = 11500, fullHeight = true, centre = false;
    } else if (screen == QLatin1String("1024x768")) {
        // The width stays at the default 12240; only the height, the place on the screen and the
        // three buttons differ from the default layout.
        fullHeight = true, centre = false;
        lefts[0] = 7050, lefts[1] = 8610, lefts[2] = 10170;
    } else if (screen == QLatin1String("1280x768") || screen == QLatin1String("1280x800")) {
        twipsWide = 12440, fullHeight = true;
        lefts[0] = 7250, lefts[1] = 8810, lefts[2] = 10400;
    } else if (screen == QLatin1String("1366x768")) {
        twipsWide = 12440;
    }
    // Only the width changes. The resize comes before the bottom bar is placed so that both have
    // the same width, and the bar is set against the lower edge by its own height.
    resize(twipsToPixels(twipsWide), height());
    place(picBottom, 0, pixelsToTwips(height()) - Height(picBottom), twipsWide, Height(picBottom));
    ClikpadButton *bottom[3] = {cmdHelp, cmdSave, cmdCancel};
    for (int k = 0; k < 3; ++k) {
        if (lefts[k])
            place(bottom[k], lefts[k], Top(bottom[k]), Width(bottom[k]), Height(bottom[k]));
    }
    if (fullHeight) {
        move(0, 0);
        step([&] { CenterFormFullHeight(this); });
    }
    if (centre)
        step([&] { CenterForm(this); });
    // Done last, since each panel is measured from the window's present size and the steps above
    // may have changed it.
    for (int k = 1; k <= 6; ++k)
        placeTabPanel(k);
}

void frmOptions::GetHelp(int context)
{
    if (context > 0)
        HelpViewer::HtmlHelp(this, gHelpFile, 15, quint32(context));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, 1, quint32(0));
}

// Filters one typed key for a number box; setting KeyAscii to 0 drops the key. A key that has no
// place in a number is refused with a beep, while a point or minus in the wrong place is dropped
// silently.
void frmOptions::numberKey(int &KeyAscii, TextBox *box, NumberBox kind)
{
    // Ctrl with a letter is no typed character.
    if (keys::isShortcut(KeyAscii))
        return;
    // Besides the digits, backspace (8), Enter (13), minus (45) and point (46) pass this test.
    // Minus and point are looked at again below.
    if (KeyAscii != 8 && KeyAscii != 45 && KeyAscii != 46 && KeyAscii != 13
        && (KeyAscii < '0' || KeyAscii > '9')) {
        refuseKey(KeyAscii, box);
        return;
    }
    if (kind == NumberBox::Waste) {
        // A waste box's own key handler has taken a point it allows.
        if (KeyAscii == 46 || (KeyAscii == 45 && box->Text().size() < 5))
            KeyAscii = 0;
    } else if (KeyAscii == 46 && frmOptions::keptText(box).contains(QLatin1Char('.'))) {
        // A typed key replaces the selection: only a point kept outside it counts.
        KeyAscii = 0;
    }
    // The limit is checked last and for both kinds of box, so it sees the key as the rules above
    // left it, which may be 0.
    NumberLimit::keyFits(KeyAscii, box);
}

// A comma is told of at the box, as every number box tells it.
void frmOptions::refuseKey(int &KeyAscii, TextBox *box)
{
    // Must be read before the key is set to 0, or the comma tip would not appear.
    const bool comma = KeyAscii == ',';
    KeyAscii = 0;
    keys::Beep();
    if (comma)
        CommaTip::show(box);
}

// The text that remains when a typed key replaces the selection. With "1.25" and ".2" selected,
// the start is 1 and the length 2, leaving "1" and "5", so "15" is kept and numberKey lets a new
// point in.
QString frmOptions::keptText(const TextBox *box)
{
    const QString text = box->Text();
    const int start = box->SelStart();
    return text.left(start) + text.mid(start + box->SelLength());
}

// False for an empty path, for one that does not exist and for one that names a file.
bool frmOptions::DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void frmOptions::FormatProgressBar()
{
    mProgressBar->Format();
}

void frmOptions::SetProgressRange(qint32 min, qint32 max)
{
    mProgressBar->SetRange(min, max);
    // The step count goes into the shared State because the backup handlers work with it there;
    // SetProgressValue hands it back to the bar before each draw.
    st.mProgressCount = qint32(mProgressBar->steps());
}

void frmOptions::SetProgressValue(qint32 value)
{
    // The backup events change the count between runs.
    mProgressBar->setSteps(st.mProgressCount);
    mProgressBar->SetValue(value);
    // Lets the window repaint during a long run. Other waiting events are handled too, so a click
    // or another handler may run before this returns, and callers must not count on the window's
    // state being unchanged.
    DoEvents();
}

void frmOptions::cmdView_Click()
{
    if (!OptViewMap->Value() && !OptViewWeather->Value()) {
        MsgBox(QStringLiteral("Select an option, Weather or Maps. "), MsgBoxStyle::vbExclamation,
               QStringLiteral("No Selection made"));
        return;
    }
    if (IsConnectedToInternet()) {
        if (OptViewWeather->Value())
            OpenWeatherForecast();
        else
            OpenCityMap();
        return;
    }
    // A true result means the user has already been told why there is no connection, so the
    // general message below is left out.
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open online weather or maps, you must "
                          "be connected    \r\nConnect to the internet and try again"),
           MsgBoxStyle::vbExclamation, QStringLiteral("No Internet connection"));
}

// Only one tip is up at a time: mTipShown stays set until hideTip, and a control entered before
// that gets none. The four rate boxes show their tip whatever gToolTipsOn says; the check boxes
// and map buttons obey it.
void frmOptions::showTip(QWidget *control)
{
    if (mTipShown || !mTooltip)
        return;
    QString text;
    if (control == ckSalesTax && gToolTipsOn)
        text = QStringLiteral("Select to add sales tax to materials");
    else if (control == ckPayrollTax && gToolTipsOn)
        text = QStringLiteral("Select to add Payroll Taxes to to labor");
    else if (control == txtProfit)
        text = QStringLiteral("Enter a rate as a decimal\r\nEg: .25 = 25 %");
    else if (control == txtOverHead)
        text = QStringLiteral("Enter a rate as a decimal\r\nEg: .18 = 18 %");
    else if (control == txtTaxRate)
        text = QStringLiteral("Enter a rate as a decimal\r\nEg: .075 = 7-1/2 %");
    else if (control == txtPayRollTaxRate)
        text = QStringLiteral("Enter a payroll tax rate as a decimal\r\nEg: .56 = 56 %");
    else if (gToolTipsOn && OptMapToUse.contains(control)) {
        // In the order of OptMapToUse, the same as the list in FormLoadSettings. The button's
        // position is used as an index without a check, so a fourth button needs a fourth name.
        const char *names[] = {"Google", "Yahoo", "MapQuest"};
        text = QStringLiteral("Use %1 maps for directions\r\nYou must be connected to the internet")
                   .arg(QString::fromLatin1(names[OptMapToUse.indexOf(control)]));
    }
    if (text.isEmpty())
        return;
    // Set only once there is a text, so entering a control without one does not block the tip of
    // the next.
    mTipShown = true;
    mTooltip->setTitle(QStringLiteral("Information"));
    mTooltip->setTipText(text);
    mTooltip->Create(control);
}

void frmOptions::hideTip()
{
    if (mTooltip)
        mTooltip->Destroy();
    mTipShown = false;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        // The cast is valid because this filter is installed on widgets only. Installing it on
        // another kind of object would break it.
        auto *w = static_cast<QWidget *>(watched);
        if (w == Picture1 || w == Picture2 || w == Picture3 || w == Picture4 || picTab.contains(w))
            hideTip();
        else
            showTip(w);
    }
    // The event is passed on, not consumed, so the control still handles the pointer's entry
    // itself.
    return QWidget::eventFilter(watched, event);
}

// For text and switches: the value must match exactly to count as unchanged.
void frmOptions::writeSetting(const QString &section, const QString &key, const QString &value)
{
    writeChangedSetting(section, key, value, false);
}

// For rates and amounts: "5.00" in the file and "5" in the box count as the same, so the file
// keeps its own spelling.
void frmOptions::writeNumberSetting(const QString &section, const QString &key, const QString &value)
{
    writeChangedSetting(section, key, value, true);
}

namespace {
QString readKey(const QString &section, const QString &key)
{
    // Names in an ini file ignore letter case, so both are folded. The line break cannot occur
    // within a name, which keeps section "ab" with key "c" apart from section "a" with key "bc".
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}
} // namespace

void frmOptions::writeChangedSetting(const QString &section, const QString &key, const QString &value, bool number)
{
    // A key that reads as the value the window read is a setting the user
    // left: it is not written, so another program's change to it stays and
    // its line keeps its bytes (a value longer than a read gives, blanks
    // after it, quotes). A zip "02134" is not the text "2134", though both
    // read as one number. A key the file lacked is written with the rest of
    // its topic, unless another program has written it since.
    const auto same = [&](const QString &held, const QString &stored) {
        return held == stored || (number && sameNumber(held, stored));
    };
    // The comparisons and notes use the value without null characters, while the value handed to
    // the ini writer below is the one passed in.
    QString stored = value;
    stored.remove(QChar(u'\0'));
    const std::optional<QString> asRead = readValue(section, key);
    const std::optional<QString> fileRead = fileReadValue(section, key);
    // True when the user left the setting as the window showed it. With "5" shown and "5.00" in
    // the file, a number counts as left, and the return below keeps the line as it is.
    const bool left = asRead && same(*asRead, stored);
    if (left && fileRead)
        return;
    const QString path = DataFile(QStringLiteral("Appsettings.ini"));
    const std::optional<QString> held = privateprofile::PrivateProfileValue(section, key, path);
    // The file is asked again at the time of saving. Nothing is written when it already reads as
    // the wanted value, or when the user left a setting the file lacked and the key has appeared
    // since. The find is only noted, and for a left setting the value first shown remains the one
    // to compare with.
    if (held && (left || same(readSetting(section, key, QString()), stored))) {
        noteWriting(section, key, left ? asRead : stored, held);
        return;
    }
    noteWriting(section, key, stored, stored);
    // Has to come before the write, while the file still holds the key's earlier state.
    recordKeyBefore(section, key);
    ProfileTransaction::readEarlier(path, section, key, fileRead);
    cInifile ini;
    ini.setPath(path);
    ini.setSection(section);
    ini.setKey(key);
    ini.setValue(value);
}

std::optional<QString> frmOptions::readValue(const QString &section, const QString &key) const
{
    // A key that was not recorded gives an empty optional, which differs from a key recorded with
    // an empty text. writeChangedSetting relies on that difference.
    return mRead.value(readKey(section, key));
}

std::optional<QString> frmOptions::fileReadValue(const QString &section, const QString &key) const
{
    return mFileRead.value(readKey(section, key));
}

// While a batch is open the notes go to the two pending maps, so readValue and fileReadValue still
// answer with what held before the batch. Outside a batch they take effect at once.
void frmOptions::noteWriting(const QString &section, const QString &key, const std::optional<QString> &value,
                             const std::optional<QString> &held)
{
    (mBatchOpen ? mWriting : mRead).insert(readKey(section, key), value);
    (mBatchOpen ? mWritingFile : mFileRead).insert(readKey(section, key), held);
}

// Builds two records. mRead says what the window shows, and is what a new value is compared with;
// mFileRead says what the file is taken to have held. First both receive the whole file, then the
// shown settings are laid over them.
void frmOptions::takeRead()
{
    mRead.clear();
    mFileRead.clear();
    for (const auto &[section, keys] :
         privateprofile::GetPrivateProfileAllKeyValues(DataFile(QStringLiteral("Appsettings.ini"))))
        for (const auto &[key, value] : keys)
            mRead.insert(readKey(section, key), value);
    mFileRead = mRead;
    // The window shows the values in force, read when the program started
    // or when they were last saved: a program that changed the file since
    // changed them, not the user.
    QList<ShownSetting> shown;
    shownEstimateSettings(shown);
    shownTopicSettings(shown);
    for (const ShownSetting &k : std::as_const(shown)) {
        const QString id = readKey(k.section, k.key);
        const std::optional<QString> file = mFileRead.value(id);
        // If the window shows "5" and another program has made the file "7", both records take
        // "5". A user who leaves the box alone then causes no write, and the 7 stays. If the file
        // says "5.00" the meaning is the same, and mFileRead keeps that spelling.
        if (k.fromFile && file && !saysTheSame(*file, k.value, k.text))
            mFileRead.insert(id, k.value);
        // Done for keys the file lacks as well. Those have no entry in mFileRead, which is how
        // writeChangedSetting knows to write them though the user left them.
        mRead.insert(id, k.value);
    }
}

QString frmOptions::readSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(section);
    ini.setKey(key);
    ini.setDefault(defaultValue);
    return ini.value();
}

void frmOptions::settingsCopy()
{
    // A copy taken before the rewrite would hold the old settings.
    if (mBatchOpen) {
        // Remembers that a copy is owed for when the batch is over, however many times it was
        // asked for.
        mCopyDue = true;
        return;
    }
    // The drive is looked for only when automatic copying of data files is on.
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QStringLiteral("Appsettings.ini"));
}

bool frmOptions::focusGoesTo(const QWidget *button) const
{
    // The focus may be on an inner widget of a control, so it is traced to the control it belongs
    // to before comparing. With no focus, or a widget that belongs to no control, the answer is
    // false.
    const Control *to = controlOf(QApplication::focusWidget());
    return to && to->widget() == button;
}

void frmOptions::sendBackTo(const QString &tab, QWidget *box)
{
    // The tab is brought to the front first, so that the focus does not land in a box hidden under
    // another panel. The box may be null; then only the tab changes.
    ManagePics(tab);
    if (box && box->isVisible() && box->isEnabled())
        box->setFocus();
}

// The one source of the state list. A row's place here is its place in the combo box and the
// meaning of a stored position, and its last two characters must be the code, since stateRowOf
// reads them there.
QStringList frmOptions::stateRows()
{
    static const char *rows[][2] = {
        {"ALABAMA", "AL"}, {"ALASKA", "AK"}, {"ARIZONA", "AZ"}, {"ARKANSAS", "AR"}, {"CALIFORNIA", "CA"},
        {"COLORADO", "CO"}, {"CONNECTICUT", "CT"}, {"DELAWARE", "DE"}, {"Dist. of COLUMBIA", "DC"},
        {"FLORIDA", "FL"}, {"GEORGIA", "GA"}, {"HAWAII", "HI"}, {"IDAHO", "ID"}, {"ILLINOIS", "IL"},
        {"INDIANA", "IN"}, {"IOWA", "IA"}, {"KANSAS", "KS"}, {"KENTUCKY", "KY"}, {"LOUISIANA", "LA"},
        {"MAINE", "ME"}, {"MARYLAND", "MD"}, {"MASSACHUSETTS", "MA"}, {"MICHIGAN", "MI"}, {"MINNESOTA", "MN"},
        {"MISSISSIPPI", "MS"}, {"MISSOURI", "MO"}, {"MONTANA", "MT"}, {"NEBRASKA", "NE"}, {"NEVADA", "NV"},
        {"NEW HAMPSHIRE", "NH"}, {"NEW JERSEY", "NJ"}, {"NEW MEXICO", "NM"}, {"NEW YORK", "NY"},
        {"NORTH CAROLINA", "NC"}, {"NORTH DAKOTA", "ND"}, {"OHIO", "OH"}, {"OKLAHOMA", "OK"}, {"OREGON", "OR"},
        {"PENNSYLVANIA", "PA"}, {"PUERTO RICO", "PR"}, {"RHODE ISLAND", "RI"}, {"SOUTH CAROLINA", "SC"},
        {"SOUTH DAKOTA", "SD"}, {"TENNESSEE", "TN"}, {"TEXAS", "TX"}, {"UTAH", "UT"}, {"VERMONT", "VT"},
        {"VIRGIN ISLANDS", "VI"}, {"VIRGINIA", "VA"}, {"WASHINGTON", "WA"}, {"WEST VIRGINIA", "WV"},
        {"WISCONSIN", "WI"}, {"WYOMING", "WY"}};
    QStringList out;
    for (const auto &row : rows) {
        // The name padded with blanks to 32 characters, then the code.
        out.append(QString::fromLatin1(row[0]).leftJustified(30, QLatin1Char(' ')) + QStringLiteral("  ")
                   + QString::fromLatin1(row[1]));
    }
    return out;
}

// Code "tx" with stored position 0 finds ALABAMA there, which does not carry it, so the search
// runs and returns 44, the row of TEXAS. An empty or unknown code gives -1, which is no row.
int frmOptions::stateRowOf(const QString &code, int storedIndex)
{
    // The searches use the code; the stored position only picks between
    // rows that carry it, and a position the file lost or never had
    // (the start's default is another state's row) never picks the state.
    const QStringList rows = stateRows();
    auto holds = [&](int k) { return rows[k].right(2).compare(code, Qt::CaseInsensitive) == 0; };
    // The range is tested first because holds indexes the list without a check.
    if (storedIndex >= 0 && storedIndex < rows.size() && holds(storedIndex))
        return storedIndex;
    for (int k = 0; k < rows.size(); ++k) {
        if (holds(k))
            return k;
    }
    return -1;
}

void frmOptions::FillComboWithStates()
{
    // Keeps the order of stateRows, so a result of stateRowOf can be used as the list index. The
    // list is not emptied first; a second call would add every state again.
    for (const QString &row : stateRows())
        cboState->AddItem(row);
}
