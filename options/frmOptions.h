#pragma once

#include "platform/runtime/Currency.h"

#include "options/OptionValues.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/system/msgbox.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Backuper;
class DrawnProgressBar;
class CTooltip;
class CheckBox;
class ClikpadButton;
class ComboBox;
class Frame;
class Label;
class ListBox;
class OptionButton;
class PictureBox;
class TEGDESK;
class TextBox;

// The options window: estimate defaults, company details, map and weather,
// fonts, print copies, automatic copies, and backup and restore by hand.
class frmOptions : public QWidget, public Forms::UnloadQuery, public Forms::UnloadCode {
    Q_OBJECT
public:
    // Whenever it is unloaded, the end of the run included; once, though
    // the close box and the unload both come. Asks nothing.
    void runUnloadCode() override;
    // Unloaded by code, which the end of the run alone does: as
    // runUnloadCode, but a running copy is never taken from under it. The
    // copy stops after its file and the window goes once it has, bringing
    // back no estimate and reading no settings into it.
    bool queryUnloadByCode() override;
    // What outlives an unload: the change flags, the saved copies of the
    // settings a declined change puts back, and the progress bar's count.
    struct State {
        QString mCallingForm;
        bool mNumberinginiRestored = false;
        bool mAutoFlashBidChanged = false, mAutoFlashDataChanged = false;
        bool mPersonalInfoChanged = false, mEmailChanged = false;
        bool mWeatherProviderChanged = false, mDefaultCityChanged = false;
        bool mMapProviderChanged = false, mStateChanged = false;
        bool mSquaresRoundingChanged = false, mMaterialRoundingChanged = false, mBidPriceRoundingChanged = false;
        bool mSalesTaxChanged = false, mSalesTaxRateChanged = false;
        bool mPayrollTaxChanged = false, mPayrollTaxRateChanged = false;
        bool mProfitChanged = false, mOverheadChanged = false;
        bool mValleyWasteTextChanged = false, mValleyWasteChanged = false;
        bool mHipWasteTextChanged = false, mHipWasteChanged = false;
        bool mRakeWasteTextChanged = false, mRakeWasteChanged = false;
        bool mCheckUpdatesChanged = false, mFixedFontChanged = false, mFontSizeChanged = false;
        bool mPrintCopiesChanged = false;
        bool mPayrollSaved = false, mPayrollRateRefused = false;
        // A high rate the user answered No to, as the box holds it: a save
        // asks about it again and never writes it unconfirmed.
        QString mDeclinedSalesTaxRate, mDeclinedPayrollRate;

        bool mSavedAddSalesTax = false;
        QString mSavedMapProvider, mSavedWeatherProvider, mSavedDefaultCity, mSavedMapStateText;
        bool mSavedRoundUpMaterials = false, mSavedRoundUpBidPrice = false, mSavedRoundUpSquares = false;
        bool mSavedAddForValleyWaste = false, mSavedAddForHipWaste = false, mSavedAddForRakeWaste = false;
        Currency mSavedRakeWaste;
        bool mSavedAutoFlashBid = false, mSavedAutoFlashData = false, mSavedAutoCheck = false;
        QString mSavedFixedFontName;

        qint32 mProgressCount = 0;
    };
    static State &state();

    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // Frame and layout.
    void ManagePics(const QString &name);
    void GetHelp(int context);
    static int CenterLabel(const QWidget *label, const QWidget *panel);
    // The key filter of the number boxes: digits, Backspace, Enter, "-" and
    // "." pass, any other key is dropped with a beep. A waste box then drops
    // "." and a "-" into fewer than 5 characters; a rate box a second ".".
    enum class NumberBox { Waste, Rate };
    void numberKey(int &KeyAscii, TextBox *box, NumberBox kind);
    // The box's text without its selection: what stays when a key is typed.
    static QString keptText(const TextBox *box);
    static void refuseKey(int &KeyAscii, TextBox *box);
    static bool DirExists(const QString &path);
    static bool FolderExists(const QString &path) { return DirExists(path); }
    void FormatProgressBar();
    void SetProgressRange(qint32 min, qint32 max);
    void SetProgressValue(qint32 value);
    void SetProgressBarRange(qint32 min, qint32 max) { SetProgressRange(min, max); }
    void SetProgressBarValue(qint32 value) { SetProgressValue(value); }
    QString currentTab() const { return mCurrentTab; }

