// Company details, map and weather, the fixed-width font, program updates,
// the automatic-copy switches and the print copies.
#include "options/frmOptions.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "options/basFontFixed.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/keys.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basEmailValidation.h"
#include "ui/basMapWeather.h"

#include <QTimer>

namespace {
// These three are the section names handed to readSetting and writeSetting. A save and its entry
// in shownTopicSettings must agree on section and key, or the two would describe different
// settings.
const QString kDetailCost = QStringLiteral("DetailCost");
const QString kOptions = QStringLiteral("Options");
const QString kCustomer = QStringLiteral("RegCustomerSettings");

// The settings a step writes together go in one rewrite of the file.
QString settingsPath()
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

// Switches are kept in the file as words. The saves and shownTopicSettings both go through here,
// so the same tick gives the same text in both.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

struct CopiesKey {
    const char *key;
    TextBox *frmOptions::*box;
};
} // namespace

// Each option button's lambda captures its position k, and the click handlers use that position
// directly as the subscript into their provider tables. The order of the buttons and of the names
// must therefore stay the same.
void frmOptions::connectTopics()
{
    // Seven boxes share one handler. Only the email box passes true, because its edits are tracked
    // by a flag of their own as well.
    for (TextBox *box : {txtFirstName, txtLastName, txtCompanyName, txtAddress, txtCity2, txtState, txtZip2})
        connect(box, &TextBox::Change, this, [this] { personal_Change(false); });
    connect(txtEmail, &TextBox::Change, this, [this] { personal_Change(true); });
    connect(txtEmail, &TextBox::LostFocus, this, [this] {
        // Leaving the box for Cancel is no save: the close asks about it.
        if (!focusGoesTo(cmdCancel))
            txtEmail_LostFocus();
    });
    for (int k = 0; k < OptMapToUse.size(); ++k)
        connect(OptMapToUse[k], &OptionButton::Click, this, [this, k] { OptMapToUse_Click(k); });
    for (int k = 0; k < OptWeather.size(); ++k) {
        // An entry of OptWeather can be null, so the pointer is tested before connecting.
        // chosenWeatherProvider makes the same test.
        if (OptWeather[k])
            connect(OptWeather[k], &OptionButton::Click, this, [this, k] { OptWeather_Click(k); });
    }
    connect(txtMapCity, &TextBox::Change, this, &frmOptions::txtMapCity_Change);
    connect(cboState, &ComboBox::Click, this, &frmOptions::cboState_Click);
    connect(cboFixedFont, &ComboBox::Click, this, &frmOptions::cboFixedFont_Click);
    connect(cboSize, &ComboBox::Click, this, &frmOptions::cboSize_Click);
    connect(ckCheckForUpdates, &CheckBox::Click, this, &frmOptions::ckCheckForUpdates_Click);
    connect(ckAutoUpDateBidFiles, &CheckBox::Click, this, &frmOptions::ckAutoUpDateBidFiles_Click);
    connect(CkAutoUpdateDataFiles, &CheckBox::Click, this, &frmOptions::CkAutoUpdateDataFiles_Click);
    // KeyPress judges one character at a time and LostFocus judges the finished number. Both are
    // needed: typing 3 twice passes the key filter yet leaves 33 in the box.
    for (TextBox *box : {txtProposalCopies, txtChangerOrderCopies, txtInvoiceCopies, txtLetterCopies, txtCertCopies}) {
        connect(box, &TextBox::KeyPress, this, &frmOptions::copies_KeyPress);
        connect(box, &TextBox::LostFocus, this, [this, box] { copies_LostFocus(box); });
    }
}

// Company details.

void frmOptions::personal_Change(bool email)
{
    // Filling the boxes while the window loads also raises Change; without this return the details
    // would count as edited before the user typed anything.
    if (mLoading)
        return;
    // An email edit raises both flags, while an edit in the other boxes raises only the first.
    st.mPersonalInfoChanged = true;
    if (email)
        st.mEmailChanged = true;
}

