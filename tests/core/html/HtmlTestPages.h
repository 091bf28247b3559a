/*
 * Test helpers that run the HTML renderer into memory and build the settings most tests start
 * from, with a fixed title and font size and a character mode and user text chosen by the caller.
 */
#pragma once

#include "core/picture/PixelTestSources.h"
#include "html/HtmlRenderer.h"

#include <string>
#include <string_view>
#include <vector>

// A page rendered into memory, its lines and the progress it reported.
struct RenderedPage {
    std::vector<std::string> lines;
    std::vector<int> progress;
};

inline RenderedPage Render(const marquetrix::PixelSource& source, const marquetrix::HtmlPageSettings& settings)
{
    RenderedPage page;
    // Each line the renderer writes becomes one entry, and each progress call adds one percentage,
    // in the order they are made.
    marquetrix::RenderHtmlPage(
        source, settings, [&](std::string_view line) { page.lines.emplace_back(line); },
        [&](int percent) { page.progress.push_back(percent); });
    return page;
}

inline marquetrix::HtmlPageSettings DefaultSettings(marquetrix::CharMode mode = marquetrix::CharMode::UserChars,
                                                    std::string text = "ABRIGHTMOSAIC")
{
    marquetrix::HtmlPageSettings settings;
    settings.Title = "ASCII Art - By Marquetrix";
    settings.FontSize = "6";
    settings.CharMode = mode;
    settings.UserText = std::move(text);
    return settings;
}
