/*
 * Tests the converter panel through its named child widgets: layout and defaults, choosing a
 * picture and a save path, drag and drop, conversion to an HTML page, error reporting, the colour
 * box, the segmented bar and the width box. The fixture replaces the file dialog answerer, the
 * message hook, the error box handler and the desktop opener with lambdas that record into its
 * vectors, and it removes them again in TearDown. A test queues dialog answers before it clicks
 * the button that opens a dialog. It then checks the panel's line edits, labels and geometry
 * against the recorded requests, messages, errors and opened paths. Pictures are written on the
 * fly into a temporary folder or taken from the test data files.
 */
#include "forms/panels/ConverterPanel.h"

#include "forms/desktop/DesktopOpener.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/ColorBox.h"
#include "forms/widgets/SegmentedProgress.h"
#include "html/ConverterSteps.h"
#include "html/RandomSource.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Converts a UTF-8 std::string path so it can be compared with the panel's QString texts.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The panel with every dialog, message, error box and shell request answered or recorded.
class ConverterPanelTest : public ::testing::Test {
protected:
    // Each hook captures this, so it is installed for every test and records into this fixture's
    // vectors only.
    void SetUp() override
    {
        // Every dialog request is kept for later checks. The answer comes from the front of the
        // queue, and an empty queue acts as a cancelled dialog, as a queued nullopt does.
        FileDialogs::SetAnswerer([this](const FileDialogs::Request& request) -> std::optional<QString> {
            requests.push_back(request);
            if (answers.empty())
                return std::nullopt;
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // Only the text is kept. Questions get boxResult and other messages get 2. In
        // ExistingOutputNeedsAYes, 7 keeps the earlier path and 2 lets the new one through.
        SetMessageHook([this](const ShownMessage& message) {
            messages.push_back(message.text);
            return message.question ? boxResult : 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { errors.push_back(text); });
        DesktopOpener::SetRecorder([this](const QUrl& url) { opened.push_back(url.toLocalFile()); });
    }
    // The hooks are cleared because their lambdas point into this fixture, which is destroyed
    // after the test. A later dialog or message would otherwise run a lambda whose fixture is
    // gone.
    void TearDown() override
    {
        FileDialogs::SetAnswerer({});
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        DesktopOpener::SetRecorder({});
    }

    // Finds a descendant by object name and type. A missing or differently typed widget is
    // recorded as a failure that names it, and null is returned so that the caller can still
    // assert on it.
    template <typename T = QWidget> T* control(const char* name) const
    {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    QString text(const char* edit) const { return control<QLineEdit>(edit)->text(); }

    // The file name comes from the size, so two pictures of the same size share one file and the
    // later call overwrites it.
    std::string picture(int w, int h)
    {
        const std::string path = dir.file(QStringLiteral("p%1x%2.bmp").arg(w).arg(h).toStdString());
        QImage image(w, h, QImage::Format_RGB32);
        // Every pixel has the one colour (40, 80, 120), which is why pages made from these
        // pictures show #285078 (0x28, 0x50, 0x78).
        image.fill(qRgb(40, 80, 120));
        EXPECT_TRUE(image.save(q(path), "BMP"));
        return path;
    }
    // The answer is queued before the click because the answerer reads the queue while the click
    // is being handled.
    void choosePicture(const std::string& path)
    {
        answers.push_back(q(path));
        click("cmdImgPath");
    }
    void chooseOutput(const std::string& path)
    {
        answers.push_back(q(path));
        click("cmdHtmlPath");
    }

    // Built without a parent, so the fixture owns it. It is visible only where a test calls
    // show().
    ConverterPanel panel{nullptr};
    TempDir dir;
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogs::Request> requests;
    std::vector<QString> messages;
    std::vector<QString> errors;
    std::vector<QString> opened;
    // Answer given to question boxes. Tests set it before a choice that may ask.
    int boxResult = 2;
};

// Where each control stands is checked against the panel's Designer file (DesignerFilesTest).
struct ControlCase {
    const char* name;
    const char* parent;
    // Expected text as read by captionOf. Null leaves the caption unchecked.
    const char* caption;
    // True when the widget must stay invisible even after the panel is shown.
    bool hidden;
};

// Captions are UTF-8 text, and each parent is the object name of the widget's direct parent.
const ControlCase ControlCases[] = {
    {"RzGroupBox1", "pnToolPic", "输入选项", false},
    {"txtImgPath", "RzGroupBox1", "", false},
    {"cmdImgPath", "RzGroupBox1", "打开", false},
    {"RzGroupBox2", "pnToolPic", "输出选项", false},
    {"txtHtmlPath", "RzGroupBox2", "", false},
    {"cmdHtmlPath", "RzGroupBox2", "保存", false},
    {"txtWebTitle", "RzGroupBox2", "ASCII Art - By Marquetrix", false},
    {"cmbBackColor", "RzGroupBox2", nullptr, false},
    {"cmbFontSize", "RzGroupBox2", "6", false},
    {"cmbCharMode", "RzGroupBox2", "用户字符", false},
    {"txtCustom", "RzGroupBox2", "ABRIGHTMOSAIC", false},
    {"chkAutoView", "RzGroupBox2", "转换后自动浏览", false},
    {"txtOpenFile", "RzGroupBox2", "", true},
    {"RzGroupBox3", "pnToolPic", "图像预览", false},
    {"pnPreview", "RzGroupBox3", nullptr, false},
    {"imgPreview", "pnPreview", nullptr, false},
    {"cmdImgConvert", "pnToolPic", "转换", false},
    {"RzBmpButton10", "pnToolPic", "HTML查看", false},
    {"progress1", "pnToolPic", nullptr, false},
    {"pnTemp1", "pnToolPic", nullptr, true},
    {"Label6", "pnToolPic", nullptr, true},
    {"Label16", "pnToolPic", nullptr, true},
    {"RzComboBox1", "pnToolPic", nullptr, true},
    {"RzCheckBox3", "pnToolPic", nullptr, true},
    {"RzBmpButton9", "pnToolPic", nullptr, true},
};

// Reads the text a user sees: a line edit's text, a button's or check box's label, a group box's
// title or a combo box's current entry. Any other kind of widget gives an empty string, which is
// why rows for such widgets carry a null caption.
QString captionOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return QString();
}

} // namespace

TEST_F(ConverterPanelTest, EveryControlHasItsPlaceCaptionAndDefault)
{
    // The panel is shown first because isVisible is false for every child of a hidden window, and
    // the hidden column would then prove nothing.
    panel.show();
    EXPECT_EQ(panel.objectName(), QStringLiteral("pnToolPic"));
    EXPECT_EQ(panel.size(), QSize(529, 401));
    for (const ControlCase& c : ControlCases) {
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent)) << c.name;
        if (c.caption) {
            EXPECT_EQ(captionOf(widget), QString::fromUtf8(c.caption)) << c.name;
        }
        EXPECT_EQ(widget->isVisible(), !c.hidden) << c.name;
    }
    // imgTemp1 is not in the table. Only its staying hidden is checked, not its parent.
    EXPECT_FALSE(control("imgTemp1")->isVisible());
    // The preview is fitted into the box by the converter's own rule, which must know the box's size.
    EXPECT_EQ(control("pnPreview")->size(), QSize(marquetrix::PreviewBoxWidth, marquetrix::PreviewBoxHeight));
    EXPECT_TRUE(control<QLineEdit>("txtImgPath")->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>("txtHtmlPath")->isReadOnly());
    EXPECT_TRUE(control<QCheckBox>("chkAutoView")->isChecked());
    EXPECT_EQ(control<ColorBox>("cmbBackColor")->color(), QColor(Qt::black));
    EXPECT_EQ(control<SegmentedProgress>("progress1")->value(), 0);

