#include "forms/AboutPanel.h"
#include "ui_AboutPanel.h"

#include "forms/Artwork.h"
#include "forms/DesktopOpener.h"
#include "forms/ErrorGuard.h"
#include "forms/ProductInfo.h"
#include "forms/UiFonts.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Shows a text of the product's; the label grows to it like an auto-sized label, its top-left corner staying where
// the Designer file puts it.
void showProductText(QLabel* label, const char* text)
{
    label->setText(QString::fromUtf8(text));
    const QFontMetrics metrics(label->font());
    label->resize(std::max(label->width(), metrics.horizontalAdvance(label->text()) + 1),
                  std::max(label->height(), metrics.height()));
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent)
{
    Artwork::Register();
    // The program's font and colours, which a Designer file cannot name; the controls made next inherit them.
    setFont(UiFonts::Window());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xF1, 0xFA, 0xFF));
    colours.setColor(QPalette::WindowText, UiFonts::TextColor());
    setPalette(colours);
    Ui::AboutPanel ui;
    ui.setupUi(this);
    m_logo = ui.Image2;
    m_web = ui.labWeb;
    m_mail = ui.labEMail;

    showProductText(ui.Label20, ProductInfo::ProductName);
    showProductText(ui.Label1, ProductInfo::VersionText);
    showProductText(m_web, ProductInfo::WebText);
    showProductText(m_mail, ProductInfo::SupportMail);
    for (QLabel* pressable : {m_logo, m_web, m_mail})
        pressable->installEventFilter(this);
}

QUrl AboutPanel::WebUrl()
{
    return QUrl(QString::fromUtf8(ProductInfo::WebAddress));
}

QUrl AboutPanel::MailUrl()
{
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
        // Any button, any keys held: the main window decides between moving and sizing from the position.
        Q_EMIT logoPressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    if (watched == m_web || watched == m_mail) {
        auto* label = static_cast<QLabel*>(watched);
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_pressedLink = label;
            return false;
        }
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click is a left press and release on the same link.
            const bool click = mouse->button() == Qt::LeftButton && m_pressedLink == label &&
                               label->rect().contains(mouse->position().toPoint());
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
    return QWidget::eventFilter(watched, event);
}
