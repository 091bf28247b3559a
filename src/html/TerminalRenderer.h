#pragma once

#include "html/HtmlRenderer.h"

namespace marquetrix {

/// What a terminal gets: coloured characters, or the characters alone.
enum class TerminalFormat { Ansi, Text };

/// Writes the cells of a picture for a terminal, one line per row and nothing else, with the characters and colour
/// runs of the page. In Ansi each line opens with the background colour (ESC[48;2;R;G;Bm, unreduced) and the
/// reduced colour of its first pixel (ESC[38;2;R;G;Bm), every change of the reduced colour within the line adds its
/// own, and ESC[0m closes the line. Progress and errors as for RenderHtmlPage.
void RenderTerminalText(const PixelSource& source, const HtmlPageSettings& settings, TerminalFormat format,
                        const WriteLineFn& writeLine, const ReportProgressFn& reportProgress);

} // namespace marquetrix
