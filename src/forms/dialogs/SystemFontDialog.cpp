/*
 * Shows a modal chooser for an installed font family, its pixel height, the fill (one character,
 * or the glyph itself) and square pixels, and returns the new SystemFontChoice, or nothing on
 * cancel. While a test answerer is set, Ask returns its answer without building any widget. Every
 * control is a child of the dialog held on the stack, so the controls are still readable after
 * exec returns and are freed with the dialog. The OK button does not accept directly: its handler
 * checks the fill with CheckFill first, so a refused fill keeps the dialog open with the core's
 * message shown in red.
 */
#include "forms/dialogs/SystemFontDialog.h"

#include "banner/SystemFontBanner.h"
#include "fonts/FontFinder.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/UiFonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace marquetrix;

namespace SystemFontDialog {

namespace {

// A function-local static, so the answerer exists on first use whatever the order of
// initialisation; SetAnswerer replaces it, and an empty function means the real dialog is shown.
std::function<std::optional<SystemFontChoice>(const SystemFontChoice&)>& answerer()
{
    static std::function<std::optional<SystemFontChoice>(const SystemFontChoice&)> a;
    return a;
}

/// The family shown first when the user has not chosen one: a Chinese font when one is installed.
QString preferredFamily(const QStringList& families)
{
    // The first of the three families in this order that is installed wins; with none of them
    // installed it falls back to the first installed family, or to an empty text when there are no
    // families at all.
    for (const QString& wanted : {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans CJK SC")}) {
        if (families.contains(wanted))
            return wanted;
    }
    return families.value(0);
}

} // namespace

std::optional<SystemFontChoice> Ask(QWidget* parent, const SystemFontChoice& current)
{
    if (answerer())
        return answerer()(current);

    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("SystemFontDialog", "系统字体"));
    dialog.setFont(UiFonts::Window());

    QStringList families;
    for (const std::string& family : SystemFontFamilies())
        families.push_back(QString::fromStdString(family));
    auto* family = new QComboBox(&dialog);
    family->setObjectName(QStringLiteral("cboFamily"));
    family->addItems(families);
    family->setCurrentText(current.family.isEmpty() ? preferredFamily(families) : current.family);

    auto* size = new QSpinBox(&dialog);
    size->setObjectName(QStringLiteral("spnSize"));
    size->setRange(MinSystemFontSize, MaxSystemFontSize);
    size->setSuffix(QCoreApplication::translate("SystemFontDialog", " 像素"));
    // QSpinBox::setValue clamps to the range just set, so a pixelSize outside MinSystemFontSize to
    // MaxSystemFontSize shows the nearest bound and is returned as that bound.
    size->setValue(current.pixelSize);

    auto* withCharacter = new QRadioButton(QCoreApplication::translate("SystemFontDialog", "用字符:"), &dialog);
    withCharacter->setObjectName(QStringLiteral("optFillCharacter"));
    auto* fill = new QLineEdit(current.fill, &dialog);
    fill->setObjectName(QStringLiteral("txtFill"));
    fill->setMaximumWidth(60);
    auto* withSelf = new QRadioButton(QCoreApplication::translate("SystemFontDialog", "用字本身"), &dialog);
    withSelf->setObjectName(QStringLiteral("optFillSelf"));
    (current.fillSelf ? withSelf : withCharacter)->setChecked(true);
    // The fill box is editable only while the character option is checked; toggled fires on both
    // checking and unchecking, so it follows the other radio button too.
    fill->setEnabled(!current.fillSelf);
    QObject::connect(withCharacter, &QRadioButton::toggled, fill, &QLineEdit::setEnabled);
    auto* square = new QCheckBox(QCoreApplication::translate("SystemFontDialog", "方形像素 (单宽字符写两次)"), &dialog);
    square->setObjectName(QStringLiteral("chkSquare"));
    square->setChecked(current.square);

    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("lblProblem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("SystemFontDialog", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("SystemFontDialog", "取消"));
    // With no installed families there is nothing to choose, so OK stays disabled and only Cancel
    // closes the dialog.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!families.isEmpty());

    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(withCharacter);
    fillRow->addWidget(fill);
    fillRow->addSpacing(12);
    fillRow->addWidget(withSelf);
    fillRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("SystemFontDialog", "字体:"), family);
    form->addRow(QCoreApplication::translate("SystemFontDialog", "高度:"), size);
    form->addRow(QCoreApplication::translate("SystemFontDialog", "填充:"), fillRow);
    form->addRow(QString(), square);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(problem);
    layout->addWidget(buttons);

    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The fill is checked only when the character option is checked. A refused fill shows the
    // core's message in the red label, puts the focus back in the fill box and returns without
    // accepting.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (withCharacter->isChecked()) {
            try {
                CheckFill(fill->text().toStdString());
            } catch (const Error& e) {
                problem->setText(CoreMessages::Shown(e));
                fill->setFocus();
                return;
            }
        }
        dialog.accept();
    });

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The fill text is returned even when fillSelf is set, so switching back to a character later
    // keeps what was typed.
    SystemFontChoice choice;
    choice.family = family->currentText();
    choice.pixelSize = size->value();
    choice.fill = fill->text();
    choice.fillSelf = withSelf->isChecked();
    choice.square = square->isChecked();
    return choice;
}

void SetAnswerer(std::function<std::optional<SystemFontChoice>(const SystemFontChoice&)> a)
{
    answerer() = std::move(a);
}

} // namespace SystemFontDialog
