#include "forms/shell/CoreMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace CoreMessages {

namespace {

// Most specific first: a wording that merely names a file and a reason comes last.
const char* const Known[] = {
    // The library.
    QT_TRANSLATE_NOOP("CoreMessages",
                      "Another Marquetrix is changing the library at the moment; try again in a moment."),
    QT_TRANSLATE_NOOP("CoreMessages", "The text holds NUL bytes: it is a binary file, not text"),
    QT_TRANSLATE_NOOP("CoreMessages", "The text holds a separator line (%1), which would split the picture; import "
                                      "it instead"),
    QT_TRANSLATE_NOOP("CoreMessages", "The picture is empty: there is nothing to add"),
    QT_TRANSLATE_NOOP("CoreMessages", "The text holds no picture: it is empty or blank"),
    QT_TRANSLATE_NOOP("CoreMessages", "There is no picture to add"),
    QT_TRANSLATE_NOOP("CoreMessages", "There is no category %1"),
    QT_TRANSLATE_NOOP("CoreMessages", "There is no picture %1 to delete"),
    QT_TRANSLATE_NOOP("CoreMessages", "Category %1 has no pictures: there is nothing to delete"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" is larger than 1 GiB: too large for a category"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" would grow past 1 GiB; the category file is full"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" is larger than %2: too large to read"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot export to \"%1\": it is the category file itself"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot change the library in \"%1\": the folder cannot be written"),
    QT_TRANSLATE_NOOP("CoreMessages", "The folder \"%1\" does not exist"),
    // Files that are no regular files.
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": it is a folder, not a file"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": it is a named pipe, not a file"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": it is a device, not a file"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": it is a socket, not a file"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": it is not a regular file"),
    // Banners.
    QT_TRANSLATE_NOOP("CoreMessages", "The font family '%1' is not installed."),
    QT_TRANSLATE_NOOP("CoreMessages", "The font system cannot start."),
    QT_TRANSLATE_NOOP("CoreMessages", "The font family '%1' cannot be read from %2."),
    QT_TRANSLATE_NOOP("CoreMessages", "The font family '%1' has no %2 pixel size."),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "The banner would be larger than %1 pixels; shorten the text or choose a smaller size."),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "The banner would be larger than %1 MiB; shorten the text or choose a smaller size."),
    QT_TRANSLATE_NOOP("CoreMessages", "The character %1 carries %2 combining characters; a banner takes at most %3 on "
                                      "one character."),
    QT_TRANSLATE_NOOP("CoreMessages", "The fill is empty: give one character."),
    QT_TRANSLATE_NOOP("CoreMessages", "The fill must be one character, not %1 ('%2')."),
    QT_TRANSLATE_NOOP("CoreMessages", "The fill cannot be a control character (%1)."),
    QT_TRANSLATE_NOOP("CoreMessages", "The fill must be a visible character, not %1."),
    QT_TRANSLATE_NOOP("CoreMessages", "The size must be from %1 to %2 pixels, not %3."),
    QT_TRANSLATE_NOOP("CoreMessages", "The font '%1' has no glyph for %2; the banner leaves them blank."),
    QT_TRANSLATE_NOOP("CoreMessages", "This is not a FIGlet font: its first line does not start with flf2a or tlf2a."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font's header line ends after its signature."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font's header line lacks its height, baseline, maximum length, "
                                      "layout or comment count."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font's height of %1 rows is beyond %2."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font's height of %1 rows is 0 or less: it draws no rows."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font \"%1\" ends before its first glyph: the file is cut short."),
    QT_TRANSLATE_NOOP("CoreMessages", "The FIGlet font \"%1\" ends at line %2, before its glyph for '%3' (%4): the "
                                      "characters from there on draw nothing."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive is damaged: its first entry's header is incomplete."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive is damaged: its first entry's size is unknown."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive is damaged: its first entry does not unpack."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive uses a compression method other than deflate."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive is encrypted."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive cannot be unpacked."),
    QT_TRANSLATE_NOOP("CoreMessages", "The zip archive unpacks to more than a font can hold (%1 MiB)."),
    // File dialogs.
    QT_TRANSLATE_NOOP("CoreMessages", "All images (%1)"),
    // A file and what went wrong with it; the reason is itself a message.
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot open \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\"."),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot create \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot write \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\": %2"),
};

struct Pattern {
    QString wording;
    QRegularExpression match;
    // For each capture in order, the number of its placeholder.
    std::vector<int> numbers;
};

const std::vector<Pattern>& patterns()
{
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> made;
        static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
        for (const char* english : Known) {
            Pattern p;
            p.wording = QString::fromUtf8(english);
            QString expression = QStringLiteral("\\A");
            qsizetype at = 0;
            for (auto it = placeholder.globalMatch(p.wording); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                expression += QRegularExpression::escape(p.wording.mid(at, m.capturedStart() - at));
                expression += QStringLiteral("(.*?)");
                p.numbers.push_back(m.captured(1).toInt());
                at = m.capturedEnd();
            }
            expression += QRegularExpression::escape(p.wording.mid(at)) + QStringLiteral("\\z");
            p.match = QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
            made.push_back(std::move(p));
        }
        return made;
    }();
    return all;
}

// Puts the values in place of %1, %2, ... in one pass, so a value holding "%1" stays as it is.
QString fill(const QString& wording, const std::vector<QString>& values)
{
    QString out;
    for (qsizetype i = 0; i < wording.size(); ++i) {
        if (wording[i] == QLatin1Char('%') && i + 1 < wording.size() && wording[i + 1] >= QLatin1Char('1') &&
            wording[i + 1] <= QLatin1Char('9')) {
            const auto n = static_cast<std::size_t>(wording[i + 1].unicode() - '1');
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

} // namespace

QString Shown(const QString& message)
{
    for (const Pattern& p : patterns()) {
        const QRegularExpressionMatch m = p.match.match(message);
        if (!m.hasMatch())
            continue;
        std::vector<QString> values(p.numbers.size());
        for (std::size_t i = 0; i < p.numbers.size(); ++i) {
            const auto n = static_cast<std::size_t>(p.numbers[i] - 1);
            if (n >= values.size())
                values.resize(n + 1);
            values[n] = m.captured(static_cast<int>(i) + 1);
        }
        // The reason after a file name is a message of its own.
        if (p.wording.endsWith(QLatin1String(": %2")) && values.size() >= 2)
            values[1] = Shown(values[1]);
        const QString translated = QCoreApplication::translate("CoreMessages", p.wording.toUtf8().constData());
        return fill(translated, values);
    }
    return message;
}

QString Shown(const std::string& message)
{
    return Shown(QString::fromStdString(message));
}

const QStringList& Wordings()
{
    static const QStringList all = [] {
        QStringList list;
        for (const char* english : Known)
            list << QString::fromUtf8(english);
        return list;
    }();
    return all;
}

} // namespace CoreMessages
