#pragma once

#include "core/SliderModel.h"
#include "core/SpinModel.h"
#include "text/CodePage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

class Catalogue;
class LibraryFolder;

/// Where the gallery stands: the current category, its file and the picture the buttons last showed. The program
/// keeps one and shares it with its windows; the navigator reads and writes the one it is given.
struct GalleryState {
    /// Full name of the current category's text file.
    std::string GroupFile;
    /// Number of the current category: 1, 2, 3, 4, 6, 7 or 8.
    std::int32_t GroupId = 0;
    /// 1-based number of the current picture, as the navigator buttons and the deletion keep it.
    std::int32_t PicIndex = 0;
};

/// The gallery's logic over plain values: the slider and spin box models, the count text, the picture's lines, the
/// states of Previous and Next and automatic copy. It reads and writes the GalleryState it is given.
/// Errors are thrown to the caller; whatever was changed before the error stays changed.
class Navigator {
public:
    explicit Navigator(GalleryState& state);
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    SliderModel& slider() noexcept { return m_slider; }
    SpinModel& spin() noexcept { return m_spin; }

    /// Opens the library folder's catalogue, repairs a change of the library that a killed process left behind,
    /// counts category 1, sets the state to category 1 picture 1 and shows it.
    void StartUpLoad(const LibraryFolder& libraryFolder);
    /// Loads the category that GroupId and GroupFile name and shows its first picture.
    void LoadGroup();
    /// Shows the picture at the slider's position and brings the spin box, the buttons and the clipboard in line.
    void ShowPicture();

    /// Moves the slider to picture n, which shows it (the number box's change does this).
    void goTo(std::int64_t n);
    /// Picture 1: the buttons' position to 1, the number box and the slider to it.
    void first();
    /// One picture back; at picture 1 it stays there and Previous is disabled.
    void previous();
    /// One picture on; at the last picture it stays there and Next is disabled.
    void next();
    /// The last picture.
    void last();
    /// Puts the shown picture on the clipboard.
    void copy();
    /// After a deletion of picture PicIndex: recounts, sets the bounds and shows the picture before the removed one
    /// (or loads the category again when picture 1 went).
    void AfterDeletion();
    /// The same for a deletion that started on picture n of category group (file its category file): every step uses
    /// that category, even when the gallery was moved to another one while the deletion ran.
    void AfterDeletion(std::int32_t group, const std::string& file, std::int32_t n);
    /// After pictures were added to the end of the current category, the first of them number first: recounts, sets
    /// the bounds and shows that picture; the buttons then move from it.
    void ShowAddedPicture(std::int32_t first);

    /// The open catalogue; throws DatabaseError when none is open.
    Catalogue& catalogue();
    bool hasCatalogue() const noexcept { return m_catalogue != nullptr; }
    /// Uses an already opened catalogue (tests; the start-up load opens its own).
    void setCatalogue(std::unique_ptr<Catalogue> catalogue);

    const std::string& countText() const noexcept { return m_countText; }
    const std::vector<std::string>& pictureLines() const noexcept { return m_lines; }
    /// The picture as text: each line decoded in its file's encoding and followed by the platform's line end, the last
    /// one too.
    QString pictureText() const;
    bool previousEnabled() const noexcept { return m_previousEnabled; }
    bool nextEnabled() const noexcept { return m_nextEnabled; }
    bool autoCopy() const noexcept { return m_autoCopy; }
    void setAutoCopy(bool on) noexcept { m_autoCopy = on; }
    /// Rises by one whenever the picture's lines change.
    std::uint64_t pictureVersion() const noexcept { return m_pictureVersion; }

    /// Puts a text on the clipboard (after clearing it).
    std::function<void(const QString&)> putClipboard;

private:
    std::int32_t pictureAtSlider() const noexcept;
    void setCount(std::int32_t count);
    // Spin box and slider bounds to the count, both to picture 1, then the picture itself.
    void showFirstOf(std::int32_t count);
    void copyPicture();

    GalleryState& m_state;
    SliderModel m_slider;
    SpinModel m_spin;
    std::unique_ptr<Catalogue> m_catalogue;
    std::string m_countText = "0";
    std::vector<std::string> m_lines;
    bool m_previousEnabled = true;
    bool m_nextEnabled = true;
    bool m_autoCopy = false;
    std::uint64_t m_pictureVersion = 0;
    // The encoding of the shown picture's whole file.
    TextEncoding m_encoding = TextEncoding::Gb18030;
};

} // namespace marquetrix
