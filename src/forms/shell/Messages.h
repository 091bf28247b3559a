#pragma once

#include <QString>

#include <functional>

/// The program's notices and yes/no questions, shown modally in its own message box.
enum class Answer { Yes, No };

/// Shows a notice with an OK button and returns when the box has closed.
void ShowNotice(const QString& text);

/// Asks a question with Yes and No buttons; No exactly when the box ended with the result No (7).
Answer AskConfirm(const QString& text);

/// Whether a file may be written at path: yes when nothing is there; otherwise the one question whether to replace
/// it decides.
bool MayReplaceFile(const QString& path);

/// What a test sees of one message: which operation and which text.
struct ShownMessage {
    bool question = false;
    QString text;
};

/// Tests answer messages in advance instead of showing the box: the hook gets each message and returns the box's
/// modal result (2 Cancel, 6 Yes, 7 No). An empty hook shows the real box again.
void SetMessageHook(std::function<int(const ShownMessage&)> hook);
