#pragma once

#include <QString>

#include <string>

/// The core words its messages in English, with file names and numbers in fixed places. The window shows them in
/// its own language: a message that follows one of the known wordings is rewritten in the translation of that
/// wording, with the same file names and numbers; any other message is shown as it is.
namespace CoreMessages {

/// The message in the window's language.
QString Shown(const QString& message);
QString Shown(const std::string& message);

/// The known wordings, with %1, %2, ... where the message varies.
const QStringList& Wordings();

} // namespace CoreMessages
