// The picture box's context menu and keys: copy, paste as a new picture, import, delete and export, with the
// clipboard and the dialogs answered, and file and catalogue compared afterwards.
#include "forms/panels/GalleryPanel.h"

#include "core/Error.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/SpinBox.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryEdits.h"
#include "library/LibraryTransaction.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test builds a temporary library with a four-picture category 1 and a category 2 holding
// only its header line, catalogues it and loads the panel on picture 1. Error boxes, messages and
// file dialogs go into the fixture's vectors, so nothing is shown. Actions are fired by object
// name through trigger(), or in GalleryKeys by real key clicks on the focused picture box.
// Afterwards the category file is read back and compared with a freshly opened catalogue, and
// expectUnchanged() checks against the bytes saved at the end of SetUp.
const std::string Sep = std::string(marquetrix::PictureSeparator);

// Category 1: four pictures, the second with "爱你" in GB18030.
std::string categoryOne()
{
    // CRLF line ends throughout; the first line, "people", is the category's header, and each
    // picture follows its own separator line.
    return "people\r\n" + Sep + "\r\n (^_^)\r\n /|\\\r\n" + Sep + "\r\n  <3 \xb0\xae\xc4\xe3 <3\r\n" + Sep +
           "\r\n  o/\r\n /|\r\n" + Sep + "\r\n \\o/\r\n  |\r\n";
}

class GalleryEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Common is process-wide, so it is reset before use so that a previous test's PicIndex or
        // group cannot leak in; AppPath points the panel at the temporary folder.
        Common::Reset();
        Common::AppPath = dir.path();
        testsupport::WriteBytes(dir.file("Data/1.txt"), categoryOne());
        testsupport::WriteBytes(dir.file("Data/2.txt"), "animals\r\n");
        // The catalogue is built from both files before the panel loads, so file and catalogue
        // start in agreement: 4 pictures and 0.
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("Data")));
        ErrorGuard::SetBoxHandler([this](const QString& text) { boxes.push_back(text); });
        // Questions and notices land in separate vectors and both get back answer; in these tests
        // 6 lets a deletion or replacement go ahead and 7 declines it.
        SetMessageHook([this](const ShownMessage& message) {
            (message.question ? questions : notices).push_back(message.text);
            return answer;
        });
        // Every dialog is recorded. Answers are used first in, first out, and an empty queue
        // answers as a cancelled dialog.
        FileDialogs::SetAnswerer([this](const FileDialogs::Request& request) -> std::optional<QString> {
            requests.push_back(request);
            if (dialogAnswers.empty())
                return std::nullopt;
            std::optional<QString> chosen = dialogAnswers.front();
            dialogAnswers.pop_front();
            return chosen;
        });
        // A known clipboard text, so a copy that did nothing would still show "before".
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        panel.StartUpLoad();
        // Taken after StartUpLoad, so expectUnchanged() compares with the file as the loaded panel
        // left it.
        libraryBefore = testsupport::ReadBytes(dir.file("Data/1.txt"));
    }

    void TearDown() override
    {
        // The hooks capture this fixture, so they are cleared before it is destroyed and cannot
        // reach a later test.
        FileDialogs::SetAnswerer({});
        ErrorGuard::SetBoxHandler({});
        SetMessageHook({});
        Common::Reset();
    }

    QPlainTextEdit* pictureBox() { return panel.findChild<QPlainTextEdit*>(QStringLiteral("txtASCII")); }
    QString box() { return pictureBox()->toPlainText(); }
    QString count() { return panel.findChild<QLabel*>(QStringLiteral("labTRCount"))->text(); }
    QString spinText() { return panel.findChild<SpinBox*>(QStringLiteral("txtPicNow"))->editor()->text(); }

    void trigger(const char* name)
    {
        // The action is looked up under the picture box and must be in its actions() list, which
        // under the ActionsContextMenu policy is the context menu. A failed ASSERT returns only
        // from this helper, so the test carries on.
        auto* action = pictureBox()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(pictureBox()->actions().contains(action)) << name << " is not in the menu";
        action->trigger();
    }

    int catalogueCount(int group)
    {
        // A new Catalogue on every call reads the count independently of anything the panel holds.
        marquetrix::Catalogue catalogue(dir.file("Data/Data.mdb"));
        return catalogue.CountCategory(group);
    }

    // File and catalogue agree and hold the expected number of pictures.
    void expectPictures(int group, int expected)
    {
        // Category n lives in Data/n.txt; for example, group 1 gives Data/1.txt.
        const std::string file = dir.file("Data/" + std::to_string(group) + ".txt");
        EXPECT_EQ(marquetrix::CountPictures(file), expected) << "pictures in the category file";
        EXPECT_EQ(catalogueCount(group), expected) << "rows in the catalogue";
    }

    // Nothing changed: the category file byte for byte, the catalogue's count, the picture shown.
    void expectUnchanged()
    {
        EXPECT_EQ(testsupport::ReadBytes(dir.file("Data/1.txt")), libraryBefore);
        EXPECT_EQ(catalogueCount(1), 4);
        EXPECT_EQ(count(), QStringLiteral("4"));
        // Picture 1 as the box shows it: CRLF becomes \n and the last line end is dropped.
        EXPECT_EQ(box(), QStringLiteral(" (^_^)\n /|\\"));
        EXPECT_EQ(Common::PicIndex, 1);
    }

    std::string textFile(const std::string& name, const std::string& bytes)
    {
        // Bytes are written unchanged under in/ and the path is returned for a dialog answer;
        // reusing a name overwrites the earlier file.
        testsupport::WriteBytes(dir.file("in/" + name), bytes);
        return dir.file("in/" + name);
    }

    testsupport::TempDir dir;
    GalleryPanel panel{nullptr};
    std::string libraryBefore;
    std::vector<QString> boxes;
    std::vector<QString> notices;
    std::vector<QString> questions;
    // Questions are answered with going ahead unless a test sets 7.
    int answer = 6;
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<FileDialogs::Request> requests;
};

