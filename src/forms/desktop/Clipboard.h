#pragma once

class QString;

/// Replaces whatever the clipboard holds by a plain text.
void PutOnClipboard(const QString& text);