    // The items run from "1" to "16", so index 5 is "6", the caption the table expects for
    // cmbFontSize.
    auto* sizes = control<QComboBox>("cmbFontSize");
    ASSERT_EQ(sizes->count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sizes->itemText(i), QString::number(i + 1));
    EXPECT_EQ(sizes->currentIndex(), 5);
    EXPECT_FALSE(sizes->isEditable());
    auto* modes = control<QComboBox>("cmbCharMode");
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(1), QStringLiteral("随机字符"));
    EXPECT_EQ(modes->itemText(2), QStringLiteral("随机数字"));
    EXPECT_FALSE(modes->isEditable());
}

TEST_F(ConverterPanelTest, ConvertAsksForTheImageFirstThenForTheOutput)
{
    // With neither path set, only the picture is asked for. Once a picture is chosen, the save
    // path is asked for, and nothing is opened because no page was written.
    click("cmdImgConvert");
    EXPECT_EQ(messages, std::vector<QString>{"Please select an image to convert."});

    messages.clear();
    choosePicture(picture(4, 4));
    click("cmdImgConvert");
    EXPECT_EQ(messages, std::vector<QString>{"Please select the save path for the HTML file."});
    EXPECT_TRUE(opened.empty());
}

TEST_F(ConverterPanelTest, ViewOpensTheChosenPathEvenBeforeAConversion)
{
    // The view button depends only on the save path. Without one it shows a message. With one it
    // hands the path to the opener even though no page exists yet, as the last check proves.
    click("RzBmpButton10");
    EXPECT_EQ(messages, std::vector<QString>{"This function can be carried out only after conversion."});
    EXPECT_TRUE(opened.empty());

    messages.clear();
    chooseOutput(dir.file("page.htm"));
    click("RzBmpButton10");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(opened, std::vector<QString>{q(dir.file("page.htm"))});
    EXPECT_FALSE(std::filesystem::exists(dir.file("page.htm")));
}

