/*
 * Keeps the seven picture categories in one constant table in group-bar order, finds one by
 * catalogue number with a linear scan, and builds a category's file path from its number.
 */
#include "core/Categories.h"

#include "core/Paths.h"

#include <QtGlobal>

#include <array>

namespace marquetrix {

namespace {

// Rows follow the group bar, not number order: number 4 sits at item 2, before number 3.
constexpr std::array<Category, 7> Table = {{
    {0, 1, "1.txt", QT_TRANSLATE_NOOP("Categories", "人物")},
    {1, 2, "2.txt", QT_TRANSLATE_NOOP("Categories", "动物")},
    {2, 4, "4.txt", QT_TRANSLATE_NOOP("Categories", "卡通")},
    {3, 3, "3.txt", QT_TRANSLATE_NOOP("Categories", "示爱")},
    {4, 6, "6.txt", QT_TRANSLATE_NOOP("Categories", "工具")},
    {5, 7, "7.txt", QT_TRANSLATE_NOOP("Categories", "象征")},
    {6, 8, "8.txt", QT_TRANSLATE_NOOP("Categories", "其他")},
}};

} // namespace

std::span<const Category> Categories() noexcept
{
    return Table;
}

const Category* FindCategory(std::int32_t number) noexcept
{
    for (const Category& category : Table) {
        if (category.Number == number)
            return &category;
    }
    return nullptr;
}

std::string CategoryFile(const std::string& libraryFolder, std::int32_t number)
{
    // The path comes from the number alone, not from FileName, so numbers absent from Table still
    // get a path.
    return JoinPath(libraryFolder, std::to_string(number) + ".txt");
}

} // namespace marquetrix
