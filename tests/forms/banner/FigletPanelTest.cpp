/*
 * Checks that the banner panel lists FIGlet fonts and draws them exactly as the command-line tool
 * does. SetUp points XDG_DATA_HOME at a temporary folder and fills its font folder with a test
 * font under two names, a font with a truncated header and one cut off inside a glyph. It then
 * builds the panel and captures messages and error boxes through hooks instead of showing them.
 * Drawing tests run the tool via runTool on the same text and font file. They compare its standard
 * output with the panel's output box and the clipboard, and its error text with the panel's
 * notices. convert picks an entry by its text, types the text and clicks Convert, the order a user
 * would follow.
 */
#include "forms/panels/BannerPanel.h"

#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"

#include "support/TestSupport.h"

#include <QByteArray>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const QString SystemEntry = QStringLiteral("系统字体…");
const QString FigletFolder = QStringLiteral("/usr/share/figlet");

/// What the tool prints for text in the font file: standard output, and its message without the program's name.
struct ToolResult {
    QString out;
    QString message;
};

// Runs the tool's banner command and returns what it printed. Width is the largest int so the tool
// never wraps, matching the panel, which the LongTextIsNotWrapped case expects to draw whole rows.
// EXPECT rather than ASSERT lets a timeout still return what was read so far.
ToolResult runTool(const QString& text, const QString& fontFile)
{
    QProcess tool;
    tool.start(QStringLiteral(MARQUETRIX_TOOL),
               {QStringLiteral("banner"), text, QStringLiteral("--font-file"), fontFile, QStringLiteral("--width"),
                QStringLiteral("2147483647"), QStringLiteral("--align"), QStringLiteral("left")});
    EXPECT_TRUE(tool.waitForFinished(60000));
    ToolResult result{QString::fromUtf8(tool.readAllStandardOutput()),
                      QString::fromUtf8(tool.readAllStandardError()).trimmed()};
    // The message is trimmed and stripped of the program prefix so it can be compared directly
    // with the text the panel shows.
    result.message.remove(QStringLiteral("marquetrix-tool banner: "));
    return result;
}

/// Font names a folder holds, each once, by its own listing.
QStringList fontNamesIn(const QString& folder)
{
    QStringList names;
    // chopped(4) drops the four-character ".flf" or ".tlf" suffix. A folder that does not exist
    // yields an empty list, so a missing figlet folder adds no names.
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.flf"), QStringLiteral("*.tlf")}, QDir::Files))
        names << file.chopped(4);
    return names;
}

class FigletPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv returns a null array when the variable is unset, which lets TearDown tell
        // "unset" from "set to empty" and restore the same state.
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        // The panel's user font folder is looked up under XDG_DATA_HOME, so every test sees only
        // the fonts written here.
        qputenv("XDG_DATA_HOME", m_data.path().c_str());
        // The folder must exist before QFile::copy, which does not create missing directories.
        QDir().mkpath(userFolder());
        // Our own small font, once under its own name and once under a name figlet's folder also uses.
        const QString blocks = QStringLiteral(MARQUETRIX_TEST_DATA "/good/banner/blocks.flf");
        ASSERT_TRUE(QFile::copy(blocks, userFont(QStringLiteral("blocks.flf"))));
        // The second copy uses a name figlet's folder also holds, so UserFolderWins can show the
        // user's file shadowing the system one.
        ASSERT_TRUE(QFile::copy(blocks, userFont(QStringLiteral("banner.flf"))));
        // A header cut short after the height.
        testsupport::WriteBytes(m_data.file("marquetrix/fonts/broken.flf"), "flf2a$ 5\n");
        // The same small font ending at line 199, inside its glyph for 'a'.
        std::string cut = testsupport::ReadBytes(blocks.toStdString());
        std::size_t end = 0;
        for (int line = 0; line < 199; ++line)
            end = cut.find('\n', end) + 1;
        cut.resize(end);
        testsupport::WriteBytes(m_data.file("marquetrix/fonts/cut.flf"), cut);

        // Points the panel at the source tree's data folder, where its own shipped fonts are read
        // from.
        Common::AppPath = MARQUETRIX_SOURCE_DIR "/data/";
        // Records each message's text instead of showing a box, returning a fixed answer so no
        // test waits on a user.
        SetMessageHook([this](const ShownMessage& message) {
            m_messages.push_back(message.text);
            return 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { m_errors.push_back(text); });
        // Built only after the environment and font files are ready, since the list test expects
        // their names to be present as soon as the panel exists.
        m_panel = std::make_unique<BannerPanel>(nullptr);
        m_fonts = m_panel->findChild<QComboBox*>(QStringLiteral("cmdToolType"));
        ASSERT_NE(m_fonts, nullptr);
    }

    void TearDown() override
    {
        // The hooks capture this fixture's lists, so they are cleared before the fixture is
        // destroyed and cannot write into a later test's fixture.
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        Common::Reset();
        if (m_savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_savedDataHome);
    }

    // Appends directly to m_data.path(), so that path is relied on to end with a separator.
    QString userFolder() const { return QString::fromStdString(m_data.path()) + QStringLiteral("marquetrix/fonts"); }
    QString userFont(const QString& file) const { return userFolder() + QLatin1Char('/') + file; }

    void convert(const QString& text, const QString& entry)
    {
        // findText needs an exact match. A failed ASSERT here only leaves convert; the calling
        // test goes on.
        const int index = m_fonts->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        m_fonts->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so it
        // is emitted by hand to run the panel's handling of a pick.
        Q_EMIT m_fonts->activated(index);
        m_panel->findChild<QLineEdit*>(QStringLiteral("txtToolText"))->setText(text);
        m_panel->findChild<QPushButton*>(QStringLiteral("cmdToolConvert"))->click();
    }

    QString output() const
    {
        return m_panel->findChild<QPlainTextEdit*>(QStringLiteral("txtToolTextR"))->toPlainText();
    }

    testsupport::TempDir m_data;
    QByteArray m_savedDataHome;
    std::unique_ptr<BannerPanel> m_panel;
    QComboBox* m_fonts = nullptr;
    QStringList m_messages;
    QStringList m_errors;
};

// Expects the panel's six own entries first, then every FIGlet name sorted, then the system font
// entry last.
TEST_F(FigletPanelTest, ListHoldsOurSixThenFigletFontsByNameThenInstalledFonts)
{
    QStringList expected = {QStringLiteral("类型 1 (小写)"), QStringLiteral("类型 2"),
                            QStringLiteral("类型 3 (大写)"), QStringLiteral("类型 4"),
                            QStringLiteral("类型 5 (大写)"), QStringLiteral("类型 6")};
    // banner.flf exists in both folders. removeDuplicates keeps that name once, and sort matches
    // the list's by-name order.
    QStringList names = fontNamesIn(userFolder()) + fontNamesIn(FigletFolder);
    names.removeDuplicates();
    names.sort();
    expected << names << SystemEntry;

    QStringList shown;
    for (int i = 0; i < m_fonts->count(); ++i)
        shown << m_fonts->itemText(i);
    EXPECT_EQ(shown, expected);
    // The first of the panel's own entries is the one selected at start.
    EXPECT_EQ(m_fonts->currentIndex(), 0);
}

// One drawing case. name becomes the test's suffix, entry is the list text to pick and text is
// what gets typed.
struct DrawCase {
    const char* name;
    QString entry;
    QString text;
    /// The font file the entry should draw with; relative names lie in the user's folder.
    QString file;
};

