/*
 * Checks banners drawn from an installed system font through the panel's last list entry and its
 * chooser dialog. SetUp skips every test when WenQuanYi Zen Hei is missing, because the expected
 * outputs are text files drawn with it. It routes messages, error boxes and the chooser through
 * hooks. The chooser hook records the choice it was shown and returns m_answer, where an empty
 * value acts as a cancel. pick emits activated as a user pick does, which opens the chooser for
 * the last entry, while a bare setCurrentIndex does not. The dialog test turns the hook off and
 * drives the real modal dialog from a zero-delay timer.
 */
#include "forms/panels/BannerPanel.h"

#include "banner/SystemFontBanner.h"
#include "fonts/FontFinder.h"
#include "forms/dialogs/SystemFontDialog.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

const QString ZenHei = QStringLiteral("WenQuanYi Zen Hei");
const QString SystemEntry = QStringLiteral("系统字体…");

bool zenHeiInstalled()
{
    // Matches the family name exactly against the installed families.
    const std::vector<std::string> families = marquetrix::SystemFontFamilies();
    return std::find(families.begin(), families.end(), ZenHei.toStdString()) != families.end();
}

// Reads an expected banner file from the test data's good/banner/system folder, decoded as UTF-8.
QString expected(const char* file)
{
    return QString::fromStdString(
        testsupport::ReadBytes(testsupport::DataFile(std::string("good/banner/system/") + file)));
}

// Builds a choice for the hook to return. self and square default to false, so a fill character is
// used and the glyphs are not squared.
SystemFontChoice choice(const QString& family, int size, const QString& fill, bool self = false, bool square = false)
{
    SystemFontChoice c;
    c.family = family;
    c.pixelSize = size;
    c.fill = fill;
    c.fillSelf = self;
    c.square = square;
    return c;
}

class SystemFontPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zenHeiInstalled())
            GTEST_SKIP() << "the WenQuanYi Zen Hei fonts (fonts-wqy-zenhei) are not installed";
        Common::AppPath = MARQUETRIX_SOURCE_DIR "/data/";
        SetMessageHook([this](const ShownMessage& message) {
            m_messages.push_back(message.text);
            return 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { m_errors.push_back(text); });
        // Each time the panel asks, the hook records the choice the chooser would start from and
        // returns m_answer, with nullopt meaning cancelled.
        SystemFontDialog::SetAnswerer([this](const SystemFontChoice& current) {
            m_asked.push_back(current);
            return m_answer;
        });
        m_panel = std::make_unique<BannerPanel>(nullptr);
        m_fonts = m_panel->findChild<QComboBox*>(QStringLiteral("cmdToolType"));
        // The system entry's index, or -1 if the list lacks it; the first test checks it is the
        // last entry.
        m_systemEntry = m_fonts->findText(SystemEntry);
    }

    void TearDown() override
    {
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        SystemFontDialog::SetAnswerer({});
        Common::Reset();
    }

    /// Picks a font list entry as the user does, which opens the chooser for the last entry.
    void pick(int index)
    {
        m_fonts->setCurrentIndex(index);
        Q_EMIT m_fonts->activated(index);
    }

    void convert(const QString& text)
    {
        m_panel->findChild<QLineEdit*>(QStringLiteral("txtToolText"))->setText(text);
        m_panel->findChild<QPushButton*>(QStringLiteral("cmdToolConvert"))->click();
    }

    QPlainTextEdit* box() { return m_panel->findChild<QPlainTextEdit*>(QStringLiteral("txtToolTextR")); }

    std::unique_ptr<BannerPanel> m_panel;
    QComboBox* m_fonts = nullptr;
    int m_systemEntry = -1;
    std::optional<SystemFontChoice> m_answer;
    std::vector<SystemFontChoice> m_asked;
    QStringList m_messages;
    QStringList m_errors;
};

