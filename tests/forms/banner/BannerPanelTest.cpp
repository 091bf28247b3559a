/*
 * Exercises the banner-conversion panel through its child widgets: each test writes small font
 * files into a temporary application folder, types text, picks a font in the combo box and clicks
 * convert, then compares the output box with the expected banner. The fixture sends message boxes
 * and error boxes into string lists, so notices are compared as exact text and no dialog is shown.
 * Parameterized suites cover successful conversions, font files the loader refuses or cannot open,
 * and the fonts kept in the source tree's data folder. Separate tests cover empty input, very long
 * input, replacing an earlier banner and copying to the clipboard.
 */
#include "forms/panels/BannerPanel.h"

#include "banner/BannerFont.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Notice texts the panel shows through the message hook; tests compare them whole with the
// collected list.
const QString EmptyText = QStringLiteral("Please enter the characters that you want to convert.");
const QString Lowercase = QStringLiteral("This font is for lowercase. The text has been changed automatically.");
const QString Uppercase = QStringLiteral("This font is for uppercase. The text has been changed automatically.");
// The refusal of a font of ours, named in front as the font file "{font}".
const QString Refused = QStringLiteral("\"{font}\": There is something wrong in the extended file.");

// Small fonts of our own for the panel: two rows per glyph so banners are easy to write down.
const char* const SmallFont = "Marquetrix\r\nfontheight=2\r\nfont=small\r\n"
                              "[~h]\r\nh \r\nhh\r\n[~i]\r\ni\r\ni\r\n[~ ]\r\n_\r\n_\r\n";
// Has glyphs for H and i, plus two single-byte entries used by the double-byte case; conversions
// with this font raise no case notice, so letters are looked up as typed.
const char* const BothFont = "Marquetrix\r\nfontheight=2\r\nfont=both\r\n"
                             "[~H]\r\nHH\r\nH \r\n[~i]\r\ni\r\ni\r\n"
                             "[~\xc4]\r\n<\r\n<\r\n[~\xe3]\r\n>\r\n>\r\n";
// Three rows high with capitals only; the panel raises small letters before drawing with it and
// says so.
const char* const BigFont = "Marquetrix\r\nfontheight=3\r\nfont=big\r\n"
                            "[~H]\r\nH\r\nH\r\nH\r\n[~I]\r\nI\r\nI\r\nI\r\n";