TEST_F(ConverterPanelTest, ChoosingAPictureShowsSizeAndFittedPreview)
{
    const std::string path = picture(640, 480);
    choosePicture(path);
    ASSERT_EQ(requests.size(), 1u);
    // The open request is a load dialog whose first filter is the bitmap one. The selected filter,
    // checked below, is a different entry that lists every kind of picture.
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Open Image"));
    EXPECT_EQ(requests[0].filters.value(0), QStringLiteral("Bitmap(*.bmp)"));
    // The dialog opens on the filter of every picture kind, so PNG, JPEG and GIF pictures are not hidden.
    const QString allKinds = requests[0].filters.value(requests[0].selectedFilter);
    for (const char* pattern : {"*.bmp", "*.png", "*.jpg", "*.gif"})
        EXPECT_TRUE(allKinds.contains(QLatin1String(pattern))) << pattern;
    // A real dialog is prepared from the recorded request to prove that the selected filter is the
    // one the dialog actually shows.
    QFileDialog dialog;
    FileDialogs::Prepare(dialog, requests[0]);
    EXPECT_EQ(dialog.selectedNameFilter(), allKinds);
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("bmp"));
    EXPECT_EQ(text("txtImgPath"), q(path));
    EXPECT_EQ(text("txtOpenFile"), q(path));
    EXPECT_EQ(control<QLabel>("labImgSize")->text(), QStringLiteral("Image Size: 640*480"));
    // The expected rectangles fit a 201 by 145 box; the 201×145 picture in
    // DroppedFileCountsAsAChoice fills it exactly. A 640×480 picture is limited by height: 145
    // high and 640·145/480 = 193.3, so 193 wide, centred at (201 − 193)/2 = 4.
    EXPECT_EQ(control("imgPreview")->geometry(), QRect(4, 0, 193, 145));
    EXPECT_TRUE(errors.empty());

    // A square picture stands in the middle of the box.
    choosePicture(DataFile("good/html/example.bmp"));
    // A 2×2 picture is limited by height again: 145 by 145, centred at (201 − 145)/2 = 28.
    EXPECT_EQ(control("imgPreview")->geometry(), QRect(28, 0, 145, 145));
    EXPECT_EQ(control<QLabel>("labImgSize")->text(), QStringLiteral("Image Size: 2*2"));
}

// Every file dialog opens where the last file was chosen, not in the folder the program was started from.
TEST_F(ConverterPanelTest, DialogsOpenInTheFolderOfTheLastChoice)
{
    const std::string path = picture(64, 48);
    choosePicture(path);
    const QString folder = QFileInfo(q(path)).absolutePath();
    // The start folder follows the last chosen picture, and Prepare opens the dialog there.
    EXPECT_EQ(FileDialogs::StartFolder(), folder);
    QFileDialog dialog;
    FileDialogs::Prepare(dialog, requests[0]);
    EXPECT_EQ(dialog.directory().absolutePath(), folder);
    // A cancelled dialog must leave the start folder where it was.
    answers.push_back(std::nullopt);
    click("cmdImgPath");
    EXPECT_EQ(FileDialogs::StartFolder(), folder);
}

// The paths are set only by the dialogs: their boxes do not look like boxes to type in.
TEST_F(ConverterPanelTest, PathBoxesLookReadOnly)
{
    // The title box is an ordinary editable line edit, so its base colour is the reference that
    // the path boxes must differ from.
    const QColor editable = control<QLineEdit>("txtWebTitle")->palette().color(QPalette::Base);
    for (const char* name : {"txtImgPath", "txtHtmlPath"}) {
        const auto* box = control<QLineEdit>(name);
        EXPECT_TRUE(box->isReadOnly()) << name;
        EXPECT_NE(box->palette().color(QPalette::Base), editable) << name;
    }
}

