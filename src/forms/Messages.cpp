#include "forms/Messages.h"

// Placeholder until the message box window exists: messages go to the test hook, or are answered Yes.
namespace {
std::function<int(const ShownMessage&)>& messageHook()
{
    static std::function<int(const ShownMessage&)> hook;
    return hook;
}

int showBox(bool question, const QString& text)
{
    if (messageHook())
        return messageHook()(ShownMessage{question, text});
    return 2;
}
} // namespace

void ShowNotice(const QString& text)
{
    showBox(false, text);
}

Answer AskConfirm(const QString& text)
{
    return showBox(true, text) == 7 ? Answer::No : Answer::Yes;
}

void SetMessageHook(std::function<int(const ShownMessage&)> hook)
{
    messageHook() = std::move(hook);
}
