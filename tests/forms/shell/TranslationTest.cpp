// The windows in English through the compiled translation, and in Chinese as written.
#include "app/Translation.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/Common.h"
#include "forms/shell/CoreMessages.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Flash.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"
#include "forms/widgets/GroupBar.h"
#include "library/Catalogue.h"
#include "picture/ImageFile.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QXmlStreamReader>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// One text a user can see, and where.
struct Shown {
    // The class name, object name and kind of text, so that a failing text can be traced to its
    // widget.
    QString where;
    QString text;
};

/// Every text of a window and its children that a user reads: captions, labels, buttons, group boxes, list
/// entries, tool tips, edit fields' preset texts, group-bar captions and items, context-menu entries.
std::vector<Shown> visibleTexts(QWidget* window)
{
    std::vector<Shown> shown;
    // findChildren searches recursively but leaves out the window itself, so the window is
    // prepended to be checked as well.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        // Empty texts are dropped, so a widget with no tool tip or no caption adds nothing.
        const auto add = [&](const QString& what, const QString& text) {
            if (!text.isEmpty())
                shown.push_back({where + QLatin1Char(' ') + what, text});
        };
        // Only top-level widgets contribute a title.
        if (w->isWindow())
            add(QStringLiteral("title"), w->windowTitle());
        add(QStringLiteral("tool tip"), w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(QStringLiteral("label"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(QStringLiteral("button"), button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w))
            add(QStringLiteral("group box"), box->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(QStringLiteral("edit"), edit->text());
            add(QStringLiteral("placeholder"), edit->placeholderText());
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                add(QStringLiteral("entry %1").arg(i), combo->itemText(i));
                // A combo entry with no tool tip gives an invalid QVariant, which converts to an
                // empty string and so is skipped.
                add(QStringLiteral("entry %1 tip").arg(i), combo->itemData(i, Qt::ToolTipRole).toString());
            }
        }
        // Actions cover the context-menu entries, which are not widgets in their own right.
        for (const QAction* action : w->actions()) {
            add(QStringLiteral("action %1").arg(action->objectName()), action->text());
            add(QStringLiteral("action %1 tip").arg(action->objectName()), action->toolTip());
        }
        if (auto* group = qobject_cast<GroupBarGroup*>(w)) {
            add(QStringLiteral("caption"), group->caption());
            for (int i = 0; i < group->itemCount(); ++i)
                add(QStringLiteral("item %1").arg(i), group->itemText(i));
        }
    }
    return shown;
}

bool hasChinese(const QString& text)
{
    for (const QChar c : text) {
        // Each UTF-16 code unit is tested on its own; characters outside the Basic Multilingual
        // Plane arrive as surrogates and never match. One match is enough, so an otherwise English
        // text with a full-width colon, U+FF1A, counts as Chinese.
        const char16_t u = c.unicode();
        // CJK punctuation, ideographs and full-width forms.
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each category number gets Data/<number>.txt with the same fixed two-line content, and
        // the catalogue is built from that folder, so the gallery panels have data to load; URLs
        // the program opens are recorded, not opened.
        Common::Reset();
        for (const std::int32_t category : marquetrix::CategoryNumbers)
            testsupport::WriteBytes(folder.file("Data/" + std::to_string(category) + ".txt"),
                                    "/**********/**********/**********/\r\npicture\r\n");
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder.file("Data")));
        DesktopOpener::SetRecorder([this](const QUrl& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        // The windows are destroyed first. Then every QTranslator that is a child of the
        // application object is deleted, which removes it from the application, so the next
        // UseLanguage starts with none installed.
        m_flash.reset();
        m_message.reset();
        m_main.reset();
        for (QTranslator* translator : qApp->findChildren<QTranslator*>())
            delete translator;
        DesktopOpener::SetRecorder({});
        Common::Reset();
    }

    /// The windows, made after the language was chosen: the main window with every panel, the message box and the
    /// splash.
    std::vector<QWidget*> windows()
    {
        // The loader calls StartUpLoad on the gallery as at start-up; calling windows() again
        // replaces the earlier windows, and the unique_ptrs destroy them.
        m_main = std::make_unique<TfrmMain>(folder.path(), [](GalleryPanel& g) { g.StartUpLoad(); });
        m_message = std::make_unique<TfrmMessage>(m_main.get());
        m_flash = std::make_unique<TfrmFlash>();
        return {m_main.get(), m_message.get(), m_flash.get()};
    }

    /// The text of the named widget (its caption for a group of the group bar) or context-menu entry.
    QString textOf(const char* name)
    {
        // The main window is searched first, then the message box. The first window in which the
        // name resolves to an action or to one of the four widget kinds wins, and actions come
        // first, so a name shared by an action and a widget gives the action's text.
        for (QWidget* window : {static_cast<QWidget*>(m_main.get()), static_cast<QWidget*>(m_message.get())}) {
            if (auto* action = window->findChild<QAction*>(QString::fromLatin1(name)))
                return action->text();
            QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* label = qobject_cast<QLabel*>(w))
                return label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                return button->text();
            if (auto* box = qobject_cast<QGroupBox*>(w))
                return box->title();
            if (auto* group = qobject_cast<GroupBarGroup*>(w))
                return group->caption();
        }
        // An unknown name returns a marker text instead of failing, so the failed comparison shows
        // which name was missing.
        return QStringLiteral("(no widget %1)").arg(QString::fromLatin1(name));
    }

    /// A click on "help" in the group bar's help group.
    void clickHelp() const { m_main->findChild<GroupBar*>()->group(2)->clickItem(1); }

    QString groupItem(int group, int item) const
    {
        return m_main->findChild<GroupBar*>()->group(group)->itemText(item);
    }

    testsupport::TempDir folder;
    std::vector<QUrl> opened;