TEST_F(ConverterPanelTest, CancelledOrFailedChoiceKeepsTheEarlierPicture)
{
    const std::string good = picture(800, 200);
    choosePicture(good);
    // A cancelled dialog keeps the picture already chosen.
    answers.push_back(std::nullopt);
    click("cmdImgPath");
    EXPECT_EQ(text("txtImgPath"), q(good));

    const std::string bad = DataFile("bad/html/not_an_image.bmp");
    choosePicture(bad);
    // The error has this exact form. The failed path still reaches the hidden txtOpenFile, while
    // the visible path, the size label and the preview keep the earlier picture.
    EXPECT_EQ(errors, std::vector<QString>{"Cannot read \"" + q(bad) + "\": Unsupported image format."});
    EXPECT_EQ(text("txtImgPath"), q(good));
    EXPECT_EQ(text("txtOpenFile"), q(bad));
    EXPECT_EQ(control<QLabel>("labImgSize")->text(), QStringLiteral("Image Size: 800*200"));
    // An 800×200 picture is limited by width: 201 wide and 200·201/800 = 50.25, so 50 high,
    // centred at (145 − 50)/2 = 47.
    EXPECT_EQ(control("imgPreview")->geometry(), QRect(0, 47, 201, 50));
}

// Pictures cut short, with damaged data or a header that lies, and one that cannot be opened: the error box names the
// file and says what is wrong (an I/O error for the last), and the picture chosen before stays with its size and
// preview.
TEST_F(ConverterPanelTest, DamagedPictureIsToldAndTheEarlierPictureStays)
{
    const std::string good = picture(800, 200);
    choosePicture(good);
    // Damaged copies are written to the temporary folder: the JPEG cut to half its bytes and the
    // GIF missing its last eight bytes.
    const std::string jpeg = ReadBytes(DataFile("good/html/jpeg/colour_420.jpg"));
    const std::string gif = ReadBytes(DataFile("good/html/gif/interlaced.gif"));
    WriteBytes(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() / 2));
    WriteBytes(dir.file("cut.gif"), gif.substr(0, gif.size() - 8));
    const std::string loop = dir.file("looped.png");
    // A link that points to itself fails when it is opened, so it stands for the case the comment
    // above calls an I/O error rather than a decoding one.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {dir.file("cut.jpg"), "the picture is damaged or cut short"},
        {dir.file("cut.gif"), "cut short"},
        {DataFile("bad/html/gif_code_beyond_table.gif"), "a code beyond the table of strings"},
        {DataFile("bad/html/bmp_header_size_41.bmp"), "a header of 41 bytes is no bitmap's"},
        {DataFile("bad/html/webp_riff_size_past_end.webp"), "the WebP file is cut short"},
        {loop, "Cannot open \""},
    };
    for (const auto& c : cases) {
        errors.clear();
        choosePicture(c.path);
        // Exactly one error box for each case; errors is cleared before each case so that earlier
        // cases are not counted.
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_TRUE(errors[0].contains(q(c.path))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.says))) << errors[0].toStdString();
        EXPECT_EQ(text("txtImgPath"), q(good));
        EXPECT_EQ(control<QLabel>("labImgSize")->text(), QStringLiteral("Image Size: 800*200"));
        EXPECT_EQ(control("imgPreview")->geometry(), QRect(0, 47, 201, 50));
    }
}

TEST_F(ConverterPanelTest, DroppedFileCountsAsAChoice)
{
    const std::string path = picture(201, 145);
    // Calls the panel's entry point for a dropped file directly. A 201×145 picture fills the
    // preview box with no margin.
    panel.chooseDroppedImage(q(path));
    EXPECT_EQ(text("txtImgPath"), q(path));
    EXPECT_EQ(control("imgPreview")->geometry(), QRect(0, 0, 201, 145));
}

struct DragCase {
    const char* name;
    std::function<QList<QUrl>(const QUrl& picture)> urls;
    bool taken;
};

