/*
 * Shows a help archive in a window with contents, index and search lists beside a page browser.
 * openFile() loads the archive into m_archive and fills the lists, whose entries carry page
 * numbers; choosing one leads to showPageNumber(), which sets a help: URL on the browser. The
 * browser then asks loadResource() for the page and its pictures, which come from the same
 * m_archive. Link clicks arrive in linkClicked(), which keeps archive pages inside and hands web
 * and mail links to the shell. openFile() has to succeed before there is anything to show.
 */
#include "platform/help/HelpWindow.h"

#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/system/shell.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Turns null by itself when the window is deleted, so instance() can then make a new one.
QPointer<HelpWindow> g_window;
quint32 g_nextHandle = 0x4801;

const QString Scheme = QStringLiteral("help");

QUrl pageUrl(const QString &path)
{
    QUrl url;
    url.setScheme(Scheme);
    // The slash makes the path absolute, so relative links resolve against it; currentPage() takes
    // it off again.
    url.setPath(u'/' + path);
    return url;
}
} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // The browser must not follow links itself: a click only emits anchorClicked, and
    // linkClicked() decides.
    setOpenLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Anything outside the help scheme gets no data, so a page's reference to a local file or a
    // web picture stays empty.
    if (name.scheme() != Scheme || !m_archive) return {};
    const int page = m_archive->pageOfPath(name.path());
    if (page < 0) return {};
    const HelpPage &p = m_archive->pages[page];
    // Page text is decoded as UTF-8; other types, such as pictures, go back as raw bytes.
    if (type == QTextDocument::HtmlResource) return QString::fromUtf8(p.body);
    return p.body;
}

HelpWindow *HelpWindow::instance(bool create)
{
    if (!g_window && create) g_window = new HelpWindow;
    return g_window;
}

void HelpWindow::closeAll()
{
    if (g_window) {
        g_window->close();
        delete g_window;
    }
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_handle(g_nextHandle++)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tegwell Help"));
    resize(900, 600);
    // Centred on the work area with its frame, not where the window manager
    // would put it (at the pointer, running off the screen's foot).
    WindowFrame::placeNowAndWhenFramed(
        this, [this] { WindowFrame::centreIn(this, Screen::toPixels(Screen::workAreaTwips())); });

    // The order of the tabs matters: showContents(), showIndex() and showSearch() select them by
    // the numbers 0, 1 and 2.
    tabNavigation = new QTabWidget;
    tabNavigation->setObjectName(QStringLiteral("tabNavigation"));
    treeContents = new QTreeWidget;
    treeContents->setObjectName(QStringLiteral("treeContents"));
    treeContents->setHeaderHidden(true);
    tabNavigation->addTab(treeContents, QStringLiteral("Contents"));

    auto *indexPage = new QWidget;
    txtIndex = new QLineEdit;
    txtIndex->setObjectName(QStringLiteral("txtIndex"));
    txtIndex->setPlaceholderText(QStringLiteral("Type the keyword to find"));
    lstIndex = new QListWidget;
    lstIndex->setObjectName(QStringLiteral("lstIndex"));
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(txtIndex);
    indexLayout->addWidget(lstIndex);
    tabNavigation->addTab(indexPage, QStringLiteral("Index"));

    auto *searchPage = new QWidget;
    txtSearch = new QLineEdit;
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("Type the words to search for"));
    cmdSearch = new QPushButton(QStringLiteral("&List Topics"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    lstSearch = new QListWidget;
    lstSearch->setObjectName(QStringLiteral("lstSearch"));
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(txtSearch);
    searchLayout->addWidget(cmdSearch);
    searchLayout->addWidget(lstSearch);
    tabNavigation->addTab(searchPage, QStringLiteral("Search"));

    browser = new HelpBrowser;
    browser->setObjectName(QStringLiteral("browser"));
    // The browser is given a pointer to the member, which stays valid because openFile() assigns
    // each new archive into m_archive.
    browser->setArchive(&m_archive);

    cmdBack = new QPushButton(QStringLiteral("&Back"));
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdForward = new QPushButton(QStringLiteral("&Forward"));
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdHome = new QPushButton(QStringLiteral("&Home"));
    cmdHome->setObjectName(QStringLiteral("cmdHome"));
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    auto *pagePane = new QWidget;
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdHome);
    buttons->addStretch();
    auto *pageLayout = new QVBoxLayout(pagePane);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(buttons);
    pageLayout->addWidget(browser);

    auto *split = new QSplitter;
    split->addWidget(tabNavigation);
    split->addWidget(pagePane);
    split->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    connect(treeContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QVariant page = item->data(0, Qt::UserRole);
        // A heading without a page has no data under UserRole, so clicking it does nothing.
        if (page.isValid()) showPageNumber(page.toInt());
    });
    // Activation, as by the keyboard, is passed on as a click, so both take the one handler above.
    connect(treeContents, &QTreeWidget::itemActivated, treeContents, &QTreeWidget::itemClicked);
    // textEdited fires for typing but not for setText(), which is why showIndex() calls
    // indexTextChanged() itself.
    connect(txtIndex, &QLineEdit::textEdited, this, &HelpWindow::indexTextChanged);
    connect(txtIndex, &QLineEdit::returnPressed, this, &HelpWindow::openIndexEntry);
    connect(lstIndex, &QListWidget::itemActivated, this, &HelpWindow::openIndexEntry);
    connect(txtSearch, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(cmdSearch, &QPushButton::clicked, this, &HelpWindow::runSearch);
    connect(lstSearch, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        showPageNumber(item->data(Qt::UserRole).toInt());
    });
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    connect(browser, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, cmdForward, &QPushButton::setEnabled);
    connect(cmdBack, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(cmdHome, &QPushButton::clicked, this, [this] { showPageNumber(0); });
    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tegwell Help") : title + QStringLiteral(" - Tegwell Help"));
    });
}

