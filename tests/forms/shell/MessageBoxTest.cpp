/*
 * Drives the real message box through gtest, with Qt events sent straight to its widgets. The
 * MessageBox fixture shows the box over an owner window and queues a zero-delay timer that fires
 * while the box's modal call is running. That timer records the shown text, position, starting
 * focus and visible panel, then runs an action that must end the box. The parameterised suite maps
 * each way of ending a notice or a question to its result. The other tests check focus carried
 * between showings, tab order, sizing, placement, and the free operations other windows call, with
 * and without the hook.
 */
#include "forms/shell/Form_Message.h"

#include "forms/shell/Messages.h"
#include "forms/widgets/PictureButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Clicks the widget's centre with a press then a release; the press reports the left button as
// held, and the release reports no buttons held.
void mouseClick(QWidget* widget)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(pos);
    QMouseEvent down(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// Sends a single key event straight to the widget, bypassing focus. Only Space gets a text of " ";
// every other key is sent with an empty text.
void key(QWidget* widget, int code, QEvent::Type type)
{
    const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(type, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// Presses a key on the control that has the box's focus: down, then up.
void keyOnFocus(TfrmMessage& box, int code)
{
    // Asserts on a null focus widget, so a box with nothing focused fails the test instead of
    // crashing.
    QWidget* target = box.focusWidget();
    ASSERT_NE(target, nullptr);
    key(target, code, QEvent::KeyPress);
    // The press may already have ended the box or moved the focus, so the release is sent only
    // while the same control still has focus in a visible box.
    if (box.isVisible() && box.focusWidget() == target)
        key(target, code, QEvent::KeyRelease);
}

// The real box over a main window; each showing runs an action while the modal loop is up.
class MessageBox : public ::testing::Test {
protected:
    // The owner's geometry fixes the first-showing position: the centring test expects (100 + 202,
    // 80 + 157) for a 300x150 box.
    MessageBox() : box(&owner) { owner.setGeometry(100, 80, 705, 465); }

    /// Shows the box (a notice or a question) and lets the action end it; records what the box showed.
    int show(bool question, const QString& text, const std::function<void(TfrmMessage&)>& action)
    {
        // Captured by reference; this is safe because the show call below does not return until
        // the box has ended, which happens after the timer has run.
        bool ran = false;
        // The zero-delay timer is queued before the box is shown, so it only fires inside the
        // box's own event loop, while the box is up.
        QTimer::singleShot(0, &box, [&] {
            ran = true;
            shownText = box.txtMessage->toPlainText();
            shownAt = box.pos();
            focusAtStart = box.focusWidget();
            yesNoShown = box.pnYesNo->isVisible();
            okShown = box.pnOK->isVisible();
            action(box);
            // A hang guard: an action that does not end the box fails the test instead of blocking it.
            if (box.isVisible()) {
                ADD_FAILURE() << "the box is still open";
                // Ends the modal call with -1, a result that no test expects, so the blocked show
                // call can return.
                box.done(-1);
            }
        });
        // Blocks until the box ends. The timer above records the state and ends the box before
        // this returns.
        const int result = question ? box.AskConfirmBox(text) : box.ShowNoticeBox(text);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(box.isVisible());
        return result;
    }

    QWidget owner;
    TfrmMessage box;
    QString shownText;
    QPoint shownAt;
    QWidget* focusAtStart = nullptr;
    bool yesNoShown = false;
    bool okShown = false;
};

// Each way of ending the box that the parameterised suite drives, by mouse, by window command or
// by key on the focused control.
enum class Way { Yes, No, Ok, CloseGlyph, CloseCommand, EnterOnFirst, SpaceOnFirst };

struct ResultCase {
    const char* name;
    bool question;
    Way way;
    int result;
};

// Lets gtest name each parameter by its case name rather than by a byte dump.
void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxResults : public MessageBox, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(MessageBoxResults, EachWayOfEndingGivesItsResult)
{
    const ResultCase& c = GetParam();
    const int result = show(c.question, QStringLiteral("Text"), [&c](TfrmMessage& b) {
        switch (c.way) {
        case Way::Yes:
            mouseClick(b.cmdYes);
            break;
        case Way::No:
            mouseClick(b.cmdNo);
            break;
        case Way::Ok:
            // A notice's OK is cmdCancel.
            mouseClick(b.cmdCancel);
            break;
        case Way::CloseGlyph:
            mouseClick(b.cmdColse);
            break;
        case Way::CloseCommand:
            // The window command is close(), not a click, so it checks what the box does on
            // closing without a button.
            b.close();
            break;
        case Way::EnterOnFirst:
            keyOnFocus(b, Qt::Key_Return);
            break;
        case Way::SpaceOnFirst:
            keyOnFocus(b, Qt::Key_Space);
            break;
        }
    });
    // Across the table, a notice gives 2 except through the glyph, which gives 7. A question gives
    // 2 only for Yes, Enter or Space on its first button.
    EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxResults,
    ::testing::Values(ResultCase{"question answered yes", true, Way::Yes, 2},
                      ResultCase{"question answered no", true, Way::No, 7},
                      ResultCase{"question closed by the glyph", true, Way::CloseGlyph, 7},
                      // Dismissing a question is no consent.
                      ResultCase{"question closed by the window command", true, Way::CloseCommand, 7},
                      ResultCase{"question, Enter on the first button", true, Way::EnterOnFirst, 2},
                      ResultCase{"question, Space on the first button", true, Way::SpaceOnFirst, 2},
                      ResultCase{"notice with OK", false, Way::Ok, 2},
                      ResultCase{"notice closed by the glyph", false, Way::CloseGlyph, 7},
                      ResultCase{"notice closed by the window command", false, Way::CloseCommand, 2},
                      ResultCase{"notice, Enter", false, Way::EnterOnFirst, 2}));

TEST_F(MessageBox, ShowsTheLatestTextAndOnlyThePanelOfItsKind)
{
    // The glyph ends both kinds of box, so one action serves all three showings.
    const auto ok = [](TfrmMessage& b) { mouseClick(b.cmdColse); };
    show(false, QStringLiteral("Please select an image to convert."), ok);
    EXPECT_EQ(shownText, QStringLiteral("Please select an image to convert."));
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(yesNoShown);
    show(true, QStringLiteral("Do you really want to delete the record from the library?"), ok);
    EXPECT_EQ(shownText, QStringLiteral("Do you really want to delete the record from the library?"));
    EXPECT_TRUE(yesNoShown);
    EXPECT_FALSE(okShown);
    // MessageText keeps the question's text after the box has closed.
    EXPECT_EQ(box.MessageText, QStringLiteral("Do you really want to delete the record from the library?"));
    show(false, QStringLiteral("Third"), ok);
    EXPECT_EQ(shownText, QStringLiteral("Third"));
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(yesNoShown);
}

TEST_F(MessageBox, FocusFollowsTheKeyboardRules)
{
    // First notice: OK. A question after it: Yes, and Enter answers Yes.
    show(false, QStringLiteral("n"), [](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Return); });
    // Focus is read at the start of each showing, so this also checks that focus carries from one
    // showing to the next.
    EXPECT_EQ(focusAtStart, box.cmdCancel);
    EXPECT_EQ(show(true, QStringLiteral("q"), [](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Return); }), 2);
    EXPECT_EQ(focusAtStart, box.cmdYes);
    // Answered No with the mouse: the next question starts on No, and Enter answers No.
    EXPECT_EQ(show(true, QStringLiteral("q"), [](TfrmMessage& b) { mouseClick(b.cmdNo); }), 7);
    EXPECT_EQ(show(true, QStringLiteral("q"), [](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Return); }), 7);
    EXPECT_EQ(focusAtStart, box.cmdNo);
    // A notice after a question starts on OK.
    show(false, QStringLiteral("n"), [](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Return); });
    EXPECT_EQ(focusAtStart, box.cmdCancel);
    // The close glyph keeps the focus it took: it is visible in both kinds.
    EXPECT_EQ(show(true, QStringLiteral("q"), [](TfrmMessage& b) { mouseClick(b.cmdColse); }), 7);
    // The click on cmdCancel ends the notice, but focusAtStart was already read before it: the
    // glyph from the question before.
    show(false, QStringLiteral("n"), [](TfrmMessage& b) { mouseClick(b.cmdCancel); });
    EXPECT_EQ(focusAtStart, box.cmdColse);
}

