/*
 * Creates balloon tips for combo boxes and owns them in one map until they are deleted or the
 * application ends. An editable combo gets two tips, one on the combo and one on its edit field,
 * stored under keys that differ in the last digit. Creating and deleting build those keys in the
 * same way, so the combo must keep its object name and stay editable or not in between.
 */
#include "ui/modComboBoxToolTips.h"

#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <map>
#include <memory>

namespace modComboBoxToolTips {

namespace {

constexpr int DuplicateKey = 457;

// The first call creates the map and registers its clean-up once. Qt runs the routine while the
// application object is being destroyed.
std::map<QString, std::unique_ptr<CTooltip>> &collection()
{
    static std::map<QString, std::unique_ptr<CTooltip>> tips;
    static const bool cleanup = [] {
        // The tip windows must go before the application object does.
        qAddPostRoutine([] { tips.clear(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    return tips;
}

// For example, key "Main", combo "cboType" and part 2 give "Main_cboType_2".
QString fullKey(const QComboBox *combo, const QString &key, int part)
{
    return key + "_" + combo->objectName() + "_" + QString::number(part);
}

// Style 0: a drop-down combo with an edit field of its own.
QLineEdit *editField(const QComboBox *combo)
{
    return combo->isEditable() ? combo->lineEdit() : nullptr;
}

void add(QWidget *control, const QString &key, const QString &title, const QString &text)
{
    auto tip = std::make_unique<CTooltip>();
    tip->setStyle(1);
    tip->setIcon(1);
    tip->setTitle(title);
    tip->setTipText(text);
    tip->Create(control);
    // A second tip under a key is refused and the first one stays. The new tip is released when
    // the error leaves this function.
    if (collection().count(key))
        Raise(DuplicateKey, QStringLiteral("This key is already associated with an element of this collection"));
    collection()[key] = std::move(tip);
}

void remove(const QString &key)
{
    auto it = collection().find(key);
    if (it == collection().end())
        return; // no tip under that key: the step is skipped
    if (it->second)
        it->second->Destroy();
    collection().erase(it);
}

void errorBox(const QString &procedure, const AppError &e)
{
    MsgBox(procedure + " @ 0\r\nunexpected error has occurred\r\nerror number : "
               + QString::number(e.number()) + "\r\ndescription : " + e.description(),
           MsgBoxStyle::vbCritical, QStringLiteral("ERROR"));
}

} // namespace

// Errors end in a message box and do not reach the caller. If the combo's own key is taken, the
// edit field gets no tip either.
void CreateComboBoxToolTip(QComboBox *combo, const QString &key, const QString &title,
                           const QString &text)
{
    try {
        add(combo, fullKey(combo, key, 1), title, text);
        if (QLineEdit *edit = editField(combo))
            add(edit, fullKey(combo, key, 2), title, text);
    } catch (const AppError &e) {
        errorBox(QStringLiteral("CreateComboBoxToolTip"), e);
    }
}

void DeleteComboBoxToolTips(QComboBox *combo, const QString &key)
{
    remove(fullKey(combo, key, 1));
    if (editField(combo))
        remove(fullKey(combo, key, 2));
}

// Takes the full key with its part number. The map still owns the tip, so the pointer is good only
// until that tip is deleted.
CTooltip *ComboBoxToolTip(const QString &key)
{
    auto it = collection().find(key);
    return it == collection().end() ? nullptr : it->second.get();
}

} // namespace modComboBoxToolTips
