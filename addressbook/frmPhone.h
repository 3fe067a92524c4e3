#pragma once

#include "addressbook/CustomerRecord.h"
#include "app/globals.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/controls.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class CTooltip;
class ClikpadButton;
class Frame;
class HTMLHelp;
class Label;
class ListBox;
class OptionButton;
class PictureBox;
class QFrame;
class TextBox;

// The address book: the contacts of one view in a sorted list, the chosen
// contact's boxes, and the commands that keep Customer.dat. The estimate
// window also drives it hidden while it saves an estimate.
class frmPhone : public QDialog, public KeyPreviewForm, public Forms::UnloadCode {
    Q_OBJECT
public:
    // Asks once about a typed contact that is not in the file; false keeps it
    // there (Cancel, or a save that did not write it).
    bool askToSaveContact();
    explicit frmPhone(QWidget *parent = nullptr);
    ~frmPhone() override;
    // Whenever it is unloaded, the end of the run included; once, though
    // the close box and the unload both come. Asks nothing.
    void runUnloadCode() override;

    // Loads the window without showing it; null when it closed itself while
    // loading (a screen too small, an address book file it cannot use).
    static frmPhone *Load();
    // Records the opener, whom closing shows again, and shows the window.
    static frmPhone *ShowFrom(const QString &caller);
    // The estimate window's address-book command: the view of its save-by
    // mode, the estimate hidden until the address book closes.
    static frmPhone *OpenFromEstimate(QWidget *estimate);

    // The estimate's save takes the address book away to file its customer
    // through a hidden book of its own. A book the user had (shown, or
    // hidden behind the e-mail window it opened) comes back as it was, with
    // its view and opener, when the save is over, whether it wrote or not.
    class KeptBook {
    public:
        explicit KeptBook(const frmPhone *book);
        ~KeptBook();
        KeptBook(const KeptBook &) = delete;
        KeptBook &operator=(const KeptBook &) = delete;

    private:
        bool m_kept = false;
        bool m_shown = false;
        QString m_caller;
        int m_view = 0;
        QPointer<QWidget> m_behind;
    };
    // False when the window closed itself while loading.
    bool Usable() const { return !mUnusable; }

    // Send Email hands the address to the e-mail window through this hook,
    // which that window installs; without it nothing opens.
    using EmailHook = std::function<void(const QString &recipient, QWidget *owner)>;
    static void setEmailHook(EmailHook hook);

    // The views: 0 company, 1 last name, 2 suppliers/subcontractors, 3 personal.
    static QString CategoryOf(int view);
    // Whether the list of a view shows the record (live, its name field
    // filled, its category that of the view).
    static bool Listed(const CustomerRecord &record, int view);
    static QString RowText(const CustomerRecord &record, int view);

    // "Save", "New" or "Update" presses that button; other texts do nothing.
    void clickCommandButtons(const QString &ButtonToClick);
    void SelectAddressBookEntry();

    Label *Label13;
    Label *Label14;
    TextBox *txtFind;
    ClikpadButton *cmdEdit;
    ListBox *lstEmployee;
    Frame *Frame1;
    OptionButton *optLastName;
    OptionButton *optCompany;
    OptionButton *optSupplier;
    OptionButton *optPersonal;
    // The pictures beside the view options, in the order of the view numbers.
    QList<PictureBox *> imgView;
    // Only element 2 exists: the contact panel.
    QList<PictureBox *> Picture1;
    PictureBox *imgContact;
    QList<Label *> lblContact;
    TextBox *txtDate;
    TextBox *txtCompany;
    TextBox *txtLastName;
    TextBox *txtFirstName;
    TextBox *txtStreet;
    TextBox *txtCity;
    TextBox *txtState;
    TextBox *txtZip;
    TextBox *txtPhone;
    TextBox *txtWPhone;
    TextBox *txtCell;
    TextBox *txtPager;
    TextBox *txtFax;
    TextBox *txtEmail;
    TextBox *txtNotes;
    Label *lblZip;
    ClikpadButton *cmdEmail;
    ClikpadButton *cmdInsert;
    ClikpadButton *cmdMap;
    QFrame *Line1 = nullptr;
    ClikpadButton *cmdHelp;
    ClikpadButton *cmdDelete;
    ClikpadButton *cmdNew;
    ClikpadButton *cmdSave;
    ClikpadButton *cmdExit;

