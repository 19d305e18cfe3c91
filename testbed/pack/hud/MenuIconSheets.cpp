/*
 * Draws sheets of small interface icons from geometric shapes and writes them as DDS files. Every
 * icon is a list of coloured layers, each with a function that tells whether a point lies inside
 * it; Draw picks the icon list and the sheet size by the sheet's name, and Paint samples the
 * layers into the icon's cell. Positions are in design pixels with y down, and only Paint turns
 * them into image pixels, doubling them and flipping the rows. Layers are painted in list order,
 * so a later one covers an earlier one.
 */
#include "testbed/pack/hud/MenuIconSheets.h"

#include "base/Text.h"
#include "platform/Files.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/hud/DdsWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace qel::testbed::MenuIconSheets {
namespace {

// Image pixels per design pixel in each direction. A cell of 24 x 24 at (18, 278) therefore fills
// 48 x 48 pixels starting at (36, 556) from the top left.
constexpr int Scale = 2;

/// A point in a picture's own design pixels, from its top left, y down.
using Shape = std::function<bool(float x, float y)>;

// The returned function holds copies of the numbers, so it stays valid after this call ends.
// Squared distances are compared, which saves a square root for each sample.
Shape Disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(float cx, float cy, float r, float width)
{
    // The width is taken inwards from r, so r is the outer edge: a radius of 12 with width 2.2
    // covers distances from 9.8 to 12.
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d <= r && d >= r - width;
    };
}