TEST_F(GalleryEditTest, MenuOffersTheActionsInOrderWithTheirKeys)
{
    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
    };
    // The expected order, captions and keys of the menu; import and export have no key.
    const Item items[] = {
        {"mnuPicCopy", "复制", QKeySequence(QKeySequence::Copy)},
        {"mnuPicPaste", "粘贴为新图片", QKeySequence(QKeySequence::Paste)},
        {"mnuPicImport", "从文件导入…", QKeySequence()},
        {"mnuPicDelete", "删除此图片", QKeySequence(QKeySequence::Delete)},
        {"mnuCategoryExport", "导出分类…", QKeySequence()},
    };
    EXPECT_EQ(pictureBox()->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction*> actions = pictureBox()->actions();
    // Exactly five actions, so an extra or missing one fails here, before the loop indexes items.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Item& item = items[i];
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(item.name));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item.text)) << item.name;
        EXPECT_EQ(actions[i]->shortcut(), item.key) << item.name;
        if (!item.key.isEmpty()) {
            // KeysElsewhereDoNotChangeTheLibrary relies on this: with the spin box focused, these
            // keys must not reach the actions.
            EXPECT_EQ(actions[i]->shortcutContext(), Qt::WidgetShortcut) << "a key for the picture box only";
        }
    }
}

struct PasteCase {
    const char* name;
    QString clipboard;
    std::vector<std::string> stored; // the new picture's lines in the category file (GB18030)
    QString shown;
};

class PasteCases : public GalleryEditTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteCases, AddTheClipboardAsTheLastPictureAndShowIt)
{
    QGuiApplication::clipboard()->setText(GetParam().clipboard);
    trigger("mnuPicPaste");
    // The streamed message is evaluated only when the check fails, that is when boxes is
    // non-empty, so front() always has an element there.
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    EXPECT_TRUE(notices.empty()) << notices.front().toStdString();
    // The clipboard becomes picture 5, after the four, in both the file and the catalogue.
    expectPictures(1, 5);
    EXPECT_EQ(marquetrix::ExtractPictureLines(dir.file("Data/1.txt"), 5), GetParam().stored);
    EXPECT_EQ(box(), GetParam().shown);
    EXPECT_EQ(count(), QStringLiteral("5"));
    EXPECT_EQ(spinText(), QStringLiteral("5"));
    EXPECT_EQ(Common::PicIndex, 5);
    // Picture 5 is now the last, so Next is disabled.
    EXPECT_FALSE(panel.navigator().nextEnabled());
    // The buttons move from the new picture.
    panel.cmdPicPreviousClick();
    // Previous steps from 5 to 4, the former last picture.
    EXPECT_EQ(box(), QStringLiteral(" \\o/\n  |"));
}

