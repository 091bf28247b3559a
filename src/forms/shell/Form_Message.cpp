#include "forms/shell/Form_Message.h"
#include "ui_Form_Message.h"

#include "forms/desktop/WindowDrag.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/PictureButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

TfrmMessage* frmMessage = nullptr;

namespace {
const QColor kWindow(0xF1, 0xFA, 0xFF);
} // namespace

TfrmMessage::TfrmMessage(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    Artwork::Register();
    // The program's font and colours, which a Designer file cannot name; the controls made next inherit them.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::Base, kWindow);
    pal.setColor(QPalette::WindowText, UiFonts::TextColor());
    pal.setColor(QPalette::Text, UiFonts::TextColor());
    setPalette(pal);
    setFont(UiFonts::Window(12));
    Ui::TfrmMessage ui;
    ui.setupUi(this);
    Image1 = ui.Image1;
    imgTitleBar = ui.imgTitleBar;
    pnYesNo = ui.pnYesNo;
    cmdYes = ui.cmdYes;
    cmdNo = ui.cmdNo;
    pnOK = ui.pnOK;
    cmdCancel = ui.cmdCancel;
    cmdColse = ui.cmdColse;
    txtMessage = ui.txtMessage;
    // The text's wrapping, which a Designer file cannot name.
    txtMessage->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtMessage->document()->setDocumentMargin(0);

    for (DragImage* image : {Image1, imgTitleBar})
        ErrorGuard::Connect(image, &DragImage::pressed, this, &TfrmMessage::imgTitleBarMouseDown);
    for (PictureButton* button : {cmdYes, cmdNo, cmdCancel, cmdColse})
        ErrorGuard::Connect(button, &QPushButton::clicked, this, [this, button] { press(button); });
}

TfrmMessage::~TfrmMessage()
{
    if (frmMessage == this)
        frmMessage = nullptr;
}

QPoint TfrmMessage::FirstPosition(const QRect& mainWindow, QSize box) noexcept
{
    // C++ division truncates towards zero, as the placement rule wants.
    const int left = mainWindow.x() + (mainWindow.width() - box.width()) / 2;
    const int top = mainWindow.y() + (mainWindow.height() - box.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

int TfrmMessage::ShowNoticeBox(const QString& text)
{
    MessageText = text;
    pnYesNo->hide();
    pnOK->show();
    return showModal();
}

int TfrmMessage::AskConfirmBox(const QString& text)
{
    MessageText = text;
    pnYesNo->show();
    pnOK->hide();
    return showModal();
}

int TfrmMessage::showModal()
{
    m_pending = 0;
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (m_mainWindow)
            move(FirstPosition(m_mainWindow->frameGeometry(), size()));
    }
    return exec();
}

void TfrmMessage::FormShow()
{
    txtMessage->setPlainText(MessageText);
    fitToText();
}

void TfrmMessage::fitToText()
{
    if (m_designPicture.isNull()) {
        m_designPicture = Image1->picture();
        m_designSize = size();
        m_designTextHeight = txtMessage->height();
    }
    // A text that fits the text box leaves the box at its own size; a longer one makes the box taller, as far as
    // the screen allows, so that no line is cut.
    const QFontMetrics metrics(txtMessage->font());
    const int needed =
        metrics.boundingRect(QRect(0, 0, txtMessage->width(), 1 << 20), Qt::TextWordWrap, MessageText).height() +
        2 * txtMessage->frameWidth() + 2;
    int extra = std::max(0, needed - m_designTextHeight);
    if (const QScreen* shownOn = m_mainWindow ? m_mainWindow->screen() : screen(); shownOn && extra > 0)
        extra = std::min(extra, std::max(0, shownOn->availableGeometry().height() - m_designSize.height()));
    const int height = m_designSize.height() + extra;
    if (height == this->height())
        return;
    const int buttonsTop = m_designSize.height() - 42;
    resize(m_designSize.width(), height);
    txtMessage->resize(txtMessage->width(), m_designTextHeight + extra);
    for (QWidget* panel : {pnYesNo, pnOK})
        panel->move(panel->x(), buttonsTop + extra);
    Image1->resize(m_designSize.width(), height);
    Image1->setPicture(StretchedBody(m_designPicture, height));
}

QPixmap TfrmMessage::StretchedBody(const QPixmap& picture, int height)
{
    if (picture.height() >= height || picture.height() < 3)
        return picture;
    // The title strip and the bottom edge keep their look; the body's middle row fills the new height.
    const int middle = picture.height() / 2;
    QPixmap tall(picture.width(), height);
    QPainter painter(&tall);
    painter.drawPixmap(0, 0, picture, 0, 0, picture.width(), middle);
    const int grown = height - picture.height();
    painter.drawPixmap(QRect(0, middle, picture.width(), grown + 1), picture, QRect(0, middle, picture.width(), 1));
    painter.drawPixmap(0, middle + grown, picture, 0, middle, picture.width(), picture.height() - middle);
    return tall;
}

void TfrmMessage::cmdCancelClick()
{
    close();
}

void TfrmMessage::imgTitleBarMouseDown(QPoint pos)
{
    WindowDrag::Start(this, WindowDrag::Choose(pos.x(), pos.y(), width()));
}

void TfrmMessage::press(PictureButton* button)
{
    // A picture button first sets the box's pending result to its own, then runs its click handler.
    m_pending = button->modalResult();
    if (button == cmdYes || button == cmdCancel)
        cmdCancelClick();
    if (m_pending != 0 && isVisible())
        done(m_pending);
}

void TfrmMessage::done(int result)
{
    m_lastFocus = focusWidget();
    QDialog::done(result);
}

void TfrmMessage::showEvent(QShowEvent* event)
{
    ErrorGuard::Run([this] { FormShow(); });
    QDialog::showEvent(event);
    // Back to the control that had the focus, while it is still visible; else the first button of the panel.
    QWidget* target = m_lastFocus && m_lastFocus->isVisibleTo(this) ? m_lastFocus.data() : nullptr;
    if (target == nullptr)
        target = pnOK->isVisibleTo(this) ? static_cast<QWidget*>(cmdCancel) : static_cast<QWidget*>(cmdYes);
    target->setFocus(Qt::OtherFocusReason);
}

void TfrmMessage::closeEvent(QCloseEvent* event)
{
    // Closing a modal window ends it with Cancel. Of a question, only 是 is consent: 是 closes the box through here
    // too, with its own result pending, while any other way of closing it (the window menu, Alt+F4) counts as No.
    const bool question = pnYesNo->isVisibleTo(this);
    m_pending = question && m_pending != ResultYes ? ResultNo : ResultCancel;
    if (isVisible())
        done(m_pending);
    event->accept();
}

void TfrmMessage::keyPressEvent(QKeyEvent* event)
{
    // Escape does what the close glyph does: No to a question, and a notice closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        ErrorGuard::Run([this] { press(cmdColse); });
        return;
    }
    QDialog::keyPressEvent(event);
}