bool HelpWindow::openFile(const QString &fileName, QString *error)
{
    const QFileInfo info(fileName);
    const QString path = info.absoluteFilePath();
    // The same file, unchanged since it was read, is not read again.
    if (path == m_fileName && info.exists() && info.lastModified() == m_fileTime) return true;
    QString reason;
    // Loaded into a local first, so a file that cannot be read leaves the open archive, its lists
    // and the page as they were.
    std::optional<HelpArchive> archive = HelpArchive::load(path, &reason);
    if (!archive) {
        if (error) *error = reason;
        return false;
    }
    m_archive = std::move(*archive);
    m_fileName = path;
    m_fileTime = info.lastModified();
    browser->clear();
    // The history holds addresses of the old archive's pages, which may not exist in the new one.
    browser->clearHistory();
    fillLists();
    return true;
}

void HelpWindow::fillLists()
{
    treeContents->clear();
    QList<QTreeWidgetItem *> parents;
    for (const HelpContentsEntry &c : m_archive.contents) {
        // parents is the path down to the current entry, cut to its depth before use. For depths
        // 0, 1, 1 the third entry shrinks it to one item and so hangs under the first entry, not
        // under its sibling. An entry may be at most one level deeper than the one before, or
        // resize() fills the gap with null parents.
        parents.resize(c.depth);
        auto *item = c.depth == 0 ? new QTreeWidgetItem(treeContents) : new QTreeWidgetItem(parents.last());
        item->setText(0, c.title);
        if (c.page >= 0) item->setData(0, Qt::UserRole, c.page);
        parents.append(item);
    }
    treeContents->expandAll();
    lstIndex->clear();
    for (const HelpIndexEntry &e : m_archive.index) {
        auto *item = new QListWidgetItem(e.keyword, lstIndex);
        item->setData(Qt::UserRole, e.page);
    }
    lstSearch->clear();
}

void HelpWindow::presentWindow()
{
    show();
    raise();
    activateWindow();
}

void HelpWindow::showPageNumber(int page)
{
    // Covers an empty archive too: page 0 is then out of range and the call does nothing.
    if (page < 0 || page >= m_archive.pages.size()) return;
    browser->setSource(pageUrl(m_archive.pages[page].path));
    presentWindow();
}