private:
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmMessage> m_message;
    std::unique_ptr<TfrmFlash> m_flash;
};

TEST_F(Translation, EnglishLeavesNoChineseTextInAnyWindow)
{
    // Any Chinese code unit in any visible text of the three windows fails the test, and the
    // message gives the widget and the kind of text.
    ASSERT_TRUE(UseLanguage(marquetrix::Language::English));
    for (QWidget* window : windows()) {
        for (const Shown& shown : visibleTexts(window))
            EXPECT_FALSE(hasChinese(shown.text)) << shown.where.toStdString() << ": " << shown.text.toStdString();
    }
}

TEST_F(Translation, ChineseShowsNoTranslatedText)
{
    ASSERT_TRUE(UseLanguage(marquetrix::Language::Chinese));
    windows();
    // The group bar's items in both languages, as the user meets them.
    const char* const chinese[] = {"人物", "动物", "卡通", "示爱", "工具", "象征", "其他"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(groupItem(0, i), QString::fromUtf8(chinese[i]));
}

struct NamedText {
    const char* name;
    const char* chinese;
    const char* english;
};

class TranslatedText : public Translation, public ::testing::WithParamInterface<NamedText> {};

TEST_P(TranslatedText, ChineseAsWrittenEnglishAsTranslated)
{
    // Each parameter runs twice: first in Chinese, then, after a manual TearDown and SetUp, in
    // English with new windows and a new catalogue, so nothing from the first run carries into the
    // second.
    const NamedText& c = GetParam();
    ASSERT_TRUE(UseLanguage(marquetrix::Language::Chinese));
    windows();
    EXPECT_EQ(textOf(c.name), QString::fromUtf8(c.chinese));
    TearDown();
    SetUp();
    ASSERT_TRUE(UseLanguage(marquetrix::Language::English));
    windows();
    EXPECT_EQ(textOf(c.name), QString::fromUtf8(c.english));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TranslatedText,
    ::testing::Values(NamedText{"RzGroup1", "ASCII 艺术", "ASCII Art"},
                      NamedText{"RzGroup2", "ASCII 工具", "ASCII Tools"}, NamedText{"RzGroup3", "帮助", "Help"},
                      NamedText{"cmdPicFirst", "首个", "First"}, NamedText{"cmdPicPrevious", "向前", "Prev"},
                      NamedText{"cmdPicNext", "向后", "Next"}, NamedText{"cmdPicLast", "末个", "Last"},
                      NamedText{"cmdPicCopy", "复制", "Copy"}, NamedText{"Label14", "合计记录:", "Total:"},
                      NamedText{"mnuPicCopy", "复制", "Copy"},
                      NamedText{"mnuPicPaste", "粘贴为新图片", "Paste as new picture"},
                      NamedText{"mnuPicImport", "从文件导入…", "Import from file…"},
                      NamedText{"mnuPicDelete", "删除此图片", "Delete this picture"},
                      NamedText{"mnuCategoryExport", "导出分类…", "Export category…"},
                      NamedText{"RzGroupBox1", "输入选项", "Input"}, NamedText{"cmdImgConvert", "转换", "Convert"},
                      NamedText{"chkAutoView", "转换后自动浏览", "View after converting"},
                      NamedText{"Label4", "已转换文本:", "Text:"}, NamedText{"cmdToolCopy", "复制", "Copy"},
                      NamedText{"Label1", "版本:1.00", "Version: 1.00"}, NamedText{"Label18", "网站:", "Web:"},
                      NamedText{"cmdYes", "是", "Yes"}, NamedText{"cmdNo", "否", "No"},
                      NamedText{"cmdCancel", "确定", "OK"}));

TEST_F(Translation, HelpOpensAtItsEnglishHalfInEnglish)
{
    struct Case {
        marquetrix::Language language;
        const char* fragment;
    };
    // Chinese must open the page with no fragment and English with the fragment en; both times the
    // path must end in the same HTML file.
    for (const Case c : {Case{marquetrix::Language::Chinese, ""}, Case{marquetrix::Language::English, "en"}}) {
        ASSERT_TRUE(UseLanguage(c.language));
        windows();
        // The list is cleared so that only the URL from this click is counted.
        opened.clear();
        clickHelp();
        ASSERT_EQ(opened.size(), 1U);
        EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/Marquetrix.html")))
            << opened[0].toString().toStdString();
        EXPECT_EQ(opened[0].fragment(), QString::fromLatin1(c.fragment));
        // The manual reset gives the second language fresh windows and translators.
        TearDown();
        SetUp();
    }
}

/// One text of a translation file: its context, its source and its translation (empty when unfinished).
struct TsMessage {
    QString context;
    QString source;
    QString translation;
};

std::vector<TsMessage> readTs(const char* name)
{
    // Parses a Qt Linguist .ts file from the source tree as an XML stream. A name element sets the
    // context for the messages after it, each source starts a new message, and each translation
    // completes the message and stores it, so a source with no translation is never stored.
    QFile file(QStringLiteral(MARQUETRIX_SOURCE_DIR "/translations/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            current = {context, xml.readElementText(), QString()};
        else if (xml.name() == QLatin1String("translation")) {
            // A translation marked type="unfinished" is stored empty, so the checks below treat it
            // as missing.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            current.translation = xml.readElementText();
            if (unfinished)
                current.translation.clear();
            messages.push_back(current);
        }
    }
    // A parse error is reported, but the messages read up to that point are still returned.
    EXPECT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
    return messages;
}

// The English notices and questions the program has always shown in both languages, word for word.
const QStringList OwnEnglishNotices = {
    QStringLiteral("Do you really want to delete the record from the library?"),
    QStringLiteral("A file already exists there. Do you really want to replace it?"),
    QStringLiteral("Please select an image to convert."),
    QStringLiteral("Please select the save path for the HTML file."),
    QStringLiteral("This function can be carried out only after conversion."),
};

TEST(TranslationFiles, EveryEnglishTextWeWroteHasItsChinese)
{
    // A source containing Chinese is skipped. A source that is one of the program's own English
    // notices must keep that wording unchanged. Every other source needs Chinese in its
    // translation and the same count of each placeholder from %1 to %9; for example, "\"%1\": %2"
    // needs exactly one %1 and one %2 in its translation.
    const std::vector<TsMessage> messages = readTs("marquetrix_zh_CN.ts");
    ASSERT_FALSE(messages.empty());
    for (const TsMessage& m : messages) {
        if (hasChinese(m.source))
            continue; // a caption written in Chinese stays as written
        SCOPED_TRACE(m.context.toStdString() + ": " + m.source.toStdString());
        if (OwnEnglishNotices.contains(m.source)) {
            EXPECT_EQ(m.translation, m.source) << "the program's own notices stay as they are worded";
            continue;
        }
        EXPECT_TRUE(hasChinese(m.translation)) << "no Chinese for it: " << m.translation.toStdString();
        // Every file name and number in it keeps its place holder.
        for (int n = 1; n <= 9; ++n) {
            const QString holder = QStringLiteral("%") + QString::number(n);
            EXPECT_EQ(m.source.count(holder), m.translation.count(holder)) << holder.toStdString();
        }
    }
    // The core's known wordings are all there.
    for (const QString& wording : CoreMessages::Wordings()) {
        const bool listed = std::any_of(messages.begin(), messages.end(), [&wording](const TsMessage& m) {
            return m.context == QLatin1String("CoreMessages") && m.source == wording;
        });
        EXPECT_TRUE(listed) << wording.toStdString();
    }
}

TEST(TranslationFiles, EveryChineseTextHasItsEnglish)
{
    // The sources in the English file are the captions written in Chinese; each one needs a
    // finished translation with no Chinese code units.
    const std::vector<TsMessage> messages = readTs("marquetrix_en.ts");
    ASSERT_FALSE(messages.empty());
    for (const TsMessage& m : messages) {
        SCOPED_TRACE(m.context.toStdString() + ": " + m.source.toStdString());
        EXPECT_FALSE(m.translation.isEmpty()) << "unfinished";
        EXPECT_FALSE(hasChinese(m.translation)) << m.translation.toStdString();
    }
}

TEST_F(Translation, ChineseWindowsTellOurNoticesTheCoresMessagesAndQtsDialogsInChinese)
{
    ASSERT_TRUE(UseLanguage(marquetrix::Language::Chinese));
    windows();
    // The path contains Chinese characters, so the check shows the notice keeps the file name
    // unchanged inside its own Chinese wording.
    const QString file = QStringLiteral("/tmp/某处/pic.txt");
    const QString notice = DesktopOpener::CannotOpenNotice(QUrl::fromLocalFile(file));
    EXPECT_TRUE(hasChinese(notice)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(file));
    // The core's messages keep their file names and reasons, nested ones too.
    using marquetrix::Message;
    struct Case {
        Message message;
        QString kept;
    };
    // Each case is a core wording with its arguments, some of them Messages themselves; kept is
    // text that must survive translation. In the first case kept is empty, which every text
    // contains, so that case only checks for Chinese.
    const std::vector<Case> cases = {
        {Message("Another Marquetrix is changing the library at the moment; try again in a moment."), QString()},
        {Message("\"%1\": %2", "/tmp/a.txt", Message("The text holds no picture: it is empty or blank")),
         QStringLiteral("/tmp/a.txt")},
        {Message("Cannot read \"%1\": it is a named pipe, not a file", "/tmp/fifo"), QStringLiteral("/tmp/fifo")},
        {Message("The font '%1' has no glyph for %2; the banner leaves them blank.", "DejaVu Sans", "中 文"),
         QStringLiteral("中 文")},
        {Message("The banner would be larger than %1 pixels; shorten the text or choose a smaller size.", 8000000),
         QStringLiteral("8000000")},
        {Message("%1: %2", "/tmp/a.gif", Message("the file ends inside the picture's data: it is cut short")),
         QStringLiteral("/tmp/a.gif")},
        {Message("The picture is too large to read: %1 needs %2 MB at once, more than the %3 MB a picture may take",
                 Message("a progressive JPEG of %1*%2 pixels", 16000, 16000), 733, 128),
         QStringLiteral("733 MB")},
        {Message("\"%1\" holds %2 pictures, but the catalogue counts %3; rebuild the catalogue", "/x/Data/2.txt", 3, 4),
         QStringLiteral("/x/Data/2.txt")},
        // A value that looks like a placeholder stays as it is.
        {Message("Cannot read \"%1\": %2", "/tmp/%2.txt", marquetrix::SystemReason(EACCES)),
         QStringLiteral("/tmp/%2.txt")},
    };
    for (const Case& c : cases) {
        const QString shown = CoreMessages::Shown(c.message);
        EXPECT_TRUE(hasChinese(shown)) << shown.toStdString();
        // No "The " may remain, which catches an English wording that passed through untranslated.
        EXPECT_FALSE(shown.contains(QStringLiteral("The "))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.kept)) << shown.toStdString();
    }
    // The error box shows a core error the handler throws in the window's language, and ends a message whose last
    // words are Chinese with the Chinese full stop.
    QString boxText;
    ErrorGuard::SetBoxHandler([&boxText](const QString& text) { boxText = text; });
    // The test expects ErrorGuard::Run to catch what the callable throws and hand the shown text
    // to the box handler.
    ErrorGuard::Run([] {
        throw marquetrix::FileRefused(
            Message("Cannot export to \"%1\": it is a file of the library in \"%2\"", "/x/y", "/x"), "/x/y");
    });
    ErrorGuard::SetBoxHandler({});
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("无法导出到“/x/y”"))) << boxText.toStdString();
    EXPECT_TRUE(boxText.endsWith(QChar(0x3002))) << boxText.toStdString();
    // Words of a library, and any other exception, are shown as they are.
    EXPECT_EQ(CoreMessages::Shown(Message::Plain("Something else went wrong")),
              QStringLiteral("Something else went wrong"));
    // A FormatError built from a plain string, and a std::runtime_error, are expected to pass
    // through untouched.
    EXPECT_EQ(CoreMessages::Shown(marquetrix::FormatError("Unsupported image format")),
              QStringLiteral("Unsupported image format"));
    EXPECT_EQ(CoreMessages::Shown(std::runtime_error("No application for the address")),
              QStringLiteral("No application for the address"));
    // Qt's own file dialog speaks Chinese when the system has Qt's translations.
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    // The check runs only when Qt's Chinese translation file is installed, so the test also passes
    // on systems without it.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"))) {
        EXPECT_TRUE(hasChinese(lookIn)) << lookIn.toStdString();
    }
    // The kind of a folder, which Qt's own translation lacks, and Qt's formats in the window's language.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("文件夹"));
    // Choosing the language is expected to set the default QLocale too, so numbers and dates
    // follow it.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    // The program's own English notices stay word for word.
    for (const QString& own : OwnEnglishNotices)
        EXPECT_EQ(QCoreApplication::translate("ConverterPanel", own.toUtf8().constData()), own);
}

