// The main window by keyboard: only the panel in front and the group bar take the focus, the group bar answers the
// arrow keys, Enter and Space, Tab leaves the text boxes, and the About panel's links are reached and followed.
#include "forms/shell/Form_Main.h"

#include "forms/desktop/DesktopOpener.h"
#include "forms/panels/AboutPanel.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/GroupBar.h"
#include "library/Catalogue.h"

#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::Reset();
        for (const std::int32_t category : marquetrix::CategoryNumbers)
            testsupport::WriteBytes(folder.file("Data/" + std::to_string(category) + ".txt"),
                                    "/**********/**********/**********/\r\ncategory " + std::to_string(category) +
                                        "\r\n");
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder.file("Data")));
        ErrorGuard::SetBoxHandler([this](const QString& text) { boxes.push_back(text); });
        DesktopOpener::SetRecorder([this](const QUrl& url) { opened.push_back(url); });
        SetMessageHook([this](const ShownMessage& m) {
            messages.push_back(m.text);
            return 2;
        });
        w = std::make_unique<TfrmMain>(folder.path());
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override
    {
        w.reset();
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        DesktopOpener::SetRecorder({});
        Common::Reset();
    }

    template <class T = QWidget> T* child(const char* name) const
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

    /// Presses a key where the focus is, as the keyboard does.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no control has the focus";
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    /// The controls the focus visits on n presses of Tab from where it is.
    static std::vector<QWidget*> tabWalk(int n)
    {
        std::vector<QWidget*> visited;
        for (int i = 0; i < n; ++i) {
            press(Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    }

    testsupport::TempDir folder;
    std::unique_ptr<TfrmMain> w;
    std::vector<QString> boxes;
    std::vector<QUrl> opened;
    std::vector<QString> messages;
};

struct PanelCase {
    int group;
    int item;
    const char* panel;
    const char* firstControl;
};

TEST_F(Keyboard, TabVisitsOnlyThePanelInFrontAndTheGroupBar)
{
    const std::vector<PanelCase> cases = {{1, 0, "pnToolPic", "txtWebTitle"},
                                          {1, 1, "pnToolText", "txtToolText"},
                                          {0, 2, "pnASCII", "txtASCII"},
                                          {2, 0, "pnHelpAbout", "labWeb"}};
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.panel);
        w->RzGroupBar1->clickItem(c.group, c.item);
        QWidget* panel = child(c.panel);
        child(c.firstControl)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), child(c.firstControl));
        bool barVisited = false;
        std::set<QWidget*> seen;
        for (QWidget* f : tabWalk(40)) {
            ASSERT_NE(f, nullptr);
            barVisited = barVisited || f == w->RzGroupBar1;
            EXPECT_TRUE(f == w->RzGroupBar1 || panel->isAncestorOf(f))
                << "focus in " << f->objectName().toStdString() << " of "
                << (f->parentWidget() ? f->parentWidget()->objectName().toStdString() : std::string());
            seen.insert(f);
        }
        EXPECT_TRUE(barVisited);
        EXPECT_GE(seen.size(), 2u);
    }
    // The About panel's links are both in the round, so the panel shows where the focus is.
    EXPECT_TRUE(QApplication::focusWidget() != nullptr);
}

TEST_F(Keyboard, KeysNeverReachTheCoveredBannerFromTheConverter)
{
    // Under the converter lies the banner maker: Tab and Space once opened its font list, twice its notice.
    w->RzGroupBar1->clickItem(1, 0);
    child("txtWebTitle")->setFocus(Qt::TabFocusReason);
    auto* fonts = child<QComboBox>("cmdToolType");
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QWidget* f = QApplication::focusWidget();
        EXPECT_FALSE(child("pnToolText")->isAncestorOf(f)) << f->objectName().toStdString();
        EXPECT_FALSE(fonts->view()->isVisible());
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QApplication::focusWidget() == nullptr)
            child("txtWebTitle")->setFocus(Qt::TabFocusReason);
    }
    for (const QString& m : messages)
        EXPECT_NE(m, QStringLiteral("Please enter the characters that you want to convert."));
    // Back in front, the banner's controls take the focus again.
    w->RzGroupBar1->clickItem(1, 1);
    EXPECT_NE(child("txtToolText")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(child("txtWebTitle")->focusPolicy(), Qt::NoFocus);
}

TEST_F(Keyboard, GroupBarMovesWithTheArrowsAndChoosesWithEnterOrSpace)
{
    GroupBar* bar = w->RzGroupBar1;
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    using Entry = GroupBar::Entry;
    EXPECT_EQ(bar->currentEntry(), (Entry{0, GroupBarGroup::CaptionEntry}));
    EXPECT_EQ(bar->group(0)->focusEntry(), GroupBarGroup::CaptionEntry);

    // Down to the third category, Enter loads it.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(bar->currentEntry(), (Entry{0, 2}));
    press(Qt::Key_Return);
    EXPECT_EQ(Common::GroupId, 4); // 卡通
    EXPECT_TRUE(bar->hasFocus()) << "choosing keeps the focus on the bar";

    // Space on the first caption folds the group: its items are skipped and hide.
    press(Qt::Key_Home);
    press(Qt::Key_Space);
    EXPECT_TRUE(bar->group(0)->isFolded());
    press(Qt::Key_Down);
    EXPECT_EQ(bar->currentEntry(), (Entry{1, GroupBarGroup::CaptionEntry}));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(bar->currentEntry(), (Entry{1, 1}));
    press(Qt::Key_Space);
    EXPECT_FALSE(w->pnTool->isHidden());
    EXPECT_TRUE(w->pnPicture->isHidden());
    EXPECT_TRUE(child("pnToolText")->isAncestorOf(w->pnTool->childAt(10, 10)));

    // Up from the top goes round to the last entry; Enter on a folded caption unfolds it.
    press(Qt::Key_Home);
    press(Qt::Key_Up);
    EXPECT_EQ(bar->currentEntry(), (Entry{2, 1}));
    press(Qt::Key_Home);
    press(Qt::Key_Enter);
    EXPECT_FALSE(bar->group(0)->isFolded());
}

