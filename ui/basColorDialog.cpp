#include "ui/basColorDialog.h"

#include "platform/controls/screen.h"
#include "ui/basCenterForm.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

namespace basColorDialog {

namespace {
class CentreOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = static_cast<QWidget *>(watched);
            const QRect screen = Screen::screenTwips();
            const QSize pixels(screen.width() / Screen::TwipsPerPixel,
                               screen.height() / Screen::TwipsPerPixel);
            // Centred on the screen, its frame kept on the work area.
            PlaceForm(dialog, ColorDialogPosition(pixels, dialog->frameGeometry().size()));
        }
        return false;
    }
};
} // namespace

QPoint ColorDialogPosition(const QSize &screenPixels, const QSize &dialog)
{
    return {(screenPixels.width() - dialog.width()) / 2,
            (screenPixels.height() - dialog.height()) / 2};
}

void ColorDialogHookProc(QColorDialog &dialog)
{
    dialog.setWindowTitle(QStringLiteral("Choose a Color"));
    if (auto *box = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Apply"));
        if (QPushButton *cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("Cancel"));
    }
    // Qt's dialog always shows its custom-colour part; only the button that
    // adds a custom colour has a counterpart to rename.
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text().contains(QStringLiteral("Custom Colors")))
            b->setText(QStringLiteral("Add as a new color"));
    // The dialog has its final size only once it shows.
    dialog.installEventFilter(new CentreOnShow(&dialog));
}

} // namespace basColorDialog