// Pictures the readers refuse, and a copy the library cannot keep: their messages once reached the Chinese window in
// English. Each is shown in Chinese with its file name and numbers.
TEST_F(Translation, ChineseWindowsTellWhyAPictureOrACopyFailedInChinese)
{
    ASSERT_TRUE(UseLanguage(marquetrix::Language::Chinese));
    windows();
    // A file name may hold what the message puts around it.
    testsupport::TempDir dir;
    // The name holds a double quote and a colon, the same characters the message places around a
    // file name; the copied file is the truncated-rows bitmap test file.
    const std::string quoted = dir.file("cut\": short.bmp");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(testsupport::DataFile("bad/html/truncated_pixel_rows.bmp")),
                            QString::fromStdString(quoted)));
    struct Case {
        std::string path;
        QString shown;
    };
    // Each file must be refused with a FormatError that carries its path. The shown text puts the
    // reader's reason, in Chinese, after a translated prefix that wraps the path in Chinese
    // quotes.
    const std::vector<Case> cases = {
        {testsupport::DataFile("bad/html/absurd_dimensions.bmp"),
         QStringLiteral("图像太大：100000*100000 像素需要超过 1024 MB 的内存")},
        {testsupport::DataFile("bad/html/rle8_claims_16000x16000.bmp"),
         QStringLiteral("图像已损坏或不完整：文件头声称有 16000*16000 像素，超出其 1082 字节所能容纳的")},
        {quoted, QStringLiteral("位图文件不完整：在最后一行像素之前就结束了")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            marquetrix::OpenPicturePixels(QString::fromStdString(c.path), 80, marquetrix::ImageReaders());
            // Reaching this line means nothing was thrown. Any other exception type escapes the
            // catch, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "no error";
        } catch (const marquetrix::FormatError& e) {
            EXPECT_EQ(e.file(), c.path);
            EXPECT_EQ(CoreMessages::Shown(e),
                      QStringLiteral("无法读取“%1”：%2").arg(QString::fromStdString(c.path), c.shown));
        }
    }
    const marquetrix::IoError copy(
        marquetrix::Message("Cannot keep a copy of \"%1\": %2", "/x/Data/1.txt", marquetrix::SystemReason(ENOSPC)),
        "/x/Data/1.txt");
    // what() keeps the English wording with the system's reason filled in, while Shown translates
    // both the wording and the reason.
    ASSERT_STREQ(copy.what(), "Cannot keep a copy of \"/x/Data/1.txt\": No space left on device");
    EXPECT_EQ(CoreMessages::Shown(copy), QStringLiteral("无法保留“/x/Data/1.txt”的副本：设备上没有剩余空间"));
    // The preview thread hands its error over as an exception pointer; the error box shows it the same way.
    QString boxText;
    ErrorGuard::SetBoxHandler([&boxText](const QString& text) { boxText = text; });
    const std::exception_ptr handed = std::make_exception_ptr(copy);
    // A rethrow from an exception_ptr must be handled like a direct throw, and the box adds the
    // final ideographic full stop.
    ErrorGuard::Run([&handed] { std::rethrow_exception(handed); });
    ErrorGuard::SetBoxHandler({});
    EXPECT_EQ(boxText, QStringLiteral("无法保留“/x/Data/1.txt”的副本：设备上没有剩余空间。"));
}

