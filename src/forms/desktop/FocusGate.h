#pragma once

class QWidget;

/// Panels of one stack lie on top of each other, so a covered panel is still visible to Qt and its controls would
/// still take the focus and keys. The gate takes the focus away from every control of a covered panel and gives it
/// back when the panel comes to the front.
namespace FocusGate {

/// Every control inside panel stops taking the focus; a control that has it loses it.
void Close(QWidget* panel);

/// Every control inside panel takes the focus again as it did before Close.
void Open(QWidget* panel);

/// Whether the controls of panel take the focus (it was never closed or has been opened again).
bool IsOpen(const QWidget* panel);

} // namespace FocusGate