// Plain drops the final line end in the shown text. In the second case the tab becomes eight
// spaces, the empty and whitespace-only trailing lines are dropped while the space after the
// second character stays, and the stored lines are GB18030 bytes. WindowsLineEnds shows CRLF
// splits lines like LF.
INSTANTIATE_TEST_SUITE_P(Gallery, PasteCases,
                         ::testing::Values(PasteCase{"Plain",
                                                     QStringLiteral("  /\\_/\\\n ( o.o )\n"),
                                                     {"  /\\_/\\", " ( o.o )"},
                                                     QStringLiteral("  /\\_/\\\n ( o.o )")},
                                           PasteCase{"ChineseTabsAndTrailingBlankLines",
                                                     QStringLiteral("\t猫\n喵 \n\n   \n"),
                                                     {"        \xc3\xa8", "\xdf\xf7 "},
                                                     QStringLiteral("        猫\n喵 ")},
                                           PasteCase{"WindowsLineEnds",
                                                     QStringLiteral("a\r\n b\r\n"),
                                                     {"a", " b"},
                                                     QStringLiteral("a\n b")}),
                         [](const auto& test) { return std::string(test.param.name); });

struct RefusalCase {
    const char* name;
    QString clipboard;
    const char* message; // a piece of the notice
};

class PasteRefusals : public GalleryEditTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal is a single notice, never an error box, and file, catalogue and display stay as they
// were.
TEST_P(PasteRefusals, ComeAsANoticeAndChangeNothing)
{
    QGuiApplication::clipboard()->setText(GetParam().clipboard);
    trigger("mnuPicPaste");
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_TRUE(notices.front().contains(QString::fromUtf8(GetParam().message))) << notices.front().toStdString();
    EXPECT_TRUE(boxes.empty());
    expectUnchanged();
}