Shape Box(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

Shape Rounded(float x0, float y0, float x1, float y1, float r)
{
    // dx and dy tell how far the point lies outside the inner box left after taking r off each
    // side, and are 0 within it. Only near a corner are both above 0, and there the distance test
    // cuts the curve. With corners (0, 0) and (16, 11) and r 2, the point (0.5, 0.5) gives 1.5 and
    // 1.5, so 4.5 against 4, and is outside; (1, 1) gives 2 and is inside.
    return [=](float x, float y) {
        const float dx = std::max({x0 + r - x, 0.f, x - (x1 - r)});
        const float dy = std::max({y0 + r - y, 0.f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

/// A stroke from a to b with round ends.
Shape Line(float ax, float ay, float bx, float by, float width)
{
    return [=](float x, float y) {
        const float vx = bx - ax, vy = by - ay;
        // t is the place along the stroke nearest to the point, 0 at a and 1 at b; clamping it is
        // what rounds the ends. The lower bound on the divisor keeps a stroke of no length from
        // dividing by zero: t is then 0 and the stroke becomes a disc of half the width.
        const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / std::max(vx * vx + vy * vy, 1e-6f), 0.f, 1.f);
        const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= width * width / 4;
    };
}

Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    return [=](float x, float y) {
        // The sign tells on which side of the edge from p to q the point lies, and a point on the
        // edge gives 0. Inside, all three signs agree; accepting both signs lets the corners be
        // given in either turning order, and the edges belong to the triangle.
        const auto side = [&](float px, float py, float qx, float qy) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        const float a = side(ax, ay, bx, by), b = side(bx, by, cx, cy), c = side(cx, cy, ax, ay);
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    };
}

Shape Either(Shape a, Shape b)
{
    // The operands are moved into the new function, which then owns them, so combined shapes can
    // be nested and returned freely. The second test runs only when the first has not settled the
    // answer.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Shape Both(Shape a, Shape b)
{
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && b(x, y); };
}

Shape Without(Shape a, Shape b)
{
    // Subtracting a smaller shape from a larger one of the same centre leaves a band, as the rim
    // of the class badges does. Points on the edge of b count as b and are removed.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

// Where is asked in the picture's own coordinates, not the sheet's, so the same layers can be
// placed in any cell.
struct Layer {
    Shape Where;
    Color32 Colour;
};

// X and Y are the cell's top left corner on the sheet, W and H its size, all in design pixels.
// Anything a layer covers outside 0 to W and 0 to H is cut off, since Paint samples only inside
// the cell.
struct Picture {
    int X, Y, W, H;
    std::vector<Layer> Layers;
};

constexpr Color32 Ink{245, 232, 196, 255};
constexpr Color32 Shadow{20, 28, 26, 255};
constexpr Color32 GoldInk{232, 188, 86, 255};

/// A round plate with a rim, the ground of the menu pictures.
std::vector<Layer> Plate(float side, Color32 fill)
{
    // For a side of 24 the radii are 11.5 for the dark edge and 10.5 for the fill, and the gold
    // ring covers the fill from 9.3 to 10.5. The half pixel left free at the border gives the edge
    // room to fade.
    const float c = side / 2;
    return {{Disc(c, c, c - 0.5f), Shadow}, {Disc(c, c, c - 1.5f), fill}, {Ring(c, c, c - 1.5f, 1.2f), GoldInk}};
}

std::vector<Layer> With(std::vector<Layer> layers, std::initializer_list<Layer> more)
{
    // The added layers go to the end and so lie on top of the ground. They are copied, because the
    // elements of an initializer list are const and cannot be moved from.
    layers.insert(layers.end(), more.begin(), more.end());
    return layers;
}

constexpr Color32 Teal{36, 92, 84, 255};

std::vector<Picture> MainPictures()
{
    const auto at = [](int x, int y, int w, int h, std::vector<Layer> layers) {
        return Picture{x, y, w, h, std::move(layers)};
    };
    const Color32 leaf{90, 170, 120, 255};
    std::vector<Picture> pictures{
        // A satchel with its flap and strap.
        at(18, 278, 24, 24,
           With(Plate(24, Teal), {{Rounded(6, 9, 18, 19, 2), Ink},
                                  {Ring(12, 9, 4, 1.5f), Ink},
                                  {Box(6, 9, 18, 12.5f), GoldInk},
                                  {Disc(12, 12.5f, 1.3f), Shadow}})),
        // A figure: head and shoulders.
        at(43, 278, 24, 24,
           With(Plate(24, Teal), {{Disc(12, 9, 3.5f), Ink}, {Both(Disc(12, 21, 7), Box(0, 0, 24, 19.5f)), Ink}})),
        // A bolt.
        at(68, 278, 24, 24,
           With(Plate(24, Teal),
                {{Triangle(14, 4, 7, 13.5f, 12.5f, 13.5f), GoldInk}, {Triangle(11.5f, 11, 17, 11, 10, 20), GoldInk}})),
        // A scroll.
        at(143, 278, 24, 24,
           With(Plate(24, Teal), {{Box(7, 7, 17, 17), Ink},
                                  {Disc(7, 12, 2.2f), GoldInk},
                                  {Disc(17, 12, 2.2f), GoldInk},
                                  {Line(9.5f, 10, 14.5f, 10, 1), Shadow},
                                  {Line(9.5f, 13, 14.5f, 13, 1), Shadow}})),
        // Two heads.
        at(202, 339, 24, 24,
           With(Plate(24, Teal), {{Disc(9, 9.5f, 2.8f), Ink},
                                  {Both(Disc(9, 19, 5.5f), Box(0, 0, 24, 18)), Ink},
                                  {Disc(15.5f, 10.5f, 2.5f), leaf},
                                  {Both(Disc(15.5f, 19.5f, 5), Box(0, 0, 24, 18.5f)), leaf}})),
        // A globe.
        at(477, 447, 24, 24,
           With(Plate(24, Teal), {{Ring(12, 12, 7, 1.4f), Ink},
                                  {Both(Ring(12, 12, 7, 1.2f), Box(0, 0, 24, 24)), Ink},
                                  {Line(5, 12, 19, 12, 1.2f), Ink},
                                  {Line(12, 5, 12, 19, 1.2f), Ink},
                                  {Without(Disc(12, 12, 3.5f), Disc(12, 12, 2.3f)), Ink}})),
        // A chest with its lock.
        at(477, 474, 24, 24,
           With(Plate(24, Teal), {{Rounded(5.5f, 8, 18.5f, 18, 1.5f), GoldInk},
                                  {Line(5.5f, 11.5f, 18.5f, 11.5f, 1.2f), Shadow},
                                  {Box(10.5f, 10, 13.5f, 14), Ink}})),
        // A stall under its awning.
        at(305, 122, 24, 24,
           With(Plate(24, Teal), {{Triangle(4.5f, 11, 19.5f, 11, 12, 5), GoldInk},
                                  {Box(6.5f, 11, 17.5f, 18.5f), Ink},
                                  {Box(10.5f, 13.5f, 13.5f, 18.5f), Shadow}})),
        // Walk: two footprints.
        at(263, 148, 24, 24,
           With(Plate(24, Teal), {{Disc(9, 14, 2.6f), Ink},
                                  {Disc(9, 9.5f, 1.1f), Ink},
                                  {Disc(15, 10, 2.6f), Ink},
                                  {Disc(15, 5.5f, 1.1f), Ink}})),
        // Run: two chevrons.
        at(257, 227, 24, 24,
           With(Plate(24, Teal), {{Line(6.5f, 7, 11, 12, 2.2f), GoldInk},
                                  {Line(11, 12, 6.5f, 17, 2.2f), GoldInk},
                                  {Line(12, 7, 16.5f, 12, 2.2f), GoldInk},
                                  {Line(16.5f, 12, 12, 17, 2.2f), GoldInk}})),
        // Settings: a gear on a bar.
        at(177, 280, 41, 20,
           {{Rounded(0.5f, 0.5f, 40.5f, 19.5f, 5), Shadow},
            {Rounded(1.5f, 1.5f, 39.5f, 18.5f, 4), Teal},
            {Disc(20.5f, 10, 5.5f), Ink},
            {Line(20.5f, 2.5f, 20.5f, 17.5f, 2.6f), Ink},
            {Line(13, 10, 28, 10, 2.6f), Ink},
            {Line(15.2f, 4.7f, 25.8f, 15.3f, 2.6f), Ink},
            {Line(15.2f, 15.3f, 25.8f, 4.7f, 2.6f), Ink},
            {Disc(20.5f, 10, 2.2f), Teal}}),
        // A coin.
        at(228, 92, 13, 13,
           {{Disc(6.5f, 6.5f, 6.2f), Color32{150, 100, 30, 255}},
            {Disc(6.5f, 6.5f, 5), GoldInk},
            {Box(5.6f, 3.5f, 7.4f, 9.5f), Color32{150, 100, 30, 255}}}),
    };
    // The school badges: a banner in the school's colour with its emblem; a gate, a peak, a flame.
    const Color32 banners[3] = {{168, 44, 40, 255}, {46, 84, 168, 255}, {214, 120, 30, 255}};
    // Emblem coordinates are those of the 16 x 11 badge they are laid on, and the index matches
    // that of the banner colours.
    const std::vector<Layer> emblems[3] = {
        {{Box(4.5f, 3, 6, 9), Ink}, {Box(10, 3, 11.5f, 9), Ink}, {Box(3.5f, 2, 12.5f, 3.5f), Ink}},
        {{Triangle(3, 9, 8, 2, 13, 9), Ink}, {Triangle(6.5f, 4, 8, 2, 9.5f, 4), Color32{220, 235, 255, 255}}},
        {{Triangle(5, 8.5f, 11, 8.5f, 8, 1.5f), GoldInk}, {Disc(8, 7, 2.6f), Ink}},
    };
    for (int school = 0; school < 3; ++school) {
        std::vector<Layer> badge{{Rounded(0, 0, 16, 11, 2), Shadow},
                                 {Rounded(0.8f, 0.8f, 15.2f, 10.2f, 1.6f), banners[school]}};
        badge.insert(badge.end(), emblems[school].begin(), emblems[school].end());
        // A step of 17 for a width of 16 leaves one design pixel between badges: they start at
        // 182, 199 and 216.
        pictures.push_back(at(182 + 17 * school, 474, 16, 11, std::move(badge)));
    }
    return pictures;
}

/// The emblem of a class, on a 30 x 30 plate: a fist, a sword, a bow, a staff, a bolt, a gun, a dagger or a star.
std::vector<Layer> ClassEmblem(int kind)
{
    // The emblems stay within a 30 x 30 square centred on (15, 15). Both the class badges and the
    // scaled corner marks of the skill tiles count on that size.
    switch (kind) {
    case 0: // fist: four knuckles over the back of the hand, the thumb across
        return {{Rounded(8.5f, 12, 21.5f, 23, 3), Ink},   {Disc(10.5f, 11.5f, 2.3f), Ink},
                {Disc(13.5f, 10.5f, 2.3f), Ink},          {Disc(16.5f, 10.5f, 2.3f), Ink},
                {Disc(19.5f, 11.5f, 2.3f), Ink},          {Line(12, 12.5f, 12, 15, 0.7f), Shadow},
                {Line(15, 12, 15, 15, 0.7f), Shadow},     {Line(18, 12.5f, 18, 15, 0.7f), Shadow},
                {Line(9.5f, 18, 16.5f, 16.5f, 1), Shadow}};
    case 1: // sword
        return {{Line(15, 5, 15, 20, 2.6f), Ink},
                {Line(10, 20, 20, 20, 2.2f), GoldInk},
                {Line(15, 21, 15, 25, 2.2f), GoldInk}};
    case 2: // bow and arrow
        // Taking away the box from x 19 on leaves the left half of the ring, which is the curve of
        // the bow.
        return {{Without(Ring(19, 15, 10, 1.8f), Box(19, 0, 30, 30)), Ink},
                {Line(12, 6.5f, 12, 23.5f, 0.8f), Ink},
                {Line(8, 15, 23, 15, 1.2f), GoldInk},
                {Triangle(23, 12.5f, 23, 17.5f, 26, 15), GoldInk}};
    case 3: // staff with an orb
        return {{Line(12, 25, 17, 10, 2.2f), Color32{176, 120, 70, 255}},
                {Disc(18, 8, 3.6f), Color32{120, 200, 240, 255}}};
    case 4: // bolt
        return {{Triangle(17, 4, 9, 16, 15, 16), GoldInk}, {Triangle(14, 14, 21, 14, 12, 26), GoldInk}};
    case 5: // gun
        return {{Box(7, 11, 23, 15), Ink},
                {Rounded(8, 14, 13, 23, 1.5f), Color32{176, 120, 70, 255}},
                {Box(21, 9.5f, 23, 11), Ink}};
    case 6: // dagger
        return {{Triangle(13, 18, 17, 18, 15, 5), Ink},
                {Line(11, 18.5f, 19, 18.5f, 1.8f), GoldInk},
                {Line(15, 19, 15, 24, 2), Shadow}};
    default: // star
        return {{Triangle(15, 5, 10, 22, 23, 11), GoldInk}, {Triangle(15, 5, 20, 22, 7, 11), GoldInk}};
    }
}

/// Class index to emblem: brawlers, swordsmen, archers, shamans, the extreme, gunners, assassins, trickers.
constexpr int EmblemOf[16] = {0, 1, 2, 3, 4, 4, 0, 1, 2, 3, 5, 5, 6, 6, 7, 7};

std::vector<Layer> ClassBadge(int classIndex)
{
    // The index goes into a table of 16 entries with no check, so it must be 0 to 15. The class's
    // sex changes only the ground colour; the emblem comes from the table, where several classes
    // share one: 0 and 6 both get the fist.
    const bool female = PracticeCast::IsFemaleClass(classIndex);
    const Color32 ground = female ? Color32{128, 44, 74, 255} : Color32{36, 70, 120, 255};
    std::vector<Layer> layers{
        {Rounded(0.5f, 0.5f, 29.5f, 29.5f, 5), Shadow},
        {Rounded(1.5f, 1.5f, 28.5f, 28.5f, 4), ground},
        {Without(Rounded(1.5f, 1.5f, 28.5f, 28.5f, 4), Rounded(2.8f, 2.8f, 27.2f, 27.2f, 3)), GoldInk}};
    // The temporary list lives until the loop ends and is not const, so its layers can be moved
    // out instead of copied.
    for (Layer& layer : ClassEmblem(EmblemOf[classIndex]))
        layers.push_back(std::move(layer));
    return layers;
}

/// Where each class's badge lies on its sheet, in the PC layout.
constexpr std::pair<int, int> ClassCells[12] = {{290, 294}, {230, 294}, {260, 324}, {320, 324}, {200, 294}, {200, 324},
                                                {290, 324}, {230, 324}, {260, 294}, {320, 294}, {350, 294}, {350, 324}};

// Fills one cell of the sheet. Each image pixel is tested at 4 x 4 points against every layer, and
// the share of points inside becomes that layer's coverage, which smooths the edges. The finished
// pixel replaces what the sheet held, even where it is transparent, so cells that overlap would
// not blend. Nothing checks the cell against the sheet, so every picture has to fit inside the
// size chosen in Draw.
void Paint(Image& sheet, const Picture& picture)
{
    constexpr int Samples = 4;
    for (int py = 0; py < picture.H * Scale; ++py) {
        for (int px = 0; px < picture.W * Scale; ++px) {
            // The colour gathered so far, channels 0 to 255 and alpha 0 to 1. It starts
            // transparent for each pixel, independent of the sheet.
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : picture.Layers) {
                // Counts the sample points inside. The points sit in the middle of their
                // sub-squares, so pixel 0 is sampled at 0.0625, 0.1875, 0.3125 and 0.4375 design
                // pixels.
                int inside = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx)
                        inside +=
                            layer.Where((px + (sx + 0.5f) / Samples) / Scale, (py + (sy + 0.5f) / Samples) / Scale);
                // Coverage times the layer's own alpha: 8 of 16 points in an opaque layer give
                // 0.5.
                const float c = static_cast<float>(inside) / (Samples * Samples) * layer.Colour.A / 255.f;
                // Straight alpha, one layer over the last.
                const float out = c + a * (1 - c);
                // The colours are weighted by alpha and divided by the result, so a half covered
                // edge over nothing keeps its full colour and does not darken. Two opaque layers
                // covering half each give 0.5 + 0.5 * 0.5 = 0.75, with two thirds of the colour
                // from the upper one. The test avoids dividing by zero while no layer has touched
                // the pixel.
                if (out > 0) {
                    r = (layer.Colour.R * c + r * a * (1 - c)) / out;
                    g = (layer.Colour.G * c + g * a * (1 - c)) / out;
                    b = (layer.Colour.B * c + b * a * (1 - c)) / out;
                }
                a = out;
            }
            const int x = picture.X * Scale + px;
            // Design coordinates run down from the top, while row 0 of the image is its bottom
            // row.
            const int row = sheet.Height - 1 - (picture.Y * Scale + py);
            const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); };
            // Only alpha needs the factor 255; the colour channels were kept in 0 to 255 all
            // along.
            sheet.At(x, row) = {byte(r), byte(g), byte(b), byte(a * 255)};
        }
    }
}

