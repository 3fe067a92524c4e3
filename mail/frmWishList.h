#pragma once

#include <QDialog>
#include <memory>

class ClikpadButton;
class HTMLHelp;
class Label;
class PictureBox;
class TextBox;
class QPlainTextEdit;
class SmtpClient;

// Send Recommendations or Ideas: a message to the maker with a short
// report on the program and the machine.
class frmWishList : public QDialog {
    Q_OBJECT
public:
    explicit frmWishList(QWidget *parent = nullptr);
    ~frmWishList() override;

    static constexpr int DesignWidth = 9600;
    static constexpr int DesignHeight = 6285;

    PictureBox *imgIdea;
    Label *Label2;
    Label *lblSuggestions;
    Label *Label3;
    TextBox *txtEmail;
    QPlainTextEdit *txtToSend;
    Label *Label1;
    Label *lblStatus;
    Label *lblError;
    ClikpadButton *cmdHelp;
    ClikpadButton *cmdSend;
    ClikpadButton *cmdExit;
    QWidget *picBtmMsg;

    bool mTextTyped = false;

    // The mail's subject and body as they would be sent now.
    static QString Subject();
    QString Body() const;
    // True when the mail went out.
    bool SendWishList(const QString &body);
    void GetHelp(int contextId);

    bool cmdSend_Click();
    void cmdExit_Click() { close(); }
    void cmdHelp_Click() { GetHelp(138); }
    // Appends EmailError.log's items, one a line.
    void AppendErrorLog();
    bool sending() const { return mSending; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override { close(); }

private:
    void Form_Load();
    bool mayClose();
    std::unique_ptr<HTMLHelp> mHelp;
    bool mSent = false;
    // While a send waits for the mail server, and a message the user chose
    // to drop meanwhile.
    bool mSending = false;
    bool mDropped = false;
    SmtpClient *mClient = nullptr;
};
