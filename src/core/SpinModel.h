#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace marquetrix {

/// The value side of the gallery's spin box: bounds, the text the user sees and types, and the change event, which
/// fires when and only when the text changes.
class SpinModel {
public:
    std::int64_t Min() const noexcept { return m_min; }
    std::int64_t Max() const noexcept { return m_max; }
    const std::string& text() const noexcept { return m_text; }

    /// Sets Max (Min follows it down when it falls below), then sets the current value again within the new bounds.
    void setMax(std::int64_t value);
    /// Sets the value: limited to [Min, Max] unless the two are equal, written as a whole decimal number.
    void setValue(std::int64_t value);
    /// The text as typed; fires the change event when it differs.
    void setText(const std::string& text);
    /// The number in the text. An empty text first becomes the text of Min (firing the change event); a text that
    /// is no number reads as Min.
    std::int64_t value();
    /// Steps the value by delta, as the arrows, the wheel and the page keys do.
    void stepBy(std::int64_t delta);

    /// The change event.
    std::function<void()> onChange;

private:
    std::int64_t m_min = 1;
    std::int64_t m_max = 100;
    std::string m_text = "1";
};

/// The whole decimal number a text holds (an optional sign and digits, nothing else), or false.
bool ParseWholeNumber(const std::string& text, std::int64_t& value) noexcept;

} // namespace marquetrix
