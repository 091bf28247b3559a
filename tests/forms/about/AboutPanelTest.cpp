// The About panel: what it shows and where, the requests its links hand to the desktop, the logo press.
#include "forms/panels/AboutPanel.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/shell/ErrorGuard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Fixture that shows one AboutPanel on its own and swaps the desktop opener and the error box for
// recorders. Link clicks land in m_requests and error texts in m_boxes, so nothing reaches the
// real desktop or opens a dialog.
class AboutPanelTest : public ::testing::Test {
protected:
    // The recorders must be installed before any event reaches the panel. m_panel itself is
    // already built as a member by the time SetUp runs.
    void SetUp() override
    {
        DesktopOpener::SetRecorder([this](const QUrl& url) { m_requests.push_back(url); });
        ErrorGuard::SetBoxHandler([this](const QString& text) { m_boxes.push_back(text); });
        m_panel.show();
    }
    // Both recorders capture this. Handing empty handlers back keeps later tests from calling into
    // this fixture after it is destroyed.
    void TearDown() override
    {
        DesktopOpener::SetRecorder({});
        ErrorGuard::SetBoxHandler({});
    }

    // EXPECT_NE records a missing label with its name but does not stop the test, so null is still
    // returned. Tests that dereference the result ASSERT on it first, as
    // LabelsShowTheirTextsAtTheirPlaces does.
    QLabel* child(const char* name)
    {
        auto* label = m_panel.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }

    // Builds one mouse event at pos in the target's own coordinates and maps it to a global point
    // as well. A release reports no buttons held, while a press or double click reports its own
    // button held. For example, a left press carries buttons LeftButton and a left release carries
    // NoButton.
    static void send(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint pos,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, modifiers);
        QApplication::sendEvent(target, &event);
    }

    // Press and release fall on the same centre point, so the release ends on the widget. This is
    // the gesture the link tests count as a click.
    static void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint centre = target->rect().center();
        send(target, QEvent::MouseButtonPress, button, centre);
        send(target, QEvent::MouseButtonRelease, button, centre);
    }

    // Each recorded address is turned into its fully encoded string, so the space in the mail
    // subject reads as %20. That is the form the literals in LinkCases are written in.
    std::vector<std::string> requested() const
    {
        std::vector<std::string> urls;
        for (const QUrl& url : m_requests)
            urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
        return urls;
    }

    AboutPanel m_panel{nullptr};
    std::vector<QUrl> m_requests;
    std::vector<QString> m_boxes;
};

// The panel must fill its own background, otherwise the light Window colour of its palette would
// not be painted behind the labels.
TEST_F(AboutPanelTest, IsTheLightPanelOfItsSize)
{
    EXPECT_EQ(m_panel.objectName(), QStringLiteral("pnHelpAbout"));
    EXPECT_EQ(m_panel.size(), QSize(505, 361));
    EXPECT_TRUE(m_panel.autoFillBackground());
    EXPECT_EQ(m_panel.palette().color(QPalette::Window), QColor(0xF1, 0xFA, 0xFF));
}

// The 300 by 80 geometry sets the range used by the logo press test: its points from 0,0 to 299,79
// all lie inside the logo.
TEST_F(AboutPanelTest, LogoLiesAtItsPlaceWithThePictureSize)
{
    QLabel* logo = child("Image2");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->geometry(), QRect(40, 12, 300, 80));
}

// bold and link give the expected font; link also means an underlined font and a pointing-hand
// cursor instead of the arrow.
struct LabelCase {
    const char* name;
    QPoint topLeft;
    const char* text;
    bool bold;
    bool link;
};

// Texts are UTF-8 literals read back with fromUtf8. The web label's text differs from the address
// it opens, which is listed in LinkCases.
const LabelCase LabelCases[] = {
    {"Label20", {128, 136}, "Marquetrix", true, false},
    {"Label1", {72, 160}, "版本:1.00", false, false},
    {"Label18", {86, 184}, "网站:", false, false},
    {"labWeb", {129, 184}, "http://www.marquetrix.example/ascii", false, true},
    {"Label21", {82, 208}, "邮箱:", false, false},
    {"labEMail", {129, 208}, "support@marquetrix.example", false, true},
};

TEST_F(AboutPanelTest, LabelsShowTheirTextsAtTheirPlaces)
{
    // Each label must be a direct child of the panel, be visible, sit at its place, and be at
    // least as wide as its text in its own font.
    for (const LabelCase& c : LabelCases) {
        SCOPED_TRACE(c.name);
        QLabel* label = child(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), &m_panel);
        EXPECT_EQ(label->geometry().topLeft(), c.topLeft);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(label->font().bold(), c.bold);
        EXPECT_EQ(label->font().underline(), c.link);
        EXPECT_EQ(label->cursor().shape(), c.link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_TRUE(label->isVisible());
        // Nothing of the text may be cut off.
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), 14);
    }
}

// QRect::right() is left + width - 1, hence the + 1. Label18 at x 86 must therefore be 38 pixels
// wide and Label21 at x 82 must be 42. With right alignment, both captions end 5 pixels before the
// links at 129.
TEST_F(AboutPanelTest, CaptionsEndRightBeforeTheirLinks)
{
    const std::pair<const char*, const char*> pairs[] = {{"Label18", "labWeb"}, {"Label21", "labEMail"}};
    for (const auto& [caption, link] : pairs) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(child(caption)->geometry().right() + 1, 124);
        EXPECT_EQ(child(caption)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(child(link)->x(), 129);
    }
}

