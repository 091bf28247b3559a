// Every window as built matches its Designer file: each control the file names exists under its parent, of its
// class, with the geometry, visibility, texts, items, fonts, pictures and other properties the file gives it. A
// constructor that moves, hides or renames a control after building it from the file fails here.
#include "forms/panels/AboutPanel.h"
#include "forms/panels/ArtPanel.h"
#include "forms/panels/BannerPanel.h"
#include "forms/panels/ConverterPanel.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Flash.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"

#include "support/TestSupport.h"

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFont>
#include <QMetaProperty>
#include <QPixmap>
#include <QRect>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Reads the Designer file and compares it with the built window, collecting every difference as a line of text.
class DesignerCheck {
public:
    // Only stores the path and the window; nothing is read until run(). The check keeps a raw
    // pointer and does not own the window.
    DesignerCheck(const QString& file, QWidget* window) : m_file(file), m_window(window) {}

    // Expects a <ui> root and hands each <widget> directly under it to widget(), with the window
    // as its built counterpart; other elements at that level are skipped. Returns the problems in
    // the order the reader met them, and an empty vector means the window matches its file.
    std::vector<std::string> run()
    {
        QFile file(m_file);
        // An unreadable file is reported as the single problem rather than as an empty, passing
        // result.
        if (!file.open(QIODevice::ReadOnly))
            return {"cannot read " + m_file.toStdString()};
        // The reader reads from the local QFile, so the stream may only be used inside this call
        // while file is alive.
        m_xml.setDevice(&file);
        bool sawWindow = false;
        // If the root is not <ui>, nothing is compared and the missing-window problem below
        // becomes the result.
        if (m_xml.readNextStartElement() && m_xml.name() == QLatin1String("ui")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("widget")) {
                    sawWindow = true;
                    // With top set, the window itself stands for this element and is not looked up
                    // by name.
                    widget(m_window, true);
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        }
        // A malformed file is reported in addition to whatever differences were found before the
        // parse error.
        if (m_xml.hasError())
            fail(m_file, "XML error: " + m_xml.errorString());
        // Keeps a file that parses but describes no window from passing with no problems.
        if (!sawWindow)
            fail(m_file, QStringLiteral("no window in the file"));
        return m_problems;
    }

private:
    void fail(const QString& where, const QString& what)
    {
        // Each problem reads "where: what", for example "chkAuto.visible: is 0". The last test
        // compares these texts exactly, so changing the format changes its expected list.
        m_problems.push_back(where.toStdString() + ": " + what.toStdString());
    }