// Empty and whitespace-only text are both refused as empty. A NUL character anywhere is refused,
// and so is any line equal to the separator, which in the file marks where a picture begins.
INSTANTIATE_TEST_SUITE_P(
    Gallery, PasteRefusals,
    ::testing::Values(RefusalCase{"Empty", QString(), "empty"},
                      RefusalCase{"BlankOnly", QStringLiteral("  \n\t\n \n"), "empty"},
                      RefusalCase{"NulBytes", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "NUL"},
                      RefusalCase{"SeparatorLine",
                                  QStringLiteral("x\n") + QString::fromStdString(Sep) + QStringLiteral("\ny\n"),
                                  "separator"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GalleryEditTest, ALibraryAnotherProgramChangesIsANotice)
{
    // The lock is held while the paste runs, so the paste finds the library busy.
    const marquetrix::LibraryLock held{marquetrix::LibraryFolder(dir.file("Data"))};
    QGuiApplication::clipboard()->setText(QStringLiteral("new"));
    trigger("mnuPicPaste");
    ASSERT_EQ(notices.size(), 1U);
    // The busy message comes as a notice, in the same wording ErrorGuard gives a box.
    EXPECT_EQ(notices.front(), ErrorGuard::BoxText(QString::fromLatin1(marquetrix::LibraryBusyMessage)));
    EXPECT_TRUE(boxes.empty());
    expectUnchanged();
}

struct ImportCase {
    const char* name;
    std::string bytes;
    int added;
    QString first; // the first added picture, which the gallery shows
    QString last;  // the last added picture
};

class ImportCases : public GalleryEditTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCases, AddEveryPictureOfTheFileAndShowTheFirst)
{
    const ImportCase& c = GetParam();
    const QString file = QString::fromStdString(textFile("import.txt", c.bytes));
    dialogAnswers.push_back(file);
    trigger("mnuPicImport");
    ASSERT_EQ(requests.size(), 1U);
    // Import asks with an open dialog, not a save one.
    EXPECT_FALSE(requests.front().save);
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    // The import says where the pictures went, as export says where it wrote.
    ASSERT_EQ(notices.size(), 1U);
    // One picture reads "is now picture 5 of"; more read, for example with 2 added, "are now
    // pictures 5 to 6 of".
    const QString where = c.added == 1 ? QStringLiteral("is now picture 5 of")
                                       : QStringLiteral("are now pictures 5 to %1 of").arg(4 + c.added);
    EXPECT_TRUE(notices.front().contains(file) && notices.front().contains(where)) << notices.front().toStdString();
    expectPictures(1, 4 + c.added);
    EXPECT_EQ(count(), QString::number(4 + c.added));
    // The gallery jumps to the first imported picture, number 5.
    EXPECT_EQ(box(), c.first);
    EXPECT_EQ(spinText(), QStringLiteral("5"));
    EXPECT_EQ(Common::PicIndex, 5);
    // Last shows picture 4 + added, the final one imported.
    panel.cmdPicLastClick();
    EXPECT_EQ(box(), c.last);
}

// The line before the first separator is a header and is skipped, and the whitespace-only piece is
// left out, which gives 2 pictures. A file that opens with a separator has no header. One without
// any separator is a single picture that keeps its inner blank line. Bytes that are not UTF-8 are
// read as GB18030.
INSTANTIATE_TEST_SUITE_P(
    Gallery, ImportCases,
    ::testing::Values(
        ImportCase{"HeaderSkippedBlankPiecesLeftOut",
                   "one\n" + Sep + "\n two\n 2\n" + Sep + "\n   \n\n" + Sep + "\n三\n", 2, QStringLiteral(" two\n 2"),
                   QStringLiteral("三")},
        ImportCase{"LeadingSeparator", Sep + "\r\nx\r\n" + Sep + "\r\n", 1, QStringLiteral("x"), QStringLiteral("x")},
        ImportCase{"NoSeparatorIsOnePicture", "  *\n ***\n\n*****\n", 1, QStringLiteral("  *\n ***\n\n*****"),
                   QStringLiteral("  *\n ***\n\n*****")},
        ImportCase{"Gb18030Text", "\xb0\xae\r\n<3\r\n", 1, QStringLiteral("爱\n<3"), QStringLiteral("爱\n<3")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GalleryEditTest, ImportRefusalsComeAsNoticesAndChangeNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The explicit length 16 keeps the PNG header's zero bytes; the char* constructor alone would
    // stop at the first one.
    const Case cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "NUL"},
        {"blank", " \n\t\n", "no picture"},
        {"empty", "", "no picture"},
        {"separators only", Sep + "\n" + Sep + "\n", "no picture"},
    };
    // Each round queues a fresh dialog answer and reuses bad.txt. Notices are cleared each round
    // but boxes is not, so an error box in any round also fails every later round.
    for (const Case& c : cases) {
        notices.clear();
        dialogAnswers.push_back(QString::fromStdString(textFile("bad.txt", c.bytes)));
        trigger("mnuPicImport");
        ASSERT_EQ(notices.size(), 1U) << c.name;
        EXPECT_TRUE(notices.front().contains(QString::fromLatin1(c.message))) << notices.front().toStdString();
        EXPECT_TRUE(notices.front().contains(QStringLiteral("bad.txt"))) << "names the file: " << c.name;
        EXPECT_TRUE(boxes.empty()) << c.name;
        expectUnchanged();
    }
}

TEST_F(GalleryEditTest, ImportCancelledOrOfAFolder)
{
    trigger("mnuPicImport"); // the dialog is cancelled
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(boxes.empty());
    expectUnchanged();

    // A folder is no text file: an error, not a refusal of its text.
    QDir().mkpath(QString::fromStdString(dir.file("in/folder")));
    dialogAnswers.push_back(QString::fromStdString(dir.file("in/folder")));
    trigger("mnuPicImport");
    // A folder gives exactly one error box naming it, and no notice.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("folder"))) << boxes.front().toStdString();
    EXPECT_TRUE(notices.empty());
    expectUnchanged();
}

// The pictures of an exported file: one after each separator line.
int picturesInExport(const std::string& bytes)
{
    int pictures = 0;
    // Counts separators followed by \n that start the text or follow a \n. For example, "H\n" plus
    // two separator lines counts 2. A separator followed by \r\n is not counted, and searching
    // again from at + 1 finds each occurrence only once.
    for (std::size_t at = bytes.find(Sep + "\n"); at != std::string::npos; at = bytes.find(Sep + "\n", at + 1)) {
        if (at == 0 || bytes[at - 1] == '\n')
            ++pictures;
    }
    return pictures;
}

TEST_F(GalleryEditTest, ExportWritesTheCategoryAsUtf8WithSeparators)
{
    const std::string out = dir.file("out/people.txt");
    // The folder must exist before the dialog's answer points into it.
    QDir().mkpath(QString::fromStdString(dir.file("out")));
    dialogAnswers.push_back(QString::fromStdString(out));
    trigger("mnuCategoryExport");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_TRUE(requests.front().save);
    EXPECT_EQ(requests.front().defaultSuffix, QStringLiteral("txt"));
    // The dialog suggests the category's name; afterwards the user is told where the file went.
    EXPECT_EQ(requests.front().fileName, QStringLiteral("人物.txt"));
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_TRUE(notices.front().contains(QString::fromStdString(out))) << notices.front().toStdString();
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    // The target did not exist, so no replace question may be asked.
    EXPECT_TRUE(questions.empty()) << "asked about a file that did not exist";
    const std::string written = testsupport::ReadBytes(out);
    // A header line, then every picture with LF ends and the GB18030 heart written as UTF-8.
    EXPECT_EQ(written, std::string(marquetrix::ExportHeader) + "\n" + Sep + "\n (^_^)\n /|\\\n" + Sep +
                           "\n  <3 爱你 <3\n" + Sep + "\n  o/\n /|\n" + Sep + "\n \\o/\n  |\n");
    // The count is checked against the catalogue, not a fixed number.
    EXPECT_EQ(picturesInExport(written), catalogueCount(1));
    expectUnchanged();

    // What is exported imports back as the same pictures.
    Common::GroupId = 2;
    Common::GroupFile = Common::AppFile("Data/2.txt");
    panel.LoadGroup();
    dialogAnswers.push_back(QString::fromStdString(out));
    trigger("mnuPicImport");
    expectPictures(2, 4);
    // Lines are compared as stored in each category file, so the round trip must keep the Chinese
    // text equal.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(marquetrix::ExtractPictureLines(dir.file("Data/2.txt"), n),
                  marquetrix::ExtractPictureLines(dir.file("Data/1.txt"), n))
            << "picture " << n;
}

