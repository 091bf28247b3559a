#pragma once

#include "library/Navigator.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PictureButton;
class SpinBox;
class VSlider;

/// The gallery panel pnASCII: one picture of the current category in a fixed-pitch box, four buttons, a vertical
/// slider and a spin box to move through the category, copy by hand or automatically, and the hidden deletion.
class GalleryPanel : public QWidget {
    Q_OBJECT
public:
    explicit GalleryPanel(QWidget* parent);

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

    /// The logic behind the controls.
    marquetrix::Navigator& navigator() { return m_nav; }

private:
    void run(const std::function<void()>& handler);
    /// Brings every control in line with the navigator's state.
    void sync();

    marquetrix::Navigator m_nav;
    std::uint64_t m_shownVersion = ~std::uint64_t(0);

    PictureButton* m_first = nullptr;
    PictureButton* m_previous = nullptr;
    PictureButton* m_next = nullptr;
    PictureButton* m_last = nullptr;
    QLabel* m_count = nullptr;
    SpinBox* m_spin = nullptr;
    QPlainTextEdit* m_box = nullptr;
    VSlider* m_slider = nullptr;
    PictureButton* m_copy = nullptr;
    QCheckBox* m_auto = nullptr;
    PictureButton* m_delete = nullptr;
};