/// A square icon's ground: a dark frame and a fill.
std::vector<Layer> Tile(Color32 fill)
{
    // The tile fills a 35 x 35 cell, and the fill starts 1.5 further in than the dark square,
    // which leaves the frame visible around it.
    return {{Rounded(0.5f, 0.5f, 34.5f, 34.5f, 4), Shadow}, {Rounded(2, 2, 33, 33, 3), fill}};
}

std::vector<Picture> ItemPictures()
{
    const Color32 steel{200, 205, 215, 255}, wood{150, 100, 60, 255}, cloth{46, 84, 168, 255};
    // Fourteen cells of 35 make a row, 490 of the sheet's 512 design pixels. Index 13 lies at
    // (455, 0) and index 14 starts the next row at (0, 35). An item's icon is found by this index,
    // so changing one moves the picture to another cell.
    const auto cell = [](int index, std::vector<Layer> layers) {
        return Picture{35 * (index % 14), 35 * (index / 14), 35, 35, std::move(layers)};
    };
    return {
        cell(0, With(Tile(Teal), {{Line(24, 7, 11, 24, 3), steel},
                                  {Line(9, 19, 16, 26, 2.4f), GoldInk},
                                  {Line(12, 23, 8, 27, 2.4f), wood}})),
        cell(1, With(Tile(Teal), {{Rounded(11, 8, 24, 28, 2), cloth},
                                  {Triangle(11, 8, 5, 16, 11, 18), cloth},
                                  {Triangle(24, 8, 30, 16, 24, 18), cloth},
                                  {Box(11, 20, 24, 22), GoldInk}})),
        cell(2, With(Tile(Teal), {{Box(15, 6, 20, 11), wood},
                                  {Disc(17.5f, 20, 8), Color32{200, 50, 60, 255}},
                                  {Disc(14.5f, 17, 2), Ink}})),
        cell(3, With(Tile(Teal), {{Rounded(9, 6, 26, 29, 2), Ink},
                                  {Disc(17.5f, 19, 3.5f), wood},
                                  {Disc(13, 13.5f, 1.6f), wood},
                                  {Disc(17.5f, 12, 1.6f), wood},
                                  {Disc(22, 13.5f, 1.6f), wood}})),
        cell(4, With(Tile(Teal), {{Disc(17.5f, 17.5f, 9), Color32{214, 170, 100, 255}},
                                  {Disc(14, 15, 1.2f), wood},
                                  {Disc(20, 19, 1.2f), wood},
                                  {Disc(16, 21, 1.2f), wood}})),
        cell(5, With(Tile(Teal), {{Rounded(5, 11, 30, 24, 2), GoldInk},
                                  {Disc(5, 17.5f, 2.5f), Teal},
                                  {Disc(30, 17.5f, 2.5f), Teal},
                                  {Line(11, 17.5f, 24, 17.5f, 1.2f), Shadow}})),
        cell(6, With(Tile(Teal), {{Line(12, 27, 22, 11, 2.6f), wood},
                                  {Triangle(15, 5, 30, 14, 25, 19), Color32{120, 120, 115, 255}},
                                  {Triangle(15, 5, 20, 10, 25, 19), Color32{120, 120, 115, 255}}})),
        cell(7, With(Tile(Teal), {{Box(12, 7, 19, 22), Color32{96, 80, 120, 255}},
                                  {Rounded(12, 19, 28, 27, 3), Color32{96, 80, 120, 255}},
                                  {Box(12, 25, 28, 27), Shadow}})),
        cell(8, With(Tile(Teal), {{Ring(17.5f, 14, 8, 1.6f), GoldInk},
                                  {Disc(17.5f, 24, 4.5f), Color32{70, 160, 200, 255}},
                                  {Disc(16.5f, 23, 1.4f), Ink}})),
        // The weapons of the other groups of classes: gauntlets, a bow, a staff, the glove, pistols, a dagger, cards.
        cell(9, With(Tile(Teal), {{Rounded(9, 12, 26, 28, 3), steel},
                                  {Rounded(8, 24, 27, 30, 1.5f), wood},
                                  {Disc(12, 12, 2.5f), GoldInk},
                                  {Disc(17.5f, 11, 2.5f), GoldInk},
                                  {Disc(23, 12, 2.5f), GoldInk}})),
        cell(10, With(Tile(Teal), {{Without(Ring(25, 17.5f, 17, 2.6f), Box(25, 0, 35, 35)), wood},
                                   {Line(11, 4, 11, 31, 0.8f), Ink},
                                   {Line(6, 17.5f, 28, 17.5f, 1.4f), steel},
                                   {Triangle(28, 15, 28, 20, 32, 17.5f), steel}})),
        cell(11, With(Tile(Teal), {{Line(11, 30, 21, 9, 2.6f), wood},
                                   {Disc(23, 7.5f, 4.5f), Color32{40, 170, 160, 255}},
                                   {Ring(23, 7.5f, 4.5f, 1), GoldInk}})),
        cell(12, With(Tile(Teal), {{Rounded(7, 11, 28, 29, 4), Color32{120, 20, 20, 255}},
                                   {Box(7, 23, 28, 28), GoldInk},
                                   {Triangle(10, 11, 14, 4, 16, 11), steel},
                                   {Triangle(16, 11, 20, 4, 22, 11), steel},
                                   {Triangle(22, 11, 26, 4, 27, 12), steel}})),
        cell(13, With(Tile(Teal), {{Box(5, 12, 24, 17), steel},
                                   {Rounded(7, 15, 13, 27, 1.5f), wood},
                                   {Box(12, 19, 30, 24), steel},
                                   {Rounded(24, 22, 30, 32, 1.5f), wood}})),
        cell(14, With(Tile(Teal), {{Triangle(15, 22, 20, 22, 26, 5), steel},
                                   {Line(11, 22.5f, 23, 22.5f, 2), GoldInk},
                                   {Line(16, 24, 13, 30, 2.4f), wood}})),
        cell(15, With(Tile(Teal), {{Rounded(6, 9, 19, 27, 1.5f), Ink},
                                   {Rounded(11, 7, 24, 25, 1.5f), Color32{200, 50, 60, 255}},
                                   {Rounded(16, 9, 29, 27, 1.5f), Ink},
                                   {Disc(22.5f, 18, 3), Color32{200, 50, 60, 255}}})),
    };
}