    // At a <widget> start: checks it against built (the window itself when top) and everything inside it.
    void widget(QWidget* parent, bool top)
    {
        // Both attributes are read before any child, because attributes() belongs to the current
        // start element.
        const QString className = m_xml.attributes().value(QLatin1String("class")).toString();
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        // Only direct children are searched, so a control built under the wrong parent, or
        // renamed, is reported as missing under the parent that was searched.
        QWidget* built = top ? parent : parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (built == nullptr) {
            fail(name, QStringLiteral("missing under ") + parent->objectName());
            // Skips the element with all its children, so nothing inside a missing control is
            // reported as well.
            m_xml.skipCurrentElement();
            return;
        }
        // A child found by name always has that name, so this line can only differ for the top
        // window, whose own objectName is compared here.
        if (built->objectName() != name)
            fail(name, QStringLiteral("is named ") + built->objectName());
        // inherits() also accepts subclasses, so a control of a class derived from the one in the
        // file passes.
        if (!built->inherits(className.toLatin1().constData()))
            fail(name, QStringLiteral("is a ") + QLatin1String(built->metaObject()->className()) +
                           QStringLiteral(", not a ") + className);
        // Texts of the file's <item> entries, compared with a combo box once all children have
        // been read.
        QStringList items;
        // Records whether the file sets "visible" for this control. If it does not, the control
        // must not be hidden.
        bool visibility = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("property")) {
                // The attribute is compared before property() consumes the element.
                visibility |= m_xml.attributes().value(QLatin1String("name")) == QLatin1String("visible");
                property(built, top);
            } else if (m_xml.name() == QLatin1String("widget")) {
                // Recurses with this control as the parent, so names are looked up one level at a
                // time down the tree.
                widget(built, false);
            } else if (m_xml.name() == QLatin1String("item")) {
                // Inside an <item>, only the text property is kept; every other property of the
                // entry is skipped.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("property") &&
                        m_xml.attributes().value(QLatin1String("name")) == QLatin1String("text")) {
                        // Steps into the value element inside <property name="text">.
                        m_xml.readNextStartElement();
                        items << m_xml.readElementText();
                        // readElementText stops on the value's end tag, so this skip closes the
                        // <property> around it.
                        m_xml.skipCurrentElement();
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else {
                // An element the check does not know becomes a problem instead of being ignored,
                // so the check cannot pass by not looking.
                fail(name, QStringLiteral("the check does not know <") + m_xml.name().toString() + QLatin1Char('>'));
                m_xml.skipCurrentElement();
            }
        }
        // A control the file does not hide is shown.
        if (!top && !visibility && built->isHidden())
            fail(name + QStringLiteral(".visible"), QStringLiteral("is 0"));
        // A control that is not a QComboBox shows no items, so it fails whenever its file lists
        // any.
        if (!items.isEmpty()) {
            auto* combo = qobject_cast<QComboBox*>(built);
            QStringList shown;
            for (int i = 0; combo != nullptr && i < combo->count(); ++i)
                shown << combo->itemText(i);
            // The file's entries come first, in its order; the code may add entries found at run time after them
            // (fonts found on the computer).
            if (shown.mid(0, items.size()) != items)
                fail(name, QStringLiteral("items [%1], not [%2]")
                               .arg(shown.join(QLatin1Char('|')), items.join(QLatin1Char('|'))));
        }
    }

    // Reads <rect> or <size> children into a rectangle.
    QRect readRect()
    {
        // Starts from a null rectangle. moveLeft and moveTop keep the size, and setWidth and
        // setHeight keep the top-left corner, so the parts may come in any order. Children with
        // other names are read and ignored. Example: x 120, y 6, width 54, height 26 gives 120,6
        // 54x26.
        QRect rect;
        while (m_xml.readNextStartElement()) {
            const QString part = m_xml.name().toString();
            const int value = m_xml.readElementText().toInt();
            if (part == QLatin1String("x"))
                rect.moveLeft(value);
            else if (part == QLatin1String("y"))
                rect.moveTop(value);
            else if (part == QLatin1String("width"))
                rect.setWidth(value);
            else if (part == QLatin1String("height"))
                rect.setHeight(value);
        }
        return rect;
    }

    // The integer value of enum keys ("Qt::AlignLeft|Qt::AlignVCenter", "PictureButton::Glyph::Close").
    static int enumValue(const QMetaEnum& meta, const QString& text, bool* ok)
    {
        // Each key loses its scope prefix and surrounding spaces, so "Qt::AlignLeft |
        // Qt::AlignVCenter" is looked up as "AlignLeft|AlignVCenter". keysToValue combines the
        // keys of a flag set into one value.
        QStringList keys;
        for (const QString& key : text.split(QLatin1Char('|')))
            keys << key.trimmed().section(QStringLiteral("::"), -1);
        return meta.keysToValue(keys.join(QLatin1Char('|')).toLatin1().constData(), ok);
    }

    // At a <property> start: compares the one value inside it with the built widget's.
    void property(QWidget* built, bool top)
    {
        // Every branch below must leave the reader on the value's end tag; the final skip then
        // closes </property>.
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        const QString where = built->objectName() + QLatin1Char('.') + name;
        // For an empty <property>, readNextStartElement has already stopped on </property>, so
        // returning here without the final skip keeps the reader in step.
        if (!m_xml.readNextStartElement()) {
            fail(where, QStringLiteral("no value"));
            return;
        }
        const QString kind = m_xml.name().toString();
        const int index = built->metaObject()->indexOfProperty(name.toLatin1().constData());
        const QMetaProperty meta = built->metaObject()->property(index);
        // The value stays invalid when the class has no such property. "visible" is let through
        // that case below because it is compared through isHidden, not through this value.
        const QVariant value = index >= 0 ? meta.read(built) : QVariant();
        if (index < 0 && name != QLatin1String("visible")) {
            fail(where, QStringLiteral("is no property of ") + QLatin1String(built->metaObject()->className()));
            m_xml.skipCurrentElement();
        } else if (kind == QLatin1String("rect") || kind == QLatin1String("size")) {
            const QRect rect = readRect();
            // A window's place on the screen is its own business; the file gives its size.
            const bool sizeOnly = kind == QLatin1String("size") || top;
            // A <size> value is placed at the origin so that the two rectangles can be compared by
            // size alone.
            const QRect shown = kind == QLatin1String("size") ? QRect(QPoint(), value.toSize()) : value.toRect();
            // Example message, from the last test: "121,6 54x26, not 120,6 54x26", giving the
            // built values first and the file's second.
            if (sizeOnly ? shown.size() != rect.size() : shown != rect)
                fail(where, QStringLiteral("%1,%2 %3x%4, not %5,%6 %7x%8")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height()));
        } else if (kind == QLatin1String("bool")) {
            // Only the exact text "true" counts as true; any other text counts as false.
            const bool wanted = m_xml.readElementText() == QLatin1String("true");
            // Visible means not hidden by the code: the window itself is not shown here.
            const bool shown = name == QLatin1String("visible") ? !built->isHidden() : value.toBool();
            if (shown != wanted)
                fail(where, QStringLiteral("is %1").arg(shown));
        } else if (kind == QLatin1String("string")) {
            const QString wanted = m_xml.readElementText();
            if (value.toString() != wanted)
                fail(where, QStringLiteral("\"%1\", not \"%2\"").arg(value.toString(), wanted));
        } else if (kind == QLatin1String("number")) {
            const int wanted = m_xml.readElementText().toInt();
            if (value.toInt() != wanted)
                fail(where, QStringLiteral("%1, not %2").arg(value.toInt()).arg(wanted));
        } else if (kind == QLatin1String("enum") || kind == QLatin1String("set")) {
            const QString text = m_xml.readElementText();
            bool ok = false;
            // <enum> and <set> are both resolved through the property's own enumerator.
            const int wanted = enumValue(meta.enumerator(), text, &ok);
            const int shown = value.toInt();
            if (!ok)
                fail(where, QStringLiteral("unknown keys ") + text);
            else if (shown != wanted)
                fail(where,
                     QStringLiteral("%1, not %2").arg(QLatin1String(meta.enumerator().valueToKeys(shown)), text));
        } else if (kind == QLatin1String("cursorShape")) {
            const QString text = m_xml.readElementText();
            bool ok = false;
            // Cursor shapes are looked up in Qt::CursorShape, because the property's value is a
            // QCursor whose shape is compared.
            const int wanted = QMetaEnum::fromType<Qt::CursorShape>().keyToValue(text.toLatin1().constData(), &ok);
            if (!ok || value.value<QCursor>().shape() != wanted)
                fail(where, QStringLiteral("not the cursor ") + text);
        } else if (kind == QLatin1String("color")) {
            // A channel the file leaves out stays -1, which makes an invalid QColor that compares
            // unequal to the built colour.
            int rgb[3] = {-1, -1, -1};
            while (m_xml.readNextStartElement()) {
                const QString part = m_xml.name().toString();
                const int channel = m_xml.readElementText().toInt();
                if (part == QLatin1String("red"))
                    rgb[0] = channel;
                else if (part == QLatin1String("green"))
                    rgb[1] = channel;
                else if (part == QLatin1String("blue"))
                    rgb[2] = channel;
            }
            if (value.value<QColor>() != QColor(rgb[0], rgb[1], rgb[2]))
                fail(where, value.value<QColor>().name());
        } else if (kind == QLatin1String("font")) {
            const QFont font = value.value<QFont>();
            while (m_xml.readNextStartElement()) {
                const QString part = m_xml.name().toString();
                const bool wanted = m_xml.readElementText() == QLatin1String("true");
                // Only bold, underline and italic are compared. For any other part, shown is set
                // to the opposite of wanted, so the part is always reported:
                // <pointsize>9</pointsize> gives "pointsize is 1".
                const bool shown = part == QLatin1String("bold")        ? font.bold()
                                   : part == QLatin1String("underline") ? font.underline()
                                   : part == QLatin1String("italic")    ? font.italic()
                                                                        : !wanted;
                if (shown != wanted)
                    fail(where, part + QStringLiteral(" is %1").arg(shown));
            }
        } else if (kind == QLatin1String("pixmap")) {
            const QString resource = m_xml.readElementText();
            // Pictures are compared pixel by pixel as images. A name that loads nothing fails on
            // its own rather than matching an empty picture.
            const QImage wanted = QPixmap(resource).toImage();
            if (wanted.isNull())
                fail(where, QStringLiteral("no picture ") + resource);
            else if (value.value<QPixmap>().toImage() != wanted)
                fail(where, QStringLiteral("does not show ") + resource);
        } else {
            fail(where, QStringLiteral("the check does not know <") + kind + QLatin1Char('>'));
            m_xml.skipCurrentElement();
        }
        m_xml.skipCurrentElement(); // </property>
    }

    QString m_file;
    QWidget* m_window;
    // A single reader walks the file once. widget() and property() take turns on it through
    // recursion, and each leaves it on the end tag of the element it was called on.
    QXmlStreamReader m_xml;
    // Collected by fail() in reading order and returned by run().
    std::vector<std::string> m_problems;
};