// A valid address is saved as soon as the box is left, together with the other personal details.
// An invalid one is not saved here and at most brings up a message.
void frmOptions::txtEmail_LostFocus()
{
    QString address = txtEmail->Text();
    if (IsValidEmail(address)) {
        // Save, when it took the focus, saves the address with the rest.
        if (focusGoesTo(cmdSave))
            return;
        // The work is passed as a lambda for saveOnLeaving to run. It reads the box again when it
        // runs and does not rely on the text that was checked above.
        saveOnLeaving(LeaveTopic::Personal, [this] {
            gFromEmail = txtEmail->Text();
            SaveCustomerInfoSettings();
            st.mEmailChanged = false;
        });
        return;
    }
    // Up to three characters are passed over without a message, so an empty box or a barely
    // started entry can be left quietly. With four or more, such as "abcd", the warning appears.
    if (txtEmail->Text().size() > 3)
        MsgBox(QStringLiteral("The email address you entered is invalid"),
               MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QStringLiteral("Invalid email address entered"),
               gHelpFile, 165);
}

// Writes every personal box to the file and copies it into its global in the same pass, so the
// program uses the new details without reading the file again.
void frmOptions::SaveCustomerInfoSettings()
{
    // Each row ties a key to its box and to the global that mirrors it. A new field added here
    // also belongs in the personal table of shownTopicSettings, under the same key.
    const struct {
        const char *key;
        TextBox *box;
        QString *mirror;
    } fields[] = {{"First Name", txtFirstName, &gCompanyFirstName}, {"Last Name", txtLastName, &gCompanyLastName},
                  {"Company Name", txtCompanyName, &gCompanyName},  {"Street", txtAddress, &gCompanyStreet},
                  {"City", txtCity2, &gCompanyCity},                {"State", txtState, &gCompanyState},
                  {"Zip2", txtZip2, &gCompanyZip}};
    ProfileTransaction batch(settingsPath());
    for (const auto &f : fields) {
        writeSetting(kCustomer, QString::fromLatin1(f.key), f.box->Text());
        *f.mirror = f.box->Text();
    }
    gFromEmail = txtEmail->Text();
    // Only the text for the file is trimmed; the global keeps what the box holds.
    // shownTopicSettings trims the address too, so that it matches the written form.
    writeSetting(kCustomer, QStringLiteral("FromEmail"), gFromEmail.trimmed());
    batch.commit();
    st.mEmailChanged = st.mPersonalInfoChanged = false;
    settingsCopy();
}

// Map and weather.

void frmOptions::OptMapToUse_Click(int Index)
{
    // Index comes from the connection in connectTopics, and the names follow the button order: 0
    // is Google, 1 Yahoo, 2 Mapquest. chosenMapProvider repeats the table, so a change in one must
    // be made in the other.
    const char *providers[] = {"Google", "Yahoo", "Mapquest"};
    gMapProvider = QString::fromLatin1(providers[Index]);
    st.mMapProviderChanged = true;
    // The view option takes over the caption of the chosen provider even while loading, but it is
    // selected only when the choice comes from the user.
    OptViewMap->setCaption(OptMapToUse[Index]->Caption());
    if (!mLoading)
        OptViewMap->setValue(true);
    SetToolBarMapCaptions();
}

// Works like the map choice: the global changes at once and the toolbar captions follow, while the
// file is written later by SaveWeatherProvider.
void frmOptions::OptWeather_Click(int Index)
{
    // The empty third name keeps Weatherbug at position 3, where its button sits. Removing it
    // would shift Weatherbug to 2 and make Index 3 read past the end of the table.
    const char *providers[] = {"Google", "Yahoo", "", "Weatherbug"};
    gWeatherProvider = QString::fromLatin1(providers[Index]);
    OptViewWeather->setCaption(OptWeather[Index]->Caption());
    if (!mLoading)
        OptViewWeather->setValue(true);
    SetToolBarWeatherCaptions();
    st.mWeatherProviderChanged = true;
}