// Real drag-enter and drop events, as the window system delivers them: only one local file is taken.
TEST_F(ConverterPanelTest, DragAndDropTakesOneLocalFile)
{
    // urls builds the list of dropped addresses from the local picture's URL. taken says whether
    // the panel must accept both the enter and the drop events.
    const DragCase cases[] = {
        {"one local picture", [](const QUrl& picture) { return QList<QUrl>{picture}; }, true},
        {"two files",
         [](const QUrl& picture) {
             return QList<QUrl>{picture, picture};
         },
         false},
        {"a web address", [](const QUrl&) { return QList<QUrl>{QUrl(QStringLiteral("http://example.org/p.bmp"))}; },
         false},
        {"no address", [](const QUrl&) { return QList<QUrl>{}; }, false},
    };
    const std::string path = picture(201, 145);
    const QUrl url = QUrl::fromLocalFile(q(path));
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The path box is emptied each time, so a refused case cannot pass on the path left by an
        // earlier accepted one.
        control<QLineEdit>("txtImgPath")->clear();
        QMimeData mime;
        // Cases with no address carry plain text instead, so the drag still has some data in it.
        if (!c.urls(url).isEmpty())
            mime.setUrls(c.urls(url));
        else
            mime.setText(QStringLiteral("some text"));
        const QPoint at(450, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drop starts unaccepted so that the check sees only the panel's own decision.
        drop.setAccepted(false);
        QApplication::sendEvent(&panel, &drop);
        EXPECT_EQ(drop.isAccepted(), c.taken);
        EXPECT_EQ(text("txtImgPath"), c.taken ? q(path) : QString());
    }
    EXPECT_EQ(control("imgPreview")->geometry(), QRect(0, 0, 201, 145));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConverterPanelTest, ExistingOutputNeedsAYes)
{
    // A name that does not exist yet is taken without a question. The request must be a save
    // dialog with one filter and the htm suffix.
    const std::string existing = dir.file("old.htm");
    WriteBytes(existing, "old page");
    chooseOutput(dir.file("first.htm"));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save Path"));
    EXPECT_EQ(requests[0].filters, QStringList{"Html File (*.htm)"});
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("htm"));

    // With 7 the replace question counts as refused and the box keeps first.htm. With 2 the path
    // changes, and the existing file stays untouched until a conversion.
    boxResult = 7;
    chooseOutput(existing);
    EXPECT_EQ(messages, std::vector<QString>{"A file already exists there. Do you really want to replace it?"});
    EXPECT_EQ(text("txtHtmlPath"), q(dir.file("first.htm")));

    boxResult = 2;
    chooseOutput(existing);
    EXPECT_EQ(text("txtHtmlPath"), q(existing));
    EXPECT_EQ(ReadBytes(existing), "old page");

    // Cancelling the save dialog keeps the path already set.
    answers.push_back(std::nullopt);
    click("cmdHtmlPath");
    EXPECT_EQ(text("txtHtmlPath"), q(existing));
}

TEST_F(ConverterPanelTest, ConvertWritesThePageShowsFullBarAndOpensIt)
{
    choosePicture(DataFile("good/html/example.bmp"));
    const std::string out = dir.file("page.htm");
    chooseOutput(out);
    click("cmdImgConvert");
    EXPECT_TRUE(errors.empty());
    const std::string page = ReadBytes(out);
    // example.bmp is 2×2, and each pixel gives two characters of the custom text, taken in order
    // across rows. Row one gives "ABRI" and row two "GH" and "TM". A font tag stays open over the
    // line break while the colour is unchanged.
    EXPECT_NE(page.find("\r\n<font color=#FC0000>ABRI\r\nGH</font><font color=#0080FC>TM\r\n</font>\r\n"),
              std::string::npos);
    EXPECT_EQ(control<SegmentedProgress>("progress1")->value(), 100);
    // A finished conversion lights all 25 segments, four percent each.
    EXPECT_EQ(control<SegmentedProgress>("progress1")->litSegments(), 25);
    EXPECT_EQ(opened, std::vector<QString>{q(out)});

    // With automatic viewing off, the conversion still runs but nothing is opened.
    control<QCheckBox>("chkAutoView")->setChecked(false);
    opened.clear();
    click("cmdImgConvert");
    EXPECT_TRUE(opened.empty());
}

