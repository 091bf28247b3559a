/*
 * Replaces the clipboard's content with plain text, clearing it first.
 */
#include "forms/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void PutOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}
