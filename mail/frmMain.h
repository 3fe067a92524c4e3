#pragma once

class QFrame;

#include "addressbook/CustomerRecord.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/controls.h"
#include "platform/system/smtp.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

class CTooltip;
class CheckBox;
class ClikpadButton;
class ComboBox;
class Frame;
class Grabpane;
class HtmlEditor;
class Label;
class ListBox;
class OptionButton;
class PictureBox;
class QProgressBar;
class TextBox;
class cInifile;

// The e-mail window: recipients picked from the address book, a formatted
// message with pictures and attachments, sent one message per address
// through the user's own mail server.
class frmMain : public QWidget, public KeyPreviewForm, public Forms::UnloadCode {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;
    // Whenever code unloads it, the end of the run included. Asks nothing.
    void runUnloadCode() override;

    static constexpr int DesignWidth = 12705;
    static constexpr int DesignHeight = 10965;

    // The window, loaded when it is not; null when it refused to open.
    static frmMain *Load();

    // --- frame, settings and SMTP panel
    PictureBox *PicTop;
    Frame *Frame2;
    TextBox *txtFromEmail;
    TextBox *txtFromName;
    TextBox *txtTo;
    TextBox *txtCc;
    TextBox *txtBcc;
    TextBox *txtReplyTo;
    ClikpadButton *cmdSMTP;
    CheckBox *ckCcToSender;
    PictureBox *imgWebConnection;
    Label *lblSubject;
    TextBox *txtSubject;
    Label *lblAttachments;
    TextBox *txtAttach;
    ClikpadButton *cmdBrowse;
    ClikpadButton *cmdClear;
    PictureBox *PicSMTP;
    QFrame *mSmtpBorder = nullptr;
    TextBox *textServer;
    CheckBox *chkAuth;
    TextBox *textUser;
    TextBox *textPassword;
    CheckBox *chkSSL;
    TextBox *txtPort;
    TextBox *txtStarttlis;
    ClikpadButton *cmdHidePic;
    PictureBox *picBottom;
    QProgressBar *pgBar;
    Label *lblStatus;
    ClikpadButton *cmdAddressBook;
    ClikpadButton *cmdCancel;
    QTimer *Timer1;
    QTimer *Timer2;
    PictureBox *Picture2;
    Grabpane *Grabpane1;
    Label *lblDontRemove;

    // --- editor toolbar and editor
    ComboBox *cboFont;
    ComboBox *cboSize;
    ClikpadButton *cmdBold;
    ClikpadButton *cmdItalic;
    ClikpadButton *cmdUnderline;
    ClikpadButton *cmdColor;
    ClikpadButton *cmdInserPic;
    ClikpadButton *cmdCamera;
    ClikpadButton *cmdAddPrices;
    ClikpadButton *cmdSend;
    HtmlEditor *htmlEditor;

    // --- address list
    Frame *PicSort;
    OptionButton *optLastName;
    OptionButton *optCompany;
    OptionButton *optSupplier;
    OptionButton *optPersonal;
    QList<PictureBox *> imgView;      // by view number
    TextBox *txtFind;
    ListBox *lstEmployee;
    ClikpadButton *cmdEdit;
    PictureBox *Picture3;
    OptionButton *optToEmail;
    OptionButton *optToCCEmail;
    OptionButton *optToBccEmail;
    Label *Label5;

    // Public members other windows use.
    QString mAttachmentName;
    QString mfName;
    QStringList mAttachmentList{QString()};   // ends with one empty slot
    void AddAttachment();
    void AddAttachments();
    void InsertImage();

    // Settings.
    void LoadSettingValues();
    void SaveSettingValues();
    // The keyring entry of the server and user typed.
    QString passwordKey() const;
    // A server or user is named, so the keyring may hold an entry.
    bool hasPasswordKey() const;
    // Keeps the password typed in the keyring or, while none answers, in the
    // settings file (the TextPassWord key of ini), made readable by its owner
    // only; the status line says where it is while it is in the file.
    void keepPassword(cInifile &ini);
    // The same at once, when the password was changed since it was last kept.
    void keepChangedPassword();
    void tellKeyringMissing();
    // A subject or text typed and not sent.
    bool messageTyped() const;
    // True when nothing typed would be lost, or the user chose to lose it (No).
    bool mayDropMessage();
    // Closes without asking: the window's own closes.
    void closeQuietly();