TEST_F(SystemFontPanelTest, LastEntryOfTheFontListOpensTheChooser)
{
    EXPECT_EQ(m_systemEntry, m_fonts->count() - 1);
    m_answer = choice(ZenHei, 16, QStringLiteral("#"));
    pick(m_systemEntry);
    ASSERT_EQ(m_asked.size(), 1u);
    // The first ask starts from the defaults, 16 pixels and '#'.
    EXPECT_EQ(m_asked[0].pixelSize, 16) << "the chooser starts at 16 pixels";
    EXPECT_EQ(m_asked[0].fill, QStringLiteral("#")) << "the chooser starts with '#'";
    // Picking it again shows the choice made before.
    m_answer = choice(ZenHei, 12, QStringLiteral("@"), false, true);
    pick(m_systemEntry);
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[1].family, ZenHei);
    // The second ask starts from the first answer (16 pixels), not from the 12 returned this time,
    // because the starting choice is recorded before the answer is given.
    EXPECT_EQ(m_asked[1].pixelSize, 16);
    EXPECT_EQ(m_fonts->currentIndex(), m_systemEntry);
}

TEST_F(SystemFontPanelTest, BannersComeOutAsTheExpectedFiles)
{
    struct Case {
        SystemFontChoice choice;
        const char* text;
        const char* file;
    };
    const Case cases[] = {
        {choice(ZenHei, 16, QStringLiteral("#")), "中文 Marquetrix", "zenhei-16-hash.txt"},
        {choice(ZenHei, 12, QStringLiteral("#")), "中文 Marquetrix", "zenhei-12-hash.txt"},
        {choice(ZenHei, 16, QString(), true), "福", "zenhei-16-self.txt"},
        {choice(ZenHei, 12, QStringLiteral("*"), false, true), "Hi", "zenhei-12-square.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_answer = c.choice;
        // Each case picks the entry again, so the chooser runs and its new answer replaces the
        // previous choice before converting.
        pick(m_systemEntry);
        convert(QString::fromUtf8(c.text));
        EXPECT_EQ(box()->toPlainText(), expected(c.file));
    }
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SystemFontPanelTest, ConvertAsksOnceWhenNoFontWasChosenYet)
{
    // Selecting without activated opens no chooser. The first Convert asks for the choice, and the
    // second reuses it, so only one ask is recorded.
    m_fonts->setCurrentIndex(m_systemEntry);
    m_answer = choice(ZenHei, 16, QStringLiteral("#"));
    convert(QStringLiteral("中文 Marquetrix"));
    convert(QStringLiteral("中文 Marquetrix"));
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(box()->toPlainText(), expected("zenhei-16-hash.txt"));
}

TEST_F(SystemFontPanelTest, CancellingTheChooserChangesNothing)
{
    // Entry 2 is one of the panel's shipped fonts, so cancelling has a previous entry to return
    // to.
    pick(2);
    m_answer.reset();
    pick(m_systemEntry);
    EXPECT_EQ(m_fonts->currentIndex(), 2) << "a first cancel goes back to the font shown before";

    m_answer = choice(ZenHei, 16, QString(), true);
    pick(m_systemEntry);
    convert(QStringLiteral("福"));
    m_answer.reset();
    pick(m_systemEntry);
    EXPECT_EQ(m_fonts->currentIndex(), m_systemEntry) << "a later cancel keeps the chosen font";
    convert(QStringLiteral("福"));
    EXPECT_EQ(box()->toPlainText(), expected("zenhei-16-self.txt"));

    // Converting without a choice and cancelling leaves the last banner in the box.
    m_panel = std::make_unique<BannerPanel>(nullptr);
    m_fonts = m_panel->findChild<QComboBox*>(QStringLiteral("cmdToolType"));
    box()->setPlainText(QStringLiteral("kept"));
    m_fonts->setCurrentIndex(m_systemEntry);
    convert(QStringLiteral("福"));
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SystemFontPanelTest, BadInputGivesAMessageNotABanner)
{
    struct Case {
        const char* what;
        SystemFontChoice choice;
        QString text;
        QStringList messages;
        QStringList errors;
        bool banner;
    };
    // Each case starts from "previous" in the box. Empty text keeps it, rejected settings clear
    // it, and a missing emoji still draws the rest with '#'.
    const Case cases[] = {
        {"empty text",
         choice(ZenHei, 16, QStringLiteral("#")),
         QString(),
         {QStringLiteral("Please enter the characters that you want to convert.")},
         {},
         false},
        {"family gone",
         choice(QStringLiteral("Gone Sans"), 16, QStringLiteral("#")),
         QStringLiteral("中"),
         {},
         {QStringLiteral("The font family 'Gone Sans' is not installed.")},
         false},
        {"fill of two characters",
         choice(ZenHei, 16, QStringLiteral("ab")),
         QStringLiteral("中"),
         {},
         {QStringLiteral("The fill must be one character, not 2 ('ab').")},
         false},
        {"control character fill",
         choice(ZenHei, 16, QStringLiteral("\t")),
         QStringLiteral("中"),
         {},
         {QStringLiteral("The fill cannot be a control character (U+0009).")},
         false},
        {"size out of range",
         choice(ZenHei, 80, QStringLiteral("#")),
         QStringLiteral("中"),
         {},
         {QStringLiteral("The size must be from 8 to 64 pixels, not 80.")},
         false},
        {"emoji the font lacks",
         choice(ZenHei, 16, QStringLiteral("#")),
         QStringLiteral("中😀"),
         {QStringLiteral("The font 'WenQuanYi Zen Hei' has no glyph for 😀; the banner leaves them blank.")},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_errors.clear();
        m_answer = c.choice;
        pick(m_systemEntry);
        box()->setPlainText(QStringLiteral("previous"));
        convert(c.text);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(m_errors, c.errors);
        if (c.banner)
            EXPECT_TRUE(box()->toPlainText().contains(QLatin1Char('#')));
        else if (c.text.isEmpty())
            EXPECT_EQ(box()->toPlainText(), QStringLiteral("previous"));
        else
            EXPECT_TRUE(box()->toPlainText().isEmpty());
    }
}

TEST_F(SystemFontPanelTest, CopyTakesTheBannerAndTheShippedFontsStayAsTheyWere)
{
    // Entry 1 is a shipped font, drawn before and after using the system font to show the system
    // choice leaves it unchanged.
    m_fonts->setCurrentIndex(1);
    convert(QStringLiteral("Hi 7"));
    const QString shipped = box()->toPlainText();
    ASSERT_FALSE(shipped.isEmpty());

    m_answer = choice(ZenHei, 16, QString(), true);
    pick(m_systemEntry);
    convert(QStringLiteral("福"));
    m_panel->findChild<QPushButton*>(QStringLiteral("cmdToolCopy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected("zenhei-16-self.txt"));

    pick(1);
    convert(QStringLiteral("Hi 7"));
    EXPECT_EQ(box()->toPlainText(), shipped);
    // Returning to a shipped entry does not open the chooser; only the pick of the system entry
    // asked.
    EXPECT_EQ(m_asked.size(), 1u);
}

TEST_F(SystemFontPanelTest, LongTextIsDrawnWhole)
{
    m_answer = choice(ZenHei, 16, QString(), true);
    pick(m_systemEntry);
    // Ten thousand copies of one character, at the self-fill 16-pixel setting whose one-glyph
    // output is zenhei-16-self.txt.
    convert(QString(10000, QChar(0x798F)));
    const QStringList rows = box()->toPlainText().split(QLatin1Char('\n'));
    const QStringList one = expected("zenhei-16-self.txt").split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), one.size());
    // Every row repeats the glyph's row; the last ends at its last ink pixel.
    EXPECT_TRUE(rows[1].startsWith(one[1]));
    // A lower bound of 9999 glyph widths of 16 columns: every glyph but the last is drawn in full,
    // and the last row is trimmed at its final ink pixel.
    EXPECT_GT(rows[1].size(), 9999 * 16);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SystemFontPanelTest, TooMuchTextForTheSizeIsANoticeAndKeepsThePreviousBanner)
{
    m_answer = choice(ZenHei, 16, QStringLiteral("#"));
    pick(m_systemEntry);
    convert(QStringLiteral("中文 Marquetrix"));
    const QString previous = box()->toPlainText();
    ASSERT_FALSE(previous.isEmpty());
    // At 64 pixels the same ten thousand characters exceed the panel's size limit, which gives a
    // notice, not an error box.
    m_answer = choice(ZenHei, 64, QStringLiteral("#"));
    pick(m_systemEntry);
    convert(QString(10000, QChar(0x798F)));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("The banner would be larger than")))
        << m_messages[0].toStdString();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box()->toPlainText(), previous);
}