/// The same layers drawn `factor` times their size, their origin moved to (dx, dy).
std::vector<Layer> Scaled(std::vector<Layer> layers, float factor, float dx, float dy)
{
    // A point is mapped back into the unscaled shape, so the offset is subtracted first and the
    // factor divided out after; the factor must not be 0. The old function is copied into the new
    // one before the assignment replaces it, so each layer wraps its former self. Stroke widths
    // and corner radii scale along with the rest.
    for (Layer& layer : layers)
        layer.Where = [where = layer.Where, factor, dx, dy](float x, float y) {
            return where((x - dx) / factor, (y - dy) / factor);
        };
    return layers;
}

/// What a kind of skill does, drawn large on its tile: a strike's sweeping slash, a bolt flying with its trail, a
/// veil's shield, a lore's open book.
std::vector<Layer> SkillKindGlyph(int kind, Color32 accent)
{
    switch (kind) {
    case 0:
        return {{Without(Disc(13, 20, 15), Disc(8, 24, 14)), Ink},
                {Line(22, 6, 27, 4, 1.4f), accent},
                {Line(25, 10, 30, 9, 1.4f), accent}};
    case 1:
        return {{Triangle(4, 25, 16, 13, 20, 19), accent},
                {Triangle(7, 22, 16, 13, 12, 20), Ink},
                {Disc(20, 14, 6), Ink},
                {Disc(20, 14, 3.5f), accent}};
    case 2:
        // Rectangle and triangle overlap between y 16 and 18, so the shield has no seam. The
        // smaller copy in the accent colour leaves the larger one showing as its outline.
        return {{Either(Rounded(7, 5, 27, 18, 3), Triangle(7, 16, 27, 16, 17, 30)), Ink},
                {Either(Rounded(9.5f, 7.5f, 24.5f, 17, 2), Triangle(9.5f, 16, 24.5f, 16, 17, 27)), accent},
                {Line(17, 8, 17, 26, 1.6f), Ink}};
    // Kind 3, and any other value, gets the book.
    default:
        return {{Rounded(4, 8, 17, 27, 1.5f), Ink},        {Rounded(18, 8, 31, 27, 1.5f), Ink},
                {Line(17.5f, 7, 17.5f, 28, 1.4f), accent}, {Line(7, 13, 14, 13, 0.9f), Shadow},
                {Line(7, 17, 14, 17, 0.9f), Shadow},       {Line(21, 13, 28, 13, 0.9f), Shadow},
                {Line(21, 17, 28, 17, 0.9f), Shadow}};
    }
}

