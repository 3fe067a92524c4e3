#pragma once

#include "platform/help/helpviewer.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

// The help-file object a window keeps: it checks and resolves the help file,
// then asks the help viewer to show a topic, the contents, index or search,
// a keyword or link lookup, or a pop-up. Its messages are titled
// "HTML Help Class". CallingForm is the calling window, or nullptr for none.
class HTMLHelp {
public:
    void HHDeleteJumpURLSysMenu(QWidget *HH_hWnd);
    void HHDisplayTopicURL(QWidget *CallingForm);
    void HHDisplayTopicID(QWidget *CallingForm);
    void HHDisplaySearch(QWidget *CallingForm);
    void HHDisplayKeyword(QWidget *CallingForm);
    void HHDisplayIndex(QWidget *CallingForm);
    void HHDisplayContents(QWidget *CallingForm);
    void HHDisplayALink(QWidget *CallingForm);
    void HHRegister(const QString &FileToRegister);
    void HHUnRegister(const QString &FileToUnRegister);
    void HHCheckRegistry(const QString &FileToCheck);
    // The help system here is the program's own viewer over its own archive:
    // the viewer's version is the program's, the page renderer's is Qt's.
    bool HHVerifyMinConfig(qint32 MinHHVersion, qint32 MinIEVersion);
    bool HHInstalled();
    // Each read looks the version up again.
    QString HHVersion();
    QString IEVersion();
    QString HHFriendlyName();
    QString IEFriendlyName();
    void HHClose();
    void HHDisplayPopup(QWidget *CallingForm);
    void HHInvokeWhatsThisHelp(QWidget *CallingForm);
    bool EnsureFileExists(QString &FileToFind);
    QString HHSetHelpFile(int intSelHelpFile);

    QString HHWindow() const { return m_HHWindow; }
    void setHHWindow(const QString &v) { m_HHWindow = v; }
    QString HHTopicURL() const { return m_HHTopicURL; }
    void setHHTopicURL(const QString &v) { m_HHTopicURL = v; }
    qint32 HHTopicID() const { return m_HHTopicID; }
    void setHHTopicID(qint32 v) { m_HHTopicID = v; }
    QString HHMsgTitle() const { return m_HHMsgTitle; }
    void setHHMsgTitle(const QString &v) { m_HHMsgTitle = v; }
    QString HHMsgText() const { return m_HHMsgText; }
    void setHHMsgText(const QString &v) { m_HHMsgText = v; }
    QString HHKeyword() const { return m_HHKeyword; }
    void setHHKeyword(const QString &v) { m_HHKeyword = v; }
    QString HHDefaultURL() const { return m_HHDefaultURL; }
    void setHHDefaultURL(const QString &v) { m_HHDefaultURL = v; }
    QString HHALink() const { return m_HHALink; }
    void setHHALink(const QString &v) { m_HHALink = v; }
    QString CHMFile() const { return m_CHMFile; }
    void setCHMFile(const QString &v) { m_CHMFile = v; }
    bool HHShowOnTop() const { return m_HHShowOnTop; }
    void setHHShowOnTop(bool v) { m_HHShowOnTop = v; }
    QString HHRegFileName() const { return m_HHRegFileName; }
    QString HHRegFilePath() const { return m_HHRegFilePath; }
    bool HHRegFileExists() const { return m_HHRegFileExists; }