class BannerPanelTest : public ::testing::Test {
protected:
    // The application path and both hooks are set before the panel is built, so anything it reads
    // or reports while being constructed already uses the temp folder and the lists.
    void SetUp() override
    {
        Common::AppPath = m_dir.path();
        // Every message box is recorded by its text and answered with 2 at once, so no test waits
        // on a dialog.
        SetMessageHook([this](const ShownMessage& message) {
            m_messages.push_back(message.text);
            return 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { m_errors.push_back(text); });
        m_panel = std::make_unique<BannerPanel>(nullptr);
    }

    // Both hooks capture this fixture, so they are cleared here; Common::Reset puts the shared
    // application state back for the next test.
    void TearDown() override
    {
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        Common::Reset();
    }

    // Writes raw bytes to Fonts/<index>yuan.txt in the temp folder; the tests pair combo entry n
    // with file n, e.g. entry 2 reads 2yuan.txt.
    void installFont(int index, std::string_view bytes)
    {
        testsupport::WriteBytes(m_dir.file("Fonts/" + std::to_string(index) + "yuan.txt"), bytes);
    }

    // Finds a child by object name; a missing widget is recorded as a failure but null is still
    // returned, so callers that go on must assert first.
    template <typename Widget> Widget* child(const char* name)
    {
        auto* widget = m_panel->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Acts as the user would; the click converts at once, so output() can be read straight after
    // this returns.
    void convert(const QString& text, int font)
    {
        child<QLineEdit>("txtToolText")->setText(text);
        child<QComboBox>("cmdToolType")->setCurrentIndex(font);
        child<QPushButton>("cmdToolConvert")->click();
    }

    QString output() { return child<QPlainTextEdit>("txtToolTextR")->toPlainText(); }

    testsupport::TempDir m_dir;
    std::unique_ptr<BannerPanel> m_panel;
    QStringList m_messages;
    QStringList m_errors;
};

// Where each control stands is checked against the panel's Designer file (DesignerFilesTest).
TEST_F(BannerPanelTest, ControlsShowTheirCaptionsAndDefaults)
{
    for (const char* name :
         {"Label4", "txtToolText", "Label5", "cmdToolType", "cmdToolConvert", "cmdToolCopy", "txtToolTextR"}) {
        QWidget* widget = child<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), m_panel.get()) << name;
    }
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("pnToolText"));
    EXPECT_EQ(m_panel->size(), QSize(529, 401));
    EXPECT_EQ(child<QLabel>("Label4")->text(), QStringLiteral("已转换文本:"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("经典字符:"));
    EXPECT_EQ(child<QPushButton>("cmdToolConvert")->text(), QStringLiteral("转换"));
    EXPECT_EQ(child<QPushButton>("cmdToolCopy")->text(), QStringLiteral("复制"));

    auto* fonts = child<QComboBox>("cmdToolType");
    EXPECT_FALSE(fonts->isEditable());
    EXPECT_EQ(fonts->currentIndex(), 0);
    // Our six first and the installed-font entry last; the FIGlet fonts found stand between them.
    const QStringList captions = {QStringLiteral("类型 1 (小写)"), QStringLiteral("类型 2"),
                                  QStringLiteral("类型 3 (大写)"), QStringLiteral("类型 4"),
                                  QStringLiteral("类型 5 (大写)"), QStringLiteral("类型 6")};
    // Strictly greater: past the six own fonts there must be at least the installed-font entry.
    ASSERT_GT(fonts->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(fonts->itemText(i), captions[i]);
    EXPECT_EQ(fonts->itemText(fonts->count() - 1), QStringLiteral("系统字体…"));

    auto* box = child<QPlainTextEdit>("txtToolTextR");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(box->font().fixedPitch());
    EXPECT_TRUE(child<QLineEdit>("txtToolText")->text().isEmpty());
    EXPECT_TRUE(output().isEmpty());
}

struct ConvertCase {
    const char* name;
    QString typed;
    int font;
    QString banner;
    QStringList messages;
};

// Each ConvertCase gets its own fixture, so a fresh temp folder and panel.
class ConvertShows : public BannerPanelTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertShows, TheBannerAndTheNotices)
{
    // Fonts go in as entries 0 to 2, so every case can pick any of them.
    installFont(0, SmallFont);
    installFont(1, BothFont);
    installFont(2, BigFont);
    const ConvertCase& c = GetParam();
    convert(c.typed, c.font);
    EXPECT_EQ(output(), c.banner);
    EXPECT_EQ(m_messages, c.messages);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('|')).toStdString();
    // The edit box keeps what was typed, whatever the case rule did to the banner.
    EXPECT_EQ(child<QLineEdit>("txtToolText")->text(), c.typed);
}