// The trimmed city takes effect with every keystroke. SaveDefaultCity is what puts it in the file.
void frmOptions::txtMapCity_Change()
{
    gDefaultCity = txtMapCity->Text().trimmed();
    st.mDefaultCityChanged = true;
}

void frmOptions::cboState_Click()
{
    // Showing the state in force is no choice of one.
    if (mLoading)
        return;
    st.mStateChanged = true;
    // Only the last two characters of the list entry are used, so an entry ending in "TX" gives
    // "TX". Entries in this list must therefore end with the state's short form.
    gMapStateText = cboState->Text().right(2);
    SetToolBarMapCaptions();
}

// Finds the provider from the buttons and not from the global, which may have been put back after
// a refused save. The first selected button wins.
QString frmOptions::chosenMapProvider() const
{
    const char *providers[] = {"Google", "Yahoo", "Mapquest"};
    for (int k = 0; k < OptMapToUse.size(); ++k) {
        if (OptMapToUse[k]->Value())
            return QString::fromLatin1(providers[k]);
    }
    // With no button selected, the provider in force is kept, so a save cannot write an empty name
    // on that account.
    return gMapProvider;
}

QString frmOptions::chosenWeatherProvider() const
{
    const char *providers[] = {"Google", "Yahoo", "", "Weatherbug"};
    for (int k = 0; k < OptWeather.size(); ++k) {
        // The null test has to come first, as Value() is called through the same pointer.
        if (OptWeather[k] && OptWeather[k]->Value())
            return QString::fromLatin1(providers[k]);
    }
    return gWeatherProvider;
}

// A save the file refused put the values in force back: the saves take
// what the window shows.
void frmOptions::SaveMapSetting()
{
    gMapProvider = chosenMapProvider();
    writeSetting(kDetailCost, QStringLiteral("MapProvider"), gMapProvider);
    st.mMapProviderChanged = false;
    // The saved copy is updated along with the global, so it stands for the value last handed to
    // the file and not for a choice still pending.
    st.mSavedMapProvider = gMapProvider;
    SetToolBarMapCaptions();
    settingsCopy();
}

void frmOptions::SaveWeatherProvider()
{
    gWeatherProvider = chosenWeatherProvider();
    writeSetting(kDetailCost, QStringLiteral("WeatherProvider"), gWeatherProvider);
    st.mWeatherProviderChanged = false;
    st.mSavedWeatherProvider = gWeatherProvider;
    settingsCopy();
    SetToolBarWeatherCaptions();
}

// Reads the box again instead of trusting the global, for the same reason as the map save, and
// trims it the same way as the change handler.
void frmOptions::SaveDefaultCity()
{
    gDefaultCity = txtMapCity->Text().trimmed();
    writeSetting(kDetailCost, QStringLiteral("DefaultCity"), gDefaultCity);
    st.mSavedDefaultCity = gDefaultCity;
    st.mDefaultCityChanged = false;
    settingsCopy();
}

// Two settings describe one choice: the position in the list and the two-letter text. They are
// written in one batch so that the file does not end up with the position of one state and the
// text of another.
void frmOptions::SaveCboState()
{
    gMapStateIndex = qint16(cboState->ListIndex());
    ProfileTransaction batch(settingsPath());
    writeNumberSetting(kDetailCost, QStringLiteral("MapStateIndex"), QString::number(gMapStateIndex));
    gMapStateText = cboState->Text().right(2);
    writeSetting(kDetailCost, QStringLiteral("MapStateText"), gMapStateText);
    batch.commit();
    st.mSavedMapStateText = gMapStateText;
    SetToolBarMapCaptions();
    st.mStateChanged = false;
    settingsCopy();
}

// The fixed-width font.

void frmOptions::LoadFontSize()
{
    // These rows must be in place before GetCboFontIndex runs, since it checks the stored position
    // against the row count and then reads the size from the selected row.
    for (int size : basFontFixed::FontSizes())
        cboSize->AddItem(QString::number(size));
}