    // Frame.
    void cmdSMTP_Click();
    void cmdHidePic_Click() { cmdSMTP_Click(); }
    void Timer1_Timer();
    void Timer2_Timer();
    void chkAuth_Click();
    void cmdAddressBook_Click();
    void FormSize();
    void Form_KeyUp(int &KeyCode, int Shift) override;

    // Editor, attachments and prices.
    void cboFont_Click();
    void cboSize_Click();
    void cmdBold_Click();
    void cmdItalic_Click();
    void cmdUnderline_Click();
    void cmdColor_Click();
    void cmdInserPic_Click();
    void cmdCamera_Click();
    void cmdAddPrices_Click();
    void cmdClear_Click();
    QString OpenColorDialog();
    static QString ColorToHexString(const QColor &color);
    // The price lines of the estimate, or empty when it has no price.
    static QString PriceLinesHtml();

    // Address list.
    void firstloadsub();
    void LoadMyFile();
    void AddtoList(qint32 recordNumber);
    void optView_Click(int view);
    bool update();
    void sFormActivate();
    void ReadSelectedContact();
    void DisplayData();
    void txtFind_Change();
    void lstEmployee_DblClick() { update(); }

    // Sending.
    void cmdSend_Click();
    void cmdCancel_Click();
    static QStringList SplitEx(const QString &text, const QString &separators);
    static int strpbrk(const QString &text, int start, const QString &set);
    static void fnTrim(QString &text, const QString &set);
    // Algorithm of the Send command: the addresses of To, Cc and Bcc.
    static QString AddressList(const QString &to, const QString &cc, const QString &bcc,
                               const QString &sender, bool ccToSender);
    // The HTML part: a page around the editor's body.
    static QString MessageHtml(const QString &subject, const QString &body);
    static void WriteToErrorLog(const QString &errorText);
    bool IsSending() const { return m_sending; }
    SmtpClient *smtpClient() const { return m_oSmtp; }

    void m_oSmtp_OnConnected();
    void m_oSmtp_OnAuthenticated();
    void m_oSmtp_OnSending(qint64 sent, qint64 total);
    void m_oSmtp_OnClosed();
    void m_oSmtp_OnError(int code, const QString &description);

    // The balloon tips: the control under the mouse, the control the tip
    // points at, its title and text.
    struct Tip {
        QWidget *control;
        QWidget *anchor;
        QString title;
        QString text;
    };
    QList<Tip> Tips() const;
    void placeSmtpPanel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildDestination();
    void buildSmtpPanel();
    void buildAddressList();
    void buildToolbar();
    void buildBottom();
    void connectHandlers();
    void setTips();
    QList<QWidget *> backgrounds() const;
    void Form_Load();
    void Form_Unload();
    // The settings written, a running transfer stopped, the opener shown;
    // once, though the close box and the unload both come.
    void unloadOnce(bool saveSettings);
    void FitEditor();
    void tickView(int view);
    void SendToRecipients(const QString &addressList);
    void sendNext();
    void transferEnded();
    void endSending();
    bool prepareMessage();
    void reportError(const QString &procedure, int line, int number, const QString &description);

    std::unique_ptr<cInifile> mIni;
    std::unique_ptr<CTooltip> mTooltip;
    SmtpClient *m_oSmtp = nullptr;
    MailMessage m_message;
    bool m_bSendDone = false;
    bool m_bSendCancelled = false;
    bool m_bSendFailed = false;
    QString m_sSendError;
    bool m_sending = false;
    bool m_closeRequested = false;
    bool m_anyDelivered = false;
    QStringList m_parts;
    int m_nextPart = 0;
    QString m_currentAddress;
    QString m_addressList;
    QString m_summary;
    // Who opened the window, by name, and that very window: closing shows
    // it again only while it is the one that opened this window.
    QString m_opener;
    QPointer<QWidget> m_openerWindow;
    void noteOpener();
    bool m_unusable = false;
    bool m_unloaded = false;
    bool m_firstUserClick = true;
    // The password is in the settings file: no keyring took it.
    bool mPasswordLeftInFile = false;
    bool mKeyringMissingTold = false;
    QString m_keptPassword;   // server, user and password last kept
    // The subject and text as loaded or last sent: anything else was typed.
    QString m_keptSubject;
    QString m_keptBody;
    bool m_quietClose = false;
    bool m_firstPasswordClick = true;
    bool mTipShown = false;
    QList<QColor> mCustomColors;
    // The view whose contacts the list holds, and their records.
    int m_view = 0;
    QList<CustomerRecord> mRecords;
    CustomerRecord mRecord;
};
