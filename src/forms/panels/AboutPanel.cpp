#include "forms/panels/AboutPanel.h"
#include "ui_AboutPanel.h"

#include "forms/desktop/DesktopOpener.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/ProductInfo.h"
#include "forms/shell/UiFonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The label grows to its text like an auto-sized label; its top-left corner stays where the Designer file puts it.
void fitText(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    label->resize(std::max(label->width(), metrics.horizontalAdvance(label->text()) + 1),
                  std::max(label->height(), metrics.height()));
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::AboutPanel>())
{
    Artwork::Register();
    // The program's font and colours, which a Designer file cannot name; the controls made next inherit them.
    UiFonts::ApplyPanelLook(this);
    ui->setupUi(this);

    // The product's texts live in one place for packagers; every label then fits its text in the window's language.
    ui->Label20->setText(QString::fromUtf8(ProductInfo::ProductName));
    ui->Label1->setText(QCoreApplication::translate("ProductInfo", ProductInfo::VersionText));
    ui->labWeb->setText(QString::fromUtf8(ProductInfo::WebText));
    ui->labEMail->setText(QString::fromUtf8(ProductInfo::SupportMail));
    for (QLabel* label : {ui->Label20, ui->Label1, ui->Label18, ui->labWeb, ui->Label21, ui->labEMail})
        fitText(label);
    for (QLabel* pressable : {ui->Image2, ui->labWeb, ui->labEMail})
        pressable->installEventFilter(this);
    // The links are reached with Tab and followed with Enter or Space; a click leaves the focus where it was.
    for (QLabel* link : {ui->labWeb, ui->labEMail})
        link->setFocusPolicy(Qt::TabFocus);
}

AboutPanel::~AboutPanel() = default;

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
    if (watched == ui->Image2 && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // The left button, any keys held: the main window decides between moving and sizing from the position.
        // Other buttons leave the window where it is.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT logoPressed(mouse->position().toPoint());
        return true;
    }
    if (watched == ui->labWeb || watched == ui->labEMail) {
        auto* label = static_cast<QLabel*>(watched);
        if (type == QEvent::Paint && label->hasFocus()) {
            // The label draws its text, then the focused link gets a dotted frame.
            static_cast<QObject*>(label)->event(event);
            QPainter painter(label);
            painter.setPen(QPen(label->palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.drawRect(label->rect().adjusted(0, 0, -1, -1));
            return true;
        }
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            label->update();
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                if (label == ui->labWeb)
                    labWebClick();
                else
                    labEMailClick();
                return true;
            }
        }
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
                if (label == ui->labWeb)
                    labWebClick();
                else
                    labEMailClick();
            }
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