    // Print copies.
    void GetPrintCopies();
    void SavePrintCopies();

    // Estimate defaults.
    void SaveWasteRounding();
    void SaveTaxOverheadProfit();
    void SaveSquaresRounding();
    void SaveRoundMaterials();
    void SaveRoundBidPrice();
    int CanSaveValleyWaste();
    int CanSaveHipWaste();
    int CanSaveRakeWaste();
    bool SaveValleyWaste();
    bool SaveHipWaste();
    bool SaveRakeWaste();
    void SaveSalesTax();
    void SavePayRollTax();
    void SaveProfit();
    void SaveOverHead();

    // The other topics.
    void SaveCustomerInfoSettings();
    void SaveMapSetting();
    void SaveWeatherProvider();
    void SaveDefaultCity();
    void SaveCboState();
    void FillComboWithStates();
    void LoadFontSize();
    void GetCboFontIndex();
    void GetFixedWithFontName();
    void SaveFixedWidthFont();
    void SaveFixedWidthFontIndex();
    void SaveAutoProgramUpdates();
    void SaveFlashDriveData();

    // Backup and restore.
    void cmdBackUpDataFiles_Click();
    void cmdBackUpBidFiles_Click();
    void cmdRestoreDataFiles_Click();
    void cmdRestoreBidFiles_Click();
    QString GetUsbDriveLetter(const QString &folderName);
    QString GetRestoreUsbDriveLetterDataFiles();
    QString GetRestoreUsbDriveLetterBids();

    // Saving and closing.
    void cmdSave_Click();
    void cmdCancel_Click();

    static QStringList stateRows();
    // The state list's row that shows the state code in force: the stored
    // position when it holds that code, else the code's own row; -1 for a
    // code the list lacks.
    static int stateRowOf(const QString &code, int storedIndex);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearEmptyPictures();
    State &st;
    bool mLoading = false;
    bool mRefilling = false; // the settings a restore brought are being shown
    bool mUnloadCodeRan = false;
    QString mCurrentTab;
    std::unique_ptr<CTooltip> mTooltip;
    bool mTipShown = false;
    int mExampleTop = 0;
    std::unique_ptr<DrawnProgressBar> mProgressBar;
    QString mCopyKind;
    int mRunCopied = 0;
    int mRunErrors = 0;
    // A restore's files by name: the one being copied, those that arrived
    // whole, those that failed and those left as the computer had them.
    QString mRunFile;
    QStringList mRunArrived, mRunFailed, mRunLeft;
    bool mCloseAfterRun = false;
    bool mGoesWithProgram = false;
    bool mCloseConfirmed = false;
    // While a save writes the settings in one rewrite: the copy to the flash
    // drive waits for the file to be written.
    bool mBatchOpen = false;
    bool mCopyDue = false;
    // The values the estimate last worked its figures out with at this
    // window's asking (or as the window opened).
    OptionValues mShownWith;
    // What leaving a box saved, topic by topic: the keys as the file held
    // them and the values in force before, for a close without Save.
    enum class LeaveTopic { SalesTax, Payroll, Personal };
    struct KeyWas {
        QString section, key;
        bool had = false;
        QString value;
        bool sectionHad = true;
    };
    struct LeaveSave {
        LeaveTopic topic;
        OptionValues before;
        bool savedAdd = false;
        QList<KeyWas> keys;
    };
    QList<LeaveSave> mLeaveSaves;
    int mRecordingLeave = -1;
    // No to going on without a payroll rate: leaving the box asks no more
    // until the tick or the rate changes.
    bool mPayrollMissingDeclined = false;