    // The record buffer and its record number.
    CustomerRecord mRecord;
    qint32 mRecordNumber = 0;

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

    void LoadMyFile();
    void AddtoList(qint32 recordNumber);
    void ReadSelectedRecord();
    void DisplayData();
    void SaveData();
    void WriteRecord();
    // False when the file could not be written (the user has been told).
    bool ActionToPerform();
    void ClearTextBoxes();
    void sFormActivate();
    void cmdNew_click();
    bool update();
    void PGetMap();
    void GetHelp(int contextId);
    void SaveSettingValues();
    void FormSize();

    void cmdSave_Click();
    void cmdEdit_Click() { update(); }
    void cmdDelete_Click();
    void cmdExit_Click();
    void cmdInsert_Click();
    void cmdEmail_Click();
    void cmdMap_Click();
    void cmdHelp_Click() { GetHelp(27); }
    void lstEmployee_DblClick();
    void txtFind_Change();
    void txtDate_DblClick();
    void optView_Click(int view);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<CTooltip> mDateTip;
    bool mDateTipShown = false;
    std::unique_ptr<HTMLHelp> mHelp;
    bool mUnusable = false;
    bool mLoading = false;
    bool mUnloadCodeRan = false;
    // Shown to the user at least once: not a save's hidden book.
    bool mUsersBook = false;
    // The e-mail window its Send Email opened: the book, hidden behind it,
    // comes back when it goes, whoever opened an e-mail window meanwhile.
    QPointer<QWidget> mBehind;
    void comeBackAfter(QWidget *window);
    // Every record of the file by record number - 1, as last read or written
    // (those read for the list hold only its fields), once the list is read.
    QList<CustomerRecord> mRecords;
    // A save's hidden window reads no list: it looks up the one contact it
    // files, and lists only that one (or the one it adds).
    bool mListLoaded = false;
    qint32 mLookedUpNumber = 0;
    CustomerRecord mLookedUp;
    QStringList mLookedUpKey;
    CustomerRecord *known(qint32 recordNumber);
    void deferList();
    struct KeyField;
    void lookUpLastMatch(const QList<KeyField> &key);

    void buildControls();
    void buildContactPanel();
    void buildViewFrame();
    void connectHandlers();
    void Form_Load();
    void firstloadsub();
    void Form_Unload();
    void makeWider();
    void tickView(int view);
    // The view this window shows and files new contacts under: its own,
    // whatever view the e-mail window's list shows meanwhile.
    int mView = 0;
    int view() const { return mView; }
    QList<TextBox *> contactBoxes() const;
    // The record the boxes were read from or last written to; 0 while they
    // hold a new contact or none. A save writes this record or a new one.
    qint32 mShownRecord = 0;
    // That record as the boxes were read from it or last written to it: a
    // Save writes only the fields the boxes changed since, over what another
    // program saved in the record meanwhile.
    CustomerRecord mShownAsRead;
    // The boxes into record n (an update); false when nothing was written.
    bool updateContact(qint32 n);
    bool deleteContact(qint32 n);
    void showTheirs(qint32 n, const CustomerRecord &now);
    // The boxes as a new contact, its row chosen.
    void addContact();
    // The contact boxes as last shown from the file or written to it.
    QStringList mStoredContact;
    QStringList contactTexts() const;
    void markContactStored() { mStoredContact = contactTexts(); }
    // Typed changes that Save would keep and the file does not hold yet.
    bool contactEdited() const;
    // Before the boxes take another contact or none; false: they stay.
    bool mayReplaceContact();
    // The list row of a record; -1 when it has none.
    int rowOfRecord(qint32 recordNumber) const;
    void symbolFilter_KeyPress(int &KeyAscii);
    void txtPhone_KeyPress(int &KeyAscii);
    void insertIntoEstimate();
    void reportError(const QString &procedure, int line, int number, const QString &description);
};
