#pragma once

#include <QString>

// Where the two parts of the help system live. The viewer is compiled into
// the program, so its file is the running program's; its pages are drawn by
// Qt's text browser, whose file is the Qt Widgets library the program has
// loaded. An empty text: the part is not there.
namespace HelpComponents {

QString viewerFile();
QString rendererFile();

// Takes the place of both files for as long as it lives.
class ReplacedHelpComponents {
public:
    ReplacedHelpComponents(const QString &viewer, const QString &renderer);
    ~ReplacedHelpComponents();
    ReplacedHelpComponents(const ReplacedHelpComponents &) = delete;
    ReplacedHelpComponents &operator=(const ReplacedHelpComponents &) = delete;

private:
    friend QString viewerFile();
    friend QString rendererFile();
    QString m_viewer, m_renderer;
    ReplacedHelpComponents *m_previous;
};

} // namespace HelpComponents
