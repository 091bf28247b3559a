#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class AboutPanel;
class ArtPanel;
class BannerPanel;
class ConverterPanel;
class DragImage;
class GalleryPanel;
class GroupBar;
class PictureButton;

/// The main window: its own title strip, the group bar on the left and three stacks of panels on the right.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    /// What loads the gallery at start-up; by default the gallery's own start-up load.
    using StartUpLoader = std::function<void(GalleryPanel&)>;

    /// Builds the window and runs FormCreate inside the error guard. appFolder is the program's folder (the
    /// executable's folder when empty).
    explicit TfrmMain(std::string appFolder = {}, StartUpLoader loader = {});
    ~TfrmMain() override;

    // Handlers.
    void FormCreate();
    void RzGroup1Items0Click();
    void RzGroup1Items1Click();
    void RzGroup1Items2Click();
    void RzGroup1Items3Click();
    void RzGroup1Items4Click();
    void RzGroup1Items5Click();
    void RzGroup1Items6Click();
    void RzGroup2Items0Click();
    void RzGroup2Items1Click();
    void RzGroup2Items2Click();
    void RzGroup3Items0Click();
    void RzGroup3Items1Click();
    void imgTitleBarMouseDown(QPoint pos);
    void cmdMinClick();
    void cmdColseClick();

    /// Loads the category that GroupId and GroupFile name into the gallery.
    void LoadGroup();

    QWidget* Image1 = nullptr;
    DragImage* imgTitleBar = nullptr;
    QWidget* pnHelp = nullptr;
    QWidget* pnTool = nullptr;
    QWidget* pnPicture = nullptr;
    QWidget* pnHelpHelp = nullptr;
    QWidget* RzPanel1 = nullptr;
    GroupBar* RzGroupBar1 = nullptr;
    PictureButton* cmdMin = nullptr;
    PictureButton* cmdColse = nullptr;

    GalleryPanel* gallery() const { return m_gallery; }
    ConverterPanel* converter() const { return m_converter; }
    BannerPanel* banner() const { return m_banner; }
    ArtPanel* art() const { return m_art; }
    AboutPanel* about() const { return m_about; }

Q_SIGNALS:
    /// The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGroupBar();
    void showStack(QWidget* stack, QWidget* front);
    /// The controls of panel front inside stack take the focus; those of every other panel take none.
    void gateFocus(QWidget* stack, QWidget* front);
    // Shows the gallery on the category of group-bar item `item`, loaded afresh.
    void chooseCategory(int item);

    std::string m_appFolder;
    StartUpLoader m_loader;
    GalleryPanel* m_gallery = nullptr;
    ConverterPanel* m_converter = nullptr;
    BannerPanel* m_banner = nullptr;
    ArtPanel* m_art = nullptr;
    AboutPanel* m_about = nullptr;
};

/// The one main window of the program.
extern TfrmMain* frmMain;
