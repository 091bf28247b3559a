/*
 * Asks the user to pick one entry of a list in a non-editable combo-box dialog and returns its
 * index, or nothing on cancel. A test-set answerer replaces the dialog entirely.
 */
#include "forms/ItemDialog.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace ItemDialog {

namespace {
// A function-local static that starts out empty, so the real dialog is used until SetAnswerer
// installs a function.
std::function<std::optional<int>(const Request&)>& answerer()
{
    static std::function<std::optional<int>(const Request&)> a;
    return a;
}
} // namespace

std::optional<int> Ask(QWidget* parent, const Request& request)
{
    if (answerer())
        return answerer()(request);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setComboBoxItems(request.items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(request.items.value(request.current));
    // The buttons speak the window's language, which the toolkit's own texts would not.
    dialog.setOkButtonText(QCoreApplication::translate("ItemDialog", "确定"));
    dialog.setCancelButtonText(QCoreApplication::translate("ItemDialog", "取消"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The index is found again by text, so with duplicate entries the first match wins.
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