TEST_F(MessageBox, TabRunsThroughTheVisibleButtonsTheGlyphAndTheText)
{
    std::vector<QWidget*> visited;
    show(true, QStringLiteral("q"), [&visited](TfrmMessage& b) {
        // Five steps cover the four stops and one wrap back to cmdYes. cmdCancel, on the hidden OK
        // panel, is skipped.
        for (int i = 0; i < 5; ++i) {
            visited.push_back(b.focusWidget());
            // Tab is sent straight to the focused widget, so the box's own handling decides the
            // next stop.
            key(b.focusWidget(), Qt::Key_Tab, QEvent::KeyPress);
        }
        b.close();
    });
    const std::vector<QWidget*> expected = {box.cmdYes, box.cmdNo, box.cmdColse, box.txtMessage, box.cmdYes};
    EXPECT_EQ(visited, expected);
}

TEST_F(MessageBox, EscapeAnswersNoToAQuestionAndClosesANotice)
{
    // Escape is the close glyph: No, also when the focus is on 是.
    EXPECT_EQ(show(true, QStringLiteral("q"), [](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Escape); }), 7);
    EXPECT_EQ(focusAtStart, box.cmdYes);
    bool closed = false;
    show(false, QStringLiteral("n"), [&closed](TfrmMessage& b) {
        keyOnFocus(b, Qt::Key_Escape);
        closed = !b.isVisible();
    });
    EXPECT_TRUE(closed);
}