TEST_F(ConverterPanelTest, ConvertTakesTheOptionsOfTheControls)
{
    // Resetting the shared random source to its default state makes the random characters
    // repeatable, so the expected text can be fixed.
    Common::Random = marquetrix::RandomSource{};
    choosePicture(DataFile("good/html/example.bmp"));
    const std::string out = dir.file("page.htm");
    chooseOutput(out);
    control<QLineEdit>("txtWebTitle")->setText(QStringLiteral("<i>标题</i>"));
    // Index 11 is the item "12", which the page writes as FONT-SIZE:12pt. Mode index 1 is the
    // random character mode.
    control<QComboBox>("cmbFontSize")->setCurrentIndex(11);
    control<QComboBox>("cmbCharMode")->setCurrentIndex(1);
    auto* colors = control<ColorBox>("cmbBackColor");
    colors->setCustomPicker([](const QColor&) { return QColor(0x12, 0x34, 0x56); });
    // Activating the custom entry calls the picker installed above. Its colour becomes the body's
    // bgcolor #123456.
    colors->activated(colors->customEntry());
    EXPECT_EQ(colors->color(), QColor(0x12, 0x34, 0x56));
    click("cmdImgConvert");
    const std::string page = ReadBytes(out);
    // The title goes into the page as GB18030 bytes, unescaped.
    EXPECT_NE(page.find("<title><i>\xb1\xea\xcc\xe2</i></title>\r\n"), std::string::npos);
    EXPECT_NE(page.find("BODY {FONT-SIZE:12pt;}"), std::string::npos);
    EXPECT_NE(page.find("<body bgcolor=\"#123456\">"), std::string::npos);
    EXPECT_NE(page.find("<font color=#FC0000>AIPA\r\nSS</font><font color=#0080FC>EQ\r\n"), std::string::npos);
}

TEST_F(ConverterPanelTest, CancelledCustomColourKeepsTheColour)
{
    auto* colors = control<ColorBox>("cmbBackColor");
    // Index 9 is red, as the picker's check and the final colour show.
    colors->setCurrentIndex(9);
    colors->activated(9);
    colors->setCustomPicker([](const QColor& current) {
        EXPECT_EQ(current, QColor(Qt::red));
        return QColor();
    });
    // The picker returns an invalid colour, which counts as cancelled. Both the colour and the
    // index must stay on red.
    colors->activated(colors->customEntry());
    EXPECT_EQ(colors->color(), QColor(Qt::red));
    EXPECT_EQ(colors->currentIndex(), 9);
}

TEST_F(ConverterPanelTest, WheelAndArrowKeysNeverOpenTheColourDialog)
{
    auto* colors = control<ColorBox>("cmbBackColor");
    int asked = 0;
    colors->setCustomPicker([&asked](const QColor&) {
        ++asked;
        return QColor(1, 2, 3);
    });
    // The entry just before the custom one is white, as the colour check at the end shows.
    const int white = colors->customEntry() - 1;
    const auto toWhite = [&] {
        colors->setCurrentIndex(white);
        colors->activated(white);
    };
    toWhite();
    QWheelEvent wheel(QPointF(5, 5), colors->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A downward wheel step from white would reach the custom entry. The box must stay on white
    // without asking the picker.
    QApplication::sendEvent(colors, &wheel);
    EXPECT_EQ(colors->currentIndex(), white);
    // Each key that moves down or to the end must not reach the custom entry either.
    for (const int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown}) {
        toWhite();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(colors, &press);
        EXPECT_EQ(colors->currentIndex(), white) << key;
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(colors->color(), QColor(Qt::white));
    // The wheel still steps between colours.
    QWheelEvent up(QPointF(5, 5), colors->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // An upward step still moves to the previous entry, so the wheel is not switched off entirely.
    QApplication::sendEvent(colors, &up);
    EXPECT_EQ(colors->currentIndex(), white - 1);
}

TEST_F(ConverterPanelTest, UnreadablePictureAtConversionCreatesNoFile)
{
    const std::string path = picture(4, 3);
    choosePicture(path);
    const std::string out = dir.file("page.htm");
    chooseOutput(out);
    click("cmdImgConvert");
    ASSERT_EQ(control<SegmentedProgress>("progress1")->value(), 100);
    // The first page is removed so that its absence later proves the failed conversion wrote
    // nothing.
    std::filesystem::remove(out);

    // The picture is overwritten with text. The error that follows shows that the conversion reads
    // the file again rather than reusing what was loaded when it was chosen.
    WriteBytes(path, "no longer a picture");
    click("cmdImgConvert");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(out));
    // A full bar would tell of a page that was never written.
    EXPECT_EQ(control<SegmentedProgress>("progress1")->value(), 0);
}

TEST_F(ConverterPanelTest, UncreatableOutputShowsTheErrorAndAnEmptyBar)
{
    choosePicture(picture(4, 3));
    // The folder does not exist, so the page cannot be created. The error names the path, the bar
    // goes back to 0 and nothing is opened.
    chooseOutput(dir.file("no-such-folder/page.htm"));
    click("cmdImgConvert");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("no-such-folder"))) << errors[0].toStdString();
    EXPECT_EQ(control<SegmentedProgress>("progress1")->value(), 0);
    EXPECT_TRUE(opened.empty());
}