TEST_F(SystemFontPanelTest, TheChooserRefusesABadFillAndGivesTheChoice)
{
    SystemFontDialog::SetAnswerer({});
    std::optional<SystemFontChoice> chosen;
    QString problem;
    // The dialog is modal: it is filled in from the event loop it runs.
    QTimer::singleShot(0, [&problem] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>(QStringLiteral("cboFamily"))->setCurrentText(ZenHei);
        dialog->findChild<QSpinBox*>(QStringLiteral("spnSize"))->setValue(12);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtFill"))->setText(QStringLiteral("ab"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // Ok with a two-character fill is refused. The problem label holds the reason, and the
        // dialog stays open for a second try.
        buttons->button(QDialogButtonBox::Ok)->click();
        problem = dialog->findChild<QLabel*>(QStringLiteral("lblProblem"))->text();
        EXPECT_TRUE(dialog->isVisible()) << "a bad fill keeps the dialog open";
        dialog->findChild<QLineEdit*>(QStringLiteral("txtFill"))->setText(QStringLiteral("福"));
        dialog->findChild<QCheckBox*>(QStringLiteral("chkSquare"))->setChecked(true);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    // Uses the real dialog because the answerer was cleared above, and returns only once the
    // lambda's second Ok is accepted.
    chosen = SystemFontDialog::Ask(nullptr, SystemFontChoice{});
    EXPECT_EQ(problem, QStringLiteral("The fill must be one character, not 2 ('ab')."));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->family, ZenHei);
    EXPECT_EQ(chosen->pixelSize, 12);
    EXPECT_EQ(chosen->fill, QStringLiteral("福"));
    // A typed fill character leaves fillSelf off.
    EXPECT_FALSE(chosen->fillSelf);
    EXPECT_TRUE(chosen->square);

    // Cancelling gives nothing.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // A cancelled dialog returns no choice.
    EXPECT_FALSE(SystemFontDialog::Ask(nullptr, SystemFontChoice{}).has_value());
}

