#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

// Header-only: the gallery's navigator holds the model and the spin box widget, which links no core, views it.

namespace marquetrix {

/// The whole decimal number a text holds (an optional sign and digits, nothing else), or false.
inline bool ParseWholeNumber(const std::string& text, std::int64_t& value) noexcept
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

/// The value side of the gallery's spin box: bounds, the text the user sees and types, and the change event, which
/// fires when and only when the text changes.
class SpinModel {
public:
    std::int64_t Min() const noexcept { return m_min; }
    std::int64_t Max() const noexcept { return m_max; }
    const std::string& text() const noexcept { return m_text; }

    /// Sets Max (Min follows it down when it falls below), then sets the current value again within the new bounds.
    void setMax(std::int64_t value)
    {
        if (value == m_max)
            return;
        m_max = value;
        if (m_max < m_min)
            m_min = m_max;
        setValue(this->value());
    }

    /// Sets the value: limited to [Min, Max] unless the two are equal, written as a whole decimal number.
    void setValue(std::int64_t value)
    {
        if (m_min != m_max)
            value = std::clamp(value, m_min, m_max);
        setText(std::to_string(value));
    }

    /// The text as typed; fires the change event when it differs.
    void setText(const std::string& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        if (onChange)
            onChange();
    }

    /// The number in the text. An empty text first becomes the text of Min (firing the change event); a text that
    /// is no number reads as Min.
    std::int64_t value()
    {
        if (m_text.empty()) {
            setText(std::to_string(m_min));
            return m_min;
        }
        std::int64_t number = 0;
        return ParseWholeNumber(m_text, number) ? number : m_min;
    }

    /// Steps the value by delta, as the arrows, the wheel and the page keys do.
    void stepBy(std::int64_t delta)
    {
        const std::int64_t current = value();
        const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 2;
        setValue(std::clamp(current, -limit, limit) + delta);
    }

    /// The change event.
    std::function<void()> onChange;

private:
    std::int64_t m_min = 1;
    std::int64_t m_max = 100;
    std::string m_text = "1";
};

} // namespace marquetrix
