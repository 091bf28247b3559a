#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>

namespace marquetrix {
class SpinModel;
}

/// The gallery's spin box: a view of a SpinModel. Typing (digits and a sign) sets the model's text; the arrows, the
/// arrow keys and the wheel step by 1, the page keys and the wheel with Ctrl held by 10.
class SpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    /// Runs a change the user made; the owner wraps it in its error guard and brings every control up to date.
    using Runner = std::function<void(const std::function<void()>&)>;

    explicit SpinBox(QWidget* parent);

    void bind(marquetrix::SpinModel* model, Runner run);
    /// Shows the model's text (after the model changed).
    void syncFromModel();

    void stepBy(int steps) override;

    /// The line edit the user types into.
    QLineEdit* editor() const { return lineEdit(); }

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    marquetrix::SpinModel* m_model = nullptr;
    Runner m_run;
    bool m_syncing = false;
};