TEST_F(MessageBox, GrowsToALongTextWithinTheScreenAndBackForAShortOne)
{
    QString longText;
    // Twelve sentences wrap to far more lines than the 57-pixel text area can show.
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral("Line %1 of a notice that must not be cut at the bottom of the box. ").arg(i);
    int shownHeight = 0;
    int textBottom = 0;
    int buttonsTop = 0;
    int neededHeight = 0;
    show(false, longText, [&](TfrmMessage& b) {
        shownHeight = b.height();
        textBottom = b.txtMessage->geometry().bottom();
        buttonsTop = b.pnOK->y();
        const QFontMetrics metrics(b.txtMessage->font());
        neededHeight =
            metrics.boundingRect(QRect(0, 0, b.txtMessage->width(), 100000), Qt::TextWordWrap, longText).height();
        b.close();
    });
    EXPECT_GT(shownHeight, 150);
    EXPECT_GE(box.txtMessage->height(), neededHeight);
    EXPECT_LT(textBottom, buttonsTop);
    // The button panel sits 42 pixels above the box's bottom, as in the 150-high box where it
    // starts at 108.
    EXPECT_EQ(buttonsTop, shownHeight - 42);
    // The program's own short texts keep the box at its own size and its buttons in their place.
    show(true, QStringLiteral("Do you really want to delete the record from the library?"),
         [](TfrmMessage& b) { b.close(); });
    // A short text after the long one brings back the original 300x150 size and layout, not the
    // grown one.
    EXPECT_EQ(box.size(), QSize(300, 150));
    EXPECT_EQ(box.pnYesNo->geometry(), QRect(32, 108, 233, 33));
    EXPECT_EQ(box.txtMessage->geometry(), QRect(16, 32, 265, 57));
}

TEST_F(MessageBox, FirstShowingIsCentredOverTheMainWindowLaterOnesStayWhereTheUserLeftIt)
{
    // A notice's position at the start is recorded by the fixture's timer, before the action runs.
    show(false, QStringLiteral("n"), [](TfrmMessage& b) { b.close(); });
    EXPECT_EQ(shownAt, QPoint(100 + (705 - 300) / 2, 80 + (465 - 150) / 2));
    show(false, QStringLiteral("n"), [](TfrmMessage& b) {
        b.move(40, 30); // where the user dragged it
        b.close();
    });
    // Moving the owner after a showing does not re-centre the box: it reopens at the user's last
    // position.
    owner.move(300, 300);
    show(true, QStringLiteral("q"), [](TfrmMessage& b) { b.close(); });
    EXPECT_EQ(shownAt, QPoint(40, 30));
}

struct PlaceCase {
    QRect main;
    QPoint expected;
};

TEST(MessageBoxPlace, CentresTruncatingAndNeverAboveOrLeftOfTheOrigin)
{
    // Each expectation is main.x + (main.width - 300) / 2, and main.y + (main.height - 150) / 2 in
    // the same way, with each result raised to 0 if negative. For example, (-400, -300) gives -198
    // and -143, so (0, 0); a 706x466 main at (5, 7) gives 5 + 203 and 7 + 158.
    const std::vector<PlaceCase> cases = {
        {{100, 80, 705, 465}, {302, 237}},
        {{0, 0, 705, 465}, {202, 157}},
        {{-400, -300, 705, 465}, {0, 0}},
        {{-100, 500, 705, 465}, {102, 657}},
        // Smaller than the box: the negative half is truncated towards zero (-99, -49), not floored.
        {{200, 200, 101, 51}, {101, 151}},
        {{10, 10, 101, 51}, {0, 0}},
        {{5, 7, 706, 466}, {208, 165}}};
    for (const PlaceCase& c : cases)
        EXPECT_EQ(TfrmMessage::FirstPosition(c.main, QSize(300, 150)), c.expected)
            << c.main.x() << "," << c.main.y() << " " << c.main.width() << "x" << c.main.height();
}