// Not a check: with MARQUETRIX_SCREENSHOT=<png> it draws the panel with a banner from an installed font, for the
// documentation (MARQUETRIX_SCREENSHOT_TEXT, _FAMILY, _SIZE and _FILL choose it; the fill "self" draws each glyph
// with its own character).
TEST_F(SystemFontPanelTest, Screenshot)
{
    const char* path = std::getenv("MARQUETRIX_SCREENSHOT");
    if (path == nullptr)
        GTEST_SKIP() << "set MARQUETRIX_SCREENSHOT to draw the panel";
    const char* text = std::getenv("MARQUETRIX_SCREENSHOT_TEXT");
    const char* family = std::getenv("MARQUETRIX_SCREENSHOT_FAMILY");
    const char* size = std::getenv("MARQUETRIX_SCREENSHOT_SIZE");
    const char* fill = std::getenv("MARQUETRIX_SCREENSHOT_FILL");
    // The fill value "self" turns on self-fill instead of naming a fill character.
    const bool self = fill != nullptr && std::string(fill) == "self";
    // Unset variables fall back to Zen Hei, 16 pixels and '#'. The size is read with atoi, so text
    // that is not a number becomes 0.
    m_answer = choice(family ? QString::fromUtf8(family) : ZenHei, size ? std::atoi(size) : 16,
                      fill && !self ? QString::fromUtf8(fill) : QStringLiteral("#"), self);
    pick(m_systemEntry);
    convert(QString::fromUtf8(text ? text : "中文 Marquetrix"));
    m_panel->show();
    // Handles pending events so the shown panel is laid out and painted before grab captures it.
    QApplication::processEvents();
    EXPECT_TRUE(m_panel->grab().save(QString::fromUtf8(path)));
}

} // namespace