// The setting holds a position in the size list, not a point size. Changing the order or content
// of the list would therefore give a stored number a different meaning.
void frmOptions::GetCboFontIndex()
{
    const QString stored = readSetting(kOptions, QStringLiteral("CboFontIndex"), QStringLiteral("2"));
    cboSize->setListIndex(basFontFixed::ListPosition(stored, cboSize->ListCount()));
    // The size in force is taken from the text of the selected row; if no row is selected the text
    // is empty and toInt gives 0.
    gFixedWidthFontSize = qint16(cboSize->Text().toInt());
}

void frmOptions::GetFixedWithFontName()
{
    const QString stored = readSetting(kOptions, QStringLiteral("FixedWidthFontIndex"), QStringLiteral("2"));
    // A negative position is raised to 0, so the global is usable as a row number.
    gFixedWidthFontIndex = qint16(std::max(0, basFontFixed::ListPosition(stored, cboFixedFont->ListCount())));
}

// Shows the example in the chosen family and keeps the name for use at once. Bold is switched off
// so that the sample shows the regular weight.
void frmOptions::cboFixedFont_Click()
{
    QFont f = lblExample->font();
    f.setFamily(cboFixedFont->Text());
    f.setBold(false);
    lblExample->setFont(f);
    // An empty text means no row is selected, and the name already in force is then left alone.
    if (!cboFixedFont->Text().isEmpty())
        gFixedWidthFontName = cboFixedFont->Text();
    if (!mLoading)
        st.mFixedFontChanged = true;
}

void frmOptions::cboSize_Click()
{
    const int size = cboSize->Text().toInt();
    // Counting starts from the fixed mExampleTop each time, not from the label's present place.
    // Otherwise every click on a large size would push the example further up.
    int top = mExampleTop;
    // Large sizes get a shorter word and a higher place. Size 20 shows "Example" at the normal
    // top, 24 shows "Big" raised by 200, and 48 shows "Big" raised by 480.
    lblExample->setCaption(size < 22 ? QStringLiteral("Example") : QStringLiteral("Big"));
    if (size > 36)
        top -= 480;
    else if (size >= 22)
        top -= 200;
    place(lblExample, Left(lblExample), top, Width(lblExample), Height(lblExample));
    QFont f = lblExample->font();
    // Qt accepts only point sizes above zero, and an empty text converts to 0, so 1 is the least
    // that is passed on.
    f.setPointSize(std::max(size, 1));
    lblExample->setFont(f);
    if (!mLoading)
        st.mFontSizeChanged = true;
}

void frmOptions::SaveFixedWidthFont()
{
    if (!cboFixedFont->Text().isEmpty())
        gFixedWidthFontName = cboFixedFont->Text();
    // The file receives the row number only; the family name is kept in the globals and the saved
    // state.
    writeNumberSetting(kOptions, QStringLiteral("FixedWidthFontIndex"), QString::number(cboFixedFont->ListIndex()));
    gFixedWidthFontIndex = qint16(std::max(0, cboFixedFont->ListIndex()));
    st.mSavedFixedFontName = gFixedWidthFontName;
    st.mFixedFontChanged = false;
    settingsCopy();
}

// Despite its name this saves the size list: the row goes to the file under CboFontIndex, the key
// GetCboFontIndex reads, and the size itself goes to the global.
void frmOptions::SaveFixedWidthFontIndex()
{
    writeNumberSetting(kOptions, QStringLiteral("CboFontIndex"), QString::number(cboSize->ListIndex()));
    gFixedWidthFontSize = qint16(cboSize->Text().toInt());
    st.mFontSizeChanged = false;
    settingsCopy();
}

// Program updates and the automatic copies.

