// The About panel and the help item inside the main window: the help item opens the document beside the program
// and leaves whatever panel was in front, and a press on the logo moves or sizes the whole window.
#include "forms/shell/Common.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/desktop/WindowDrag.h"
#include "forms/panels/AboutPanel.h"
#include "forms/panels/BannerPanel.h"
#include "forms/panels/ConverterPanel.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/GroupBar.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class AboutInWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DesktopOpener::SetRecorder([this](const QUrl& url) { m_opened.push_back(url); });
        ErrorGuard::SetBoxHandler([this](const QString& text) { m_boxes.push_back(text); });
        SetMessageHook([this](const ShownMessage& message) {
            m_messages.push_back(message.text);
            return 2;
        });
        WindowDrag::SetRecorder([this](QWidget* window, WindowDrag::Action action) {
            EXPECT_EQ(window, m_window.get());
            m_drags.push_back(action);
        });
        // A program folder without the help document: opening it is still only handed to the desktop.
        m_window = std::make_unique<TfrmMain>(m_folder.path(), [this](GalleryPanel&) { ++m_loads; });
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        DesktopOpener::SetRecorder({});
        ErrorGuard::SetBoxHandler({});
        SetMessageHook({});
        WindowDrag::SetRecorder({});
        Common::Reset();
    }

    /// The stack and its sub-panel that a user sees in the window's panel area (at start all three stacks are
    /// visible and the gallery's lies on top).
    std::pair<QWidget*, QWidget*> shown() const
    {
        QWidget* hit = m_window->childAt(162 + 100, 40 + 100);
        QWidget* panel = nullptr;
        while (hit != nullptr && hit->parentWidget() != m_window.get()) {
            panel = hit;
            hit = hit->parentWidget();
        }
        return {hit, panel};
    }

    void dragLogo(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* logo = m_window->about()->findChild<QLabel*>(QStringLiteral("Image2"));
        ASSERT_NE(logo, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), logo->mapToGlobal(QPointF(pos)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(logo, &press);
        // The drag starts when the mouse moves with the button held; then the button goes up.
        const QPointF moved = QPointF(pos) + QPointF(4, 3);
        QMouseEvent move(QEvent::MouseMove, moved, logo->mapToGlobal(moved), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(logo, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, moved, logo->mapToGlobal(moved), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(logo, &release);
    }

    testsupport::TempDir m_folder;
    std::unique_ptr<TfrmMain> m_window;
    int m_loads = 0;
    std::vector<QUrl> m_opened;
    std::vector<QString> m_boxes;
    std::vector<QString> m_messages;
    std::vector<WindowDrag::Action> m_drags;
};

struct FrontCase {
    const char* shown;
    std::function<void(TfrmMain&)> choose;
    QWidget* TfrmMain::*stack;
    std::function<QWidget*(TfrmMain&)> panel;
};

TEST_F(AboutInWindowTest, HelpItemOpensTheDocumentAndLeavesThePanelInFront)
{
    const FrontCase cases[] = {
        {"gallery at start", [](TfrmMain&) {}, &TfrmMain::pnPicture,
         [](TfrmMain& w) -> QWidget* { return w.gallery(); }},
        {"converter", [](TfrmMain& w) { w.RzGroupBar1->clickItem(1, 0); }, &TfrmMain::pnTool,
         [](TfrmMain& w) -> QWidget* { return w.converter(); }},
        {"banner", [](TfrmMain& w) { w.RzGroupBar1->clickItem(1, 1); }, &TfrmMain::pnTool,
         [](TfrmMain& w) -> QWidget* { return w.banner(); }},
        {"about", [](TfrmMain& w) { w.RzGroupBar1->clickItem(2, 0); }, &TfrmMain::pnHelp,
         [](TfrmMain& w) -> QWidget* { return w.about(); }},
    };
    const QUrl document =
        QUrl::fromLocalFile(QString::fromStdString(m_folder.path()) + QStringLiteral("Marquetrix.html"));
    for (const FrontCase& c : cases) {
        SCOPED_TRACE(c.shown);
        c.choose(*m_window);
        const std::pair<QWidget*, QWidget*> before{(*m_window).*c.stack, c.panel(*m_window)};
        ASSERT_EQ(shown(), before);
        m_opened.clear();

        m_window->RzGroupBar1->clickItem(2, 1);

        EXPECT_EQ(m_opened, std::vector<QUrl>{document});
        EXPECT_EQ(shown(), before);
    }
    // A missing document is the desktop's business: the program shows nothing of its own.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_loads, 1);
}

TEST_F(AboutInWindowTest, AboutItemShowsTheSamePanelEveryTime)
{
    const std::pair<QWidget*, QWidget*> about{m_window->pnHelp, m_window->about()};
    m_window->RzGroupBar1->clickItem(2, 0);
    EXPECT_EQ(shown(), about);
    m_window->RzGroupBar1->clickItem(2, 0);
    EXPECT_EQ(shown(), about);
    EXPECT_EQ(m_window->about()->geometry(), QRect(0, 24, 505, 361));
    EXPECT_EQ(m_loads, 1);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(AboutInWindowTest, APanelInFrontHidesThePanelsBehindIt)
{
    struct Case {
        const char* shown;
        int group;
        int item;
        std::function<QWidget*(TfrmMain&)> behind;
    };
    const Case cases[] = {
        {"converter", 1, 0, [](TfrmMain& w) -> QWidget* { return w.banner(); }},
        {"banner", 1, 1, [](TfrmMain& w) -> QWidget* { return w.converter(); }},
        {"about", 2, 0, [](TfrmMain& w) -> QWidget* { return w.pnHelpHelp; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_window->RzGroupBar1->clickItem(c.group, c.item);
        const QImage seen = m_window->grab().toImage();
        // What the user sees must not change when the panel behind goes away.
        QWidget* behind = c.behind(*m_window);
        behind->hide();
        const QImage alone = m_window->grab().toImage();
        behind->show();
        EXPECT_TRUE(seen == alone);
    }
}

struct DragCase {
    QPoint pos;
    int windowWidth;
    WindowDrag::Action action;
};

TEST_F(AboutInWindowTest, PressOnTheLogoMovesOrSizesTheWindow)
{
    using Action = WindowDrag::Action;
    const DragCase cases[] = {
        {{0, 40}, 705, Action::SizeTopLeft},
        {{4, 40}, 705, Action::SizeTopLeft},
        {{4, 0}, 705, Action::SizeTopLeft},
        {{5, 40}, 705, Action::Move},
        {{150, 0}, 705, Action::SizeTop},
        {{150, 2}, 705, Action::SizeTop},
        {{150, 3}, 705, Action::Move},
        {{299, 79}, 705, Action::Move},
        {{299, 1}, 705, Action::SizeTop},
        // Only a window made narrower than 305 pixels lets the logo reach the top-right test.
        {{296, 40}, 300, Action::SizeTopRight},
        {{295, 40}, 300, Action::Move},
    };
    m_window->RzGroupBar1->clickItem(2, 0);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x() << "," << c.pos.y() << " width " << c.windowWidth);
        m_window->resize(c.windowWidth, 465);
        ASSERT_EQ(m_window->width(), c.windowWidth);
        m_drags.clear();
        dragLogo(c.pos);
        // Only the left button drags: a right or middle press would leave the window glued to the pointer.
        dragLogo(c.pos, Qt::RightButton);
        dragLogo(c.pos, Qt::MiddleButton);
        EXPECT_EQ(m_drags, (std::vector<Action>{c.action}));
    }
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
