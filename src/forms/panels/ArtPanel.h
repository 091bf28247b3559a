#pragma once

#include "art/TextArt.h"
#include "forms/panels/ArtDrawing.h"

#include <QPixmap>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace marquetrix {
class Catalogue;
class SymbolMap;
} // namespace marquetrix

namespace Ui {
class ArtPanel;
}

class QShortcut;

/// The page "图像到文本画": choose a picture, set the width, symbols, colours, dithering and ground, and see its text
/// art at once, fitted into the box or at a chosen font size; copy the art, add it in black and white to a gallery
/// category, or save it as text, ANSI, HTML or a PNG picture. Ctrl+O opens and Ctrl+S saves while the panel is in
/// front.
class ArtPanel : public QWidget {
    Q_OBJECT
public:
    /// Where the panel finds the open catalogue when it adds a picture (the gallery's).
    using CatalogueSource = std::function<marquetrix::Catalogue&()>;

    explicit ArtPanel(QWidget* parent);
    ~ArtPanel() override;

    void setCatalogueSource(CatalogueSource source) { m_catalogue = std::move(source); }

    /// "打开": asks for a picture and shows its art.
    void cmdArtPathClick();
    /// "复制": puts the plain text of the art on the clipboard.
    void cmdArtCopyClick();
    /// "加入图库…": asks for a category and adds the art, in black and white for the gallery's light page, as its
    /// new last picture.
    void cmdArtAddClick();
    /// "保存…": asks for a file, suggesting the picture's name, and writes the art as text, ANSI (.ans), HTML (.html,
    /// .htm) or a PNG picture of its cells in the chosen font size (.png) by its name.
    void cmdArtSaveClick();

    /// A picture chosen in the dialog or dropped on the panel: its art is made now, off the window's thread while the
    /// window keeps answering, so that a picture that cannot be read is told at once and the previous choice stays.
    void choosePicture(const QString& path);

    /// The settings the controls stand for.
    marquetrix::ArtSettings settings() const;
    /// The art the preview shows; nullptr before a picture was chosen.
    const marquetrix::ArtPicture* art() const { return m_art.get(); }
    /// True while a change of the controls has not reached the preview yet.
    bool previewPending() const { return m_timer.isActive() || m_running; }
    /// True while art is being made (the busy sign shows).
    bool busy() const { return m_running || m_waiting > 0; }

Q_SIGNALS:
    /// The preview shows the art of the current controls.
    void previewShown();
    /// Art began or ended being made.
    void busyChanged(bool busy);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A control changed: the preview follows shortly, made off the window's thread.
    void controlsChanged();
    void startPreview();
    /// The worker's result has been handed over: shows it when the controls have not changed since.
    void previewMade();

public:
    /// Art and the text of it the preview box shows, both made off the window's thread (the text has no document
    /// when only the art is wanted), and the symbols it was made with.
    struct Made {
        std::shared_ptr<const marquetrix::ArtPicture> art;
        std::unique_ptr<QTextDocument> document;
        std::shared_ptr<const marquetrix::SymbolMap> symbols;
    };

private:
    void showArt(Made made);
    /// Brings the preview box up to the look: its text at the chosen font size, its colours, and, when it is fitted,
    /// a drawing of all of it scaled into the box.
    void paintPreview();
    /// The font, ink and ground the preview shows the art in.
    ArtDrawing::Look previewLook() const;
    /// The drawing of the art scaled into the preview box, made again when the art, the look or the box changed.
    const QPixmap& fittedPreview();
    /// Art made off the window's thread while the window keeps answering and the panel waits.
    Made makeArtWaiting(const std::string& path, const marquetrix::ArtSettings& chosen, bool withDocument);
    void updateBusy();
    /// The file name the save dialog suggests: the picture's name with the suffix.
    QString suggestedName(const QString& suffix) const;
    /// Writes the art to the file in the format its name says.
    void writeArt(const QString& path);
    /// Makes a preview still on its way now.
    void settlePreview();
    /// Shows a notice and gives true when no picture is chosen yet; otherwise brings the art up to the controls.
    bool refuseWithoutPicture();

    /// The controls of ArtPanel.ui.
    std::unique_ptr<Ui::ArtPanel> ui;
    /// The chosen picture's path in the system's bytes; empty before a choice.
    std::string m_path;
    std::shared_ptr<const marquetrix::ArtPicture> m_art;
    /// The symbols of the last art made, handed to the next one, which makes its own only when the symbols or the
    /// font family have changed.
    std::shared_ptr<const marquetrix::SymbolMap> m_symbols;
    CatalogueSource m_catalogue;
    QTimer m_timer;
    /// One preview at a time; a change while it runs starts the next when it ends.
    QThreadPool m_pool;
    bool m_running = false;
    /// Art made for a click or a choice that waits for it.
    int m_waiting = 0;
    bool m_shownBusy = false;
    QPixmap m_fitted;
    bool m_fittedCurrent = false;
    QShortcut* m_openKey = nullptr;
    QShortcut* m_saveKey = nullptr;
    bool m_again = false;
    std::uint64_t m_generation = 0;
    /// What the worker made, handed to the window's thread under the lock: the art, or the error that stopped it
    /// (kept as it was thrown, so its kind reaches the error box).
    struct Finished {
        std::uint64_t generation = 0;
        Made made;
        std::exception_ptr error;
    };
    std::mutex m_finishedLock;
    Finished m_finished;
};