void frmOptions::ckCheckForUpdates_Click()
{
    if (ckCheckForUpdates->Value() == 1) {
        gAutoCheckForUpdates = true;
    } else {
        gAutoCheckForUpdates = false;
        // Any value other than 0 or 1 is turned back to 0, so the box ends up plainly ticked or
        // unticked.
        if (ckCheckForUpdates->Value() != 0)
            ckCheckForUpdates->setValue(0);
    }
    if (!mLoading)
        st.mCheckUpdatesChanged = true;
}

// Takes the tick from the box once more, so the global, the file and the saved copy all hold the
// same answer.
void frmOptions::SaveAutoProgramUpdates()
{
    gAutoCheckForUpdates = ckCheckForUpdates->Value() == 1;
    writeSetting(kOptions, QStringLiteral("AutoCheckForUpdates"), boolText(gAutoCheckForUpdates));
    st.mSavedAutoCheck = gAutoCheckForUpdates;
    st.mCheckUpdatesChanged = false;
    settingsCopy();
}

void frmOptions::ckAutoUpDateBidFiles_Click()
{
    gAutoFlashBidUpdates = ckAutoUpDateBidFiles->Value() != 0;
    st.mAutoFlashBidChanged = !mLoading;
}

void frmOptions::CkAutoUpdateDataFiles_Click()
{
    gAutoFlashDataUpdates = CkAutoUpdateDataFiles->Value() != 0;
    if (!mLoading)
        st.mAutoFlashDataChanged = true;
}

// Saves both automatic-copy switches in one batch, even if only one was changed, and then clears
// both change flags.
void frmOptions::SaveFlashDriveData()
{
    gAutoFlashBidUpdates = ckAutoUpDateBidFiles->Value() == 1;
    ProfileTransaction batch(settingsPath());
    writeSetting(kOptions, QStringLiteral("AutoFlashBidUpdates"), boolText(gAutoFlashBidUpdates));
    gAutoFlashDataUpdates = CkAutoUpdateDataFiles->Value() == 1;
    writeSetting(kOptions, QStringLiteral("AutoFlashDataUpdates"), boolText(gAutoFlashDataUpdates));
    batch.commit();
    st.mSavedAutoFlashBid = gAutoFlashBidUpdates;
    st.mSavedAutoFlashData = gAutoFlashDataUpdates;
    st.mAutoFlashBidChanged = st.mAutoFlashDataChanged = false;
    settingsCopy();
}

// Print copies.

namespace {
// The order of these keys must match the box arrays in GetPrintCopies, SavePrintCopies and
// shownTopicSettings, which pair key and box by position. Swapping two rows would store one
// document's copies under another's key.
const CopiesKey kCopies[] = {{"PrintProposalCopies", nullptr},
                             {"PrintChangeOrderCopies", nullptr},
                             {"PrintInvoiceCopies", nullptr},
                             {"PrintLetterCopies", nullptr},
                             {"PrintCertCopies", nullptr}};

// The printer reads a whole number from 1 to 3.
QString copiesValue(const TextBox *box)
{
    const QString typed = box->Text().trimmed();
    // A blank box counts as one copy, and a number above 3 is cut to 3: "" gives "1", "2" stays
    // "2" and "12" gives "3".
    QString value = typed.isEmpty() ? QStringLiteral("1") : typed;
    if (Val(value) > 3)
        value = QStringLiteral("3");
    return value;
}
} // namespace

// Fills the boxes from the file, with "1" for a setting that is absent.
void frmOptions::GetPrintCopies()
{
    TextBox *boxes[] = {txtProposalCopies, txtChangerOrderCopies, txtInvoiceCopies, txtLetterCopies, txtCertCopies};
    for (int k = 0; k < 5; ++k)
        boxes[k]->setText(readSetting(kOptions, QString::fromLatin1(kCopies[k].key), QStringLiteral("1")));
}

void frmOptions::SavePrintCopies()
{
    TextBox *boxes[] = {txtProposalCopies, txtChangerOrderCopies, txtInvoiceCopies, txtLetterCopies, txtCertCopies};
    ProfileTransaction batch(settingsPath());
    for (int k = 0; k < 5; ++k)
        writeNumberSetting(kOptions, QString::fromLatin1(kCopies[k].key), copiesValue(boxes[k]));
    st.mPrintCopiesChanged = false;
}