// Every wording the core builds a message from is one the window knows (and so has its Chinese): a wording missing
// from the list would reach the Chinese window in English.
TEST(TranslationFiles, EveryWordingOfTheCoreIsKnown)
{
    // A message's wording is the string literal, or adjacent literals, opening Message(...) or Message name(...).
    static const QRegularExpression opening(
        QStringLiteral(R"re(\bMessage(?:\s+\w+)?\s*\(\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+))re"));
    // For Message("Cannot keep " "a copy"), opening captures both literals, literal takes each
    // body in turn, and the joined wording is Cannot keep a copy.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    std::set<QString> wordings;
    QDirIterator files(QStringLiteral(MARQUETRIX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = files.next();
        // Files under src/forms/ are skipped, so only wordings built outside the windows are
        // checked against CoreMessages.
        if (name.contains(QLatin1String("/src/forms/")))
            continue;
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = opening.globalMatch(text); it.hasNext();) {
            QString wording;
            const QString literals = it.next().captured(1);
            for (auto part = literal.globalMatch(literals); part.hasNext();)
                wording += part.next().captured(1);
            // Only escaped quotes and escaped backslashes are turned back into their characters;
            // any other escape stays exactly as written in the source.
            wording.replace(QLatin1String("\\\""), QLatin1String("\""))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            // Every match is also kept in wordings, for the check below that the scan itself finds
            // what it should.
            wordings.insert(wording);
            EXPECT_TRUE(CoreMessages::Wordings().contains(wording))
                << name.toStdString() << ": " << wording.toStdString();
        }
    }
    // The scan finds the wordings it should: one of the library's, one of the picture readers', one nested reason.
    for (const char* thrown : {"Cannot keep a copy of \"%1\": %2",
                               "The bitmap file is truncated: it ends before its "
                               "last pixel row",
                               "an extension block"})
        EXPECT_TRUE(wordings.count(QString::fromUtf8(thrown))) << thrown;
}

