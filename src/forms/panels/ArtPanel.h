#pragma once

#include "art/TextArt.h"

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
}

namespace Ui {
class ArtPanel;
}

/// The page "图像到文本画": choose a picture, set the width, symbols, colours and ground, and see its text art at
/// once; copy the art, add it in black and white to a gallery category, or save it as text, ANSI or HTML.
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
    /// "保存…": asks for a file and writes the art as text, ANSI (.ans) or HTML (.html, .htm) by its name.
    void cmdArtSaveClick();

    /// A picture chosen in the dialog or dropped on the panel: its art is made at once, so that a picture that
    /// cannot be read is told now and the previous choice stays.
    void choosePicture(const QString& path);

    /// The settings the controls stand for.
    marquetrix::ArtSettings settings() const;
    /// The art the preview shows; nullptr before a picture was chosen.
    const marquetrix::ArtPicture* art() const { return m_art.get(); }
    /// True while a change of the controls has not reached the preview yet.
    bool previewPending() const { return m_timer.isActive() || m_running; }

Q_SIGNALS:
    /// The preview shows the art of the current controls.
    void previewShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A control changed: the preview follows shortly, made off the window's thread.
    void controlsChanged();
    void startPreview();
    /// The worker's result has been handed over: shows it when the controls have not changed since.
    void previewMade();
    void showArt(std::shared_ptr<const marquetrix::ArtPicture> art);
    /// Draws the art into the preview box at a size that shows all of it where it can.
    void paintPreview();
    /// Makes a preview still on its way now.
    void settlePreview();
    /// Shows a notice and gives true when no picture is chosen yet; otherwise brings the art up to the controls.
    bool refuseWithoutPicture();

    /// The controls of ArtPanel.ui.
    std::unique_ptr<Ui::ArtPanel> ui;
    /// The chosen picture's path in the system's bytes; empty before a choice.
    std::string m_path;
    std::shared_ptr<const marquetrix::ArtPicture> m_art;
    CatalogueSource m_catalogue;
    QTimer m_timer;
    /// One preview at a time; a change while it runs starts the next when it ends.
    QThreadPool m_pool;
    bool m_running = false;
    bool m_again = false;
    std::uint64_t m_generation = 0;
    /// What the worker made, handed to the window's thread under the lock: the art, or the error that stopped it
    /// (kept as it was thrown, so its kind reaches the error box).
    struct Finished {
        std::uint64_t generation = 0;
        std::shared_ptr<const marquetrix::ArtPicture> art;
        std::exception_ptr error;
    };
    std::mutex m_finishedLock;
    Finished m_finished;
};
