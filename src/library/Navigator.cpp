/*
 * Drives picture browsing over a shared GalleryState: a slider, a spin box, the Previous and Next
 * flags and the shown picture's lines. The slider runs backwards, so picture = Max - Position + 1
 * and position Max is picture 1. Every method that moves to picture n therefore sets the position
 * to Max + 1 - n. ShowPicture reads the picture at the slider from the category file, then brings
 * the spin box and buttons in line with it. Loading, start-up, additions and deletions recount the
 * category through the catalogue, reset both bounds and then show a picture.
 */
#include "library/Navigator.h"

#include "core/Categories.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryFolder.h"
#include "library/LibraryTransaction.h"
#include "text/CodePage.h"

namespace marquetrix {

Navigator::Navigator(GalleryState& state) : m_state(state)
{
    // A slider change redraws. A spin change is routed through the slider by goTo, because
    // ShowPicture reads only the slider's position.
    m_slider.onChange = [this] { ShowPicture(); };
    m_spin.onChange = [this] { goTo(m_spin.value()); };
}

Navigator::~Navigator() = default;

Catalogue& Navigator::catalogue()
{
    if (!m_catalogue)
        throw DatabaseError(Message("The catalogue is not open"));
    return *m_catalogue;
}

void Navigator::setCatalogue(std::unique_ptr<Catalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
}

std::int32_t Navigator::pictureAtSlider() const noexcept
{
    // Example: with Max 10, Position 10 gives picture 1 and Position 1 gives picture 10.
    return m_slider.Max() - m_slider.Position() + 1;
}

QString Navigator::pictureText() const
{
    // The lines are joined as raw bytes and decoded in one call with the whole file's encoding.
    std::string bytes;
    for (const std::string& line : m_lines) {
        bytes += line;
        bytes += PlatformLineEnd;
    }
    return DecodeText(bytes, m_encoding);
}

void Navigator::copyPicture()
{
    if (putClipboard)
        putClipboard(pictureText());
}

void Navigator::ShowPicture()
{
    m_lines.clear();
    // The version rises on the clear and again for each line the extractor delivers, so an empty
    // picture still counts as a change.
    ++m_pictureVersion;
    catalogue().CountCategory(m_state.GroupId);
    m_encoding = ExtractPictureAndEncoding(m_state.GroupFile, pictureAtSlider(), [this](std::string_view line) {
        m_lines.emplace_back(line);
        ++m_pictureVersion;
    });
    m_spin.setValue(pictureAtSlider());
    const std::int64_t shown = m_spin.value();
    // The buttons follow the spin box's value, not PicIndex, so a slider drag updates them too.
    // With 5 pictures, showing picture 5 disables only Next.
    m_previousEnabled = shown != 1;
    m_nextEnabled = shown != m_slider.Max();
    if (m_autoCopy)
        copyPicture();
}

void Navigator::goTo(std::int64_t n)
{
    // Widening to 64 bits keeps Max + 1 - n from overflowing for any spin value.
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - n);
}

void Navigator::setCount(std::int32_t count)
{
    m_countText = std::to_string(count);
}

void Navigator::LoadGroup()
{
    const std::int32_t count = catalogue().CountCategory(m_state.GroupId);
    setCount(count);
    m_state.PicIndex = 1;
    showFirstOf(count);
}

void Navigator::showFirstOf(std::int32_t count)
{
    m_spin.setMax(count);
    m_spin.setValue(1);
    m_slider.setMax(count);
    m_slider.setPosition(m_slider.Max());
    ShowPicture();
}

void Navigator::StartUpLoad(const LibraryFolder& libraryFolder)
{
    // Resetting first destroys the old catalogue before the new one is constructed, so the two
    // never exist at once.
    m_catalogue.reset();
    m_catalogue = std::make_unique<Catalogue>(libraryFolder.catalogue());
    // Recovery runs before the count, so the count sees the repaired library.
    RecoverLibrary(*m_catalogue, libraryFolder);
    const std::int32_t count = m_catalogue->CountCategory(1);
    setCount(count);
    m_state.GroupId = 1;
    m_state.GroupFile = libraryFolder.categoryFile(1);
    m_state.PicIndex = 1;
    showFirstOf(count);
    // These override the values ShowPicture computed from the spin box.
    m_previousEnabled = false;
    m_nextEnabled = true;
}

void Navigator::first()
{
    // These four methods move the spin box and slider but never call ShowPicture themselves; any
    // redraw comes through the models' onChange handlers set in the constructor.
    m_state.PicIndex = 1;
    m_spin.setValue(m_state.PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
    m_previousEnabled = false;
    m_nextEnabled = true;
}

void Navigator::last()
{
    m_state.PicIndex = m_slider.Max();
    m_spin.setValue(m_state.PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
    m_previousEnabled = true;
    m_nextEnabled = false;
}

void Navigator::next()
{
    // Example with Max 5: from picture 4 it moves to 5, which disables Next.
    m_state.PicIndex += 1;
    if (m_state.PicIndex >= m_slider.Max()) {
        m_state.PicIndex = m_slider.Max();
        m_nextEnabled = false;
    }
    m_spin.setValue(m_state.PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
    m_previousEnabled = true;
}

void Navigator::previous()
{
    m_state.PicIndex -= 1;
    if (m_state.PicIndex <= 1) {
        m_state.PicIndex = 1;
        m_previousEnabled = false;
    }
    m_spin.setValue(m_state.PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
    m_nextEnabled = true;
}

void Navigator::copy()
{
    copyPicture();
}

void Navigator::AfterDeletion(std::int32_t group, const std::string& file, std::int32_t n)
{
    m_state.GroupId = group;
    m_state.GroupFile = file;
    m_state.PicIndex = n;
    AfterDeletion();
}

void Navigator::ShowAddedPicture(std::int32_t first)
{
    const std::int32_t count = catalogue().CountCategory(m_state.GroupId);
    setCount(count);
    m_spin.setMax(count);
    m_slider.setMax(count);
    m_state.PicIndex = first;
    // The bounds are set first because the position is computed from the new Max: with count 8 and
    // first 6, the position is 3.
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
    ShowPicture();
}

void Navigator::AfterDeletion()
{
    const std::int32_t count = catalogue().CountCategory(m_state.GroupId);
    setCount(count);
    m_spin.setMax(count);
    m_slider.setMax(count);
    // Deleting picture 3 of 5 leaves count 4 and shows picture 2 at position 3. Deleting picture 1
    // reloads the category from picture 1.
    if (m_state.PicIndex > 1) {
        m_state.PicIndex -= 1;
        m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_state.PicIndex);
        ShowPicture();
    } else {
        LoadGroup();
    }
}

} // namespace marquetrix