TEST_F(GalleryEditTest, ExportAsksBeforeReplacingAFile)
{
    struct Case {
        int answer;
        bool replaced;
    };
    const std::string out = dir.file("out/existing.txt");
    // First declined with 7, so the file keeps its text; then accepted with 6, so it holds the
    // four exported pictures.
    for (const Case c : {Case{7, false}, Case{6, true}}) {
        // The file is rewritten each round, so the second round also meets an existing file.
        testsupport::WriteBytes(out, "keep me\n");
        questions.clear();
        answer = c.answer;
        dialogAnswers.push_back(QString::fromStdString(out));
        trigger("mnuCategoryExport");
        ASSERT_EQ(questions.size(), 1U);
        EXPECT_EQ(questions.front(), QStringLiteral("A file already exists there. Do you really want to replace it?"));
        const std::string after = testsupport::ReadBytes(out);
        if (c.replaced)
            EXPECT_EQ(picturesInExport(after), 4);
        else
            EXPECT_EQ(after, "keep me\n");
    }
    // A cancelled dialog writes nothing.
    questions.clear();
    // No dialog answer is queued, so the dialog is cancelled: no question is asked and no
    // people.txt is written.
    trigger("mnuCategoryExport");
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("out/people.txt"))));
    // The category file itself is never the target.
    dialogAnswers.push_back(QString::fromStdString(dir.file("Data/1.txt")));
    trigger("mnuCategoryExport");
    // Choosing the category file gives an error box, not a question, and leaves the library
    // untouched.
    ASSERT_EQ(boxes.size(), 1U);
    expectUnchanged();
}