// Lets through the digits 0 to 3, Enter (13) and Backspace (8). Another character is dropped by
// setting the referenced KeyAscii to 0, with a beep.
void frmOptions::copies_KeyPress(int &KeyAscii)
{
    // This test comes before the digit filter, which would otherwise swallow the key codes that
    // isShortcut recognises.
    if (keys::isShortcut(KeyAscii))
        return;
    if (KeyAscii != 13 && KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '3')) {
        KeyAscii = 0;
        keys::Beep();
    }
    st.mPrintCopiesChanged = true;
}

void frmOptions::copies_LostFocus(TextBox *box)
{
    // An empty box has the value 0 and passes here; copiesValue turns it into 1 when it is saved.
    if (Val(box->Text()) <= 3)
        return;
    if (box == txtProposalCopies)
        MsgBox(QStringLiteral("You have excedded maxium of 3 copies\r\nenter a number of 3 or less"),
               MsgBoxStyle::vbExclamation);
    else
        MsgBox(QStringLiteral("You have entered more than 3 copies\r\nEnter a number of 3 or less"),
               MsgBoxStyle::vbExclamation);
    // Back to the box once the focus change that brought us here is over.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

// The other topics as the window shows them, in the words their saves
// write: see takeRead.
void frmOptions::shownTopicSettings(QList<ShownSetting> &out) const
{
    // Each entry must repeat the section, the key and the exact text its save would write,
    // including trimming. A difference in form alone would look like a difference in the setting.
    const std::pair<const char *, TextBox *> personal[] = {
        {"First Name", txtFirstName}, {"Last Name", txtLastName}, {"Company Name", txtCompanyName},
        {"Street", txtAddress},       {"City", txtCity2},         {"State", txtState},
        {"Zip2", txtZip2}};
    for (const auto &[key, box] : personal)
        out.append({kCustomer, QString::fromLatin1(key), box->Text(), true, true});
    out.append({kCustomer, QStringLiteral("FromEmail"), txtEmail->Text().trimmed(), true, true});
    // Providers come from the same chosen functions the saves use, so a window with no button
    // selected reports the provider in force.
    out.append({kDetailCost, QStringLiteral("MapProvider"), chosenMapProvider()});
    out.append({kDetailCost, QStringLiteral("WeatherProvider"), chosenWeatherProvider()});
    out.append({kDetailCost, QStringLiteral("DefaultCity"), txtMapCity->Text().trimmed(), true, true});
    out.append({kDetailCost, QStringLiteral("MapStateIndex"), QString::number(cboState->ListIndex())});
    out.append({kDetailCost, QStringLiteral("MapStateText"), cboState->Text().right(2)});
    out.append({kOptions, QStringLiteral("FixedWidthFontIndex"), QString::number(cboFixedFont->ListIndex())});
    out.append({kOptions, QStringLiteral("CboFontIndex"), QString::number(cboSize->ListIndex())});
    out.append({kOptions, QStringLiteral("AutoCheckForUpdates"), boolText(ckCheckForUpdates->Value() == 1)});
    out.append({kOptions, QStringLiteral("AutoFlashBidUpdates"), boolText(ckAutoUpDateBidFiles->Value() == 1)});
    out.append({kOptions, QStringLiteral("AutoFlashDataUpdates"), boolText(CkAutoUpdateDataFiles->Value() == 1)});
    TextBox *const copies[] = {txtProposalCopies, txtChangerOrderCopies, txtInvoiceCopies, txtLetterCopies,
                               txtCertCopies};
    // The copies pass through copiesValue as they do on saving, so a box showing 12 is reported as
    // 3.
    for (int k = 0; k < 5; ++k)
        out.append({kOptions, QString::fromLatin1(kCopies[k].key), copiesValue(copies[k])});
}
