#pragma once

#include "forms/dialogs/SystemFontDialog.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class BannerPanel;
}

/// The banner maker: a line of text turned into big letters of one of the six fonts, of a FIGlet font or of an
/// installed font, shown in an editable box and copied from it.
class BannerPanel : public QWidget {
    Q_OBJECT
public:
    explicit BannerPanel(QWidget* parent);
    ~BannerPanel() override;

    /// Converts the edit box's text with the chosen font into the output box. A failure of the system (a font file
    /// that cannot be read) is thrown; the button's guarded connection shows it in the error box.
    void cmdToolConvertClick();
    /// Puts what the output box shows on the clipboard.
    void cmdToolCopyClick();

private:
    /// Choosing the last entry of the font list opens the installed-font chooser.
    void cmdToolTypeActivated(int index);
    bool systemFontChosen() const;
    /// Asks for the installed font, size and fill; false when the user cancelled.
    bool chooseSystemFont();
    void convertWithSystemFont(const QString& typed);
    /// Puts every FIGlet font found, by name, after our six and before the installed-font entry.
    void addFigletFonts();
    /// Draws typed in the FIGlet font file at path, without wrapping.
    void convertWithFiglet(const QString& typed, const QByteArray& path);

    /// The controls of BannerPanel.ui.
    std::unique_ptr<Ui::BannerPanel> ui;
    std::optional<SystemFontChoice> m_systemFont;
    int m_previousType = 0;
};
