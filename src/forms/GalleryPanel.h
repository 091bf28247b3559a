#pragma once

#include <QWidget>

/// Placeholder panel; its own module fills it.
class GalleryPanel : public QWidget {
    Q_OBJECT
public:
    explicit GalleryPanel(QWidget* parent);

    /// The main window's start-up load: opens the catalogue, counts category 1, sets the shared state to category 1
    /// picture 1 and shows it. Throws on any failure; what was set before it stays set.
    void StartUpLoad();

    /// Loads the category that Common::GroupId and Common::GroupFile name and shows its first picture.
    void LoadGroup();
};