// Each banner row joins one glyph row per character and ends with a newline: "HI hi" in font 0 is
// lowered to "hi hi", and h gives "h " over "hh", i gives "i" over "i", the blank "_" over "_", so
// "h i_h i" over "hhi_hhi". In font 1, "Hh Ii" loses h, the blank and I, which have no glyphs,
// leaving "HHi" over "H i".
INSTANTIATE_TEST_SUITE_P(
    Conversions, ConvertShows,
    ::testing::Values(
        ConvertCase{
            "SmallFontLowersCapitals", QStringLiteral("HI hi"), 0, QStringLiteral("h i_h i\nhhi_hhi\n"), {Lowercase}},
        ConvertCase{"SmallFontWithoutCapitals", QStringLiteral("hi"), 0, QStringLiteral("h i\nhhi\n"), {}},
        ConvertCase{"BigFontRaisesSmallLetters", QStringLiteral("hi"), 2, QStringLiteral("HI\nHI\nHI\n"), {Uppercase}},
        ConvertCase{"FontWithoutRuleTakesLettersAsTyped", QStringLiteral("Hh Ii"), 1, QStringLiteral("HHi\nH i\n"), {}},
        ConvertCase{"OnlyCharactersWithoutGlyphs", QStringLiteral("???"), 1, QStringLiteral("\n\n"), {}},
        // "你" is C4 E3 in the program's code page: two bytes, two glyphs.
        ConvertCase{"DoubleByteCharacterIsTwoLookups", QStringLiteral("你H"), 1, QStringLiteral("<>HH\n<>H \n"), {}},
        ConvertCase{"BlanksAreNotEmpty", QStringLiteral("  "), 0, QStringLiteral("__\n__\n"), {}},
        // Chinese the font cannot draw adds nothing, and the user is told which characters it was, each once.
        ConvertCase{"ChineseTheFontLacksIsNamed",
                    QStringLiteral("H中国中"),
                    1,
                    QStringLiteral("HH\nH \n"),
                    {QStringLiteral("The font '类型 2' has no glyph for 中 国; the banner leaves them blank.")}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BannerPanelTest, EmptyTextKeepsThePreviousBanner)
{
    installFont(0, SmallFont);
    convert(QStringLiteral("hi"), 0);
    ASSERT_EQ(output(), QStringLiteral("h i\nhhi\n"));
    // An empty QString goes through the same click; the panel warns and leaves the box untouched.
    convert(QString(), 0);
    EXPECT_EQ(m_messages, QStringList{EmptyText});
    EXPECT_EQ(output(), QStringLiteral("h i\nhhi\n"));
}

// 100000 copies of h must all reach the edit box and the banner: row 0 is "h " repeated, row 1 is
// "hh" repeated, and the final newline leaves an empty third piece.
TEST_F(BannerPanelTest, LongTextIsDrawnWhole)
{
    installFont(0, SmallFont);
    const QString text(100000, QLatin1Char('h'));
    convert(text, 0);
    EXPECT_EQ(child<QLineEdit>("txtToolText")->text().size(), text.size());
    const QStringList rows = output().split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QString(text.size(), QLatin1Char('h')).replace(QLatin1Char('h'), QLatin1String("h ")));
    EXPECT_EQ(rows[1], QString(2 * text.size(), QLatin1Char('h')));
}

TEST_F(BannerPanelTest, SecondConversionReplacesEverything)
{
    installFont(0, SmallFont);
    installFont(2, BigFont);
    convert(QStringLiteral("hi"), 0);
    // Text added by hand must be dropped by the next conversion rather than kept below the new
    // banner.
    child<QPlainTextEdit>("txtToolTextR")->appendPlainText(QStringLiteral("typed by the user"));
    convert(QStringLiteral("I"), 2);
    EXPECT_EQ(output(), QStringLiteral("I\nI\nI\n"));
}

// errorStart is matched as a prefix of the one error-box text, with {font} replaced by the font
// path; empty means no error box is expected.
struct FailureCase {
    const char* name;
    std::optional<std::string> font; // no font file at all when empty
    QStringList messages;
    QString errorStart;
};

class ConvertFails : public BannerPanelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFails, WithAnEmptyOutputBox)
{
    const FailureCase& c = GetParam();
    installFont(0, SmallFont);
    convert(QStringLiteral("hi"), 0);
    // A good first conversion fills the box, so an empty box afterwards shows that a failed
    // conversion clears it instead of keeping the old banner.
    ASSERT_FALSE(output().isEmpty());
    if (c.font)
        installFont(3, *c.font);
    convert(QStringLiteral("Hi"), 3);
    EXPECT_TRUE(output().isEmpty());
    // The expected texts name the font file by the path built from the temp folder's Fonts
    // directory and entry 3, so {font} is replaced with exactly that.
    const QString font = QString::fromStdString(marquetrix::FontFileName(Common::AppFile("Fonts"), 3));
    QStringList messages = c.messages;
    messages.replaceInStrings(QStringLiteral("{font}"), font);
    EXPECT_EQ(m_messages, messages);
    if (c.errorStart.isEmpty()) {
        EXPECT_TRUE(m_errors.isEmpty());
    } else {
        ASSERT_EQ(m_errors.size(), 1);
        const QString start = QString(c.errorStart).replace(QStringLiteral("{font}"), font);
        EXPECT_TRUE(m_errors[0].startsWith(start)) << m_errors[0].toStdString();
    }
    // After a failure the typed text and the chosen font entry stay as they were.
    EXPECT_EQ(child<QLineEdit>("txtToolText")->text(), QStringLiteral("Hi"));
    EXPECT_EQ(child<QComboBox>("cmdToolType")->currentIndex(), 3);
}

