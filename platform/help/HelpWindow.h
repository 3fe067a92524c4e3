#pragma once

#include "platform/help/helparchive.h"

#include <QDateTime>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// Shows the pages of a help archive; page addresses are "help:/<path>".
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    void setArchive(const HelpArchive *archive) { m_archive = archive; }
    QVariant loadResource(int type, const QUrl &name) override;

private:
    const HelpArchive *m_archive = nullptr;
};

// The one help window: contents, index and search beside the page shown.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The help window, created when there is none and create is true.
    static HelpWindow *instance(bool create = true);
    // Closes and deletes the help window.
    static void closeAll();

    // Loads the archive unless it is the one already shown; false and a reason when it cannot.
    bool openFile(const QString &fileName, QString *error = nullptr);
    QString fileName() const { return m_fileName; }
    const HelpArchive &archive() const { return m_archive; }
    // A number that stands for this window, never 0.
    quint32 handle() const { return m_handle; }

    bool showPage(const QString &path);
    bool showTopic(quint32 number);
    void showContents();
    void showIndex(const QString &keyword = QString());
    void showSearch(const QString &query = QString());
    // The path of the page shown, without "help:/".
    QString currentPage() const;

private:
    explicit HelpWindow(QWidget *parent = nullptr);
    void fillLists();
    void showPageNumber(int page);
    void presentWindow();
    void indexTextChanged(const QString &text);
    void openIndexEntry();
    void runSearch();
    void linkClicked(const QUrl &link);

    QTabWidget *tabNavigation;
    QTreeWidget *treeContents;
    QLineEdit *txtIndex;
    QListWidget *lstIndex;
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    QListWidget *lstSearch;
    HelpBrowser *browser;
    QPushButton *cmdBack;
    QPushButton *cmdForward;
    QPushButton *cmdHome;

    HelpArchive m_archive;
    QString m_fileName;
    QDateTime m_fileTime;
    quint32 m_handle;
};
