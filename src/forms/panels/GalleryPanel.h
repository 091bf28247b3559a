#pragma once

#include "library/Navigator.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKeyEvent;

namespace marquetrix {
struct AddedPictures;
}

namespace Ui {
class GalleryPanel;
}

/// The gallery panel pnASCII: one picture of the current category in a fixed-pitch box, four buttons, a vertical
/// slider and a spin box to move through the category, copy by hand or automatically, and the hidden deletion. The
/// picture box's context menu and keys copy, add (paste, import), delete and export pictures.
class GalleryPanel : public QWidget {
    Q_OBJECT
public:
    explicit GalleryPanel(QWidget* parent);
    ~GalleryPanel() override;

    /// The main window's start-up load: opens the catalogue, counts category 1, sets the shared state to category 1
    /// picture 1 and shows it. Throws on any failure; what was set before it stays set.
    void StartUpLoad();

    /// Loads the category that Common::GroupId and Common::GroupFile name and shows its first picture. Throws.
    void LoadGroup();

    /// Shows the picture at the slider's position (the slider's change event). Throws.
    void ShowPicture();

    // The handlers of the panel's controls; each runs inside the error guard.
    void cmdPicFirstClick();
    void cmdPicPreviousClick();
    void cmdPicNextClick();
    void cmdPicLastClick();
    void cmdPicCopyClick();
    void cmdDBDeleteClick();
    /// The menu's and the Delete key's deletion: the picture on screen, with the same question and steps.
    void mnuPicDeleteClick();

    // The picture box's context menu (its copy and delete run the handlers above); each runs inside the error guard.
    /// The clipboard's text becomes the new last picture of the current category, which the gallery then shows.
    void mnuPicPasteClick();
    /// The pictures of a text file chosen in a dialog go to the end of the current category; the first is shown.
    void mnuPicImportClick();
    /// The current category's pictures go to a text file chosen in a dialog.
    void mnuCategoryExportClick();

    /// The logic behind the controls.
    marquetrix::Navigator& navigator() { return m_nav; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const std::function<void()>& handler);
    // Runs a change of the library; a refusal of the input or a busy library becomes a notice and gives false.
    bool refuseAsNotice(const std::function<void()>& change);
    /// Puts the context menu's actions on the picture box, with their keys.
    void setUpPictureMenu();
    /// The action a key pressed in the picture box stands for, or none.
    QAction* pictureKeyAction(const QKeyEvent& key) const;
    /// Runs an addition to the library and shows its first picture. A refusal (text that is no picture, a library
    /// another program is changing) becomes a notice with the library's message, and nothing is returned; other
    /// errors are thrown on.
    std::optional<marquetrix::AddedPictures> addToLibrary(const std::function<marquetrix::AddedPictures()>& addition);
    /// Brings every control in line with the navigator's state.
    void sync();

    /// The controls of GalleryPanel.ui.
    std::unique_ptr<Ui::GalleryPanel> ui;
    marquetrix::Navigator m_nav;
    std::uint64_t m_shownVersion = ~std::uint64_t(0);

    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
};