// The page may not replace the picture it is made from: not by its own path, another spelling of it or a link.
TEST_F(ConverterPanelTest, SavePathThatIsThePictureIsRefused)
{
    const std::string path = picture(4, 3);
    const std::string before = ReadBytes(path);
    choosePicture(path);
    const std::string link = dir.file("link.htm");
    std::filesystem::create_symlink(path, link);
    const std::string hard = dir.file("hard.htm");
    std::filesystem::create_hard_link(path, hard);
    // Four names for the picture: its own path, the same path with "./" inserted, a symbolic link
    // and a hard link. The hard link has another name and a real path of its own, so the refusal
    // cannot rest on comparing names alone.
    for (const std::string& out :
         {path, dir.file("./") + std::filesystem::path(path).filename().string(), link, hard}) {
        messages.clear();
        boxResult = 2;
        // With 2, a replace question would be accepted. Yet only the refusal appears and the box
        // stays empty, so no question is asked for these paths.
        chooseOutput(out);
        EXPECT_EQ(messages, std::vector<QString>{"The page cannot replace the picture it is made from. Please choose "
                                                 "another file."})
            << out;
        EXPECT_TRUE(text("txtHtmlPath").isEmpty()) << out;
    }
    // With no save path set, the conversion writes nothing, and the picture's bytes stay as they
    // were.
    click("cmdImgConvert");
    EXPECT_EQ(ReadBytes(path), before);
}

// A picture chosen after the save path gets the same refusal at conversion.
TEST_F(ConverterPanelTest, ConvertRefusesToReplaceThePicture)
{
    const std::string path = picture(4, 3);
    const std::string before = ReadBytes(path);
    // A different picture comes first so that the save path, an existing file, is accepted. 2
    // answers the replace question. Then the picture is switched to that same file.
    choosePicture(picture(5, 5));
    boxResult = 2;
    chooseOutput(path);
    choosePicture(path);
    messages.clear();
    click("cmdImgConvert");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadBytes(path), before);
}

// A folder, a named pipe or a device is refused by name, before it is opened (a pipe would hang the window).
TEST_F(ConverterPanelTest, PictureThatIsNoRegularFileIsRefusedByName)
{
    const std::string pipe = dir.file("pipe.bmp");
    // The named pipe is created for the test. Opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.bmp");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        const char* what;
    } cases[] = {{folder, "it is a folder"}, {pipe, "it is a named pipe"}, {"/dev/zero", "it is a device"}};
    for (const auto& c : cases) {
        errors.clear();
        choosePicture(c.path);
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_TRUE(errors[0].contains(q(c.path))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.what))) << errors[0].toStdString();
        EXPECT_TRUE(text("txtImgPath").isEmpty());
    }
}

// A full disk is told in the system's words with the file's name, and the bar goes back to empty.
TEST_F(ConverterPanelTest, FullDiskShowsTheReasonAndAnEmptyBar)
{
    const std::string small = dir.file("small");
    std::filesystem::create_directory(small);
    // Mounting needs root, so the test is skipped otherwise. The tmpfs is limited to 64 KB, far
    // less than the page.
    if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system needs the right to mount one";
    // Uniform rows of 2000 cells: about 200 KB of page.
    choosePicture(picture(2000, 100));
    const std::string out = small + "/page.htm";
    chooseOutput(out);
    click("cmdImgConvert");
    // The results are copied before unmounting, so the ASSERT below, which returns early, cannot
    // leave the small file system mounted.
    const std::vector<QString> shown = errors;
    const int bar = control<SegmentedProgress>("progress1")->value();
    const bool left = std::filesystem::exists(out);
    ::umount(small.c_str());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Cannot write \"" + q(out) + "\": No space left on device.");
    EXPECT_EQ(bar, 0);
    EXPECT_FALSE(left);
    EXPECT_TRUE(opened.empty());
}

