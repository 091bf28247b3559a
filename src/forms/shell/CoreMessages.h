#pragma once

#include "core/Error.h"

#include <QString>
#include <QStringList>

#include <exception>

/// The core's messages in the window's language. The core tells what went wrong by a known English wording and the
/// values that fill it; the window shows the wording's translation filled with the same file names and numbers (the
/// values that are messages themselves translated too). Text without a wording (a library's own words) is shown as it
/// is.
namespace CoreMessages {

/// The message in the window's language.
QString Shown(const marquetrix::Message& message);
QString Shown(const marquetrix::Error& error);
/// A core error by its message; any other exception by its own text.
QString Shown(const std::exception& error);

/// The known wordings, with %1, %2, ... where the message varies.
const QStringList& Wordings();

} // namespace CoreMessages