class FigletPanelDraws : public FigletPanelTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(FigletPanelDraws, AsTheToolPrintsAndCopiesWithLineEnds)
{
    const DrawCase& c = GetParam();
    // Relative files are resolved in the user folder, absolute ones under figlet's folder are used
    // as they stand.
    const QString file = QDir::isAbsolutePath(c.file) ? c.file : userFont(c.file);
    // Cases for figlet's fonts are skipped, not failed, where that font is not installed.
    if (!QFile::exists(file))
        GTEST_SKIP() << file.toStdString() << " is not installed";
    const ToolResult expected = runTool(c.text, file);
    ASSERT_TRUE(expected.message.isEmpty()) << expected.message.toStdString();
    ASSERT_FALSE(expected.out.isEmpty());

    auto* box = m_panel->findChild<QPlainTextEdit*>(QStringLiteral("txtToolTextR"));
    // Pre-filled so the check proves Convert replaces the box's content rather than appending to
    // it or leaving it.
    box->setPlainText(QStringLiteral("an older banner"));
    convert(c.text, c.entry);
    EXPECT_EQ(output(), expected.out);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('|')).toStdString();

    // Cleared first so the later equality cannot come from anything copied before.
    QGuiApplication::clipboard()->clear();
    m_panel->findChild<QPushButton*>(QStringLiteral("cmdToolCopy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.out);
}

// The name lambda gives each case its DrawCase name as the test suffix, e.g.
// Fonts/FigletPanelDraws.Standard/Standard-style names.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FigletPanelDraws,
    ::testing::Values(
        DrawCase{"OurFixture", QStringLiteral("blocks"), QStringLiteral("HI. I"), QStringLiteral("blocks.flf")},
        // The user's folder wins over figlet's for a name both hold.
        DrawCase{"UserFolderWins", QStringLiteral("banner"), QStringLiteral("HI"), QStringLiteral("banner.flf")},
        DrawCase{"Standard", QStringLiteral("standard"), QStringLiteral("Hello World 2027!"),
                 FigletFolder + QStringLiteral("/standard.flf")},
        // Far wider than any screen: no wrapping, every row whole.
        DrawCase{"LongTextIsNotWrapped", QStringLiteral("standard"), QString(300, QLatin1Char('W')),
                 FigletFolder + QStringLiteral("/standard.flf")},
        // Letters beyond ASCII are drawn with the font's own glyphs for them, as the tool draws them.
        DrawCase{"LettersBeyondAscii", QStringLiteral("standard"), QStringLiteral("Grüße, Käse, ÄÖÜ"),
                 FigletFolder + QStringLiteral("/standard.flf")},
        DrawCase{"CodeTaggedLettersOfATlfFont", QStringLiteral("mono9"), QStringLiteral("Ωmega ½ ÿ"),
                 FigletFolder + QStringLiteral("/mono9.tlf")},
        DrawCase{"TwoLinesOfATlfFont", QStringLiteral("future"), QStringLiteral("Mar\nquetrix"),
                 FigletFolder + QStringLiteral("/future.tlf")},
        DrawCase{"RightToLeftStartsAtTheLeft", QStringLiteral("ivrit"), QStringLiteral("abc"),
                 FigletFolder + QStringLiteral("/ivrit.flf")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FigletPanelTest, BrokenFontShowsTheReadersMessage)
{
    const ToolResult expected = runTool(QStringLiteral("Hi"), userFont(QStringLiteral("broken.flf")));
    ASSERT_FALSE(expected.message.isEmpty());
    // Drawing with a good font first puts a banner in the box, so the later empty output shows the
    // broken font cleared it.
    convert(QStringLiteral("Hi"), QStringLiteral("blocks"));
    ASSERT_FALSE(output().isEmpty());

    convert(QStringLiteral("Hi"), QStringLiteral("broken"));
    // The panel's single notice is the reader's message exactly, the same text the tool prints
    // after its prefix is removed.
    EXPECT_EQ(m_messages, QStringList{expected.message});
    EXPECT_TRUE(output().isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());

    // A font file gone since the list was filled: the reader's message too.
    ASSERT_TRUE(QFile::remove(userFont(QStringLiteral("blocks.flf"))));
    // blocks still appears in the list, but its file is gone, so reading it fails at convert time
    // and the message names the file.
    m_messages.clear();
    convert(QStringLiteral("Hi"), QStringLiteral("blocks"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("blocks.flf"))) << m_messages[0].toStdString();
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(FigletPanelTest, CharactersTheFontLacksDrawNothingAndAreNamedInANotice)
{
    const QString standard = FigletFolder + QStringLiteral("/standard.flf");
    if (!QFile::exists(standard))
        GTEST_SKIP() << "figlet's standard font is not installed";
    // The font lacks both Chinese characters. "中" appears twice but must be named only once in the
    // notice.
    const QString text = QStringLiteral("Hi 中文 中");
    const ToolResult expected = runTool(text, standard);
    ASSERT_TRUE(expected.message.isEmpty()) << expected.message.toStdString();
    // Missing characters draw nothing while spaces still draw. So "Hi 中文 中" renders like "Hi"
    // followed by its two spaces, i.e. "Hi  ".
    EXPECT_EQ(expected.out, runTool(QStringLiteral("Hi  "), standard).out);
    convert(text, QStringLiteral("standard"));
    EXPECT_EQ(output(), expected.out);
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral("The font 'standard' has no glyph for 中 文; the banner leaves them blank.")});
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(FigletPanelTest, FontThatEndsEarlyIsToldWhereInTheSameNotice)
{
    const QString cut = userFont(QStringLiteral("cut.flf"));
    // The cut font holds 'H' and 'I' but ends before 'a', so 'a' and everything after draws
    // nothing; "HIa中" therefore draws the same as "HI".
    const ToolResult expected = runTool(QStringLiteral("HIa中"), cut);
    const QString end = QStringLiteral("The FIGlet font \"") + cut +
                        QStringLiteral("\" ends at line 199, before its glyph for 'a' (U+0061): the characters from "
                                       "there on draw nothing.");
    EXPECT_EQ(expected.message, end);
    ASSERT_FALSE(expected.out.isEmpty());
    EXPECT_EQ(expected.out, runTool(QStringLiteral("HI"), cut).out);
    convert(QStringLiteral("HIa中"), QStringLiteral("cut"));
    EXPECT_EQ(output(), expected.out);
    // Both problems come in one notice, the reader's end-of-file text first, then a newline and
    // the missing-glyph line for "a 中".
    EXPECT_EQ(
        m_messages,
        QStringList{end + QStringLiteral("\nThe font 'cut' has no glyph for a 中; the banner leaves them blank.")});
    // What the font has is drawn without a word about the characters it lacks, but still with where it ends.
    m_messages.clear();
    // With no missing characters only the end-of-file part remains, so the notice is still shown
    // whenever this font is used.
    convert(QStringLiteral("HI"), QStringLiteral("cut"));
    EXPECT_EQ(m_messages, QStringList{end});
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(FigletPanelTest, EmptyTextKeepsTheBannerAndOurFontsDrawAfterAFigletOne)
{
    convert(QStringLiteral("HI"), QStringLiteral("blocks"));
    const QString figlet = output();
    ASSERT_FALSE(figlet.isEmpty());
    // Empty text asks for characters and leaves the previous banner in the box untouched.
    convert(QString(), QStringLiteral("blocks"));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Please enter the characters that you want to convert.")});
    EXPECT_EQ(output(), figlet);

    // Back on an entry of ours, its own font and case notice draw as before.
    m_messages.clear();
    // Lowercase text with this entry gets its case notice, and the banner differs from the FIGlet
    // one, so the panel switched back to its own font.
    convert(QStringLiteral("hi"), QStringLiteral("类型 3 (大写)"));
    EXPECT_EQ(m_fonts->currentIndex(), 2);
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral("This font is for uppercase. The text has been changed automatically.")});
    EXPECT_FALSE(output().isEmpty());
    EXPECT_NE(output(), figlet);
}

} // namespace
