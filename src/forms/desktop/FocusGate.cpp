#include "forms/desktop/FocusGate.h"

#include <QVariant>
#include <QWidget>

namespace FocusGate {

namespace {
// Where a closed control keeps the focus policy it had, and the mark of a closed panel.
constexpr const char* SavedPolicy = "marquetrixFocusPolicy";
constexpr const char* ClosedMark = "marquetrixFocusClosed";

// The controls drawn inside panel; windows of their own (a drop-down list's popup) keep their focus.
QList<QWidget*> controlsOf(QWidget* panel)
{
    QList<QWidget*> controls;
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (!w->isWindow() && w->window() == panel->window())
            controls << w;
    return controls;
}
} // namespace

void Close(QWidget* panel)
{
    if (panel == nullptr || panel->property(ClosedMark).toBool())
        return;
    panel->setProperty(ClosedMark, true);
    for (QWidget* w : controlsOf(panel)) {
        if (w->hasFocus())
            w->clearFocus();
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        w->setProperty(SavedPolicy, static_cast<int>(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
    }
}

void Open(QWidget* panel)
{
    if (panel == nullptr || !panel->property(ClosedMark).toBool())
        return;
    panel->setProperty(ClosedMark, false);
    for (QWidget* w : controlsOf(panel)) {
        const QVariant saved = w->property(SavedPolicy);
        if (!saved.isValid())
            continue;
        w->setFocusPolicy(static_cast<Qt::FocusPolicy>(saved.toInt()));
        w->setProperty(SavedPolicy, QVariant());
    }
}

bool IsOpen(const QWidget* panel)
{
    return panel != nullptr && !panel->property(ClosedMark).toBool();
}

} // namespace FocusGate
