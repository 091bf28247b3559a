// Draws every picture of Marquetrix: window backgrounds, splash, About logo, button looks and the application icon.
// Usage: marquetrix-artwork <resources folder>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// kWindow is the fill of the main, message and logo backgrounds and also the colour buttonFace has
// onOlive blend button edges against, so the two stay matched.
const QColor kWindow(0xF1, 0xFA, 0xFF);
// kOlive is the transparency key of the button images: onOlive writes it for every uncovered pixel
// and moves any drawn pixel that would equal it to red 0x81.
const QColor kOlive(0x80, 0x80, 0x00);
// kStripTop and kStripBottom are the ends of the title strip's gradient; stripColourAt
// interpolates between the same two so the glyph buttons blend against the strip they stand on.
const QColor kStripTop(0x4A, 0xA3, 0xEC);
const QColor kStripBottom(0x1C, 0x6C, 0xC2);
const QColor kStripEdge(0x12, 0x52, 0x98);
const QColor kDeepBlue(0x17, 0x5C, 0xB0);

// The output folder; main sets it before any drawing, and save joins each relative path to it with
// '/'.
QString g_out;

// Creates the file's folder first (for example buttons/54x26); a failed write is only reported on
// stderr, so the remaining pictures are still drawn and main still returns 0.
void save(const QImage& image, const QString& relative)
{
    const QString path = g_out + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Backgrounds and buttons are stored without alpha (the buttons mark transparency with olive pixels).
    const QImage stored = image.hasAlphaChannel() && !relative.startsWith(QLatin1String("icons/"))
                              ? image.convertToFormat(QImage::Format_RGB32)
                              : image;
    if (!stored.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Sets a whole pixel size, rounding a fractional request, so 9.5 becomes 10.
QFont sans(qreal pixels, bool bold, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont font(family);
    font.setPixelSize(qRound(pixels));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Takes the size as fractional points, pixels times 0.75, which equals the pixel size at 96 dots
// per inch; 26 pixels become 19.5 points, so the outlined names keep fractional sizes.
QFont sansF(qreal pixels, bool bold, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont font(family);
    font.setPointSizeF(pixels * 0.75);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Premultiplied ARGB, transparent unless a fill is given; every picture here starts on one.
QImage canvas(int w, int h, const QColor& fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The product name in outlined letters: a white halo, a deep blue outline and a blue gradient fill.
void outlinedText(QPainter& p, QPointF baseline, const QString& text, const QFont& font, const QColor& light,
                  const QColor& dark, qreal outline)
{
    // Three passes over one glyph path: a wider white stroke (outline plus 2.4, so 3.8 for an
    // outline of 1.4) laid first so the outline covers its inner part, then the outline with the
    // vertical gradient fill, then the gloss clipped to the letters.
    QPainterPath path;
    path.addText(baseline, font, text);
    const QRectF box = path.boundingRect();
    // save and restore undo the pens, brush and clip path, so the caller's painter is left as it
    // was.
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 230), outline + 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, light);
    fill.setColorAt(0.55, dark.lighter(135));
    fill.setColorAt(1.0, dark);
    p.setPen(QPen(dark.darker(150), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    // A glossy band across the upper half of the letters.
    p.setClipPath(path);
    // The gloss fades from white at alpha 150 at the top of the box to nothing at its middle and
    // fills only the upper half of the box.
    QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.center().y()));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(box.left(), box.top(), box.width(), box.height() / 2), gloss);
    p.restore();
}

// One isometric cube with its top face at (cx, cy), edge s.
void cube(QPainter& p, qreal cx, qreal cy, qreal s, const QColor& base)
{
    // 0.866 and 0.5 are the cosine and sine of 30 degrees, so each top edge has length s. For s =
    // 14, dx is about 12.1 and dy 7: the top face spans rows cy to cy + 14 and the side faces
    // reach cy + 28 at frontDown, the cube's lowest point.
    const qreal dx = s * 0.866, dy = s * 0.5;
    const QPointF top(cx, cy), left(cx - dx, cy + dy), right(cx + dx, cy + dy), front(cx, cy + 2 * dy);
    const QPointF leftDown(left.x(), left.y() + s), rightDown(right.x(), right.y() + s), frontDown(cx, front.y() + s);
    p.save();
    // Lightest top, plain left and darkest right give every cube the same shading, whatever its
    // base colour.
    p.setPen(QPen(base.darker(190), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient topFill(top, front);
    topFill.setColorAt(0, base.lighter(165));
    topFill.setColorAt(1, base.lighter(125));
    p.setBrush(topFill);
    p.drawPolygon(QPolygonF({top, right, front, left}));
    QLinearGradient leftFill(left, frontDown);
    leftFill.setColorAt(0, base);
    leftFill.setColorAt(1, base.darker(115));
    p.setBrush(leftFill);
    p.drawPolygon(QPolygonF({left, front, frontDown, leftDown}));
    QLinearGradient rightFill(front, rightDown);
    rightFill.setColorAt(0, base.darker(135));
    rightFill.setColorAt(1, base.darker(160));
    p.setBrush(rightFill);
    p.drawPolygon(QPolygonF({front, right, rightDown, frontDown}));
    p.restore();
}

// A small pile of green cubes whose lowest point is near (x, y).
void cubePile(QPainter& p, qreal x, qreal y, qreal s)
{
    // The front cube's lowest point lands exactly on y (its cy is y - 2s, plus 2dy + s). The left
    // back cube's right corner and the front cube's top corner both fall at (x, y - 2s), where the
    // top cube's lowest point sits, 0.02 s lower so it overlaps the faces below.
    const QColor green(0x3C, 0xB0, 0x44);
    const qreal dx = s * 0.866, dy = s * 0.5;
    // Back row first, then the front ones, then the one on top.
    cube(p, x - dx, y - 2 * s - dy, s, green.darker(108));
    cube(p, x + dx, y - 2 * s - dy, s, green);
    cube(p, x, y - 2 * s, s, green.lighter(108));
    cube(p, x, y - 3 * s - 2 * dy + s * 0.02, s, QColor(0x5C, 0xC8, 0x4E));
}

// A glow disc of radius r, then eight rays at 45-degree steps starting along +x; even ones are
// long (1.15 r) with half-width 0.07 r, odd ones short (0.55 r). For r = 30 the long rays reach
// 34.5 pixels, past the glow's edge.
void sparkle(QPainter& p, QPointF c, qreal r)
{
    p.save();
    QRadialGradient glow(c, r);
    glow.setColorAt(0.0, QColor(255, 255, 255, 255));
    glow.setColorAt(0.25, QColor(190, 225, 255, 200));
    glow.setColorAt(1.0, QColor(120, 180, 240, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r, r);
    // Four long rays and four short ones.
    for (int i = 0; i < 8; ++i) {
        const qreal len = (i % 2 == 0) ? r * 1.15 : r * 0.55;
        const qreal a = i * M_PI / 4.0;
        const qreal w = (i % 2 == 0) ? r * 0.07 : r * 0.05;
        // Each ray has four points, the centre, a side point w off to one side, the tip, and the
        // opposite side point, and its gradient fades toward the tip.
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(a + M_PI / 2) * w, std::sin(a + M_PI / 2) * w));
        ray.lineTo(c + QPointF(std::cos(a) * len, std::sin(a) * len));
        ray.lineTo(c + QPointF(std::cos(a - M_PI / 2) * w, std::sin(a - M_PI / 2) * w));
        ray.closeSubpath();
        QRadialGradient rayFill(c, len);
        rayFill.setColorAt(0, QColor(255, 255, 255, 240));
        rayFill.setColorAt(1, QColor(160, 210, 255, 0));
        p.setBrush(rayFill);
        p.drawPath(ray);
    }
    p.restore();
}

// Rows of faint text characters, the program's subject, as a texture.
void asciiTexture(QPainter& p, const QRectF& area, const QColor& colour, int pixels, quint32 seed)
{
    static const char kChars[] = "@#%*+=-:.oO0/\\|()<>";
    p.save();
    p.setClipRect(area);
    p.setFont(sans(pixels, false, QStringLiteral("DejaVu Sans Mono")));
    p.setPen(colour);
    const QFontMetricsF fm(p.font());
    quint32 state = seed;
    // Baselines start one ascent below the top and go on until a full line height past the bottom,
    // and each row holds two more characters than fit by the monospaced 'M' advance, so the clip,
    // not the loops, trims every edge.
    for (qreal y = area.top() + fm.ascent(); y < area.bottom() + fm.height(); y += fm.height()) {
        QString row;
        for (int i = 0; i < int(area.width() / fm.horizontalAdvance(QLatin1Char('M'))) + 2; ++i) {
            // A linear congruential step picks each character from the state's top byte modulo the
            // character count (sizeof minus the NUL), so a given seed yields the same texture in
            // every run.
            state = state * 1664525u + 1013904223u;
            row += QLatin1Char(kChars[(state >> 24) % (sizeof(kChars) - 1)]);
        }
        p.drawText(QPointF(area.left(), y), row);
    }
    p.restore();
}

// Interpolates each channel linearly from kStripTop at row 0 to kStripBottom at row 24, clamped
// outside that range; row 12, for example, gets the midpoint.
QColor stripColourAt(int y)
{
    const qreal t = std::clamp(y / 24.0, 0.0, 1.0);
    return QColor::fromRgbF(kStripTop.redF() + (kStripBottom.redF() - kStripTop.redF()) * t,
                            kStripTop.greenF() + (kStripBottom.greenF() - kStripTop.greenF()) * t,
                            kStripTop.blueF() + (kStripBottom.blueF() - kStripTop.blueF()) * t);
}

// The title strip: 25 pixels of blue gradient with a dark edge line and a soft highlight.
void titleStrip(QPainter& p, int width, const QString& name, qreal namePixels)
{
    // The gradient spans rows 0 to 25, then row 0 is overdrawn with a translucent white line and
    // row 24 with kStripEdge.
    QLinearGradient g(0, 0, 0, 25);
    g.setColorAt(0, kStripTop);
    g.setColorAt(1, kStripBottom);
    p.fillRect(QRect(0, 0, width, 25), g);
    p.fillRect(QRect(0, 0, width, 1), QColor(255, 255, 255, 90));
    p.fillRect(QRect(0, 24, width, 1), kStripEdge);
    // A small mark before the name: three stacked characters in a rounded tile.
    p.save();
    const QRectF tile(7, 5, 15, 15);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawRoundedRect(tile, 3, 3);
    p.setPen(Qt::white);
    p.setFont(sans(9, true, QStringLiteral("DejaVu Sans Mono")));
    // The text rectangle is raised one pixel inside the tile before the letter is centred in it.
    p.drawText(tile.adjusted(0, -1, 0, 0), Qt::AlignCenter, QStringLiteral("A"));
    p.restore();
    p.save();
    p.setFont(sans(namePixels, true));
    p.setPen(QColor(0, 40, 90, 110));
    // The name is drawn twice, a translucent dark copy one pixel down and right as a shadow and
    // the white one over it, on a baseline at 17.5 in the 25-row strip.
    p.drawText(QPointF(28 + 1, 17.5 + 1), name);
    p.setPen(Qt::white);
    p.drawText(QPointF(28, 17.5), name);
    p.restore();
}

// buttons() writes one file per kLooks entry for every size; a Look missing from buttonFace's
// switch would leave its colours unset.
enum class Look { Normal, Pressed, Hot, Focused, Down, Disabled };
const std::vector<std::pair<Look, QString>> kLooks = {
    {Look::Normal, QStringLiteral("normal")}, {Look::Pressed, QStringLiteral("pressed")},
    {Look::Hot, QStringLiteral("hot")},       {Look::Focused, QStringLiteral("focused")},
    {Look::Down, QStringLiteral("down")},     {Look::Disabled, QStringLiteral("disabled")}};

// Puts an anti-aliased drawing onto olive: pixels that are mostly covered become opaque (their edge blended with
// the colour the button usually stands on), the rest olive, which the program shows as transparent.
QImage onOlive(const QImage& drawing, const std::function<QColor(int y)>& behind)
{
    // Pixels under alpha 0.35 become olive; the rest are blended over behind(y) and stored opaque.
    // A pixel of alpha 0.6 becomes 0.6 of its colour plus 0.4 of the background row's colour.
    QImage out(drawing.size(), QImage::Format_RGB32);
    for (int y = 0; y < drawing.height(); ++y) {
        // behind is asked once per row, so a vertical gradient such as the title strip can be
        // matched row by row.
        const QColor back = behind(y);
        for (int x = 0; x < drawing.width(); ++x) {
            const QColor c = QColor::fromRgba(drawing.pixel(x, y));
            const qreal a = c.alphaF();
            if (a < 0.35) {
                out.setPixelColor(x, y, kOlive);
                continue;
            }
            // pixel() gives non-premultiplied colour; blend it over the usual background.
            QColor mixed =
                QColor::fromRgbF(c.redF() * a + back.redF() * (1 - a), c.greenF() * a + back.greenF() * (1 - a),
                                 c.blueF() * a + back.blueF() * (1 - a));
            // A blended pixel equal to the key would read as transparent, so its red is raised by
            // one.
            if (mixed == kOlive)
                mixed = QColor(0x81, 0x80, 0x00);
            out.setPixelColor(x, y, mixed);
        }
    }
    return out;
}

QImage buttonFace(int w, int h, Look look)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    QColor top, bottom, border;
    // Normal and Focused share colours and differ only by the dotted ring drawn later; Pressed and
    // Down are darker at the top than at the bottom, the reverse of the raised looks.
    switch (look) {
    case Look::Normal:
    case Look::Focused:
        top = QColor(0x6C, 0xBA, 0xF0);
        bottom = QColor(0x23, 0x74, 0xC9);
        border = QColor(0x17, 0x59, 0xA4);
        break;
    case Look::Hot:
        top = QColor(0x94, 0xD2, 0xFA);
        bottom = QColor(0x3A, 0x90, 0xDE);
        border = QColor(0x1F, 0x6A, 0xB8);
        break;
    case Look::Pressed:
        top = QColor(0x1B, 0x5F, 0xAE);
        bottom = QColor(0x3C, 0x8C, 0xDA);
        border = QColor(0x10, 0x47, 0x88);
        break;
    case Look::Down:
        top = QColor(0x16, 0x4F, 0x93);
        bottom = QColor(0x2A, 0x72, 0xBF);
        border = QColor(0x0C, 0x3C, 0x76);
        break;
    case Look::Disabled:
        top = QColor(0xD6, 0xDF, 0xE8);
        bottom = QColor(0xAE, 0xBC, 0xCA);
        border = QColor(0x93, 0xA3, 0xB4);
        break;
    }
    // The rectangle is inset half a pixel so the one-pixel border falls on whole pixels; the
    // 26-row buttons get radius 4.5, the 23-row one 4.
    const QRectF r(0.5, 0.5, w - 1.0, h - 1.0);
    const qreal radius = h >= 24 ? 4.5 : 4.0;
    // Stops at 0.48 and 0.52 split the face: it reaches the mean of top and bottom just above the
    // middle, then jumps to a lighter bottom colour, so the face shows two bands.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(0.48, QColor::fromRgbF((top.redF() + bottom.redF()) / 2, (top.greenF() + bottom.greenF()) / 2,
                                        (top.blueF() + bottom.blueF()) / 2));
    g.setColorAt(0.52, bottom.lighter(108));
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (look == Look::Pressed || look == Look::Down) {
        // A shadow along the inner top edge: the face sits lower.
        QLinearGradient shade(0, 1, 0, 6);
        shade.setColorAt(0, QColor(0, 20, 60, look == Look::Down ? 130 : 90));
        shade.setColorAt(1, QColor(0, 20, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    } else {
        // A glossy highlight line just inside the top edge.
        p.setPen(QPen(QColor(255, 255, 255, look == Look::Disabled ? 120 : 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    if (look == Look::Focused) {
        p.setPen(QPen(QColor(255, 255, 255, 235), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2, radius - 2);
    }
    p.end();
    // Every face is blended against kWindow, whatever it later stands on.
    return onOlive(img, [](int) { return kWindow; });
}

enum class Glyph { Minimise, Close };

// The minimise and close glyphs with the looks of the title strip's two buttons, drawn for row offset top.
QImage glyphOverlay(Glyph glyph, Look look)
{
    // Returns the glyph with its alpha kept: mainBackground and messageBackground paint the Normal
    // one straight onto the strip, while buttons() passes each look through onOlive.
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prepare(p);
    const QRectF square(0.5, 0.5, 15, 15);
    QColor fill = Qt::transparent, border = Qt::transparent;
    // Normal and Disabled fall to the default and draw no square, only the glyph; Focused draws
    // only a border; Close turns red when hot, pressed or down, while Minimise gets a translucent
    // square.
    switch (look) {
    case Look::Hot:
        fill = glyph == Glyph::Close ? QColor(0xE8, 0x4B, 0x4F) : QColor(255, 255, 255, 70);
        border = glyph == Glyph::Close ? QColor(0xB0, 0x26, 0x2A) : QColor(255, 255, 255, 150);
        break;
    case Look::Pressed:
    case Look::Down:
        fill = glyph == Glyph::Close ? QColor(0xB8, 0x2A, 0x2E) : QColor(0x0A, 0x3E, 0x7C, 200);
        border = glyph == Glyph::Close ? QColor(0x80, 0x12, 0x16) : QColor(0x08, 0x30, 0x60);
        break;
    case Look::Focused:
        border = QColor(255, 255, 255, 220);
        break;
    default:
        break;
    }
    if (fill.alpha() > 0 || border.alpha() > 0) {
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(square, 3, 3);
    }
    const QColor ink = look == Look::Disabled ? QColor(0xB8, 0xC8, 0xD8) : QColor(Qt::white);
    // Pressed and Down move the glyph 0.6 pixel down and right, matching the lowered look of the
    // faces.
    const qreal shift = (look == Look::Pressed || look == Look::Down) ? 0.6 : 0.0;
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    if (glyph == Glyph::Minimise) {
        p.drawLine(QPointF(4.5 + shift, 11 + shift), QPointF(11.5 + shift, 11 + shift));
    } else {
        p.drawLine(QPointF(4.8 + shift, 4.8 + shift), QPointF(11.2 + shift, 11.2 + shift));
        p.drawLine(QPointF(11.2 + shift, 4.8 + shift), QPointF(4.8 + shift, 11.2 + shift));
    }
    p.end();
    return img;
}

void buttons()
{
    // Three sizes times six looks give 18 face files, then six looks for each of the two glyphs;
    // the olive pixels of each file carry its transparency.
    const std::vector<QSize> sizes = {{54, 26}, {89, 26}, {37, 23}};
    for (const QSize& s : sizes)
        for (const auto& [look, name] : kLooks)
            save(buttonFace(s.width(), s.height(), look),
                 QStringLiteral("buttons/%1x%2/%3.png").arg(s.width()).arg(s.height()).arg(name));
    for (const auto& [look, name] : kLooks) {
        // The glyphs stand on the title strip at rows 4 to 19.
        const auto behind = [](int y) { return stripColourAt(y + 4); };
        save(onOlive(glyphOverlay(Glyph::Minimise, look), behind), QStringLiteral("buttons/minimise/%1.png").arg(name));
        save(onOlive(glyphOverlay(Glyph::Close, look), behind), QStringLiteral("buttons/close/%1.png").arg(name));
    }
}

void mainBackground()
{
    // 705 by 465; the glyphs at x 666 and 684 are 16 wide, so the close glyph ends at 700, five
    // pixels inside the right edge.
    const int W = 705, H = 465;
    QImage img = canvas(W, H, kWindow);
    QPainter p(&img);
    prepare(p);
    titleStrip(p, W, QStringLiteral("Marquetrix"), 13);
    p.drawImage(666, 4, glyphOverlay(Glyph::Minimise, Look::Normal));
    p.drawImage(684, 4, glyphOverlay(Glyph::Close, Look::Normal));

    // The left column behind the group bar.
    const QRect column(0, 25, 154, H - 25 - 6); // its right edge meets the group bar's
    // The column starts under the 25-row strip and is 31 rows shorter than the window, stopping
    // above the 6-row bottom strip.
    QLinearGradient col(0, column.top(), 0, column.bottom());
    col.setColorAt(0.0, QColor(0x2A, 0x7D, 0xD0));
    col.setColorAt(0.35, QColor(0x4F, 0xA6, 0xE6));
    col.setColorAt(1.0, QColor(0x9B, 0xD4, 0xF8));
    p.fillRect(column, col);
    asciiTexture(p, QRectF(column), QColor(255, 255, 255, 16), 9, 7u);
    // ASCII ART at the top of the column.
    p.save();
    QFont words = sans(19, true);
    words.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(words);
    const QFontMetricsF fm(words);
    const QString text = QStringLiteral("ASCII ART");
    // Centres the title in the 154-pixel column by the spaced font's advance; the shadow copy sits
    // one pixel right and 1.5 down.
    const qreal x = (column.width() - fm.horizontalAdvance(text)) / 2.0;
    p.setPen(QColor(0, 40, 100, 120));
    p.drawText(QPointF(x + 1, 56 + 1.5), text);
    p.setPen(Qt::white);
    p.drawText(QPointF(x, 56), text);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.drawLine(QPointF(14, 63.5), QPointF(140, 63.5));
    p.restore();

    // The content area: a faint frame around the panels' place.
    p.setPen(QPen(QColor(0xC6, 0xE2, 0xF6), 1));
    p.setBrush(Qt::NoBrush);
    // The frame runs from x 157.5 to 699.5 and y 35.5 to 446.5, right of the column and above the
    // bottom strip.
    p.drawRoundedRect(QRectF(157.5, 35.5, 542, 411), 4, 4);

    // The thin strip along the bottom edge.
    QLinearGradient bottom(0, H - 6, 0, H);
    bottom.setColorAt(0, kStripTop);
    bottom.setColorAt(1, kStripBottom);
    p.fillRect(QRect(0, H - 6, W, 6), bottom);
    // The strip covers rows 459 to 464, and its first row is overdrawn with the edge colour.
    p.fillRect(QRect(0, H - 6, W, 1), kStripEdge);
    // A one-pixel blue edge around the whole window.
    p.setPen(QPen(kStripEdge, 1));
    // Drawn last so the edge lies over the strip, the column and the title strip's ends.
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    p.end();
    save(img, QStringLiteral("images/main.png"));
}

void messageBackground()
{
    const int W = 300, H = 150;
    QImage img = canvas(W, H, kWindow);
    QPainter p(&img);
    prepare(p);
    titleStrip(p, W, QStringLiteral("Marquetrix"), 12);
    // The close glyph at x 277 ends at 293; the body fill after it covers x 1 to 298 from row 25
    // down, so the strip and the outer pixel columns are kept.
    p.drawImage(277, 4, glyphOverlay(Glyph::Close, Look::Normal));
    // The body stays the window's colour: the text box and the button panels lie on it without a seam.
    p.fillRect(QRect(1, 25, W - 2, H - 26), kWindow);
    p.setPen(QPen(QColor(0xD3, 0xE8, 0xF8), 1));
    // A faint divider at row 100.5, stopping 16 pixels short of each side.
    p.drawLine(QPointF(16, 100.5), QPointF(W - 16, 100.5));
    p.setPen(QPen(kStripBottom, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    // The last three rows are filled solid with the strip's bottom colour, over the border's
    // bottom line.
    p.fillRect(QRect(0, H - 3, W, 3), kStripBottom);
    p.end();
    save(img, QStringLiteral("images/message.png"));
}

void lightBackground(QPainter& p, const QRect& r)
{
    // A diagonal gradient from top left to bottom right; only splash uses it.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xE4, 0xF3, 0xFF));
    g.setColorAt(0.6, QColor(0xCB, 0xE7, 0xFD));
    g.setColorAt(1, QColor(0xB4, 0xDB, 0xFA));
    p.fillRect(r, g);
}

void splash()
{
    const int W = 270, H = 160;
    // The canvas starts transparent, but lightBackground covers all of it, and save stores it
    // without alpha since its path lies outside icons/.
    QImage img = canvas(W, H);
    QPainter p(&img);
    prepare(p);
    lightBackground(p, QRect(0, 0, W, H));
    // Faint ASCII ART along the bottom.
    p.save();
    QFont faint = sans(30, true);
    faint.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(faint);
    p.setPen(QColor(0x1C, 0x6C, 0xC2, 38));
    p.drawText(QPointF(8, H - 10), QStringLiteral("ASCII ART"));
    p.restore();
    asciiTexture(p, QRectF(0, 0, W, 56), QColor(0x1C, 0x6C, 0xC2, 14), 9, 3u);
    sparkle(p, QPointF(40, 36), 30);
    sparkle(p, QPointF(76, 18), 8);
    // sansF(26) is 19.5 points; starting at x 92 leaves the two sparkles left of the name.
    outlinedText(p, QPointF(92, 60), QStringLiteral("Marquetrix"), sansF(26, true), QColor(0x8F, 0xD3, 0xFF), kDeepBlue,
                 1.4);
    // The subtitle below the name is drawn by the program, in the window's language.
    cubePile(p, 228, 146, 14);
    p.setPen(QPen(QColor(0x1C, 0x6C, 0xC2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    p.end();
    save(img, QStringLiteral("images/splash.png"));
}

void logo()
{
    const int W = 300, H = 80;
    // Filled with kWindow rather than the light gradient the splash uses.
    QImage img = canvas(W, H, kWindow);
    QPainter p(&img);
    prepare(p);
    p.save();
    QFont faint = sans(24, true);
    faint.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(faint);
    p.setPen(QColor(0x1C, 0x6C, 0xC2, 34));
    p.drawText(QPointF(14, 74), QStringLiteral("ASCII ART"));
    p.restore();
    sparkle(p, QPointF(12, 12), 11);
    outlinedText(p, QPointF(14, 46), QStringLiteral("Marquetrix"), sansF(34, true), QColor(0x8F, 0xD3, 0xFF), kDeepBlue,
                 1.5);
    // The pile's front cube reaches down to row 76 of the 80.
    cubePile(p, 262, 76, 14);
    p.end();
    save(img, QStringLiteral("images/logo.png"));
}

void icon(int n)
{
    QImage img = canvas(n, n);
    QPainter p(&img);
    prepare(p);
    // s scales a design made for 64 pixels: for n = 16, s is 0.25, so the tile spans 0.5 to 15.5
    // with corner radius 3; for n = 256, s is 4.
    const qreal s = n / 64.0;
    const QRectF tile(2 * s, 2 * s, 60 * s, 60 * s);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, QColor(0x5C, 0xB4, 0xF2));
    g.setColorAt(1, QColor(0x17, 0x5C, 0xB0));
    // Icons under 32 pixels get no border and under 48 no texture; the pen is at least one pixel
    // wide and the texture's font at least 6 pixels (n = 48 gives int(5.25) = 5, raised to 6).
    p.setPen(n >= 32 ? QPen(QColor(0x0E, 0x44, 0x86), std::max(1.0, 1.2 * s)) : Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 12 * s, 12 * s);
    if (n >= 48) {
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(tile, 12 * s, 12 * s);
        p.setClipPath(clip);
        asciiTexture(p, tile, QColor(255, 255, 255, 40), std::max(6, int(7 * s)), 11u);
        p.restore();
    }
    // A bold character standing for the art, with a small green cube beside it.
    p.setFont(sans(42 * s, true, QStringLiteral("DejaVu Sans Mono")));
    p.setPen(QColor(0, 30, 80, 110));
    // The letter's box is trimmed by 10 units on the right and 4 at the bottom, moving the letter
    // up and left to leave room for the cube at (47, 35) units; the shadow copy is shifted by
    // (1.5, 2) units.
    p.drawText(tile.translated(1.5 * s, 2 * s).adjusted(0, 0, -10 * s, -4 * s), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(Qt::white);
    p.drawText(tile.adjusted(0, 0, -10 * s, -4 * s), Qt::AlignCenter, QStringLiteral("A"));
    cube(p, 47 * s, 35 * s, 9 * s, QColor(0x3C, 0xB0, 0x44));
    p.end();
    // Both %1 take n, giving paths such as icons/hicolor/48x48/apps/marquetrix.png, and under
    // icons/ save keeps the alpha.
    save(img, QStringLiteral("icons/hicolor/%1x%1/apps/marquetrix.png").arg(n));
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform must be chosen before QGuiApplication is built, since the application loads it
    // when constructed; offscreen lets fonts and painting work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The count is checked only after the application exists, which can take Qt's own options out
    // of argc and argv first.
    if (argc != 2) {
        std::fprintf(stderr, "usage: marquetrix-artwork <resources folder>\n");
        return 2;
    }
    // g_out must be set before any drawing function calls save.
    g_out = QString::fromLocal8Bit(argv[1]);
    buttons();
    mainBackground();
    messageBackground();
    splash();
    logo();
    // Six icon sizes; the thresholds inside icon decide which of them get a border and the
    // texture.
    for (int n : {16, 32, 48, 64, 128, 256})
        icon(n);
    return 0;
}