/// The first class's older skills, each its own picture: a flame for the cut, a ringed ward, a burst of sparks, a
/// lantern for the veil and a paw for the pet's fetch.
std::vector<Layer> OlderSkillGlyph(int sub)
{
    const Color32 flame{240, 130, 40, 255};
    switch (sub) {
    case 0:
        return {
            {Triangle(10, 22, 25, 22, 17.5f, 4), flame}, {Disc(17.5f, 22, 7.5f), flame}, {Disc(17.5f, 23, 3.5f), Ink}};
    case 1:
        return {{Ring(17.5f, 17.5f, 12, 2.2f), Ink},
                {Ring(17.5f, 17.5f, 7, 1.6f), GoldInk},
                {Disc(17.5f, 17.5f, 2.5f), Ink}};
    case 2:
        return {{Line(17.5f, 5, 17.5f, 30, 2), GoldInk},
                {Line(5, 17.5f, 30, 17.5f, 2), GoldInk},
                {Line(9, 9, 26, 26, 1.6f), Ink},
                {Line(26, 9, 9, 26, 1.6f), Ink},
                {Disc(17.5f, 17.5f, 4), Ink}};
    case 3:
        return {{Rounded(11, 11, 24, 28, 3), GoldInk},
                {Rounded(13.5f, 14, 21.5f, 25, 2), Color32{255, 240, 170, 255}},
                {Ring(17.5f, 8, 3.5f, 1.4f), Ink},
                {Box(10, 27, 25, 29.5f), Ink}};
    // Reached with sub 4 from SkillPictures.
    default:
        return {{Disc(17.5f, 22, 6.5f), Ink},
                {Disc(9.5f, 13.5f, 2.8f), Ink},
                {Disc(15, 9.5f, 2.8f), Ink},
                {Disc(20, 9.5f, 2.8f), Ink},
                {Disc(25.5f, 13.5f, 2.8f), Ink}};
    }
}

