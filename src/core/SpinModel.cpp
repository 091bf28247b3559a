/*
 * Keeps a spin box's value as the text it shows, with bounds. setMax, setValue and stepBy all end
 * in setText, the only place that fires the change event, and value() reads the number back from
 * that text.
 */
#include "core/SpinModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace marquetrix {

bool ParseWholeNumber(const std::string& text, std::int64_t& value) noexcept
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    // from_chars accepts a minus sign but not a plus sign, which is why a leading plus is skipped
    // above. A lone "+" or a text such as "12a" fails, and so does a number too large for 64 bits.
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

void SpinModel::setMax(std::int64_t value)
{
    if (value == m_max)
        return;
    m_max = value;
    if (m_max < m_min)
        m_min = m_max;
    // value() may first rewrite an empty text as Min, which fires the change event once. The
    // number it returns is then clamped to the new bounds.
    setValue(this->value());
}

void SpinModel::setValue(std::int64_t value)
{
    if (m_min != m_max)
        value = std::clamp(value, m_min, m_max);
    setText(std::to_string(value));
}

void SpinModel::setText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (onChange)
        onChange();
}

std::int64_t SpinModel::value()
{
    if (m_text.empty()) {
        setText(std::to_string(m_min));
        return m_min;
    }
    std::int64_t number = 0;
    return ParseWholeNumber(m_text, number) ? number : m_min;
}

void SpinModel::stepBy(std::int64_t delta)
{
    const std::int64_t current = value();
    // Clamping to half the int64 range keeps current + delta from overflowing for any delta within
    // that half. For example, a current value of INT64_MAX becomes max/2, and max/2 + 1 still
    // fits.
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 2;
    setValue(std::clamp(current, -limit, limit) + delta);
}

} // namespace marquetrix