    PictureBox *picLeft, *picBottom, *picBtmMsg;
    Label *lblSelect;
    QList<ClikpadButton *> cmdTab;     // 1..6, element 0 unused
    QList<PictureBox *> picTab;        // 1..6, element 0 unused
    Label *lblPersonal, *lblRoundWaste, *lblMapWeather, *lblProfitTax, *lblFlashDrive, *lblMisc;
    ClikpadButton *cmdHelp, *cmdSave, *cmdCancel;
    Backuper *backuper;

    // Tab 1.
    TextBox *txtFirstName, *txtLastName, *txtCompanyName, *txtAddress, *txtCity2, *txtState, *txtZip2, *txtEmail;
    // Tab 2.
    QList<OptionButton *> OptRoundMaterials, OptRoundBidPrice, OptRoundTotalSquares;
    CheckBox *ckValleyWaste, *ckHipWaste, *ckRakeWaste;
    TextBox *txtValleyWaste, *txtHipWaste, *txtRakeWaste;
    PictureBox *Picture1, *Picture2, *Picture3, *Picture4;
    // Tab 3.
    QList<OptionButton *> OptMapToUse, OptWeather;
    TextBox *txtMapCity;
    ComboBox *cboState;
    OptionButton *OptViewMap, *OptViewWeather;
    ClikpadButton *cmdView;
    PictureBox *imgGoogle, *imgYahoo, *imgMapquest, *imgGoogleWeather, *imgYahooWeather, *imgWeatherBug;
    // Tab 4.
    CheckBox *ckSalesTax, *ckPayrollTax;
    TextBox *txtTaxRate, *txtPayRollTaxRate, *txtProfit, *txtOverHead;
    Label *lblTaxRatePercent, *lblPayrollTax, *lblProfit, *lbOverHead, *lblDetailCostOnly;
    // Tab 5.
    CheckBox *chkOverwriteIfChangeBackupBid, *chkOverwriteIfChangeBackupData, *chkOverwriteIfChangeRestoreBid,
        *chkOverwriteIfChangeRestoreData;
    ClikpadButton *cmdBackUpBidFiles, *cmdBackUpDataFiles, *cmdRestoreBidFiles, *cmdRestoreDataFiles;
    CheckBox *ckAutoUpDateBidFiles, *CkAutoUpdateDataFiles;
    Label *lblbackupBidFiles, *lblBackupDataFiles, *lblRestoreBids, *lblRestoreData;
    ListBox *Log;
    PictureBox *picProgressBar, *picProgress, *imgBigFlash;
    Label *lblFile, *lblBack, *lblFace;
    // Tab 6.
    ComboBox *cboFixedFont, *cboSize;
    Label *lblExample;
    CheckBox *ckCheckForUpdates;
    TextBox *txtProposalCopies, *txtChangerOrderCopies, *txtInvoiceCopies, *txtLetterCopies, *txtCertCopies;
    PictureBox *imgPrinter, *imgCopy1, *imgcopy2, *imgCopy3;

    // Building (frmOptions_layout.cpp).
    void buildFrame();
    void buildTab1(QWidget *p);
    void buildTab2(QWidget *p);
    void buildTab3(QWidget *p);
    void buildTab4(QWidget *p);
    void buildTab5(QWidget *p);
    void buildTab6(QWidget *p);
    void connectTopics();
    void connectEstimateDefaults();

    // Loading (frmOptions.cpp).
    void keepChangeMarks();
    QList<bool *> changeMarks();
    void Form_Load();
    void FormLoadSettings();
    void takeSavedCopies();
    void showTaxes();
    void showFixedFont();
    // The boxes, options and saved copies as after a fresh load, with no
    // change marks.
    void showSettingsInForce();
    void loadPictures();
    void SetLabelText();
    void FormSize();
    void placeTabPanel(int k);
    QWidget *headingOf(int k) const;
    void cmdView_Click();
    void showTip(QWidget *control);
    void hideTip();

