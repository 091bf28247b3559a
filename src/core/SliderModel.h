#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

// Header-only: the gallery's navigator holds the model and the slider widget, which links no core, views it.

namespace marquetrix {

/// The value side of the gallery's vertical slider: Min, Max and Position, with the change event on Position.
class SliderModel {
public:
    std::int32_t Min() const noexcept { return m_min; }
    std::int32_t Max() const noexcept { return m_max; }
    std::int32_t Position() const noexcept { return m_position; }

    /// Sets Max; never below Min + 1. A Position above the new Max moves down to it, firing the change event.
    void setMax(std::int32_t value)
    {
        if (value == m_max)
            return;
        // The slider always keeps at least two positions.
        m_max = value <= m_min ? m_min + 1 : value;
        if (m_position > m_max)
            setPosition(m_max);
    }

    /// Sets Position limited to [Min, Max] and fires the change event, unless value already is the Position.
    void setPosition(std::int64_t value)
    {
        if (value == m_position)
            return;
        // A request outside the bounds fires even when the limited value is the old position.
        m_position = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, m_min, m_max));
        if (onChange)
            onChange();
    }

    /// The change event.
    std::function<void()> onChange;

private:
    std::int32_t m_min = 1;
    std::int32_t m_max = 100;
    std::int32_t m_position = 72;
};

} // namespace marquetrix
