#pragma once

#include <string>
#include <vector>

namespace marquetrix {

/// The file and face of an installed font.
struct SystemFontFile {
    std::string File;
    int Index = 0;
};

/// The file and face a family names (any of its names, letter case ignored), nearest to the regular upright style.
/// Throws Error naming the family when fontconfig does not know it.
SystemFontFile FindSystemFont(const std::string& family);

/// The installed font families, one name each (the font's first name), sorted and without repeats.
std::vector<std::string> SystemFontFamilies();

} // namespace marquetrix