TEST_F(Translation, EnglishWindowsKeepTheCoresMessagesAsTheyAre)
{
    ASSERT_TRUE(UseLanguage(marquetrix::Language::English));
    windows();
    // Each wording is filled with x1y to x9y for %1 to %9. For example, "\"%1\": %2" must come out
    // as "x1y": x2y, must equal the core's own Text(), and must contain no Chinese.
    for (const QString& wording : CoreMessages::Wordings()) {
        const QByteArray id = wording.toUtf8();
        marquetrix::Message message;
        // Id points into id's buffer, which lives until the end of this iteration, past every use
        // of message.
        message.Id = id.constData();
        QString expected = wording;
        for (int n = 1; n <= 9; ++n) {
            const QString value = QStringLiteral("x%1y").arg(n);
            message.Args.push_back(marquetrix::Message::Plain(value.toStdString()));
            expected.replace(QStringLiteral("%") + QString::number(n), value);
        }
        const QString shown = CoreMessages::Shown(message);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shown.toStdString(), message.Text());
        EXPECT_FALSE(hasChinese(shown));
    }
    EXPECT_FALSE(hasChinese(QCoreApplication::translate("QFileDialog", "Look in:")));
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // The desktop opener's notice must contain no Chinese in English either.
    EXPECT_FALSE(hasChinese(DesktopOpener::CannotOpenNotice(QUrl(QStringLiteral("https://example.org/")))));
}

TEST_F(Translation, EnvironmentChoosesTheLanguage)
{
    // A null result means the variable was unset; the saved value is restored at the end, so later
    // tests see the environment unchanged.
    const QByteArray saved = qgetenv("MARQUETRIX_LANG");
    qputenv("MARQUETRIX_LANG", "en");
    EXPECT_EQ(LanguageOfEnvironment(), marquetrix::Language::English);
    qputenv("MARQUETRIX_LANG", "zh");
    EXPECT_EQ(LanguageOfEnvironment(), marquetrix::Language::Chinese);
    if (saved.isNull())
        qunsetenv("MARQUETRIX_LANG");
    else
        qputenv("MARQUETRIX_LANG", saved);
}

} // namespace