struct WindowCase {
    /// The Designer file under src/forms.
    const char* file;
    // Makes a fresh window for each case, so no state from one case reaches the next.
    std::function<std::unique_ptr<QWidget>()> build;
};

// Names a case by its file in gtest output; without this, gtest would print the struct's raw
// bytes.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.file;
}

class DesignerFiles : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        Artwork::Register();
        // Error texts go to a handler that drops them, so a window whose construction reports an
        // error still gets checked.
        ErrorGuard::SetBoxHandler([](const QString&) {});
    }
    // Clears the handler so this fixture's handler is not left in place for later suites.
    void TearDown() override { ErrorGuard::SetBoxHandler({}); }
};

TEST_P(DesignerFiles, BuiltWindowMatchesItsFile)
{
    const std::unique_ptr<QWidget> window = GetParam().build();
    // The Designer file is read from the source tree, so the check sees the file as it is edited.
    const QString file = QStringLiteral(MARQUETRIX_SOURCE_DIR "/src/forms/") + QLatin1String(GetParam().file);
    const std::vector<std::string> problems = DesignerCheck(file, window.get()).run();
    // On failure, every problem is listed in the message, not only the first.
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesignerFiles,
    ::testing::Values(WindowCase{"panels/GalleryPanel.ui", [] { return std::make_unique<GalleryPanel>(nullptr); }},
                      WindowCase{"panels/ConverterPanel.ui", [] { return std::make_unique<ConverterPanel>(nullptr); }},
                      WindowCase{"panels/BannerPanel.ui", [] { return std::make_unique<BannerPanel>(nullptr); }},
                      WindowCase{"panels/AboutPanel.ui", [] { return std::make_unique<AboutPanel>(nullptr); }},
                      WindowCase{"panels/ArtPanel.ui", [] { return std::make_unique<ArtPanel>(nullptr); }},
                      // The main window in an empty folder: its start-up load fails into the (silenced)
                      // error box, and the window stays as built.
                      WindowCase{"shell/Form_Main.ui",
                                 [] {
                                     // The folder lives only until the lambda returns; the window
                                     // is built while it still exists.
                                     const testsupport::TempDir folder;
                                     return std::make_unique<TfrmMain>(folder.path());
                                 }},
                      WindowCase{"shell/Form_Message.ui", [] { return std::make_unique<TfrmMessage>(nullptr); }},
                      WindowCase{"shell/Form_Flash.ui", [] { return std::make_unique<TfrmFlash>(); }}),
    [](const auto& test) {
        // Names each case by the file's base name: "panels/GalleryPanel.ui" becomes
        // "GalleryPanel", which keeps the names unique and free of slashes and dots.
        std::string file = test.param.file;
        file = file.substr(file.rfind('/') + 1);
        return file.substr(0, file.find('.'));
    });

