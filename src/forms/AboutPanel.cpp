/*
 * Builds the about panel by hand from a logo and six labels at fixed positions, two of which are
 * links. An event filter on the logo forwards left-button presses as logoPressed, so the main
 * window can move or resize itself. The same filter treats a left press followed by a release on
 * the same link label as a click. A click opens either the web address or a mailto address with a
 * subject, each run through ErrorGuard.
 */
#include "forms/AboutPanel.h"

#include "forms/Artwork.h"
#include "forms/DesktopOpener.h"
#include "forms/ErrorGuard.h"
#include "forms/ProductInfo.h"
#include "forms/UiFonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QUrlQuery>

#include <algorithm>

namespace {

// This is the logo label's size when the picture fails to load, so the area that catches presses
// keeps its place.
constexpr QSize LogoSize(300, 80);

// Describes one label: its object name, its smallest rectangle, whether it is bold, and whether it
// is a link (underlined, with a hand cursor). It also holds the label's alignment.
struct LabelPlace {
    const char* name;
    QRect rect;
    bool bold;
    bool link;
    Qt::Alignment alignment;
};

// The captions that end in a colon sit right against the link that follows them.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

QLabel* makeLabel(QWidget* parent, const LabelPlace& place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(place.name));
    QFont font = UiFonts::Window(12, place.bold);
    font.setUnderline(place.link);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, UiFonts::TextColor());
    label->setPalette(palette);
    label->setAlignment(place.alignment);
    // Plain text keeps a name or address from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    // The label grows to its text like an auto-sized label; its top-left corner stays where it belongs.
    const QFontMetrics metrics(font);
    // A text 150 pixels wide in a 66-pixel rectangle gets a width of 151, while a text 40 pixels
    // wide keeps the 66.
    const int width = std::max(place.rect.width(), metrics.horizontalAdvance(text) + 1);
    const int height = std::max(place.rect.height(), metrics.height());
    label->setGeometry(place.rect.left(), place.rect.top(), width, height);
    if (place.link)
        label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnHelpAbout"));
    resize(505, 361);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF1, 0xFA, 0xFF));
    setPalette(palette);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image2"));
    const QPixmap logo = Artwork::Picture(QStringLiteral(":/images/logo.png"));
    // The geometry is set even when there is no picture, so the logo label still receives presses.
    m_logo->setGeometry(QRect(QPoint(40, 12), logo.isNull() ? LogoSize : logo.size()));
    if (!logo.isNull())
        m_logo->setPixmap(logo);
    m_logo->installEventFilter(this);

    const LabelPlace places[] = {
        {"Label20", QRect(128, 136, 66, 14), true, false, Left},
        {"Label1", QRect(72, 160, 81, 14), false, false, Left},
        {"Label18", QRect(86, 184, 38, 14), false, false, Right},
        {"labWeb", QRect(129, 184, 151, 14), false, true, Left},
        {"Label21", QRect(82, 208, 42, 14), false, false, Right},
        {"labEMail", QRect(129, 208, 106, 14), false, true, Left},
    };
    const QString texts[] = {
        QString::fromUtf8(ProductInfo::ProductName),
        QCoreApplication::translate("ProductInfo", ProductInfo::VersionText),
        tr("网站:"),
        QString::fromUtf8(ProductInfo::WebText),
        tr("邮箱:"),
        QString::fromUtf8(ProductInfo::SupportMail),
    };
    // places and texts are paired by index, so both arrays must keep the same order and length.
    for (std::size_t i = 0; i < std::size(places); ++i) {
        QLabel* label = makeLabel(this, places[i], texts[i]);
        if (places[i].link) {
            // Only the two links are filtered, and each label's object name decides which member
            // pointer it fills.
            label->installEventFilter(this);
            (label->objectName() == QLatin1String("labWeb") ? m_web : m_mail) = label;
        }
    }
}

QUrl AboutPanel::WebUrl()
{
    return QUrl(QString::fromUtf8(ProductInfo::WebAddress));
}

QUrl AboutPanel::MailUrl()
{
    // Builds a mailto URL whose path is the support address, with QUrlQuery encoding the subject
    // as a query item.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromUtf8(ProductInfo::SupportMail));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(ProductInfo::MailSubject));
    url.setQuery(query);
    return url;
}

void AboutPanel::labWebClick()
{
    ErrorGuard::Run([] { DesktopOpener::Open(WebUrl()); });
}

void AboutPanel::labEMailClick()
{
    ErrorGuard::Run([] { DesktopOpener::Open(MailUrl()); });
}

bool AboutPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_logo && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // The left button, any keys held: the main window decides between moving and sizing from the position.
        // Other buttons leave the window where it is.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT logoPressed(mouse->position().toPoint());
        // Every press and double click on the logo is consumed whatever the button, so the label
        // itself sees none of them.
        return true;
    }
    if (watched == m_web || watched == m_mail) {
        auto* label = static_cast<QLabel*>(watched);
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_pressedLink = label;
            // Returning false lets the label still receive the press; this filter only records
            // which link was pressed.
            return false;
        }
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click is a left press and release on the same link.
            const bool click = mouse->button() == Qt::LeftButton && m_pressedLink == label &&
                               label->rect().contains(mouse->position().toPoint());
            // The record is cleared on every release, so pressing one link and releasing on the
            // other, or releasing outside, opens nothing.
            m_pressedLink = nullptr;
            if (click) {
                if (label == m_web)
                    labWebClick();
                else
                    labEMailClick();
            }
            return false;
        }
    }
    // All other events and watched objects go on to QWidget's own filter.
    return QWidget::eventFilter(watched, event);
}
