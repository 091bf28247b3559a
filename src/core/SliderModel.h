#pragma once

#include <cstdint>
#include <functional>

namespace marquetrix {

/// The value side of the gallery's vertical slider: Min, Max and Position, with the change event on Position.
class SliderModel {
public:
    std::int32_t Min() const noexcept { return m_min; }
    std::int32_t Max() const noexcept { return m_max; }
    std::int32_t Position() const noexcept { return m_position; }

    /// Sets Max; never below Min + 1. A Position above the new Max moves down to it, firing the change event.
    void setMax(std::int32_t value);
    /// Sets Position limited to [Min, Max] and fires the change event, unless value already is the Position.
    void setPosition(std::int64_t value);

    /// The change event.
    std::function<void()> onChange;

private:
    std::int32_t m_min = 1;
    std::int32_t m_max = 100;
    std::int32_t m_position = 72;
};

} // namespace marquetrix