    // The pop-up settings are set by callers; the getters let a caller see
    // what a shown pop-up left behind.
    void setHHPopupFile(const QString &v) { m_HHPopupFile = v; }
    QString HHPopupFile() const { return m_HHPopupFile; }
    void setHHPopupID(qint32 v) { m_HHPopupID = v; }
    qint32 HHPopupID() const { return m_HHPopupID; }
    void setHHPopupText(const QString &v) { m_HHPopupText = v; }
    QString HHPopupText() const { return m_HHPopupText; }
    void setHHPopupType(qint32 v) { m_HHPopupType = v; }
    qint32 HHPopupType() const { return m_HHPopupType; }
    void setHHPopupTextColor(quint32 v) { m_HHPopupTextColor = v; }
    quint32 HHPopupTextColor() const { return m_HHPopupTextColor; }
    void setHHPopupBackColor(quint32 v) { m_HHPopupBackColor = v; }
    quint32 HHPopupBackColor() const { return m_HHPopupBackColor; }
    void setHHPopupCustomTextColor(quint32 v) { m_HHPopupCustomTextColor = v; }
    quint32 HHPopupCustomTextColor() const { return m_HHPopupCustomTextColor; }
    void setHHPopupCustomBackColor(quint32 v) { m_HHPopupCustomBackColor = v; }
    quint32 HHPopupCustomBackColor() const { return m_HHPopupCustomBackColor; }
    void setHHPopupCustomColors(bool v) { m_HHPopupCustomColors = v; }
    bool HHPopupCustomColors() const { return m_HHPopupCustomColors; }
    void setHHPopupTextFont(const QString &v) { m_HHPopupTextFont = v; }
    QString HHPopupTextFont() const { return m_HHPopupTextFont; }
    void setHHPopupTextSize(const QString &v) { m_HHPopupTextSize = v; }
    QString HHPopupTextSize() const { return m_HHPopupTextSize; }
    void setHHPopupTextBold(bool v) { m_HHPopupTextBold = v; }
    bool HHPopupTextBold() const { return m_HHPopupTextBold; }
    void setHHPopupTextItalic(bool v) { m_HHPopupTextItalic = v; }
    bool HHPopupTextItalic() const { return m_HHPopupTextItalic; }
    void setHHPopupTextUnderline(bool v) { m_HHPopupTextUnderline = v; }
    bool HHPopupTextUnderline() const { return m_HHPopupTextUnderline; }

    // A handle of 0 shows a warning.
    quint32 HHWndHandle();

private:
    struct RegistryValue {
        QString name;
        QString data;
    };

    bool CheckHelpFileName(const QString &name);
    bool CheckPopupFileName(const QString &name);
    void ReadHHVersion();
    void ReadIEVersion();
    void readComponentVersion(const QString &key, const QString &notRegistered, const QString &notFound,
                              QString &version);
    QString GetFileVersionText(const QString &path);
    QString MakeLongPath(const QString &path);
    void SetHHFriendlyName();
    void SetIEFriendlyName();
    std::optional<RegistryValue> FindRegistryValue(const QString &root, const QString &keyPath, const QString &valueName);
    void ShowHelpMessage(const QString &text, int icon);
    // Steps shared by the display operations: name check, file check, owner.
    bool prepare(QWidget *CallingForm, QWidget **owner);
    void display(QWidget *CallingForm, int command, const HelpData &data);
    void lookup(QWidget *CallingForm, int command, const QString &keywords, bool openFirst);

    QString m_HHWindow, m_HHTopicURL, m_HHMsgTitle, m_HHMsgText, m_HHKeyword, m_HHDefaultURL, m_HHALink;
    QString m_CHMFile;
    qint32 m_HHTopicID = 0;
    bool m_HHShowOnTop = false;
    QString m_HHRegFileName, m_HHRegFilePath;
    bool m_HHRegFileExists = false;
    QString m_HHVersion, m_IEVersion, m_HHFriendlyName, m_IEFriendlyName;
    QString m_HHPopupFile, m_HHPopupText, m_HHPopupTextFont, m_HHPopupTextSize;
    qint32 m_HHPopupID = 0, m_HHPopupType = 0;
    quint32 m_HHPopupTextColor = 0, m_HHPopupBackColor = 0, m_HHPopupCustomTextColor = 0, m_HHPopupCustomBackColor = 0;
    bool m_HHPopupCustomColors = false, m_HHPopupTextBold = false, m_HHPopupTextItalic = false,
         m_HHPopupTextUnderline = false;
    quint32 m_HHWndHandle = 0;
};

// A window's Help > Index and Help > Search: the help object is made on first
// use and kept by the window.
void ShowHelpIndexOrSearch(std::unique_ptr<HTMLHelp> &help, const QString &helpFile, bool search);

// A window's GetHelp: the topic contextId, or the contents when it is 0, over
// the window; the help object is made on first use and kept by the window.
void ShowHelpTopic(std::unique_ptr<HTMLHelp> &help, const QString &helpFile, int contextId, QWidget *window);
