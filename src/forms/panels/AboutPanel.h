#pragma once

#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class AboutPanel;
}

/// The About panel `pnHelpAbout`: the logo, the product name, the version and the two links (web page and support
/// mail). A press on the logo asks the main window to move or size itself.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent);
    ~AboutPanel() override;

    /// The page that the web link opens.
    static QUrl WebUrl();
    /// The mail that the mail link starts: the support address with the subject, percent-encoded.
    static QUrl MailUrl();

public Q_SLOTS:
    /// Opens the product's web page in the browser.
    void labWebClick();
    /// Starts a mail to the support address.
    void labEMailClick();

Q_SIGNALS:
    /// A mouse press on the logo `Image2`, at pos inside the logo: the main window moves or sizes itself.
    void logoPressed(QPoint pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The controls of AboutPanel.ui.
    std::unique_ptr<Ui::AboutPanel> ui;
    QLabel* m_pressedLink = nullptr;
};