    // Shared by the save routines.
    // A text key is written whenever its text differs from the file's; a
    // number key only when it stands for another number.
    void writeSetting(const QString &section, const QString &key, const QString &value);
    void writeNumberSetting(const QString &section, const QString &key, const QString &value);
    void writeChangedSetting(const QString &section, const QString &key, const QString &value, bool number);
    QString readSetting(const QString &section, const QString &key, const QString &defaultValue);
    // What the window read: per settings key, the value a save of the window
    // as it showed it writes (the file's own for a key it shows none of), none
    // for a key the file lacked. A save writes only the keys whose value
    // differs from it, and is judged against it where another program changed
    // the file meanwhile: a key only that program changed keeps its value, one
    // both changed is asked about. Taken when the window shows the settings,
    // kept up by each save.
    QHash<QString, std::optional<QString>> mRead;
    // Per key, the value the file held as the window read it, which another
    // program's change is told from: the file's own where it said in other
    // words what the window shows (a number as "5.00", a switch as "-1", a
    // key missing for its default) or where an open job's value is shown;
    // the one shown where the file held another value of a setting read
    // from it (changed since the program read it).
    QHash<QString, std::optional<QString>> mFileRead;
    // The keys the save under way writes, as written and as the file then
    // holds them, for mRead and mFileRead once they are written.
    QHash<QString, std::optional<QString>> mWriting, mWritingFile;
    struct ShownSetting {
        QString section, key, value;
        // The value in force came from the file, not from an open job's own
        // (which the estimate defaults may be).
        bool fromFile = true;
        // Typed as the user likes it: compared as text alone.
        bool text = false;
    };
    void takeRead();
    std::optional<QString> readValue(const QString &section, const QString &key) const;
    std::optional<QString> fileReadValue(const QString &section, const QString &key) const;
    void shownEstimateSettings(QList<ShownSetting> &out) const;
    void shownTopicSettings(QList<ShownSetting> &out) const;
    // A key the save under way writes (none: removes).
    void noteWriting(const QString &section, const QString &key, const std::optional<QString> &value,
                     const std::optional<QString> &held);
    void settingsCopy();
    void sendBackTo(const QString &tab, QWidget *box);
    // The focus is moving, or has moved, to that button: a box left for
    // Save or Cancel saves nothing of its own.
    bool focusGoesTo(const QWidget *button) const;

    // Estimate defaults (frmOptions_estimate.cpp).
    void OptRoundTotalSquares_Click(int Index);
    void OptRoundMaterials_Click(int Index);
    void OptRoundBidPrice_Click(int Index);
    void wasteCheck_Click(CheckBox *box, TextBox *text, bool &addFlag, bool &mark);
    void wasteKeyPress(int &KeyAscii, TextBox *box, bool &mark);
    void highWasteQuestion(TextBox *box, const QString &kind, const QString &lower);
    void txtValleyWaste_Change();
    void txtRakeWaste_Change();
    int canSaveWaste(CheckBox *box, TextBox *text, const QString &kind, const QString &title);
    void ckSalesTax_Click();
    void ckPayrollTax_Click();
    void rateKeyPress(int &KeyAscii, TextBox *box, bool &mark);
    static void noteRateAnswer(MsgBoxResult answer, TextBox *box, QString &declined);
    static bool declinedRateKept(TextBox *box, QString &declined, const QString &question);
    QString highSalesTaxQuestion() const;
    QString highPayrollTaxQuestion() const;
    void txtTaxRate_Change();
    void txtPayRollTaxRate_Change();
    void txtProfit_Change();
    void txtOverHead_Change();
    void txtTaxRate_Validate(bool &Cancel);
    void txtPayRollTaxRate_Validate(bool &Cancel);
    void showRate(Label *label, TextBox *box, bool visible);
    void recapRate(int row, Currency rate);
    // The loaded estimate works its figures out again; the values it used
    // are noted.
    void recalcEstimate();

