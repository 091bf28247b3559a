#include "forms/dialogs/ItemDialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>

#include <algorithm>

namespace ItemDialog {

namespace {
std::function<std::optional<int>(const Request&)>& answerer()
{
    static std::function<std::optional<int>(const Request&)> a;
    return a;
}
} // namespace

void Prepare(QInputDialog& dialog, const Request& request)
{
    // A short question: no maximise button, only a title and a close button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setComboBoxItems(request.items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(request.items.value(request.current));
    // The buttons speak the window's language, which the toolkit's own texts would not.
    dialog.setOkButtonText(QCoreApplication::translate("ItemDialog", "确定"));
    dialog.setCancelButtonText(QCoreApplication::translate("ItemDialog", "取消"));
    // The window system shows the title with the program's name after it, in a bold font, beside its buttons; a
    // dialog as narrow as its list would cut it.
    QString shown = request.title;
    if (!QGuiApplication::applicationDisplayName().isEmpty())
        shown += QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    QFont bold = dialog.font();
    bold.setBold(true);
    const int titleRoom = QFontMetrics(bold).horizontalAdvance(shown) + 120;
    dialog.setMinimumWidth(std::max(dialog.minimumSizeHint().width(), titleRoom));
}

std::optional<int> Ask(QWidget* parent, const Request& request)
{
    if (answerer())
        return answerer()(request);
    QInputDialog dialog(parent);
    Prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int chosen = static_cast<int>(request.items.indexOf(dialog.textValue()));
    if (chosen < 0)
        return std::nullopt;
    return chosen;
}

void SetAnswerer(std::function<std::optional<int>(const Request&)> a)
{
    answerer() = std::move(a);
}

} // namespace ItemDialog
