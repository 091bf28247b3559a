#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace marquetrix {

/// One picture category: where it stands in the group bar, its number in the catalogue, its file and caption.
struct Category {
    /// Position of its item in the group bar's first group, from 0.
    int Item;
    /// The category's number in the catalogue and in its file's name.
    std::int32_t Number;
    /// The file's name inside the library folder.
    const char* FileName;
    /// The caption of its group-bar item (UTF-8).
    const char* Caption;
};

/// The numbers of the seven categories in number order, the order the catalogue is built in.
inline constexpr std::int32_t CategoryNumbers[] = {1, 2, 3, 4, 6, 7, 8};

/// The seven categories in the group bar's order.
std::span<const Category> Categories() noexcept;

/// The category with this catalogue number, or nullptr when there is none.
const Category* FindCategory(std::int32_t number) noexcept;

/// The category file of a category number inside a library folder, such as "<folder>/4.txt".
std::string CategoryFile(const std::string& libraryFolder, std::int32_t number);

} // namespace marquetrix
