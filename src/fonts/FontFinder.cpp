/*
 * Queries fontconfig for installed fonts. FindSystemFont lists the faces of one family and picks
 * the file and index nearest to regular weight, upright slant and normal width. SystemFontFamilies
 * lists every family name, sorted without regard to case and with exact repeats dropped.
 * unique_ptr deleters free each fontconfig object on every exit, including throws.
 */
#include "fonts/FontFinder.h"

#include "core/Error.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <tuple>

namespace marquetrix {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const noexcept { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const noexcept { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

SystemFontFile FindSystemFont(const std::string& family)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Only these properties are fetched, so the list holds one entry for each distinct combination
    // of their values.
    const ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts || fonts->nfont == 0)
        throw Error(Message("The font family '%1' is not installed.", family));

    // The same family can come in several weights and slants; the regular upright face is the one meant.
    using Rank = std::tuple<int, int, int, std::string, int>;
    std::optional<Rank> best;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        // Each default is the ideal value, so a face that lacks a property ranks as if it matched
        // that property.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        // Tuples compare element by element: distance from regular weight first, then slant (roman
        // is lowest), then distance from normal width, then file and index as a fixed tie-break. A
        // regular italic therefore beats a bold roman, because the weight distance is compared
        // first.
        const Rank rank{std::abs(weight - FC_WEIGHT_REGULAR), slant, std::abs(width - FC_WIDTH_NORMAL),
                        reinterpret_cast<const char*>(file), index};
        if (!best || rank < *best)
            best = rank;
    }
    // This is reached only when no listed face had a file name.
    if (!best)
        throw Error(Message("The font family '%1' is not installed.", family));
    return {std::get<3>(*best), std::get<4>(*best)};
}

std::vector<std::string> SystemFontFamilies()
{
    Pattern pattern(FcPatternCreate());
    const ObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(name));
    }
    std::sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        // Names equal without regard to case, such as "abc" and "Abc", are ordered by their bytes,
        // which keeps the order stable between runs.
        const int order = fromUtf8(a).compare(fromUtf8(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    // Exact repeats end up next to each other after this sort, because no other name can compare
    // between two equal strings, so unique removes them all.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace marquetrix
