#pragma once

// The FIGlet side of marquetrix-tool: fonts looked up by name, banners drawn with them, the list of fonts.

#include "banner/FigletFontFolders.h"
#include "banner/FigletLayout.h"

#include <optional>
#include <string>
#include <vector>

class CommandLine;

/// The folders FIGlet fonts are looked up in, in order: the user's ($XDG_DATA_HOME, by default
/// ~/.local/share, then marquetrix/fonts), then figlet's.
std::vector<std::string> FigletFontFolders();

/// Whether the file at path is a FIGlet or TOIlet font (its first line starts with flf2a or tlf2a, or it is a zip
/// archive) rather than one of ours. Throws FileRefused for what is not a regular file, IoError when it cannot be
/// opened.
bool IsFigletFontFile(const std::string& path);

/// Prints text (UTF-8) in the FIGlet font at path, and on standard error where the font ends when it ends before
/// its required characters; throws marquetrix::Error when the font cannot be read.
void DrawFigletBanner(const std::string& text, const std::string& path, const marquetrix::FigletSettings& settings,
                      const CommandLine& line);

/// Reads --width, --layout and --align; gives the problem when a value is not one they take.
std::optional<std::string> ParseFigletOption(const std::string& option, const std::string& value,
                                             marquetrix::FigletSettings& settings);
