#pragma once

class QPlainTextEdit;

/// Keys of our editable text boxes.
namespace TextBoxKeys {

/// Tab and Shift+Tab move the focus on and back instead of writing a tab into box; Ctrl+Tab writes the tab.
void TabMovesFocus(QPlainTextEdit* box);

} // namespace TextBoxKeys