bool HelpWindow::showPage(const QString &path)
{
    // The part before the first # names the page and the rest is the place in it: "a.htm#b" opens
    // b in a.htm, and "#b" opens b in page 0. An unknown page returns false before the window is
    // touched.
    const QString file = path.section(u'#', 0, 0);
    const int page = file.isEmpty() ? 0 : m_archive.pageOfPath(file);
    if (page < 0) return false;
    QUrl url = pageUrl(m_archive.pages[page].path);
    if (path.contains(u'#')) url.setFragment(path.section(u'#', 1));
    browser->setSource(url);
    presentWindow();
    return true;
}

bool HelpWindow::showTopic(quint32 number)
{
    const int page = m_archive.pageOfTopic(number);
    if (page < 0) return false;
    showPageNumber(page);
    return true;
}

void HelpWindow::showContents()
{
    tabNavigation->setCurrentIndex(0);
    // Page 0 is loaded only when the browser has no source yet, so a page being read stays. The
    // window is presented separately because showPageNumber() may not have run.
    if (browser->source().isEmpty()) showPageNumber(0);
    presentWindow();
}

void HelpWindow::showIndex(const QString &keyword)
{
    tabNavigation->setCurrentIndex(1);
    if (browser->source().isEmpty()) showPageNumber(0);
    txtIndex->setText(keyword);
    indexTextChanged(keyword);
    presentWindow();
    txtIndex->setFocus();
}

void HelpWindow::showSearch(const QString &query)
{
    tabNavigation->setCurrentIndex(2);
    if (browser->source().isEmpty()) showPageNumber(0);
    txtSearch->setText(query);
    // An empty query leaves the results of the last search in the list.
    if (!query.isEmpty()) runSearch();
    presentWindow();
    txtSearch->setFocus();
}

QString HelpWindow::currentPage() const
{
    const QUrl url = browser->source();
    // For help:/a/b.htm this gives a/b.htm.
    return url.scheme() == Scheme ? url.path().mid(1) : QString();
}

void HelpWindow::indexTextChanged(const QString &text)
{
    // Selects the first keyword that begins with the text, whatever its case: "pri" finds "Print".
    // Blank text or no match leaves the selection alone.
    if (text.trimmed().isEmpty()) return;
    for (int i = 0; i < lstIndex->count(); ++i) {
        if (lstIndex->item(i)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            lstIndex->setCurrentRow(i);
            lstIndex->scrollToItem(lstIndex->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::openIndexEntry()
{
    if (QListWidgetItem *item = lstIndex->currentItem()) showPageNumber(item->data(Qt::UserRole).toInt());
}

void HelpWindow::runSearch()
{
    lstSearch->clear();
    const QList<int> pages = m_archive.search(txtSearch->text());
    for (int page : pages) {
        const HelpPage &p = m_archive.pages[page];
        // A page without a title is listed by its path, so that its row is not blank.
        auto *item = new QListWidgetItem(p.title.isEmpty() ? p.path : p.title, lstSearch);
        item->setData(Qt::UserRole, page);
    }
    if (pages.isEmpty()) new QListWidgetItem(QStringLiteral("No topics found."), lstSearch);
    else lstSearch->setCurrentRow(0);
}

void HelpWindow::linkClicked(const QUrl &link)
{
    // Relative links are resolved against the page on show: c.htm in help:/a/b.htm becomes
    // help:/a/c.htm.
    const QUrl url = browser->source().resolved(link);
    if (url.scheme() == Scheme) {
        // The lookup uses the path alone, while setSource() gets the whole URL, so a fragment
        // still scrolls to its place. A link to a page the archive lacks is dropped.
        if (m_archive.pageOfPath(url.path()) >= 0) browser->setSource(url);
        return;
    }
    static const QStringList outside = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    if (!outside.contains(url.scheme())) return; // nothing else is opened from a help page
    Shell::openUrl(url);
}