// Refused files report through the message hook; the missing file and the height "12 " with its
// trailing blank come through the error box instead. Heights of zero and below give neither, yet
// still leave the box empty.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConvertFails,
    ::testing::Values(FailureCase{"MissingFontFile", std::nullopt, {}, QStringLiteral("Cannot open")},
                      FailureCase{"NoHeightLine", "Marquetrix\r\nfont=small\r\n[~h]\r\nh\r\n", {Refused}, {}},
                      FailureCase{"EmptyFontFile", "", {Refused}, {}},
                      FailureCase{"HeightAboveFifteen", "Marquetrix\r\nfontheight=16\r\nfont=small\r\n", {Refused}, {}},
                      FailureCase{"HeightNoNumber",
                                  "Marquetrix\r\nfontheight=12 \r\nfont=small\r\n",
                                  {},
                                  QStringLiteral("\"{font}\": '12 ' is not a valid integer value.")},
                      FailureCase{"HeightZero", "Marquetrix\r\nfontheight=0\r\nfont=both\r\n[~H]\r\nH\r\n", {}, {}},
                      FailureCase{
                          "HeightNegative", "Marquetrix\r\nfontheight=-4\r\nfont=both\r\n[~H]\r\nH\r\n", {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BannerPanelTest, CopyPutsWhatTheBoxShows)
{
    installFont(0, SmallFont);
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* copy = child<QPushButton>("cmdToolCopy");
    auto* box = child<QPlainTextEdit>("txtToolTextR");

    // Copying an empty box overwrites what the clipboard held with an empty string.
    clipboard->setText(QStringLiteral("left over"));
    copy->click();
    EXPECT_EQ(clipboard->text(), QString());

    convert(QStringLiteral("hi"), 0);
    copy->click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("h i\nhhi\n"));

    // A hand edit is copied as shown, with a final newline added when the text lacks one; text
    // that already ends in newlines, as in the next step, is copied unchanged.
    box->setPlainText(QStringLiteral("edited\nby hand"));
    copy->click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("edited\nby hand\n"));

    box->setPlainText(QStringLiteral("\n\n"));
    copy->click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("\n\n"));
    EXPECT_TRUE(m_messages.isEmpty());
}

struct ShippedCase {
    int font;
    QStringList messages;
};

class ShippedFontsConvert : public BannerPanelTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedFontsConvert, HelloInEveryFont)
{
    // Points the panel at the source tree's data folder, so the shipped font files are read
    // instead of the temp ones.
    Common::AppPath = MARQUETRIX_SOURCE_DIR "/data/";
    convert(QStringLiteral("Hello 2027!"), GetParam().font);
    EXPECT_EQ(m_messages, GetParam().messages);
    EXPECT_TRUE(m_errors.isEmpty());
    const QStringList rows = output().split(QLatin1Char('\n'));
    // At least three rows plus the empty piece after the last newline; the real row count follows
    // each font's height.
    ASSERT_GE(rows.size(), 4);
    // Every row is the same width, since every glyph of a shipped font is.
    for (const QString& row : rows.mid(0, rows.size() - 1))
        EXPECT_EQ(row.size(), rows[0].size());
    EXPECT_TRUE(rows.last().isEmpty());
}

// Fonts 0, 2 and 4 change the case of "Hello 2027!" and so each give one notice; the other three
// give none.
INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFontsConvert,
                         ::testing::Values(ShippedCase{0, {Lowercase}}, ShippedCase{1, {}}, ShippedCase{2, {Uppercase}},
                                           ShippedCase{3, {}}, ShippedCase{4, {Uppercase}}, ShippedCase{5, {}}),
                         [](const auto& test) { return "Font" + std::to_string(test.param.font); });

} // namespace
