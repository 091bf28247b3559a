#include "core/SliderModel.h"

#include <algorithm>

namespace marquetrix {

void SliderModel::setMax(std::int32_t value)
{
    if (value == m_max)
        return;
    // The slider always keeps at least two positions.
    m_max = value <= m_min ? m_min + 1 : value;
    if (m_position > m_max)
        setPosition(m_max);
}

void SliderModel::setPosition(std::int64_t value)
{
    if (value == m_position)
        return;
    // A request outside the bounds fires even when the limited value is the old position.
    m_position = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, m_min, m_max));
    if (onChange)
        onChange();
}

} // namespace marquetrix
