/*
 * TabMovesFocus makes Tab and Shift+Tab move the focus out of a plain text box. It also installs a
 * filter, owned by the box, through which Ctrl+Tab inserts a tab character while the box is
 * editable.
 */
#include "forms/desktop/TextBoxKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace TextBoxKeys {

namespace {
// Ctrl+Tab writes a tab where the box is editable; no shortcut of the window takes the key first.
class ControlTabWritesTab : public QObject {
public:
    explicit ControlTabWritesTab(QPlainTextEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The ShortcutOverride is accepted first so that no shortcut claims Ctrl+Tab. The KeyPress
        // that follows then inserts the tab.
        if (watched != m_box || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Control, so Ctrl+Shift+Tab passes through; a read-only box
        // also lets the key go.
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier || m_box->isReadOnly())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        m_box->insertPlainText(QStringLiteral("\t"));
        return true;
    }

private:
    QPlainTextEdit* m_box;
};
} // namespace

void TabMovesFocus(QPlainTextEdit* box)
{
    box->setTabChangesFocus(true);
    // The filter is parented to the box and is deleted with it.
    box->installEventFilter(new ControlTabWritesTab(box));
}

} // namespace TextBoxKeys