TEST(SegmentedProgress, LightsOneSegmentPerFourPercent)
{
    SegmentedProgress bar(nullptr);
    // Pairs of percent and lit segments. Division by four rounds down: 3 → 0, 50 → 12, 99 → 24.
    // The count stops at 25, so 150 → 25.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {50, 12}, {99, 24}, {100, 25}, {150, 25}};
    for (const auto& [percent, lit] : cases) {
        bar.setValue(percent);
        EXPECT_EQ(bar.litSegments(), lit) << percent;
    }
    // A negative value is stored as 0.
    bar.setValue(-5);
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(ConverterPanelTest, WidthControlSitsInFreeSpaceAndStartsAtTheOriginalSize)
{
    panel.show();
    // spnColumns is not in ControlCases, so its place and defaults are checked here.
    auto* columns = control<QSpinBox>("spnColumns");
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->parentWidget()->objectName(), QStringLiteral("RzGroupBox2"));
    EXPECT_EQ(columns->geometry(), QRect(88, 248, 97, 22));
    EXPECT_TRUE(columns->isVisible());
    // 0 means the picture's own size and is shown as special text instead of a number.
    EXPECT_EQ(columns->value(), 0);
    EXPECT_EQ(columns->text(), QStringLiteral("原始大小"));
    EXPECT_EQ(columns->maximum(), 4000);
    // It and its label overlap no other visible control of the box.
    for (QWidget* sibling : control("RzGroupBox2")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling == columns || !sibling->isVisible())
            continue;
        auto* label = qobject_cast<QLabel*>(sibling);
        if (label != nullptr && label->text() == QStringLiteral("宽度:")) {
            // The width label is allowed to the left of the box on nearly the same line (y 250
            // against the box's 248). Every other visible sibling must not intersect the box.
            EXPECT_LE(label->geometry().right(), columns->x()) << "label overlaps the box";
            EXPECT_EQ(label->y(), 250);
            continue;
        }
        EXPECT_FALSE(sibling->geometry().intersects(columns->geometry())) << sibling->objectName().toStdString();
    }
}

TEST_F(ConverterPanelTest, TypedWidthShowsThePageSizeInCellsAndReducesThePage)
{
    choosePicture(picture(400, 300));
    auto* size = control<QLabel>("labImgSize");
    EXPECT_EQ(size->text(), QStringLiteral("Image Size: 400*300"));
    auto* columns = control<QSpinBox>("spnColumns");
    // Focus and selection make the typed digits replace the special text.
    columns->setFocus();
    columns->selectAll();
    // Key events carry their text, so "2" then "0" types 20.
    for (const char* key : {"2", "0"}) {
        QKeyEvent press(QEvent::KeyPress, key[0] == '2' ? Qt::Key_2 : Qt::Key_0, Qt::NoModifier,
                        QString::fromLatin1(key));
        QApplication::sendEvent(columns, &press);
    }
    EXPECT_EQ(columns->value(), 20);
    // 20 columns of a 400×300 picture keep its proportions: 300·20/400 = 15 rows, shown after the
    // arrow.
    EXPECT_EQ(size->text(), QStringLiteral("Image Size: 400*300 → 20*15"));

    const std::string out = dir.file("cells.htm");
    chooseOutput(out);
    click("cmdImgConvert");
    EXPECT_TRUE(errors.empty());
    const std::string page = ReadBytes(out);
    // Seven head lines, 15 rows of 20 cells of the picture's one colour (40, 80, 120), four closing lines.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 7 + 15 + 4);
    // Each cell gives two characters, so a row of 20 cells holds 40: the custom text three times
    // and then "A". The next row goes on with "BRIGHT". One font tag covers everything because
    // every cell has the same colour.
    EXPECT_NE(page.find("\r\n<font color=#285078>ABRIGHTMOSAICABRIGHTMOSAICABRIGHTMOSAICA\r\nBRIGHT"),
              std::string::npos);

    // Going back to 0 removes the reduced size from the label.
    columns->setValue(0);
    EXPECT_EQ(size->text(), QStringLiteral("Image Size: 400*300"));
}

TEST_F(ConverterPanelTest, TransparentPixelsTakeTheChosenBackground)
{
    choosePicture(DataFile("good/html/png/rgba.png"));
    const std::string out = dir.file("alpha.htm");
    chooseOutput(out);
    auto* colors = control<ColorBox>("cmbBackColor");
    colors->setCustomPicker([](const QColor&) { return QColor(255, 255, 255); });
    colors->activated(colors->customEntry());
    click("cmdImgConvert");
    // The transparent pixel takes the white chosen as background. White's 255 on each channel
    // appears as FC in the page, as the red pixel's does.
    EXPECT_NE(ReadBytes(out).find("\r\n<font color=#FC0000>AB</font><font color=#FCFCFC>RI\r\n"), std::string::npos);
}