// The check itself: a panel changed after it was built from its file shows every change.
TEST_F(DesignerFiles, CheckReportsWhatTheCodeChangedAfterBuilding)
{
    GalleryPanel panel(nullptr);
    // One pixel to the right of the file's place, so the geometry problem gives both rectangles.
    panel.findChild<QWidget*>(QStringLiteral("cmdPicNext"))->move(121, 6);
    panel.findChild<QWidget*>(QStringLiteral("chkAuto"))->hide();
    // The file hides cmdDBDelete, so showing it is reported as "is 1".
    panel.findChild<QWidget*>(QStringLiteral("cmdDBDelete"))->show();
    // Under its new name the control cannot be found by the file's name, so it shows up as missing
    // under its parent rather than as misnamed.
    panel.findChild<QWidget*>(QStringLiteral("Label15"))->setObjectName(QStringLiteral("Label16"));
    const std::vector<std::string> problems =
        DesignerCheck(QStringLiteral(MARQUETRIX_SOURCE_DIR "/src/forms/panels/GalleryPanel.ui"), &panel).run();
    // The order follows the file: each control's problems appear where the reader meets that
    // control, and visibility is checked after its children.
    EXPECT_EQ(problems, (std::vector<std::string>{"cmdPicNext.geometry: 121,6 54x26, not 120,6 54x26",
                                                  "Label15: missing under pnASCII", "chkAuto.visible: is 0",
                                                  "cmdDBDelete.visible: is 1"}));
}

} // namespace