TEST_F(MessageBox, IsABorderlessBoxWithAReadOnlyWrappingTextWithoutScrollBars)
{
    EXPECT_EQ(box.size(), QSize(300, 150));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.txtMessage->geometry(), QRect(16, 32, 265, 57));
    EXPECT_TRUE(box.txtMessage->isReadOnly());
    EXPECT_EQ(box.txtMessage->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box.txtMessage->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box.txtMessage->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box.cmdYes->text(), QStringLiteral("是"));
    EXPECT_EQ(box.cmdNo->text(), QStringLiteral("否"));
    EXPECT_EQ(box.cmdCancel->text(), QStringLiteral("确定"));
    // The OK panel and the Yes/No panel share one rectangle, so exactly one of them is shown in a
    // given place.
    EXPECT_EQ(box.pnOK->geometry(), box.pnYesNo->geometry());
    EXPECT_EQ(box.cmdColse->geometry(), QRect(277, 4, 16, 16));
}

// The operations the other windows call, through the real box (no hook).
class MessageOperations : public ::testing::Test {
protected:
    // Deletes the global box that the operations may have created; deleting a null pointer does
    // nothing.
    void TearDown() override { delete frmMessage; }
};

TEST_F(MessageOperations, AskConfirmReportsNoExactlyForNoAndTheGlyph)
{
    struct Case {
        std::function<void(TfrmMessage&)> action;
        Answer expected;
    };
    // Every way of ending the box except Yes maps to Answer::No.
    const std::vector<Case> cases = {{[](TfrmMessage& b) { mouseClick(b.cmdYes); }, Answer::Yes},
                                     {[](TfrmMessage& b) { mouseClick(b.cmdNo); }, Answer::No},
                                     {[](TfrmMessage& b) { mouseClick(b.cmdColse); }, Answer::No},
                                     {[](TfrmMessage& b) { b.close(); }, Answer::No},
                                     {[](TfrmMessage& b) { keyOnFocus(b, Qt::Key_Escape); }, Answer::No}};
    for (const Case& c : cases) {
        // No context object is given: the timer dereferences frmMessage when it fires, inside
        // AskConfirm's modal loop, where the box has been created.
        QTimer::singleShot(0, [&c] { c.action(*frmMessage); });
        EXPECT_EQ(AskConfirm(QStringLiteral("A file already exists there. Do you really want to replace it?")),
                  c.expected);
        // Stops the loop before the next case if no global box exists.
        ASSERT_NE(frmMessage, nullptr);
        EXPECT_FALSE(frmMessage->isVisible());
    }
}

TEST_F(MessageOperations, ShowNoticeReturnsWhenTheBoxCloses)
{
    QString shown;
    // Reads the text from the global box while it is shown, then ends it with OK.
    QTimer::singleShot(0, [&shown] {
        shown = frmMessage->txtMessage->toPlainText();
        mouseClick(frmMessage->cmdCancel);
    });
    ShowNotice(QStringLiteral("Please enter the characters that you want to convert."));
    EXPECT_EQ(shown, QStringLiteral("Please enter the characters that you want to convert."));
    EXPECT_FALSE(frmMessage->isVisible());
}

TEST_F(MessageOperations, HookAnswersInsteadOfTheBox)
{
    std::vector<ShownMessage> seen;
    // The hook gets the text and kind of each message. The 7 it returns is reported by AskConfirm
    // as Answer::No.
    SetMessageHook([&seen](const ShownMessage& m) {
        seen.push_back(m);
        return 7;
    });
    EXPECT_EQ(AskConfirm(QStringLiteral("q")), Answer::No);
    ShowNotice(QStringLiteral("n"));
    // Clears the hook before any assertion, so a failure here cannot leave it active for later
    // tests.
    SetMessageHook({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].question);
    EXPECT_EQ(seen[0].text, QStringLiteral("q"));
    EXPECT_FALSE(seen[1].question);
    EXPECT_EQ(frmMessage, nullptr); // the box was never needed
}

} // namespace
