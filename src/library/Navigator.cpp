#include "library/Navigator.h"

#include "app/Common.h"
#include "app/Error.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "text/CodePage.h"

namespace marquetrix {

Navigator::Navigator()
{
    m_slider.onChange = [this] { ShowPicture(); };
    m_spin.onChange = [this] { txtPicNowChange(); };
}

Navigator::~Navigator() = default;

Catalogue& Navigator::catalogue()
{
    if (!m_catalogue)
        throw DatabaseError("The catalogue is not open");
    return *m_catalogue;
}

void Navigator::setCatalogue(std::unique_ptr<Catalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
}

std::int32_t Navigator::pictureAtSlider() const noexcept
{
    return m_slider.Max() - m_slider.Position() + 1;
}

QString Navigator::pictureText() const
{
    std::string bytes;
    for (const std::string& line : m_lines) {
        bytes += line;
        bytes += PlatformLineEnd;
    }
    return DecodeText(bytes);
}

void Navigator::copyPicture()
{
    if (putClipboard)
        putClipboard(pictureText());
}

void Navigator::ShowPicture()
{
    m_lines.clear();
    ++m_pictureVersion;
    catalogue().OpenCategory(Common::GroupId);
    ExtractPicture(Common::GroupFile, pictureAtSlider(), [this](std::string_view line) {
        m_lines.emplace_back(line);
        ++m_pictureVersion;
    });
    m_spin.setValue(pictureAtSlider());
    const std::int64_t shown = m_spin.value();
    m_previousEnabled = shown != 1;
    m_nextEnabled = shown != m_slider.Max();
    if (m_autoCopy)
        copyPicture();
}

void Navigator::txtPicNowChange()
{
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - m_spin.value());
}

void Navigator::setCount(std::int32_t count)
{
    m_countText = std::to_string(count);
}

void Navigator::LoadGroup()
{
    const std::int32_t count = catalogue().OpenCategory(Common::GroupId);
    setCount(count);
    Common::PicIndex = 1;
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

void Navigator::StartUpLoad(const std::string& cataloguePath)
{
    m_catalogue.reset();
    m_catalogue = std::make_unique<Catalogue>(cataloguePath);
    const std::int32_t count = m_catalogue->OpenCategory(1);
    setCount(count);
    Common::GroupId = 1;
    Common::GroupFile = Common::AppFile("Data/1.txt");
    Common::PicIndex = 1;
    showFirstOf(count);
    m_previousEnabled = false;
    m_nextEnabled = true;
}

void Navigator::cmdPicFirstClick()
{
    Common::PicIndex = 1;
    m_spin.setValue(Common::PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - Common::PicIndex);
    m_previousEnabled = false;
    m_nextEnabled = true;
}

void Navigator::cmdPicLastClick()
{
    Common::PicIndex = m_slider.Max();
    m_spin.setValue(Common::PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - Common::PicIndex);
    m_previousEnabled = true;
    m_nextEnabled = false;
}

void Navigator::cmdPicNextClick()
{
    Common::PicIndex += 1;
    if (Common::PicIndex >= m_slider.Max()) {
        Common::PicIndex = m_slider.Max();
        m_nextEnabled = false;
    }
    m_spin.setValue(Common::PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - Common::PicIndex);
    m_previousEnabled = true;
}

void Navigator::cmdPicPreviousClick()
{
    Common::PicIndex -= 1;
    if (Common::PicIndex <= 1) {
        Common::PicIndex = 1;
        m_previousEnabled = false;
    }
    m_spin.setValue(Common::PicIndex);
    m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - Common::PicIndex);
    m_nextEnabled = true;
}

void Navigator::cmdPicCopyClick()
{
    copyPicture();
}

void Navigator::AfterDeletion()
{
    const std::int32_t count = catalogue().OpenCategory(Common::GroupId);
    setCount(count);
    m_spin.setMax(count);
    m_slider.setMax(count);
    if (Common::PicIndex > 1) {
        Common::PicIndex -= 1;
        m_slider.setPosition(static_cast<std::int64_t>(m_slider.Max()) + 1 - Common::PicIndex);
        ShowPicture();
    } else {
        LoadGroup();
    }
}

} // namespace marquetrix
