/*
 * Turns the core's messages into text in the window's language. The Known table lists every
 * English wording the core uses, each wrapped in QT_TRANSLATE_NOOP under the context
 * "CoreMessages" so the translation tools collect it while the table itself keeps the untranslated
 * English. Shown looks a message's wording up with QCoreApplication::translate in that same
 * context and fills its %1 to %9 placeholders with the message's arguments, each of which is
 * itself a message shown first by the same function. The overloads for Error and std::exception
 * both lead back to the message overload, and Wordings hands out the table as a list built once.
 */
#include "forms/shell/CoreMessages.h"

#include <QCoreApplication>

#include <vector>

namespace CoreMessages {

namespace {

// Every wording the core words its messages in: the window translates a message by its wording.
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
    QT_TRANSLATE_NOOP("CoreMessages", "The banner would be larger than %1 MiB: use a shorter text or another font."),
    QT_TRANSLATE_NOOP("CoreMessages", "The text is too long to be ordered for display."),
    QT_TRANSLATE_NOOP("CoreMessages", "The banner cannot be drawn: out of memory."),
    // The library, more.
    QT_TRANSLATE_NOOP("CoreMessages", "The catalogue \"%1\" does not exist"),
    QT_TRANSLATE_NOOP("CoreMessages", "The catalogue \"%1\" is not a catalogue database"),
    QT_TRANSLATE_NOOP("CoreMessages", "The catalogue is not open"),
    QT_TRANSLATE_NOOP("CoreMessages", "The SQLite database driver is not available"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot open the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot create the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot open the folder \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" is not a folder"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "The text is not in one encoding: line %1 is not valid %2 as the other lines are"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "The text is not in one encoding: line %1 is not valid %2 as its first line says"),
    QT_TRANSLATE_NOOP("CoreMessages", "The text holds a byte 26 (an end-of-file mark) in line %1, which would cut the "
                                      "picture short: it is not plain text"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "\"%1\": line %2 is not valid %3, the encoding its first line names; it is left unchanged"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "\"%1\": line %2 is not valid %3, the encoding its first line names; nothing was exported"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\": line %2 is not valid %3, the encoding its first line names"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "\"%1\" holds a byte 26 (an end-of-file mark) in line %2 with more text after it; the library "
                      "reads the file only up to that byte, so it is left unchanged: remove the byte first"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "\"%1\" holds only %2 pictures, fewer than the catalogue counts; rebuild the catalogue"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" holds %2 pictures, but the catalogue counts %3; rebuild the catalogue"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\" holds %2 picture, but the catalogue counts %3; rebuild the catalogue"),
    QT_TRANSLATE_NOOP("CoreMessages", "Category %1 has %2 pictures: there is no picture %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "Category %1 has %2 picture: there is no picture %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot export to \"%1\": it is a file of the library in \"%2\""),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot change the library in \"%1\": cannot create \"%2\": %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot keep a copy of \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot put \"%1\" back from \"%2\": %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot rename \"%1\" to \"%2\": %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "The catalogue \"%1\" is locked by another program; try again in a moment."),
    QT_TRANSLATE_NOOP("CoreMessages", "The catalogue \"%1\" cannot be read: %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot fill the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot rebuild the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot store the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot start a change of the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot store the change of the catalogue \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot count the pictures of category %1: %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot delete picture %1 of category %2: %3"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot renumber the pictures of category %1: %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot add a picture to category %1: %2"),
    // Pictures and what is wrong with them.
    QT_TRANSLATE_NOOP("CoreMessages", "The image file does not exist: %1"),
    QT_TRANSLATE_NOOP("CoreMessages", "The image is too large: %1*%2 pixels need more than %3 MB"),
    QT_TRANSLATE_NOOP(
        "CoreMessages",
        "The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take"),
    QT_TRANSLATE_NOOP(
        "CoreMessages",
        "The picture is damaged or cut short: its header claims %1*%2 pixels, more than its %3 bytes can hold"),
    QT_TRANSLATE_NOOP("CoreMessages", "The bitmap file is truncated: it ends before its last pixel row"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the bitmap file is cut short: its pixels would start at byte %1, past the end of its %2 bytes"),
    QT_TRANSLATE_NOOP("CoreMessages", "the bitmap file ends inside its header: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the bitmap's header is damaged: a header of %1 bytes is no bitmap's"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the bitmap's header is damaged: it claims %1 colour planes, where a bitmap has one"),
    QT_TRANSLATE_NOOP("CoreMessages", "the bitmap's header is damaged: %1 bits a pixel is no bitmap's layout"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the bitmap's header is damaged: its compression %1 does not go with %2 bits a pixel"),
    QT_TRANSLATE_NOOP("CoreMessages", "the bitmap's header is damaged: its compression %1 is no bitmap's"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the bitmap's header is damaged: its palette claims %1 colours, more than the 256 a bitmap has"),
    QT_TRANSLATE_NOOP("CoreMessages", "the bitmap's header is damaged: it claims a picture of %1*%2 pixels"),
    QT_TRANSLATE_NOOP("CoreMessages", "the frames of a %1 picture of %2*%3 pixels"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends inside the picture's data: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends before its first picture: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends inside the GIF's header: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends inside its colour table: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends inside the first picture's header: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends inside %1: it is cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the picture's data ends before its last row: it is damaged or cut short"),
    QT_TRANSLATE_NOOP("CoreMessages", "the picture's data is damaged: a code beyond the table of strings"),
    QT_TRANSLATE_NOOP("CoreMessages", "the GIF holds no picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "the GIF's first picture has no pixels"),
    QT_TRANSLATE_NOOP("CoreMessages", "the GIF is damaged: a block of an unknown kind (%1) before its first picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "the GIF is damaged: its code size %1 is not one of 1 to 8"),
    QT_TRANSLATE_NOOP("CoreMessages", "the WebP file is cut short: its header gives it %1 bytes, and it has %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "the WebP file holds no picture: it ends after its header"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the WebP file holds no picture: its first part is \"%1\" where VP8, VP8L or VP8X belongs"),
    QT_TRANSLATE_NOOP(
        "CoreMessages",
        "the WebP file holds no picture: its header names a canvas of %1*%2 pixels and nothing follows to fill it"),
    QT_TRANSLATE_NOOP("CoreMessages",
                      "the %1 cannot be decoded: it is damaged, cut short or of a kind the reader does not read (%2)"),
    QT_TRANSLATE_NOOP("CoreMessages", "the picture is damaged or cut short (%1)"),
    QT_TRANSLATE_NOOP("CoreMessages", "its colours are neither grey, YCbCr, RGB nor CMYK"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ends early"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file cannot be read any more"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file cannot be read"),
    QT_TRANSLATE_NOOP("CoreMessages", "the PNG data is damaged or ends early (%1)"),
    QT_TRANSLATE_NOOP("CoreMessages", "the PNG data is damaged (unknown row filter)"),
    QT_TRANSLATE_NOOP("CoreMessages", "the PNG data is damaged or ends early"),
    QT_TRANSLATE_NOOP("CoreMessages", "a checksum of the PNG data does not match: the file is damaged"),
    QT_TRANSLATE_NOOP("CoreMessages", "not enough memory to decode the picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "not a readable JPEG picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "not a readable PNG picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "Not enough memory to convert the image"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": no image reader for this kind of picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read the picture: %1"),
    QT_TRANSLATE_NOOP("CoreMessages", "a %1 of %2*%3 pixels, read whole,"),
    QT_TRANSLATE_NOOP("CoreMessages", "a progressive JPEG of %1*%2 pixels"),
    QT_TRANSLATE_NOOP("CoreMessages", "a JPEG that its Exif data turns, decoded at %1*%2 pixels,"),
    QT_TRANSLATE_NOOP("CoreMessages", "picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "%1 picture"),
    QT_TRANSLATE_NOOP("CoreMessages", "an extension block"),
    QT_TRANSLATE_NOOP("CoreMessages", "the picture's colour table"),
    QT_TRANSLATE_NOOP("CoreMessages", "out of memory"),
    QT_TRANSLATE_NOOP("CoreMessages", "the file ended early"),
    // The system's reasons after a file name.
    QT_TRANSLATE_NOOP("CoreMessages", "No space left on device"),
    QT_TRANSLATE_NOOP("CoreMessages", "Permission denied"),
    QT_TRANSLATE_NOOP("CoreMessages", "No such file or directory"),
    QT_TRANSLATE_NOOP("CoreMessages", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("CoreMessages", "Not a directory"),
    QT_TRANSLATE_NOOP("CoreMessages", "Is a directory"),
    QT_TRANSLATE_NOOP("CoreMessages", "Read-only file system"),
    QT_TRANSLATE_NOOP("CoreMessages", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("CoreMessages", "Input/output error"),
    // File dialogs.
    QT_TRANSLATE_NOOP("CoreMessages", "All images (%1)"),
    // A file and what went wrong with it; the reason is itself a message.
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot open \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read \"%1\"."),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot create \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot write \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot create \"%1\": it is a folder, not a file"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot save \"%1\": %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "Cannot read %1: %2"),
    QT_TRANSLATE_NOOP("CoreMessages", "\"%1\": %2"),
    // A file named without quotes (as the picture readers name theirs) and what went wrong with it.
    QT_TRANSLATE_NOOP("CoreMessages", "%1: %2"),
};

} // namespace

// Recursive: a message nests other messages as its values, so the innermost ones are translated
// and filled first and their finished text is placed into the outer wording.
QString Shown(const marquetrix::Message& message)
{
    // A message without a wording is shown as its literal text, untranslated; its Args are not
    // read at all on this path.
    if (message.Id == nullptr)
        return QString::fromStdString(message.Literal);
    // Every value is made into final text before the wording is scanned, so a value's position in
    // Args is its placeholder number minus one: Args[0] fills %1, Args[2] fills %3.
    std::vector<QString> values;
    // One slot per argument, so pushing the values never reallocates.
    values.reserve(message.Args.size());
    // The recursion is as deep as the nesting, e.g. "Cannot read \"%1\": %2" whose second value is
    // "the PNG data is damaged or ends early (%1)" with its own value inside.
    for (const marquetrix::Message& arg : message.Args)
        values.push_back(Shown(arg));
    // One pass, so a value holding "%1" stays as it is; a placeholder without a value stays too.
    const QString wording = QCoreApplication::translate("CoreMessages", message.Id);
    // The result grows in a separate string while the loop reads only the translated wording, so
    // text that a value brings in is never scanned again for placeholders.
    QString out;
    // Walks the wording one UTF-16 unit at a time; a '%' found at the last position cannot start a
    // placeholder and is copied as it is.
    for (qsizetype i = 0; i < wording.size(); ++i) {
        // Only '%' followed by one digit from 1 to 9 counts: "%0" is copied literally, and "%10"
        // is read as %1 followed by a plain "0", so a wording can use at most nine values.
        if (wording[i] == QLatin1Char('%') && i + 1 < wording.size() && wording[i + 1] >= QLatin1Char('1') &&
            wording[i + 1] <= QLatin1Char('9')) {
            // Maps the digit to a zero-based index: '1' gives 0 and '9' gives 8. Example: for
            // "Category %1 has %2 pictures: there is no picture %3" with values "3", "5" and "7",
            // the placeholder %2 gives index 1 and inserts "5", and the whole text becomes
            // "Category 3 has 5 pictures: there is no picture 7".
            const auto n = static_cast<std::size_t>(wording[i + 1].unicode() - '1');
            // A placeholder with no matching value, such as %3 when only two values were given,
            // fails this test and falls through, so the '%' and then the digit are copied
            // unchanged.
            if (n < values.size()) {
                // Inserts the already translated value; a value holding "%1" stays as it is
                // because this text is not read again.
                out += values[n];
                // Skips the digit; together with the loop's own increment the scan resumes just
                // past the placeholder.
                ++i;
                continue;
            }
        }
        // Any unit that is not part of a filled placeholder, including a lone '%' and a '%' whose
        // number has no value, is copied unchanged.
        out += wording[i];
    }
    // For a wording with no placeholders the result is the translation itself, and any values the
    // message carries are dropped.
    return out;
}

// A core error shows exactly what its message would show; nothing about the error beyond message()
// enters the text.
QString Shown(const marquetrix::Error& error)
{
    // Goes through the message overload, so nested values are translated the same way here.
    return Shown(error.message());
}

// The entry point for catch blocks that hold only a std::exception reference, such as the guard
// around the windows' handlers.
QString Shown(const std::exception& error)
{
    // The dynamic_cast succeeds for a marquetrix::Error and any type derived from it, so those
    // keep their translated wording and filled values.
    if (const auto* core = dynamic_cast<const marquetrix::Error*>(&error))
        return Shown(*core);
    // Any other exception has no wording to translate: its what() text is taken as UTF-8 and shown
    // in whatever language it was written in.
    return QString::fromUtf8(error.what());
}

// Returns the table's wordings in the order Known lists them, still in English and with %1, %2 and
// so on left unfilled.
const QStringList& Wordings()
{
    // A function-local static is built on the first call only and, under C++11 rules, exactly once
    // even if first calls race; later calls reuse the same list.
    static const QStringList all = [] {
        // Built in a lambda so the list can be declared const while still being filled entry by
        // entry.
        QStringList list;
        // Known holds the plain English strings, because QT_TRANSLATE_NOOP only marks them and
        // does not translate; every entry is read as UTF-8.
        for (const char* english : Known)
            list << QString::fromUtf8(english);
        // The finished list has one entry for each entry of Known, duplicates included.
        return list;
    }();
    // The reference points at a static, so it stays valid for the rest of the program and callers
    // may keep it.
    return all;
}

} // namespace CoreMessages
