/*
 * Shows a SpinModel's text in a spin box and sends the user's edits and steps to the model inside
 * the owner's Runner. After the owner brings the controls up to date, syncFromModel writes the
 * model's text back into the line edit and keeps the cursor where it was.
 */
#include "forms/widgets/SpinBox.h"

#include "core/SpinModel.h"

#include <QLineEdit>
#include <QRegularExpression>

SpinBox::SpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_syncing || m_model == nullptr)
            return;
        m_run([this, text] { m_model->setText(text.toStdString()); });
    });
}

void SpinBox::bind(marquetrix::SpinModel* model, Runner run)
{
    m_model = model;
    m_run = std::move(run);
    syncFromModel();
}

void SpinBox::syncFromModel()
{
    if (m_model == nullptr)
        return;
    const QString text = QString::fromStdString(m_model->text());
    if (lineEdit()->text() == text)
        return;
    m_syncing = true;
    // Example: a cursor at the end of "123" goes to the end of "1234". A cursor at 2 stays at 2,
    // and a position past the new length is cut to it.
    const bool atEnd = lineEdit()->cursorPosition() == lineEdit()->text().size();
    const int cursor = lineEdit()->cursorPosition();
    lineEdit()->setText(text);
    // A line edit holds at most its maximum length, an int, of the text it is given.
    const int length = static_cast<int>(lineEdit()->text().size());
    lineEdit()->setCursorPosition(atEnd ? length : std::min(cursor, length));
    m_syncing = false;
}

void SpinBox::stepBy(int steps)
{
    if (m_model == nullptr)
        return;
    m_run([this, steps] { m_model->stepBy(steps); });
}

QAbstractSpinBox::StepEnabled SpinBox::stepEnabled() const
{
    // Nothing here knows any bounds; every step is handed to the model, so both arrows stay
    // enabled.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinBox::validate(QString& input, int&) const
{
    static const QRegularExpression Allowed(QStringLiteral("^[+-]?[0-9]*$"));
    // An empty text or a lone sign also matches, so the user can clear the box and start a new
    // number. Invalid refuses the keystroke that would break the pattern.
    return Allowed.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

void SpinBox::fixup(QString&) const
{
    // The text stays as typed: reading it decides what it means.
}