/// The skills' pictures, each its own: a tile in the colour of the kind (strike, bolt, veil, lore) with what the
/// kind does drawn on it in the group's accent and the class's emblem in its corner, four kinds to a row, a row for
/// each group of classes; the first class's older skills on row 5, each with its own picture.
std::vector<Picture> SkillPictures()
{
    // Indexed by kind, while Accents is indexed by group. The group number also serves directly as
    // the emblem number, so the eight accents follow the order of the cases in ClassEmblem.
    constexpr Color32 Kinds[4] = {{150, 50, 40, 255}, {40, 80, 150, 255}, {40, 120, 70, 255}, {90, 90, 100, 255}};
    constexpr Color32 Accents[8] = {{232, 188, 86, 255},  {200, 205, 215, 255}, {150, 220, 120, 255},
                                    {120, 200, 240, 255}, {250, 140, 60, 255},  {230, 230, 120, 255},
                                    {190, 140, 230, 255}, {250, 170, 200, 255}};
    std::vector<Picture> pictures;
    for (int group = 0; group < 8; ++group)
        for (int kind = 0; kind < 4; ++kind) {
            std::vector<Layer> layers = Tile(Kinds[kind]);
            for (Layer& layer : SkillKindGlyph(kind, Accents[group]))
                layers.push_back(std::move(layer));
            // A dark disc under the emblem keeps it readable over the large glyph, so it has to be
            // added after the glyph and before the emblem.
            layers.push_back({Disc(27, 27, 7.5f), Shadow});
            // At 0.45 the 30 x 30 emblem is 13.5 wide, and its centre lands at 15 * 0.45 + 20.25 =
            // 27, the centre of the disc.
            for (Layer& layer : Scaled(ClassEmblem(group), 0.45f, 20.25f, 20.25f))
                layers.push_back(std::move(layer));
            // Groups 0 to 3 take columns 0 to 3 and groups 4 to 7 take columns 4 to 7, both on
            // rows 0 to 3. Group 5 with kind 2 is in column 6 of row 1, at (210, 35).
            pictures.push_back({35 * (kind + 4 * (group / 4)), 35 * (group % 4), 35, 35, std::move(layers)});
        }
    for (int sub = 0; sub < 5; ++sub) {
        // Five pictures share four tile colours, so the last one wraps round to the colour of kind
        // 0.
        std::vector<Layer> layers = Tile(Kinds[sub % 4]);
        for (Layer& layer : OlderSkillGlyph(sub))
            layers.push_back(std::move(layer));
        // Row 5 starts at 175 and ends at 210, inside the sheet's height of 256; row 4 stays
        // empty.
        pictures.push_back({35 * sub, 35 * 5, 35, 35, std::move(layers)});
    }
    return pictures;
}

