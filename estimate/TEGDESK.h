#pragma once

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class ClikpadButton;
class ComboBox;
class HTMLHelp;
class Label;
class QAction;
class QDialog;
class QFrame;
class QLabel;
class TextBox;
class cRecentFiles;

// The estimate window, one for the whole run. Loading builds it without
// showing it; setVisible(true) or Show() brings it up.
class TEGDESK : public QMainWindow {
    Q_OBJECT
public:
    explicit TEGDESK(QWidget *parent = nullptr);
    ~TEGDESK() override;

    // Makes the window visible and brings it to the front.
    void Show();

    // How a window is shown modally: exec() unless a test replaces it.
    using ModalRunner = std::function<void(QDialog *)>;
    static void setModalRunner(ModalRunner runner);
    static void runModal(QDialog *dialog);

    // The first start: hides this window, shows the quick-start guide
    // modally and comes back when the guide is closed.
    void FirstStart();

    QAction *xxmnuHelpIndex;
    QAction *xxmnuSearhHelp;
    QAction *xxmnuAbout;
    QAction *xxmnuLicenseAgreement;
    QAction *xxmnuQuickStart;
    QAction *xxmnuSysInformation;

    TextBox *txtAddress;
    TextBox *txtCity;
    TextBox *txtState;
    TextBox *txtJobAddress;
    TextBox *txtJobCity;
    TextBox *txtJobState;
    ComboBox *CboTemplates;
    // The toolbar buttons by their numbers; element 10 is the map button.
    // Numbers the shell does not carry yet are null.
    QList<ClikpadButton *> cmdToolBar;

    void cmdToolBar_Click(int index);

    // The notice panel, hidden until a notice is shown.
    QFrame *picBtmMsg;
    QFrame *picTipBorder;
    Label *lblMsg;

    void xxmnuHelpIndex_Click();
    void xxmnuSearhHelp_Click();
    void xxmnuAbout_Click();
    void xxmnuLicenseAgreement_Click();
    void xxmnuQuickStart_Click();
    void xxmnuSysInformation_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<cRecentFiles> m_recentFiles;
    std::unique_ptr<HTMLHelp> mHelp;
    bool m_firstStartDone = false;

    void Form_Initialize();
    void Form_Load();
    void buildMenus();
    void buildNoticePanel(QWidget *area);
    void MakeCompCurrentInCbo();
    void showHelpPage(bool search);
};
