#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class DragImage;
class PictureButton;
class QPlainTextEdit;

/// The program's own modal message box: a notice with "确定" or a question with "是" and "否".
class TfrmMessage : public QDialog {
    Q_OBJECT
public:
    /// Modal results of the box.
    static constexpr int ResultCancel = 2;
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;

    /// The box is centred over mainWindow the first time it shows (and owned by it, when given).
    explicit TfrmMessage(QWidget* mainWindow);
    ~TfrmMessage() override;

    /// The text the box shows the next time it is shown; the box never changes it.
    QString MessageText;

    /// Shows text with the OK button, modally; returns the box's result.
    int ShowNoticeBox(const QString& text);
    /// Shows text with the Yes and No buttons, modally; returns the box's result (7 when the answer is No).
    int AskConfirmBox(const QString& text);

    /// Where the box shows first: centred over the main window, never above or left of the screen's origin.
    static QPoint FirstPosition(const QRect& mainWindow, QSize box) noexcept;
    /// The background picture made height pixels tall: its upper and lower halves kept, its middle row repeated.
    static QPixmap StretchedBody(const QPixmap& picture, int height);

    // Handlers.
    void FormShow();
    void cmdCancelClick();
    void imgTitleBarMouseDown(QPoint pos);

    DragImage* Image1 = nullptr;
    DragImage* imgTitleBar = nullptr;
    QWidget* pnYesNo = nullptr;
    PictureButton* cmdYes = nullptr;
    PictureButton* cmdNo = nullptr;
    QWidget* pnOK = nullptr;
    PictureButton* cmdCancel = nullptr;
    PictureButton* cmdColse = nullptr;
    QPlainTextEdit* txtMessage = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(PictureButton* button);
    int showModal();
    /// The box keeps its size for a text that fits and grows taller, within the screen, for a longer one.
    void fitToText();

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_lastFocus;
    bool m_shownBefore = false;
    int m_pending = 0;
    QPixmap m_designPicture;
    QSize m_designSize;
    int m_designTextHeight = 0;
};

/// The one message box, created hidden at start-up.
extern TfrmMessage* frmMessage;
