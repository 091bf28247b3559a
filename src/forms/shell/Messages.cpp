/*
 * Routes the program's notices and yes/no questions either to a hook set by SetMessageHook or to
 * the single TfrmMessage box, which is created on first use when start-up has not made it.
 * AskConfirm turns the box's modal result into an Answer, and MayReplaceFile asks only when the
 * file already exists.
 */
#include "forms/shell/Messages.h"

#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"

#include <QApplication>
#include <QFileInfo>

namespace {
// A function-local static, so the hook exists before its first use.
std::function<int(const ShownMessage&)>& messageHook()
{
    static std::function<int(const ShownMessage&)> hook;
    return hook;
}

TfrmMessage& box()
{
    // Normally made at start-up; a window test without the start-up gets one on first use.
    if (frmMessage == nullptr) {
        frmMessage = new TfrmMessage(frmMain);
        // Without a main window the box has no parent, so it is deleted when the application is
        // about to quit.
        if (frmMain == nullptr)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, frmMessage, &QObject::deleteLater);
    }
    return *frmMessage;
}

int showBox(bool question, const QString& text)
{
    if (messageHook())
        return messageHook()(ShownMessage{question, text});
    return question ? box().AskConfirmBox(text) : box().ShowNoticeBox(text);
}
} // namespace

void ShowNotice(const QString& text)
{
    showBox(false, text);
}

Answer AskConfirm(const QString& text)
{
    // Only result 7 counts as No: Cancel (2), Yes (6) or any other value a hook returns gives Yes.
    return showBox(true, text) == TfrmMessage::ResultNo ? Answer::No : Answer::Yes;
}

bool MayReplaceFile(const QString& path)
{
    return !QFileInfo::exists(path) ||
           AskConfirm(QCoreApplication::translate(
               "Messages", "A file already exists there. Do you really want to replace it?")) == Answer::Yes;
}

void SetMessageHook(std::function<int(const ShownMessage&)> hook)
{
    messageHook() = std::move(hook);
}