TEST_F(Keyboard, TheFocusedEntryOfTheGroupBarIsDrawnVisibly)
{
    GroupBar* bar = w->RzGroupBar1;
    QWidget* item = bar->group(1)->item(0);
    const QImage plain = item->grab().toImage();
    bar->setFocus(Qt::TabFocusReason);
    bar->setCurrentEntry({1, 0});
    EXPECT_EQ(bar->group(1)->focusEntry(), 0);
    const QImage focused = item->grab().toImage();
    EXPECT_NE(plain, focused) << "the entry under the keys looks like any other";
    // Leaving the bar takes the frame away.
    child("txtASCII")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(bar->group(1)->focusEntry(), GroupBarGroup::NoEntry);
    EXPECT_EQ(item->grab().toImage(), plain);
    // A mouse click does not move the focus to the bar.
    QTest::mouseClick(bar->group(0)->item(1), Qt::LeftButton);
    EXPECT_FALSE(bar->hasFocus());
}

// The read-only boxes show no cursor: a dotted frame tells that the keys now act on them, and goes with the focus.
TEST_F(Keyboard, TheFocusedPictureBoxesAreDrawnVisibly)
{
    const struct {
        int group;
        int item;
        const char* box;
    } cases[] = {{0, 2, "txtASCII"}, {1, 2, "txtArtPreview"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        w->RzGroupBar1->clickItem(c.group, c.item);
        QWidget* box = child(c.box);
        ASSERT_NE(box, nullptr);
        w->RzGroupBar1->setFocus(Qt::TabFocusReason);
        const QImage plain = box->grab().toImage();
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_NE(box->grab().toImage(), plain) << "the focused box looks like an unfocused one";
        w->RzGroupBar1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->grab().toImage(), plain);
    }
}

TEST_F(Keyboard, TabLeavesTheBannerBoxAndCtrlTabWritesATab)
{
    w->RzGroupBar1->clickItem(1, 1);
    auto* text = child<QLineEdit>("txtToolText");
    auto* box = child<QPlainTextEdit>("txtToolTextR");
    text->setFocus(Qt::TabFocusReason);
    text->setText(QStringLiteral("Hi"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child("cmdToolType"));
    EXPECT_EQ(text->text(), QStringLiteral("Hi"));

    box->setPlainText(QStringLiteral("banner"));
    box->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("banner"));
    box->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("banner"));

    box->setFocus(Qt::TabFocusReason);
    box->moveCursor(QTextCursor::End);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("banner\t"));
}

TEST_F(Keyboard, AboutLinksAreReachedAndFollowedByKeyboard)
{
    w->RzGroupBar1->clickItem(2, 0);
    auto* web = child<QLabel>("labWeb");
    auto* mail = child<QLabel>("labEMail");
    const QImage plain = web->grab().toImage();
    w->RzGroupBar1->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walk = tabWalk(3);
    EXPECT_NE(std::find(walk.begin(), walk.end(), web), walk.end());
    EXPECT_NE(std::find(walk.begin(), walk.end(), mail), walk.end());
    web->setFocus(Qt::TabFocusReason);
    EXPECT_NE(web->grab().toImage(), plain) << "the focused link shows no focus";
    press(Qt::Key_Return);
    mail->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], AboutPanel::WebUrl());
    EXPECT_EQ(opened[1], AboutPanel::MailUrl());
}

TEST(BannerBoxFont, BlockElementsAndBoxDrawingTakeOneColumnOfTheTerminalFont)
{
    const QFont font = UiFonts::Terminal();
    ASSERT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
    const QFontMetricsF metrics(font);
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    ASSERT_GT(column, 0);
    // The characters FIGlet and TOIlet fonts such as mono12 and smblock draw with, all of ambiguous East Asian width.
    const QString oneColumn = QStringLiteral("█▀▄▌▐░▒▓■─│┌┐└┘├┤┬┴┼═║╔╗╚╝╬·°±×");
    for (const QChar c : oneColumn)
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(c), column) << QString(c).toStdString();
    // A row of them is as wide as the same number of letters, so banners line up as in a terminal.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("█▀▄▌─│┼")),
                     metrics.horizontalAdvance(QStringLiteral("MMMMMMM")));
    // Chinese still shows, from the CJK font, about two columns wide.
    const qreal wide = metrics.horizontalAdvance(QStringLiteral("中"));
    EXPECT_GT(wide, 1.5 * column);
    EXPECT_LT(wide, 2.5 * column);
}

} // namespace