// url is the fully encoded address that a click on the named label must hand to the desktop.
struct LinkCase {
    const char* name;
    const char* url;
};

// The web link opens a page path rather than the text the label shows. The mail link carries a
// subject whose space is encoded.
const LinkCase LinkCases[] = {
    {"labWeb", "http://www.marquetrix.example/ASCII/Index.htm"},
    {"labEMail", "mailto:support@marquetrix.example?subject=Marquetrix%201.06"},
};

TEST_F(AboutPanelTest, ClickOnALinkHandsItsAddressToTheDesktop)
{
    // The requests are cleared before each link, so each click must produce exactly one request,
    // and no error box may appear for either link.
    for (const LinkCase& c : LinkCases) {
        SCOPED_TRACE(c.name);
        m_requests.clear();
        click(child(c.name));
        EXPECT_EQ(requested(), std::vector<std::string>{c.url});
    }
    EXPECT_TRUE(m_boxes.empty());
}

// Checks the same address in decoded parts and as encoded bytes. The subject decodes to
// "Marquetrix 1.06" and encodes its space as %20.
TEST_F(AboutPanelTest, MailCarriesTheSubjectOfItsVersion)
{
    const QUrl mail = AboutPanel::MailUrl();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("support@marquetrix.example"));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Marquetrix 1.06"));
    EXPECT_EQ(mail.toEncoded(), QByteArray("mailto:support@marquetrix.example?subject=Marquetrix%201.06"));
}

// For each link, right and middle clicks, a press that ends outside, and a lone release together
// must open nothing.
TEST_F(AboutPanelTest, OnlyALeftClickThatEndsOnTheLinkOpensIt)
{
    for (const LinkCase& c : LinkCases) {
        SCOPED_TRACE(c.name);
        QLabel* link = child(c.name);
        m_requests.clear();
        click(link, Qt::RightButton);
        click(link, Qt::MiddleButton);
        // Pressed on the link, released beside it: the user changed their mind.
        send(link, QEvent::MouseButtonPress, Qt::LeftButton, link->rect().center());
        // The release point lies 20 pixels past the link's right edge, outside its rect.
        send(link, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(link->width() + 20, 3));
        // A release without a press on the link (the press began elsewhere).
        send(link, QEvent::MouseButtonRelease, Qt::LeftButton, link->rect().center());
        EXPECT_TRUE(requested().empty());
    }
}

// The same link clicked twice opens twice, so the panel keeps no once-only state between clicks.
TEST_F(AboutPanelTest, LinksOpenAgainOnEveryClick)
{
    click(child("labWeb"));
    click(child("labWeb"));
    click(child("labEMail"));
    EXPECT_EQ(requested(), (std::vector<std::string>{"http://www.marquetrix.example/ASCII/Index.htm",
                                                     "http://www.marquetrix.example/ASCII/Index.htm",
                                                     "mailto:support@marquetrix.example?subject=Marquetrix%201.06"}));
}

// Calls the slots directly with an opener that throws. The box text expected is the exception's
// message followed by a full stop, once for each slot. The second entry shows that the first
// failure did not stop the panel.
TEST_F(AboutPanelTest, AFailingOpenerShowsTheErrorBoxAndThePanelGoesOn)
{
    // This replaces the fixture's recorder for this test only; TearDown clears it either way.
    DesktopOpener::SetRecorder([](const QUrl&) { throw std::runtime_error("No application for the address"); });
    m_panel.labWebClick();
    m_panel.labEMailClick();
    EXPECT_EQ(m_boxes, (std::vector<QString>{QStringLiteral("No application for the address."),
                                             QStringLiteral("No application for the address.")}));
}

struct PressCase {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QPoint pos;
};

// Only the left-button cases enter expected, including the left double click and the left press
// with Ctrl+Alt. That gives 4 of the 6: 150,40, then 0,0, then 299,79, then 120,30. The signal
// carries the point in the logo's own coordinates.
TEST_F(AboutPanelTest, ALeftPressOnTheLogoAsksTheWindowToMoveFromThatPoint)
{
    const PressCase cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, {150, 40}},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, {2, 40}},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::ShiftModifier, {150, 1}},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, {0, 0}},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, {299, 79}},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier, {120, 30}},
    };
    std::vector<QPoint> pressed;
    // The lambda holds pressed by reference and is connected without a context object. It appends
    // every emitted point in the order of emission.
    QObject::connect(&m_panel, &AboutPanel::logoPressed, [&pressed](QPoint pos) { pressed.push_back(pos); });
    QLabel* logo = child("Image2");
    std::vector<QPoint> expected;
    for (const PressCase& c : cases) {
        send(logo, c.type, c.button, c.pos, c.modifiers);
        // Other buttons would leave the window glued to the pointer: only the left one drags.
        if (c.button == Qt::LeftButton)
            expected.push_back(c.pos);
    }
    EXPECT_EQ(pressed, expected);
    // Releases and presses elsewhere on the panel are not presses on the logo.
    send(logo, QEvent::MouseButtonRelease, Qt::LeftButton, {150, 40});
    click(child("Label20"));
    click(child("labWeb"));
    EXPECT_EQ(pressed, expected);
}

} // namespace
