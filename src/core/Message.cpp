#include "core/Message.h"

#include <cerrno>
#include <cstring>

namespace marquetrix {

namespace {

struct KnownReason {
    int Error;
    Message Reason;
};

// The reasons the window has words for; the English ones are the system's own.
const std::vector<KnownReason>& knownReasons()
{
    static const std::vector<KnownReason> all = {
        {ENOSPC, Message("No space left on device")},   {EACCES, Message("Permission denied")},
        {ENOENT, Message("No such file or directory")}, {ELOOP, Message("Too many levels of symbolic links")},
        {ENOTDIR, Message("Not a directory")},          {EISDIR, Message("Is a directory")},
        {EROFS, Message("Read-only file system")},      {EDQUOT, Message("Disk quota exceeded")},
        {EIO, Message("Input/output error")},
    };
    return all;
}

} // namespace

Message Message::Plain(std::string text)
{
    Message m;
    m.Literal = std::move(text);
    return m;
}

std::string Message::Text() const
{
    if (Id == nullptr)
        return Literal;
    std::vector<std::string> values;
    values.reserve(Args.size());
    for (const Message& arg : Args)
        values.push_back(arg.Text());
    // One pass, so a value holding "%1" stays as it is; a placeholder without a value stays too.
    const std::string_view wording(Id);
    std::string out;
    for (std::size_t i = 0; i < wording.size(); ++i) {
        if (wording[i] == '%' && i + 1 < wording.size() && wording[i + 1] >= '1' && wording[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(wording[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += wording[i];
    }
    return out;
}

Message SystemReason(int error)
{
    const std::string words = std::strerror(error);
    for (const KnownReason& known : knownReasons()) {
        // The wording stands for the system's words only where they are the same, so the text never changes.
        if (known.Error == error && words == known.Reason.Id)
            return known.Reason;
    }
    return Message::Plain(words);
}

Message SystemReasonText(const std::string& words)
{
    for (const KnownReason& known : knownReasons()) {
        if (words == known.Reason.Id && words == std::strerror(known.Error))
            return known.Reason;
    }
    return Message::Plain(words);
}

} // namespace marquetrix
