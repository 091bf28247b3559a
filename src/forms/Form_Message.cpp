#include "forms/Form_Message.h"

#include "forms/Artwork.h"
#include "forms/ErrorGuard.h"
#include "forms/PictureButton.h"
#include "forms/UiFonts.h"
#include "forms/WindowDrag.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>

TfrmMessage* frmMessage = nullptr;

namespace {
const QColor kWindow(0xF1, 0xFA, 0xFF);

QWidget* makePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(32, 108, 233, 33);
    panel->setAutoFillBackground(true);
    return panel;
}
} // namespace

TfrmMessage::TfrmMessage(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Marquetrix"));
    setModal(true);
    resize(300, 150);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::Base, kWindow);
    pal.setColor(QPalette::WindowText, UiFonts::TextColor());
    pal.setColor(QPalette::Text, UiFonts::TextColor());
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(UiFonts::Window(12));

    Image1 = new DragImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 300, 150);
    Image1->setPicture(Artwork::Picture(QStringLiteral(":/images/message.png")));
    imgTitleBar = new DragImage(this);
    imgTitleBar->setObjectName(QStringLiteral("imgTitleBar"));
    imgTitleBar->setGeometry(0, 0, 300, 25);
    for (DragImage* image : {Image1, imgTitleBar})
        connect(image, &DragImage::pressed, this,
                [this](QPoint pos) { ErrorGuard::Run([this, pos] { imgTitleBarMouseDown(pos); }); });

    pnYesNo = makePanel(this, QStringLiteral("pnYesNo"));
    cmdYes = new PictureButton(tr("是"), QSize(54, 26), pnYesNo);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->move(56, 2);
    cmdYes->setModalResult(ResultYes);
    cmdNo = new PictureButton(tr("否"), QSize(54, 26), pnYesNo);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->move(128, 2);
    cmdNo->setModalResult(ResultNo);

    pnOK = makePanel(this, QStringLiteral("pnOK"));
    cmdCancel = new PictureButton(tr("确定"), QSize(54, 26), pnOK);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->move(91, 2);

    cmdColse = new PictureButton(ButtonGlyph::Close, this);
    cmdColse->setObjectName(QStringLiteral("cmdColse"));
    cmdColse->move(277, 4);
    cmdColse->setModalResult(ResultNo);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setGeometry(16, 32, 265, 57);
    txtMessage->setReadOnly(true);
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtMessage->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setTabChangesFocus(true);
    txtMessage->setFocusPolicy(Qt::StrongFocus);
    txtMessage->document()->setDocumentMargin(0);

    for (PictureButton* button : {cmdYes, cmdNo, cmdCancel, cmdColse})
        connect(button, &QPushButton::clicked, this, [this, button] { press(button); });

    // Tab runs through the visible buttons, the close glyph and the text box.
    setTabOrder(cmdYes, cmdNo);
    setTabOrder(cmdNo, cmdCancel);
    setTabOrder(cmdCancel, cmdColse);
    setTabOrder(cmdColse, txtMessage);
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
    ErrorGuard::Run([this, button] {
        // A picture button first sets the box's pending result to its own, then runs its click handler.
        m_pending = button->modalResult();
        if (button == cmdYes || button == cmdCancel)
            cmdCancelClick();
        if (m_pending != 0 && isVisible())
            done(m_pending);
    });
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
    // Escape is no way out of the box: only its buttons, the close glyph and the window's close command end it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