TEST_F(GalleryEditTest, DeleteFromTheMenuAsksAndKeepsFileAndCatalogueTogether)
{
    // Picture 2, the heart, is the one deleted.
    panel.cmdPicNextClick();
    answer = 7;
    trigger("mnuPicDelete");
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions.front(), QStringLiteral("Do you really want to delete the record from the library?"));
    // When declined, the file stays byte for byte as it was.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data/1.txt")), libraryBefore);
    answer = 6;
    trigger("mnuPicDelete");
    expectPictures(1, 3);
    EXPECT_EQ(count(), QStringLiteral("3"));
    // After the deletion the panel shows the picture before the deleted one, picture 1.
    EXPECT_EQ(box(), QStringLiteral(" (^_^)\n /|\\"));
    // The former picture 3 is now picture 2.
    EXPECT_EQ(marquetrix::ExtractPictureLines(dir.file("Data/1.txt"), 2), (std::vector<std::string>{"  o/", " /|"}));
}

TEST_F(GalleryEditTest, DeleteFromTheMenuRemovesThePictureOnScreen)
{
    const std::string file = dir.file("Data/1.txt");
    std::vector<std::vector<std::string>> before;
    for (int n = 1; n <= 4; ++n)
        before.push_back(marquetrix::ExtractPictureLines(file, n));
    // The slider moves to the last picture while the buttons stay on picture 1.
    panel.navigator().slider().setPosition(1);
    answer = 6;
    // The picture deleted is the one shown, number 4, not PicIndex's picture 1, so pictures 1 to 3
    // keep their lines.
    trigger("mnuPicDelete");
    expectPictures(1, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(marquetrix::ExtractPictureLines(file, n), before[static_cast<std::size_t>(n - 1)]) << n;
}

TEST_F(GalleryEditTest, CopyFromTheMenuCopiesThePicture)
{
    panel.cmdPicNextClick();
    trigger("mnuPicCopy");
    // The copy ends with a line end that the box does not show.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("  <3 爱你 <3\n"));
}

class GalleryKeys : public GalleryEditTest {
protected:
    void SetUp() override
    {
        // For WidgetShortcut keys to reach the actions, the panel must be shown and active and the
        // box focused; a failed ASSERT here skips the test body.
        GalleryEditTest::SetUp();
        panel.show();
        QApplication::setActiveWindow(&panel);
        pictureBox()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), pictureBox());
    }
};

TEST_F(GalleryKeys, PasteAndDeleteInThePictureBox)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("(o_o)"));
    QTest::keyClick(pictureBox(), Qt::Key_V, Qt::ControlModifier);
    expectPictures(1, 5); // one picture, however the key was delivered
    EXPECT_EQ(box(), QStringLiteral("(o_o)"));

    answer = 6;
    // One question, then the pasted picture 5 is removed and picture 4 is shown.
    QTest::keyClick(pictureBox(), Qt::Key_Delete);
    EXPECT_EQ(questions.size(), 1U);
    expectPictures(1, 4);
    EXPECT_EQ(box(), QStringLiteral(" \\o/\n  |"));
    // The addition named the file's encoding in a first line of its own; every other byte is as before.
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data/1.txt")),
              "Marquetrix category file encoding=GB18030\r\n" + libraryBefore);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GalleryKeys, CopyTakesTheSelectionOrElseThePicture)
{
    // With nothing selected, Ctrl+C copies the whole picture with a final line end.
    QTest::keyClick(pictureBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" (^_^)\n /|\\\n"));

    QTextCursor cursor = pictureBox()->textCursor();
    // Selects positions 1 to 6 of " (^_^)", the five characters after the leading space.
    cursor.setPosition(1);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    pictureBox()->setTextCursor(cursor);
    QTest::keyClick(pictureBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("(^_^)"));
}

TEST_F(GalleryKeys, KeysElsewhereDoNotChangeTheLibrary)
{
    SpinBox* spin = panel.findChild<SpinBox*>(QStringLiteral("txtPicNow"));
    spin->editor()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("(o_o)"));
    // With the spin box's editor focused, Delete and Ctrl+V stay in that editor, because the
    // actions' keys belong to the picture box only.
    QTest::keyClick(spin->editor(), Qt::Key_Delete);
    QTest::keyClick(spin->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data/1.txt")), libraryBefore);
    EXPECT_EQ(catalogueCount(1), 4);
}

} // namespace