/// The mail sheet's letter and news bell.
std::vector<Picture> PostPictures()
{
    // The first four numbers of each entry are the cell's X, Y, W and H, and the layers follow in
    // coordinates of that cell.
    return {{93,
             79,
             32,
             34,
             {{Rounded(1, 6, 31, 28, 3), Shadow},
              {Rounded(2, 7, 30, 27, 2.5f), Ink},
              {Line(3, 9, 16, 19, 1.6f), Teal},
              {Line(16, 19, 29, 9, 1.6f), Teal},
              {Disc(16, 21, 2.4f), Color32{190, 50, 40, 255}}}},
            {1,
             79,
             15,
             14,
             {{Both(Disc(7.5f, 8, 6), Box(0, 0, 15, 11)), GoldInk},
              {Box(1, 10, 14, 11.5f), GoldInk},
              {Disc(7.5f, 12.5f, 1.4f), Ink}}}};
}

/// The automatic potion's bottle.
std::vector<Picture> AutoPotionPictures()
{
    return {{0,
             10,
             20,
             20,
             {{Rounded(0.5f, 0.5f, 19.5f, 19.5f, 4), Shadow},
              {Box(8, 3, 12, 7), Color32{176, 120, 70, 255}},
              {Disc(10, 12.5f, 5.5f), Color32{200, 50, 60, 255}},
              {Disc(8.3f, 10.8f, 1.4f), Ink}}}};
}

/// The question boxes: a chest, a locked chest and a box of each kind in its own colour.
std::vector<Picture> QuestionBoxPictures()
{
    // All boxes share one drawing and differ in place, lid colour and lock. Their cells do not
    // overlap, so the order of the list below has no effect on the sheet.
    const auto box = [](int x, int y, Color32 lid, bool locked) {
        std::vector<Layer> layers{{Rounded(2, 6, 33, 31, 3), Shadow},
                                  {Rounded(3, 7, 32, 30, 2.5f), lid},
                                  {Line(3, 15, 32, 15, 1.6f), Shadow},
                                  {Box(15.5f, 12, 19.5f, 19), GoldInk}};
        // Added last, so the ring of the lock lies over the lid and the gold clasp.
        if (locked)
            layers.push_back({Without(Disc(17.5f, 22, 5), Disc(17.5f, 22, 3)), Ink});
        return Picture{x, y, 35, 35, std::move(layers)};
    };
    return {box(0, 0, {176, 120, 70, 255}, false),   box(35, 0, {120, 120, 130, 255}, true),
            box(175, 0, {200, 60, 50, 255}, false),  box(0, 35, {60, 120, 200, 255}, false),
            box(70, 0, {60, 170, 90, 255}, false),   box(140, 0, {220, 190, 60, 255}, false),
            box(70, 35, {160, 80, 190, 255}, false), box(210, 0, {240, 240, 240, 255}, false),
            box(35, 35, {40, 160, 170, 255}, false), box(105, 0, {230, 120, 40, 255}, false)};
}