    // Other topics (frmOptions_topics.cpp).
    void personal_Change(bool email);
    void txtEmail_LostFocus();
    void OptMapToUse_Click(int Index);
    void OptWeather_Click(int Index);
    // The providers chosen in the window, saved or not.
    QString chosenMapProvider() const;
    QString chosenWeatherProvider() const;
    void txtMapCity_Change();
    void cboState_Click();
    void cboFixedFont_Click();
    void cboSize_Click();
    void ckCheckForUpdates_Click();
    void ckAutoUpDateBidFiles_Click();
    void CkAutoUpdateDataFiles_Click();
    void copies_KeyPress(int &KeyAscii);
    void copies_LostFocus(TextBox *box);

    // Backup and restore (frmOptions_backup.cpp).
    void BackupEmailedDocuments(const QString &drive);
    void RestoreEmailedDocuments(const QString &drivePath);
    void prepareRun(const QString &source, const QString &target, const QStringList &types, bool excludeRecent,
                    bool recursion, CheckBox *overwrite);
    bool freeSpaceAllows(const QString &drive);
    // False when the window is to close at the end of the copy.
    bool runCopy();
    // A backup or restore button's command, and the close the user asked
    // for during its copy.
    void runCommand(void (frmOptions::*command)());
    void stopCopy();
    void startRestoreRecord();
    void setBackupButtonsEnabled(bool on);
    void driveMissingBox();
    void Backuper_FilesCounted(int NumberOfFiles);
    void Backuper_FileChange(int FileNumber, const QString &FileName, qint64 FileSize);
    void Backuper_BackupFinished(int Copied, int Error, int Ignored);
    void Backuper_ErrorFound(int Number, const QString &Description);
    void Backuper_ProgressChange();
    // A restore stopped before its end or with files that failed: what came
    // back and what did not, and the settings reloaded only when their file
    // came whole.
    void restoreNotWhole(const QString &documents, const QString &again, const QStringList &left);
    // A restore that left files the computer had, not overwriting them:
    // which, and how to take the drive's copies.
    void restoreLeftFiles(const QString &what, const QString &frame, const QStringList &left);
    void useRestoredSettings();

    // Putting settings back (frmOptions_putback.cpp).
    // Runs steps with the settings file written once at their end (inside
    // another such run, the outer one writes). When the file cannot be
    // written, the user is told why, the values in force go back to what the
    // file holds, the change marks to what they were before the steps, the
    // window keeps what the user chose, and false returns.
    bool saveAsOneRewrite(const std::function<void()> &steps);
    // The values a click sets at once back to those last saved.
    void putBackUnsaved();
    // Brings the other windows in line with the values in force: their
    // figures may come from the values before, or from those the estimate
    // last worked with.
    void followPutBack(const OptionValues &before);
    void followEstimate(const OptionValues &before);
    void followCosting(const OptionValues &before);
    // The tax topics as they were saved, in memory and in the window.
    void forgetTaxes();
    // A save made by leaving a box: kept by Save or a Yes to its closing
    // question, put back by any other close.
    void saveOnLeaving(LeaveTopic topic, const std::function<void()> &steps);
    void recordKeyBefore(const QString &section, const QString &key);
    // Every topic (or one) as the file and the values in force held it
    // before leaving its box saved it.
    void putBackLeaveSaves();
    void putBackLeaveSave(LeaveTopic topic);
    void keepLeaveSave(LeaveTopic topic);
    // The topics saved on leaving are asked about again by the close box.
    void markLeaveSavesForClosing();

    // Saving and closing (frmOptions_close.cpp).
    bool saveSteps();
    // Whether any topic is marked changed: Save has something to write.
    bool topicChanged() const;
    void Form_QueryUnload(bool &Cancel);
    void Form_Unload();
    // The window Options was opened from comes back to the front; the
    // estimate when no other window opened it.
    static void backToOpener(const QString &opener);
};