/// The draw-lots wheel.
std::vector<Picture> DrawLotsPictures()
{
    std::vector<Layer> wheel{{Disc(40, 40, 39), Shadow}, {Disc(40, 40, 37), GoldInk}};
    const Color32 slices[2] = {{200, 60, 50, 255}, {40, 110, 170, 255}};
    for (int i = 0; i < 8; ++i) {
        // Each slice spans 0.785 radians, close to an eighth of a turn, so eight of them all but
        // close the circle. The slices are triangles with straight outer edges, and the gold disc
        // of radius 37 shows beyond them as the rim. An even number of slices lets the two colours
        // alternate all the way round.
        const float a0 = static_cast<float>(i) * 0.785f, a1 = a0 + 0.785f;
        wheel.push_back({Triangle(40, 40, 40 + 34 * std::cos(a0), 40 + 34 * std::sin(a0), 40 + 34 * std::cos(a1),
                                  40 + 34 * std::sin(a1)),
                         slices[i % 2]});
    }
    // The hub comes after the slices to cover the point where their tips meet.
    wheel.push_back({Disc(40, 40, 6), Ink});
    return {{0, 256, 80, 80, std::move(wheel)}};
}

/// An arrowhead pointing up: its tip at (cx, tipY), its wings `halfWidth` to either side at wingY, and the notch
/// between them cut up to notchY.
Shape Arrowhead(float cx, float tipY, float halfWidth, float wingY, float notchY)
{
    // The notch makes the outline concave, which one triangle cannot be, so two halves meet along
    // the line x = cx. For a notch, notchY must lie between tipY and wingY.
    return Either(Triangle(cx, tipY, cx - halfWidth, wingY, cx, notchY),
                  Triangle(cx, tipY, cx, notchY, cx + halfWidth, wingY));
}

/// The player's arrow on the map, pointing the way the player looks when the map turns it: sky blue, lit
/// from the left, with a dark rim that reads on the meadow and on the dark ground beyond the walls.
std::vector<Picture> MapIconPictures()
{
    const Color32 sky{70, 160, 245, 255}, lit{170, 215, 255, 255};
    // Used twice below: once whole in sky blue, and once cut to x 0 to 10, the half left of the
    // arrow's axis, in the lighter colour. The rim is a larger arrowhead painted first.
    const Shape fill = Arrowhead(10, 3.2f, 5.6f, 16.8f, 13.2f);
    return {{73,
             26,
             20,
             20,
             {{Arrowhead(10, 0.8f, 8, 18.8f, 14.8f), Shadow}, {fill, sky}, {Both(fill, Box(0, 0, 10, 20)), lit}}}};
}

} // namespace

Image Draw(std::string_view sheet)
{
    std::vector<Picture> pictures;
    // Sizes are in design pixels. A height of 0 stands for a square sheet, so a branch sets it
    // only when the sheet is not square.
    int side = 512, height = 0;
    if (EqualsIgnoreCase(sheet, Post)) {
        side = 128;
        pictures = PostPictures();
    } else if (EqualsIgnoreCase(sheet, AutoPotion)) {
        side = 128;
        pictures = AutoPotionPictures();
    } else if (EqualsIgnoreCase(sheet, QuestionBoxes)) {
        side = 256;
        height = 128;
        pictures = QuestionBoxPictures();
    } else if (EqualsIgnoreCase(sheet, PracticeCast::ItemIcons)) {
        height = 256;
        pictures = ItemPictures();
    } else if (EqualsIgnoreCase(sheet, PracticeCast::SkillIcons)) {
        height = 256;
        pictures = SkillPictures();
    } else if (EqualsIgnoreCase(sheet, MapIcons)) {
        side = 128;
        pictures = MapIconPictures();
    } else if (EqualsIgnoreCase(sheet, DrawLots)) {
        pictures = DrawLotsPictures();
    } else if (EqualsIgnoreCase(sheet, Main)) {
        pictures = MainPictures();
    } else if (EqualsIgnoreCase(sheet, Character)) {
        // The first twelve classes lie at the cells of the table, and the remaining four, 12 to
        // 15, go to the other character sheet in one column at x 100.
        for (int c = 0; c < 12; ++c)
            pictures.push_back({ClassCells[c].first, ClassCells[c].second, 30, 30, ClassBadge(c)});
    } else if (EqualsIgnoreCase(sheet, CharacterLga)) {
        side = 256;
        for (int c = 12; c < 16; ++c)
            pictures.push_back({100, 30 * (c - 12), 30, 30, ClassBadge(c)});
    } else {
        // A name that matches no sheet gives a default-made image and is not reported, so a name
        // added to the list in Write needs a branch here as well.
        return {};
    }
    // The question boxes, 256 x 128 in design pixels, become an image of 512 x 256.
    Image image(side * Scale, (height > 0 ? height : side) * Scale);
    for (const Picture& picture : pictures)
        Paint(image, picture);
    return image;
}

void Write(const Path& root)
{
    const Path gui = root / "Textures" / "Gui";
    // The folders are made before the first file is written; folders that already exist are no
    // error. Each sheet's name serves both as the key for Draw and as the file name.
    std::filesystem::create_directories(gui);
    for (std::string_view sheet : {Main, Character, CharacterLga, Post, AutoPotion, QuestionBoxes, DrawLots, MapIcons,
                                   PracticeCast::ItemIcons, PracticeCast::SkillIcons})
        Files::Write(gui / std::string(sheet), WriteDdsRgba(Draw(sheet)));
}

} // namespace qel::testbed::MenuIconSheets
