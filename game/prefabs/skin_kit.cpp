/*
 * Builds a character as one mesh out of scaled, turned and coloured primitives. A body method has
 * to come first: it draws the body and head and sets head, headRadius, bodyRadius and bodyHeight,
 * which the later pieces read to find their place. Face pieces are set on the front of the head
 * through Face, and hats sit at fractions of the head's radius. Pieces reach the shared combiner
 * through Part, or through Pair when they have a mirrored twin, and Finish turns the combiner into
 * the mesh. +y is up and +z is the way the character looks.
 */
#include "game/prefabs/skin_kit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/render/mesh_builder.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr Color kWheelColor{0.18f, 0.2f, 0.24f, 1.0f};
constexpr Color kHubColor{0.75f, 0.78f, 0.84f, 1.0f};
constexpr Color kEyeWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSkinTone{0.98f, 0.85f, 0.72f, 1.0f};
constexpr Color kPupil{0.08f, 0.08f, 0.1f, 1.0f};
// Half the depth of a boxy head, metres.
constexpr float kBoxHeadFront = 0.24f;
// Ball parts by size (metres). A body or a head needs its many faces for a round outline; a part no larger than
// kMidBall (ears, mittens, feet, noses) is some thirty pixels across at most, in the skin screen's close view, and
// one no larger than kSmallBall (eyes, pupils, their glints, buttons, tips) a dozen: coarser balls draw them, with
// a half and a quarter of the triangles.
constexpr float kMidBall = 0.35f;
// Segments times rings gives the saving: 96 here and 48 for the small ball, against 192 for the
// full one.
constexpr int kMidBallSegments = 12;
constexpr int kMidBallRings = 8;
constexpr float kSmallBall = 0.12f;
constexpr int kSmallBallSegments = 8;
constexpr int kSmallBallRings = 6;

// An alpha of exactly 0 marks a part that takes the tint, so a part with a colour of its own needs
// another alpha.
bool IsTint(const Color& c) {
    return c.a == 0.0f;
}

// For the sines and cosines that lay parts out in circles. The euler angles given to Part and Pair
// stay in degrees.
float Radians(float degrees) {
    return degrees * engine::math::kPi / 180.0f;
}

}  // namespace

// One unit across, so the size given to Part is the part's full extent in metres. The mesh is
// built on first use and kept, and Detailed recognises it by its address.
const engine::Mesh& SkinKit::Ball() {
    static const auto mesh = engine::Meshes::Sphere(0.5f, 16, 12);
    return *mesh;
}
const engine::Mesh& SkinKit::Box() {
    static const auto mesh = engine::Meshes::Box(Vector3(1));
    return *mesh;
}
// Stands along y, one unit tall and one across; a part that should point forward or sideways is
// turned by 90 degrees.
const engine::Mesh& SkinKit::Tube() {
    static const auto mesh = engine::Meshes::Cylinder(0.5f, 1.0f, 14);
    return *mesh;
}
// A frustum whose top radius is 0. It points up +y, so a turn of 90 degrees about x makes it point
// forward.
const engine::Mesh& SkinKit::Cone() {
    static const auto mesh = engine::Meshes::Frustum(0.5f, 0.0f, 1.0f, 14);
    return *mesh;
}
// The outer radius stays 0.5 whatever the thickness, so size still means the full width. With
// minor 0.2 the tube's centre line runs at 0.4 and its radius is 0.1, which leaves a hole of
// radius 0.3. There is one cached mesh for each exact value of minor.
const engine::Mesh& SkinKit::Ring(float minor) {
    static std::map<float, std::shared_ptr<engine::Mesh>> rings;
    auto& mesh = rings[minor];
    if (!mesh)
        mesh = engine::Meshes::Torus(0.5f - minor * 0.5f, minor * 0.5f, 20, 8);
    return *mesh;
}
const engine::Mesh& SkinKit::Prism3() {
    static const auto mesh = engine::Meshes::Prism(3, 0.5f, 1.0f);
    return *mesh;
}

// Swaps the full ball for a coarser one by the part's largest side. Both limits are inclusive:
// 0.35 still gets the middle ball and 0.12 the small one, while a rib of 0.26 by 0.58 keeps the
// full ball. Other meshes are recognised by address and come back unchanged.
const engine::Mesh& SkinKit::Detailed(const engine::Mesh& mesh, const Vector3& size) {
    static const auto midBall = engine::Meshes::Sphere(0.5f, kMidBallSegments, kMidBallRings);
    static const auto smallBall = engine::Meshes::Sphere(0.5f, kSmallBallSegments, kSmallBallRings);
    const float largest = std::max({size.x, size.y, size.z});
    if (&mesh != &Ball() || largest > kMidBall)
        return mesh;
    return largest <= kSmallBall ? *smallBall : *midBall;
}

void SkinKit::Part(const engine::Mesh& mesh, const Vector3& at, const Vector3& size, const Color& color,
                   const Vector3& euler) {
    // A tinted part goes in as white with 0 as the last value, a part with its own colour as that
    // colour with 1. The marker colour itself, with its alpha of 0, never reaches the combiner.
    const bool tint = IsTint(color);
    combiner.Add(Detailed(mesh, size), engine::MeshCombiner::Place(at, euler, size), tint ? Color::White() : color,
                 tint ? 0 : 1);
}

// Draws the part as given, then again mirrored in the plane x = 0. The mirror is applied after
// placing, so position and tilt both flip: a part at x 0.1 tilted by 25 degrees about z gets a
// twin at -0.1 tilted by -25. The plane is the model's and not the head's, which works because the
// bodies keep head.x at 0.
void SkinKit::Pair(const engine::Mesh& mesh, const Vector3& at, const Vector3& size, const Color& color,
                   const Vector3& euler) {
    Part(mesh, at, size, color, euler);
    const bool tint = IsTint(color);
    const engine::Matrix4 mirror = glm::scale(engine::Matrix4(1.0f), Vector3(-1, 1, 1));
    combiner.Add(Detailed(mesh, size), mirror * engine::MeshCombiner::Place(at, euler, size),
                 tint ? Color::White() : color, tint ? 0 : 1);
}

// Gives the point on the front of the head at x, y from its centre, moved forward by out. The move
// is straight along z and not along the surface normal; a negative value sinks the part into the
// head. A headRadius of 0 means a box head, whose front is flat.
Vector3 SkinKit::Face(float x, float y, float out) const {
    if (headRadius <= 0)
        return head + Vector3(x, y, kBoxHeadFront + out);
    // With radius 0.3, x 0.1 and y 0.05 this is the root of 0.0775, about 0.278. Beyond the head's
    // outline the difference is negative, and the clamp gives 0 instead of a NaN that would spoil
    // the part's placement.
    const float z = std::sqrt(std::max(headRadius * headRadius - x * x - y * y, 0.0f));
    return head + Vector3(x, y, z + out);
}

// The side is -1 or 1. The fallback of 0.27 is half the 0.54 width of the box head.
Vector3 SkinKit::HeadSide(int side) const {
    const float half = headRadius > 0 ? headRadius : 0.27f;
    return head + Vector3(static_cast<float>(side) * half, 0, 0);
}

// ---- Bodies ----

void SkinKit::RoundBody(float scale) {
    bodyRadius = 0.39f * scale;
    // The body's half height is 0.36 * scale, so its lowest point stays at 0.14 for every scale.
    // At scale 1 the centre is at 0.5, at scale 0.8 it is at 0.428.
    bodyHeight = 0.14f + 0.36f * scale;
    Part(Ball(), {0, bodyHeight, 0}, Vector3(0.78f, 0.72f, 0.74f) * scale, kTint);
    headRadius = 0.3f * scale;
    // The body's top is 0.36 * scale above its centre and the head's bottom 0.2 * scale, so the
    // two balls overlap and need no neck.
    head = Vector3(0, bodyHeight + 0.5f * scale, 0);
    Part(Ball(), head, Vector3(headRadius * 2), kTint);
}

// The body runs from 0.14 to 1.14 and the head starts at 0.85, so they overlap deeply. The head
// sits 0.02 forward of the body's axis.
void SkinKit::TallBody() {
    bodyRadius = 0.37f;
    bodyHeight = 0.64f;
    Part(Ball(), {0, bodyHeight, 0}, {0.74f, 1.0f, 0.7f}, kTint);
    headRadius = 0.27f;
    head = Vector3(0, 1.12f, 0.02f);
    Part(Ball(), head, Vector3(headRadius * 2), kTint);
}

// Setting headRadius to 0 is what tells Face and HeadSide that this head is a box. Pieces sized
// purely by headRadius shrink to nothing on it, so hats such as Cap need a body with a ball head.
// The icy form only turns the two blocks a few degrees against each other.
void SkinKit::BoxyBody(bool icy) {
    bodyRadius = 0.36f;
    bodyHeight = 0.46f;
    Part(Box(), {0, bodyHeight, 0}, {0.72f, 0.56f, 0.56f}, kTint, icy ? Vector3(0, 6, 0) : Vector3(0));
    headRadius = 0;  // a box: the face is flat
    head = Vector3(0, 0.98f, 0);
    Part(Box(), head, {0.54f, 0.44f, kBoxHeadFront * 2}, kTint, icy ? Vector3(0, -5, 3) : Vector3(0));
    // The neck.
    Part(Tube(), {0, 0.76f, 0}, {0.2f, 0.1f, 0.2f}, kHubColor);
}

// The widest of the bodies at normal scale. The body's top at 0.85 overlaps the head's bottom at
// 0.75.
void SkinKit::SnowmanBody() {
    bodyRadius = 0.42f;
    bodyHeight = 0.46f;
    Part(Ball(), {0, bodyHeight, 0}, {0.84f, 0.78f, 0.82f}, kTint);
    headRadius = 0.29f;
    head = Vector3(0, 1.04f, 0);
    Part(Ball(), head, Vector3(headRadius * 2), kTint);
}

void SkinKit::PumpkinBody(const Color& color) {
    RoundBody();
    // Ribs round the head, a shade darker than the body.
    const Color rib = Color(color.r * 0.82f, color.g * 0.7f, color.b * 0.6f, 1);
    // The offset of 22.5 degrees puts ribs at 67.5 and 112.5 degrees, either side of straight
    // ahead at 90, so none runs down the middle of the face. On a head of radius 0.3 a rib stays
    // inside at the equator, reaching 0.29, and swells out to about 0.325 above and below it.
    for (int i = 0; i < 8; ++i) {
        const float a = Radians(22.5f + 45.0f * static_cast<float>(i));
        Part(Ball(), head + Vector3(std::cos(a) * 0.16f, 0, std::sin(a) * 0.16f), {0.26f, 0.58f, 0.26f}, rib);
    }
}

// ---- Faces ----

void SkinKit::Eyes(const Color& pupil, EyeStyle style, const Color& ring) {
    // The eyes are placed one by one rather than with Pair, because the glints are shifted towards
    // +x on both eyes and a mirror would turn one of them round.
    for (int s = -1; s <= 1; s += 2) {
        const float side = static_cast<float>(s);
        const float x = 0.1f * side;
        const float y = 0.05f;
        switch (style) {
            case EyeStyle::Dots:
                Part(Ball(), Face(x, y, 0.0f), {0.085f, 0.1f, 0.06f}, pupil);
                break;
            case EyeStyle::Goggle:
                // Only the ring is special to goggles; the white, pupil and glint come from the
                // case below, at the same widened x of 0.13.
                Part(Ball(), Face(x * 1.3f, y, -0.02f), {0.22f, 0.22f, 0.08f}, ring);
                [[fallthrough]];
            case EyeStyle::Big:
            case EyeStyle::Angry: {
                const float ex = style == EyeStyle::Goggle ? x * 1.3f : x;
                const float out = style == EyeStyle::Goggle ? 0.02f : 0.0f;
                // The three layers step forward so that each shows on the one beneath: for big
                // eyes the white reaches about 0.03 out of the face, the pupil 0.05 and the glint
                // 0.06. Goggles add 0.02 to each to clear their ring.
                Part(Ball(), Face(ex, y, out - 0.01f), {0.14f, 0.17f, 0.08f}, kEyeWhite);
                Part(Ball(), Face(ex * 1.04f, y - 0.01f, out + 0.03f), {0.08f, 0.1f, 0.04f}, pupil);
                Part(Ball(), Face(ex + 0.02f, y + 0.025f, out + 0.05f), {0.03f, 0.03f, 0.02f}, kEyeWhite);
                // The sign of the tilt follows the side, so each brow's inner end is the lower one
                // and the pair frowns.
                if (style == EyeStyle::Angry)
                    Part(Box(), Face(ex, y + 0.1f, 0.02f), {0.15f, 0.04f, 0.04f}, kPupil, {0, 0, side * 22});
                break;
            }
            case EyeStyle::Happy:
                Part(Box(), Face(x - 0.03f, y, 0.01f), {0.07f, 0.03f, 0.03f}, pupil, {0, 0, -35});
                Part(Box(), Face(x + 0.03f, y, 0.01f), {0.07f, 0.03f, 0.03f}, pupil, {0, 0, 35});
                break;
            case EyeStyle::Alien:
                Part(Ball(), Face(x * 1.15f, y, 0.0f), {0.15f, 0.22f, 0.07f}, pupil, {0, 0, side * 25});
                Part(Ball(), Face(x * 1.15f + 0.02f, y + 0.04f, 0.035f), {0.04f, 0.04f, 0.02f}, kEyeWhite);
                break;
            case EyeStyle::Triangle:
                // The prism stands along y; the quarter turn about x brings its triangle to the
                // front and makes 0.05 its depth.
                Part(Prism3(), Face(x * 1.15f, y + 0.02f, 0.0f), {0.15f, 0.05f, 0.15f}, pupil, {90, 0, 0});
                break;
        }
    }
}

// For a round nose the length is the ball's width. A cone is centred on its middle, so it is moved
// out by half its length less 0.02, which keeps the base sunk in the face: a length of 0.2 runs
// from -0.02 to 0.18.
void SkinKit::Nose(const Color& color, float length, bool round) {
    if (round) {
        Part(Ball(), Face(0, -0.04f, 0.02f), {length, length * 0.9f, length * 0.8f}, color);
        return;
    }
    Part(Cone(), Face(0, -0.02f, length * 0.5f - 0.02f), {0.08f, length, 0.08f}, color, {90, 0, 0});
}

// Placed like the cone nose. A hooked beak turns 25 degrees past level, which dips its point.
void SkinKit::Beak(const Color& color, float length, bool hooked) {
    Part(Cone(), Face(0, -0.05f, length * 0.5f - 0.02f), {0.15f, length, 0.09f}, color,
         {hooked ? 115.0f : 90.0f, 0, 0});
}

void SkinKit::DuckBill(const Color& color) {
    Part(Ball(), Face(0, -0.07f, 0.05f), {0.26f, 0.07f, 0.22f}, color);
}

void SkinKit::Muzzle(const Color& color, const Color& nose, float size) {
    Part(Ball(), Face(0, -0.08f, -0.02f), {size * 1.3f, size, size}, color);
    // The distance follows the muzzle's size to keep the nose on its front: for size 0.2 the
    // muzzle reaches 0.08 out and the nose is centred at 0.09.
    Part(Ball(), Face(0, -0.03f, size * 0.5f - 0.01f), {0.09f, 0.06f, 0.06f}, nose);
}

void SkinKit::Snout(const Color& color) {
    Part(Ball(), Face(0, -0.08f, 0.02f), {0.3f, 0.2f, 0.26f}, color);
    Pair(Ball(), Face(0.05f, -0.04f, 0.13f), {0.04f, 0.03f, 0.02f}, kPupil);
}

// A level bar with a tilted piece at each end, whose outer ends rise. The pieces overlap so that
// no gap shows: at width 0.2 the bar reaches x 0.05 and the corners begin near 0.04.
void SkinKit::Smile(const Color& color, float width, bool jagged) {
    const float thick = jagged ? 0.06f : 0.03f;
    Part(Box(), Face(0, -0.12f, -0.005f), {width * 0.5f, thick, 0.03f}, color);
    Pair(Box(), Face(width * 0.33f, -0.1f, -0.01f), {width * 0.3f, thick, 0.03f}, color, {0, 0, 25});
}

void SkinKit::Teeth(const Color& color) {
    Pair(Box(), Face(0.025f, -0.14f, 0.0f), {0.04f, 0.05f, 0.02f}, color);
}

// The 0.08 is added after Face, so a whisker leaves the cheek straight sideways instead of
// following the head's curve. Its centre at 0.2 and length of 0.17 make it start near 0.115. Two
// tilts, each mirrored, give four whiskers.
void SkinKit::Whiskers(const Color& color) {
    for (float tilt : {-10.0f, 10.0f})
        Pair(Box(), Face(0.12f, -0.06f, 0.02f) + Vector3(0.08f, 0, 0), {0.17f, 0.012f, 0.012f}, color, {0, 0, tilt});
}

void SkinKit::Moustache(const Color& color) {
    Pair(Ball(), Face(0.06f, -0.07f, 0.01f), {0.14f, 0.06f, 0.06f}, color, {0, 0, -15});
}

void SkinKit::Beard(const Color& color) {
    Part(Ball(), head + Vector3(0, -headRadius * 0.55f, headRadius * 0.5f), {0.5f, 0.38f, 0.32f}, color);
    Part(Ball(), Face(0, -0.06f, 0.0f), {0.2f, 0.06f, 0.06f}, color);
}

// Covers one side only, so it uses Part. The spot at 0.1, 0.05 is where Eyes puts its dots and its
// big and angry eyes, and has to move with them. The strap is 0.02 wider than the head, which
// leaves it 0.01 proud all round.
void SkinKit::EyePatch(const Color& color) {
    Part(Ball(), Face(0.1f, 0.05f, 0.03f), {0.13f, 0.13f, 0.04f}, color);
    Part(Ring(0.06f), head + Vector3(0, 0.1f, 0), Vector3(headRadius * 2 + 0.02f), color, {0, 0, 20});
}

// Brings its own whites and pupils, layered outwards like those of Eyes, so it stands in for a
// call to Eyes.
void SkinKit::EyePatches(const Color& color) {
    Pair(Ball(), Face(0.1f, 0.04f, -0.02f), {0.16f, 0.2f, 0.08f}, color, {0, 0, -25});
    Pair(Ball(), Face(0.1f, 0.05f, 0.02f), {0.06f, 0.07f, 0.03f}, kEyeWhite);
    Pair(Ball(), Face(0.1f, 0.05f, 0.035f), {0.035f, 0.04f, 0.02f}, kPupil);
}

// These eyes stand on top of the head, so they are placed from its centre and not through Face.
// The bulb's front is at z 0.2, the white's at 0.22 and the pupil's at 0.235, each just past the
// last.
void SkinKit::FrogEyes() {
    Pair(Ball(), head + Vector3(0.15f, 0.22f, 0.1f), Vector3(0.2f), kTint);
    Pair(Ball(), head + Vector3(0.15f, 0.24f, 0.19f), {0.15f, 0.15f, 0.06f}, kEyeWhite);
    Pair(Ball(), head + Vector3(0.15f, 0.24f, 0.22f), {0.07f, 0.09f, 0.03f}, kPupil);
}

void SkinKit::NinjaMask(const Color& color) {
    // The head is the mask; the slit shows the face.
    Part(Box(), Face(0, 0.05f, -0.01f), {0.4f, 0.13f, 0.06f}, kSkinTone);
    Part(Ring(0.1f), head + Vector3(0, 0.05f, 0), Vector3(headRadius * 2 + 0.02f), color);
}

void SkinKit::Bandages(const Color& color) {
    for (int i = 0; i < 5; ++i) {
        const float y = 0.3f + 0.16f * static_cast<float>(i);
        // The wraps narrow with their distance from the body's middle. With bodyHeight 0.64 the
        // lowest, at y 0.3, gets 0.49 and the third, at 0.62, gets 0.65. The heights themselves
        // are fixed and do not follow the body.
        const float across = 0.66f - std::abs(y - bodyHeight) * 0.5f;
        Part(Ring(0.12f), {0, y, 0}, {across + 0.08f, 0.5f, across + 0.04f}, color, {0, 0, i % 2 == 0 ? 6.0f : -6.0f});
    }
    Part(Ring(0.12f), head + Vector3(0, 0.1f, 0), Vector3(headRadius * 2 + 0.02f, 0.4f, headRadius * 2 + 0.02f), color,
         {0, 0, -8});
    Part(Ring(0.12f), head + Vector3(0, -0.1f, 0), Vector3(headRadius * 2, 0.4f, headRadius * 2), color, {0, 0, 8});
}

// ---- Ears, horns and hair ----

void SkinKit::RoundEars(float size, const Color& inner, bool plain) {
    // 0.72 and 0.78 of the radius put the ear's centre about 1.06 radii out, just past the
    // outline, so nearly half the ear is sunk in the head.
    const Vector3 at = head + Vector3(headRadius * 0.72f, headRadius * 0.78f, 0);
    Pair(Ball(), at, {size, size, size * 0.6f}, plain ? inner : kTint);
    if (!plain)
        Pair(Ball(), at + Vector3(0, 0, size * 0.2f), {size * 0.6f, size * 0.6f, size * 0.3f}, inner);
}

// The cone's half length is 0.5 of its size but it is raised by only 0.35, so the base stays
// buried whatever the size. The negative tilt leans the ears outwards.
void SkinKit::PointyEars(float size, const Color& tip) {
    const Vector3 at = head + Vector3(headRadius * 0.6f, headRadius * 0.75f + size * 0.35f, 0);
    Pair(Cone(), at, {size * 0.75f, size, size * 0.35f}, kTint, {0, 0, -15});
    Pair(Cone(), at + Vector3(0.03f, size * 0.3f, 0.02f), {size * 0.35f, size * 0.45f, size * 0.2f}, tip, {0, 0, -15});
}

// The ear's centre is 0.22 above the crown and its half length 0.26, so its lower end goes into
// the head.
void SkinKit::LongEars(const Color& inner) {
    const Vector3 at = head + Vector3(0.12f, headRadius + 0.22f, -0.02f);
    Pair(Ball(), at, {0.15f, 0.52f, 0.09f}, kTint, {0, 0, -8});
    Pair(Ball(), at + Vector3(0, 0, 0.035f), {0.08f, 0.38f, 0.04f}, inner, {0, 0, -8});
}

void SkinKit::FloppyEars(const Color& color) {
    Pair(Cone(), head + Vector3(headRadius * 0.65f, headRadius * 0.8f, 0.04f), {0.17f, 0.17f, 0.06f}, color,
         {30, 0, -30});
}

void SkinKit::EarTufts(const Color& color) {
    Pair(Cone(), head + Vector3(headRadius * 0.6f, headRadius * 0.9f, 0), {0.11f, 0.22f, 0.08f}, color, {0, 0, -25});
}

// Raising the centre by 0.3 of the length leaves 0.2 of it below the anchor, so longer horns stay
// rooted too.
void SkinKit::Horns(const Color& color, float length) {
    Pair(Cone(), head + Vector3(headRadius * 0.55f, headRadius * 0.8f + length * 0.3f, 0), {0.11f, length, 0.11f},
         color, {0, 0, -25});
}

// A stem, a side branch and an upright tine, joined only by their positions. The stem's top ends
// near x 0.19 and 0.23 above the crown, where the other two meet it, so a change to the stem's
// length or tilt means moving them as well.
void SkinKit::Antlers(const Color& color) {
    const float top = headRadius;
    Pair(Tube(), head + Vector3(0.13f, top + 0.1f, 0), {0.045f, 0.28f, 0.045f}, color, {0, 0, -25});
    Pair(Tube(), head + Vector3(0.26f, top + 0.2f, 0), {0.04f, 0.22f, 0.04f}, color, {0, 0, -70});
    Pair(Tube(), head + Vector3(0.2f, top + 0.3f, 0), {0.035f, 0.18f, 0.035f}, color, {0, 0, 5});
}

// The heights are fixed and not taken from headRadius, so it fits a box head as well: the stalk
// starts at 0.22, which is that head's top.
void SkinKit::Antenna(const Color& stalk, const Color& tip) {
    Part(Tube(), head + Vector3(0, 0.34f, 0), {0.03f, 0.24f, 0.03f}, stalk);
    Part(Ball(), head + Vector3(0, 0.48f, 0), Vector3(0.11f), tip);
}

void SkinKit::Antennae(const Color& stalk, const Color& tip) {
    Pair(Tube(), head + Vector3(0.1f, headRadius + 0.1f, 0), {0.035f, 0.26f, 0.035f}, stalk, {0, 0, -22});
    // The tip is set by hand at the stalk's end, which its length and 22 degree tilt bring to
    // about x 0.15 and 0.22 above the crown.
    Pair(Ball(), head + Vector3(0.16f, headRadius + 0.23f, 0), Vector3(0.11f), tip);
}

// The tufts circle the face in the x-y plane. At head radius 0.3 neighbours are about 0.155 apart
// and 0.22 wide, so they overlap. The large flattened ball closes the middle from behind; its
// front is at z 0.1, well short of the face.
void SkinKit::Mane(const Color& color) {
    for (int i = 0; i < 12; ++i) {
        const float a = Radians(30.0f * static_cast<float>(i));
        Part(Ball(), head + Vector3(std::cos(a) * headRadius, std::sin(a) * headRadius, -0.06f), {0.22f, 0.22f, 0.18f},
             color);
    }
    Part(Ball(), head + Vector3(0, 0, -0.1f), {0.74f, 0.74f, 0.4f}, color);
}

void SkinKit::RainbowMane() {
    const Color colours[] = {{0.95f, 0.3f, 0.35f, 1}, {1.0f, 0.62f, 0.2f, 1}, {1.0f, 0.88f, 0.3f, 1},
                             {0.4f, 0.8f, 0.45f, 1},  {0.4f, 0.6f, 1.0f, 1},  {0.65f, 0.45f, 0.9f, 1}};
    // The tufts run from just behind the crown, at 20 degrees, down the back of the head to 150
    // degrees. The count has to match the colour table.
    for (int i = 0; i < 6; ++i) {
        const float t = Radians(20.0f + 26.0f * static_cast<float>(i));
        Part(Ball(), head + Vector3(0, std::cos(t) * headRadius, -std::sin(t) * headRadius), Vector3(0.15f),
             colours[i]);
    }
}

void SkinKit::ClownHair(const Color& color) {
    Pair(Ball(), head + Vector3(headRadius * 0.85f, 0.06f, -0.04f), {0.24f, 0.26f, 0.26f}, color);
    Pair(Ball(), head + Vector3(headRadius * 0.65f, 0.2f, -0.08f), Vector3(0.2f), color);
}

// The tufts' centres lie just inside the body's side, so about half of each shows as a skirt below
// the middle.
void SkinKit::Fur(const Color& color) {
    for (int i = 0; i < 8; ++i) {
        const float a = Radians(45.0f * static_cast<float>(i));
        Part(Ball(), {std::cos(a) * bodyRadius * 0.92f, bodyHeight - 0.12f, std::sin(a) * bodyRadius * 0.92f},
             {0.22f, 0.26f, 0.22f}, color);
    }
    Part(Cone(), head + Vector3(0, headRadius + 0.04f, 0), Vector3(0.18f), color);
}

void SkinKit::Sprout(const Color& color) {
    Part(Tube(), head + Vector3(0, headRadius + 0.05f, 0), {0.03f, 0.12f, 0.03f}, color);
    Pair(Ball(), head + Vector3(0.06f, headRadius + 0.12f, 0), {0.12f, 0.04f, 0.07f}, color, {0, 0, 20});
}

// ---- Headwear: r is the head's radius; a hat sits on its upper part and leaves the eyes free. ----

void SkinKit::Cap(const Color& color, const Color& peak) {
    const float r = headRadius;
    // At 0.6 of its height above the centre a ball head is 0.8 r in radius, so this band of 0.86 r
    // stands just clear of it. The other hats' bands are chosen the same way, wider where they sit
    // lower.
    Part(Tube(), head + Vector3(0, r * 0.6f, 0), {r * 1.72f, r * 0.3f, r * 1.72f}, color);
    Part(Ball(), head + Vector3(0, r * 0.74f, 0), {r * 1.66f, r * 0.7f, r * 1.66f}, color);
    Part(Ball(), head + Vector3(0, r * 0.55f, r * 0.8f), {0.34f, 0.05f, 0.3f}, peak);
}

void SkinKit::Beanie(const Color& color, const Color& pompom) {
    const float r = headRadius;
    Part(Tube(), head + Vector3(0, r * 0.52f, 0), {r * 1.84f, r * 0.3f, r * 1.84f}, color);
    Part(Ball(), head + Vector3(0, r * 0.66f, 0), {r * 1.72f, r * 1.0f, r * 1.72f}, color);
    Part(Ball(), head + Vector3(0, r * 1.22f, 0), Vector3(0.17f), pompom);
}

void SkinKit::ChefHat(const Color& color) {
    const float r = headRadius;
    // The band is 0.24 tall, so lifting it by 0.08 leaves its lower edge 0.04 under the 0.7 r line
    // and inside the head.
    Part(Tube(), head + Vector3(0, r * 0.7f + 0.08f, 0), {r * 1.55f, 0.24f, r * 1.55f}, color);
    Part(Ball(), head + Vector3(0, r + 0.22f, 0), {0.64f, 0.34f, 0.64f}, color);
}

void SkinKit::SantaHat(const Color& color, const Color& trim) {
    const float r = headRadius;
    // Raised by nearly half its height, the cone has its base at about 0.6 r, where the trim ring
    // hides the edge. The pompom is placed by hand behind the axis to follow the backward lean, so
    // a change to the tilt or height means moving it.
    Part(Cone(), head + Vector3(0, r * 0.6f + 0.24f, -0.04f), {r * 1.66f, 0.52f, r * 1.66f}, color, {-18, 0, 0});
    Part(Ring(0.34f), head + Vector3(0, r * 0.58f, 0), Vector3(r * 1.95f), trim);
    Part(Ball(), head + Vector3(0, r * 0.6f + 0.48f, -0.2f), Vector3(0.13f), trim);
}

void SkinKit::WizardHat(const Color& color, const Color& star) {
    const float r = headRadius;
    Part(Tube(), head + Vector3(0, r * 0.6f, 0), {0.92f, 0.03f, 0.92f}, color);
    // Half of 0.64 is 0.32, which stands the cone's base on the brim.
    Part(Cone(), head + Vector3(0, r * 0.6f + 0.32f, -0.02f), {r * 1.7f, 0.64f, r * 1.7f}, color, {-8, 0, 0});
    Part(Tube(), head + Vector3(0, r * 0.6f + 0.05f, 0), {r * 1.64f, 0.06f, r * 1.64f}, star);
    Part(Ball(), head + Vector3(0, r * 0.6f + 0.22f, r * 0.5f), {0.1f, 0.1f, 0.04f}, star);
}

// The parts share a base line at 0.62 r. The crown, 0.24 tall, is raised by half that to stand on
// the brim, and the flat ball at 0.24 rounds off its top. The band is slightly wider than the
// crown, or it would be hidden inside it.
void SkinKit::CowboyHat(const Color& color, const Color& band) {
    const float r = headRadius;
    Part(Ball(), head + Vector3(0, r * 0.62f, 0), {1.0f, 0.06f, 0.86f}, color);
    Part(Tube(), head + Vector3(0, r * 0.62f + 0.12f, 0), {r * 1.5f, 0.24f, r * 1.4f}, color);
    Part(Ball(), head + Vector3(0, r * 0.62f + 0.24f, 0), {r * 1.5f, 0.08f, r * 1.4f}, color);
    Part(Tube(), head + Vector3(0, r * 0.62f + 0.04f, 0), {r * 1.52f, 0.05f, r * 1.42f}, band);
    Pair(Ball(), head + Vector3(0.42f, r * 0.62f + 0.06f, 0), {0.14f, 0.14f, 0.7f}, color, {0, 0, 30});
}

void SkinKit::Bicorne(const Color& color, const Color& mark) {
    const float r = headRadius;
    Part(Tube(), head + Vector3(0, r * 0.62f, 0), {r * 1.66f, 0.1f, r * 1.66f}, color);
    Part(Ball(), head + Vector3(0, r * 0.7f + 0.08f, 0), {0.94f, 0.32f, 0.3f}, color);
    // 0.15 is half the hat's depth, so the mark lies on its front.
    Part(Ball(), head + Vector3(0, r * 0.7f + 0.1f, 0.15f), {0.1f, 0.1f, 0.03f}, mark);
}

void SkinKit::Crown(const Color& gold, const Color& jewel) {
    const float r = headRadius;
    const Vector3 base = head + Vector3(0, r * 0.72f, 0);
    Part(Tube(), base + Vector3(0, 0.06f, 0), {r * 1.45f, 0.14f, r * 1.45f}, gold);
    for (int i = 0; i < 5; ++i) {
        // Starting at 90 degrees puts one of the five points straight ahead, above the jewel. Each
        // cone starts at 0.12, just under the band's top at 0.13, and ends at 0.28, inside the
        // small ball centred at 0.29.
        const float a = Radians(90.0f + 72.0f * static_cast<float>(i));
        Part(Cone(), base + Vector3(std::cos(a) * r * 0.66f, 0.2f, std::sin(a) * r * 0.66f), {0.1f, 0.16f, 0.1f}, gold);
        Part(Ball(), base + Vector3(std::cos(a) * r * 0.66f, 0.29f, std::sin(a) * r * 0.66f), Vector3(0.05f), gold);
    }
    Part(Ball(), base + Vector3(0, 0.06f, r * 0.74f), {0.08f, 0.08f, 0.04f}, jewel);
}

// The ring's tube is 0.04 in radius, so it floats 0.12 above the crown.
void SkinKit::Halo(const Color& color) {
    Part(Ring(0.16f), head + Vector3(0, headRadius + 0.16f, 0), {0.5f, 0.5f, 0.5f}, color);
}

void SkinKit::Headband(const Color& color, bool tails) {
    const float r = headRadius;
    Part(Tube(), head + Vector3(0, r * 0.35f, 0), {r * 1.96f, 0.09f, r * 1.96f}, color);
    if (tails)
        Pair(Box(), head + Vector3(0.07f, r * 0.3f, -r - 0.1f), {0.05f, 0.05f, 0.24f}, color, {20, 30, 0});
}

// The shell stands 0.025 outside the head. The slits are centred 0.03 out and reach 0.05, so they
// show through it.
void SkinKit::Helmet(const Color& metal, const Color& slit) {
    Part(Ball(), head, Vector3(headRadius * 2 + 0.05f), metal);
    Part(Box(), Face(0, 0.06f, 0.03f), {0.34f, 0.05f, 0.04f}, slit);
    Part(Box(), Face(0, -0.05f, 0.03f), {0.05f, 0.16f, 0.04f}, slit);
}

void SkinKit::Plume(const Color& color) {
    Part(Ball(), head + Vector3(0, headRadius + 0.12f, -0.04f), {0.12f, 0.3f, 0.36f}, color, {20, 0, 0});
}

void SkinKit::VikingHelmet(const Color& metal, const Color& horn) {
    const float r = headRadius;
    Part(Tube(), head + Vector3(0, r * 0.5f, 0), {r * 1.86f, 0.1f, r * 1.86f}, metal);
    Part(Ball(), head + Vector3(0, r * 0.62f, 0), {r * 1.74f, r * 1.1f, r * 1.74f}, metal);
    Part(Box(), Face(0, 0.12f, 0.03f), {0.05f, 0.16f, 0.04f}, metal);
    // The tilt of 55 degrees sends the horns more sideways than up, from the widest part of the
    // head.
    Pair(Cone(), head + Vector3(r * 0.98f, r * 0.72f, 0), {0.11f, 0.32f, 0.11f}, horn, {0, 0, -55});
}

void SkinKit::Kabuto(const Color& color, const Color& crest) {
    const float r = headRadius;
    Part(Ball(), head + Vector3(0, r * 0.62f, 0), {r * 1.74f, r * 1.1f, r * 1.74f}, color);
    Part(Tube(), head + Vector3(0, r * 0.32f, -0.04f), {r * 2.3f, 0.08f, r * 2.2f}, color);
    Pair(Box(), head + Vector3(0.1f, r + 0.14f, r * 0.3f), {0.04f, 0.32f, 0.04f}, crest, {-15, 0, -25});
}

// The glass is narrower than the shell but pushed forward, so it comes out only at the front: it
// reaches r + 0.08 against the shell's r + 0.05.
void SkinKit::SpaceHelmet(const Color& shell, const Color& glass, const Color& rim) {
    const float r = headRadius;
    Part(Ball(), head, Vector3(r * 2 + 0.1f), shell);
    Part(Ball(), head + Vector3(0, 0, 0.08f), {r * 2 - 0.02f, r * 1.5f, r * 2}, glass);
    Part(Ball(), head + Vector3(0.07f, 0.07f, r + 0.05f), {0.06f, 0.04f, 0.02f}, Color(0.8f, 0.9f, 1, 1));
    Part(Ring(0.3f), head + Vector3(0, -r * 0.9f, 0), Vector3(0.56f), rim);
}

// The brass tube is turned to face forward as the window's rim, and the glass bulges 0.02 past it.
// The pupils are drawn on the glass, and the side windows sit on the shell's surface, 0.06 outside
// the head.
void SkinKit::DiverHelmet(const Color& brass, const Color& glass) {
    Part(Ball(), head, Vector3(headRadius * 2 + 0.12f), brass);
    Part(Tube(), Face(0, 0.02f, 0.05f), {0.32f, 0.06f, 0.32f}, brass, {90, 0, 0});
    Part(Ball(), Face(0, 0.02f, 0.07f), {0.26f, 0.26f, 0.06f}, glass);
    Pair(Ball(), Face(0.05f, 0.03f, 0.1f), {0.05f, 0.06f, 0.02f}, kPupil);
    Pair(Ball(), HeadSide(1) + Vector3(0.06f, 0, 0), {0.04f, 0.16f, 0.16f}, glass);
}

void SkinKit::Screen(const Color& screen, const Color& eyes) {
    Part(Box(), head + Vector3(0, 0.02f, kBoxHeadFront), {0.42f, 0.3f, 0.03f}, screen);
    Pair(Box(), head + Vector3(0.09f, 0.05f, kBoxHeadFront + 0.02f), {0.08f, 0.08f, 0.02f}, eyes);
    Part(Box(), head + Vector3(0, -0.07f, kBoxHeadFront + 0.02f), {0.18f, 0.03f, 0.02f}, eyes);
}

void SkinKit::Visor(const Color& color) {
    Part(Box(), head + Vector3(0, 0.04f, kBoxHeadFront + 0.01f), {0.46f, 0.1f, 0.04f}, color);
}

// Set at fixed heights, so it does not follow the body. The shell ends at 0.61, and nine cones 40
// degrees apart form its broken edge around 0.62.
void SkinKit::EggShell(const Color& color) {
    Part(Ball(), {0, 0.36f, 0}, {0.86f, 0.5f, 0.84f}, color);
    for (int i = 0; i < 9; ++i) {
        const float a = Radians(40.0f * static_cast<float>(i));
        Part(Cone(), {std::cos(a) * 0.39f, 0.62f, std::sin(a) * 0.39f}, {0.13f, 0.15f, 0.1f}, color);
    }
}

// ---- Body pieces ----

void SkinKit::Belly(const Color& color) {
    // The front reaches 0.13 + 0.25 = 0.38, just past the 0.37 of a round body at scale 1, so the
    // patch shows.
    Part(Ball(), {0, bodyHeight - 0.06f, 0.13f}, {0.58f, 0.8f, 0.5f}, color);
}

void SkinKit::Buttons(const Color& color, int count, bool big) {
    const float size = big ? 0.1f : 0.07f;
    for (int i = 0; i < count; ++i) {
        const float dy = 0.14f - 0.13f * static_cast<float>(i);
        // Follows the curve of a body 0.38 in half height. With bodyRadius 0.42 the first button,
        // 0.14 above the middle, gets z of about 0.37. A fifth button is already at the curve's
        // end, and the clamp keeps further ones from giving a NaN.
        const float z = bodyRadius * 0.95f * std::sqrt(std::max(1.0f - (dy * dy) / (0.38f * 0.38f), 0.0f));
        Part(Ball(), {0, bodyHeight + dy, z}, {size, size, size * 0.6f}, color);
    }
}

void SkinKit::Scarf(const Color& color, bool knotOnly) {
    // A little above the bottom of a ball head: for a round body at scale 1 this is 1.0 - 0.246 =
    // 0.754.
    const float neck = head.y - headRadius * 0.82f;
    Part(Ring(knotOnly ? 0.2f : 0.38f), {0, neck, 0.0f}, Vector3(0.64f), color);
    if (knotOnly) {
        // Turned upside down, the flattened cone makes a cloth corner that points down.
        Part(Cone(), {0, neck - 0.08f, 0.3f}, {0.22f, 0.18f, 0.05f}, color, {180, 0, 0});
        return;
    }
    Part(Box(), {0.12f, neck - 0.16f, 0.33f}, {0.11f, 0.28f, 0.05f}, color, {10, 0, 10});
}

void SkinKit::Sticks(const Color& color) {
    Pair(Tube(), {0.52f, 0.62f, 0}, {0.035f, 0.38f, 0.035f}, color, {0, 0, -60});
    Pair(Tube(), {0.66f, 0.74f, 0}, {0.025f, 0.14f, 0.025f}, color, {0, 0, -15});
}

// The box form is a plain block; only the ball form gets a thumb, set inwards, up and forward of
// the hand.
void SkinKit::Mittens(const Color& color, bool boxy, bool furry) {
    const float size = furry ? 0.26f : 0.2f;
    const Vector3 at{bodyRadius + 0.06f, bodyHeight - 0.02f, 0.08f};
    Pair(boxy ? Box() : Ball(), at, Vector3(size), color);
    if (!boxy)
        Pair(Ball(), at + Vector3(-0.04f, 0.06f, 0.08f), {0.08f, 0.1f, 0.08f}, color);
}

void SkinKit::Paws() {
    Pair(Ball(), {bodyRadius + 0.04f, bodyHeight - 0.04f, 0.1f}, {0.2f, 0.18f, 0.2f}, kTint);
}

void SkinKit::Flippers() {
    Pair(Ball(), {bodyRadius + 0.03f, bodyHeight, 0}, {0.1f, 0.46f, 0.24f}, kTint, {0, 0, 25});
}

void SkinKit::Feet(const Color& color, bool webbed) {
    // The foot's half height is 0.04, so its underside is 0.01 above y = 0.
    Pair(Ball(), {0.16f, 0.05f, 0.22f}, {webbed ? 0.26f : 0.2f, 0.08f, 0.28f}, color);
}

// Unless it is plain, the tail takes the tint and color serves only for the tip. The thin tail
// returns early and so has no tip.
void SkinKit::Tail(const Color& color, float length, bool plain, bool thin) {
    const Color base = plain ? color : kTint;
    const float back = -bodyRadius;
    if (thin) {
        // Tilted back by 65 degrees, half the tube covers about 0.45 of its length in z. With the
        // centre at 0.4 its near end stays just inside the body.
        Part(Tube(), {0, 0.36f, back - length * 0.4f}, {0.045f, length, 0.045f}, base, {-65, 0, 0});
        return;
    }
    Part(Ball(), {0, 0.42f, back - length * 0.35f}, {0.22f, 0.22f, length}, base, {-30, 0, 0});
    if (!plain)
        Part(Ball(), {0, 0.42f + length * 0.3f, back - length * 0.78f}, Vector3(0.17f), color);
}

void SkinKit::PuffTail(const Color& color) {
    Part(Ball(), {0, 0.4f, -bodyRadius}, Vector3(0.2f), color);
}

// Feathered wings are a quarter larger and get a second, lower layer that leans further out.
void SkinKit::Wings(const Color& color, bool feathered) {
    const float scale = feathered ? 1.25f : 1.0f;
    Pair(Ball(), {0.3f, bodyHeight + 0.22f, -0.3f}, Vector3(0.08f, 0.5f, 0.36f) * scale, color, {-20, -30, -35});
    if (feathered)
        Pair(Ball(), {0.4f, bodyHeight + 0.1f, -0.34f}, {0.08f, 0.4f, 0.3f}, color, {-20, -30, -55});
}

void SkinKit::Spikes(const Color& color) {
    // The points run down the middle of the back, from behind the crown to the body's centre
    // height, so Part is enough.
    const Vector3 points[] = {
        head + Vector3(0, headRadius * 0.7f, -headRadius * 0.7f),
        head + Vector3(0, 0, -headRadius - 0.02f),
        {0, bodyHeight + 0.2f, -bodyRadius * 0.85f},
        {0, bodyHeight, -bodyRadius - 0.02f},
    };
    for (const Vector3& p : points)
        Part(Cone(), p, {0.1f, 0.16f, 0.14f}, color, {-50, 0, 0});
}

void SkinKit::Cape(const Color& color) {
    Part(Box(), {0, bodyHeight + 0.06f, -bodyRadius - 0.02f}, {0.64f, 0.74f, 0.04f}, color, {-10, 0, 0});
}

void SkinKit::Backpack(const Color& color) {
    Part(Box(), {0, bodyHeight + 0.12f, -bodyRadius}, {0.46f, 0.46f, 0.2f}, color);
    // The pack's back is 0.1 behind its centre, so these tubes are half sunk in it.
    Pair(Tube(), {0.12f, bodyHeight + 0.14f, -bodyRadius - 0.12f}, {0.14f, 0.42f, 0.14f}, color);
}

void SkinKit::ShoulderPads(const Color& color) {
    Pair(Ball(), {bodyRadius, bodyHeight + 0.26f, 0}, {0.28f, 0.16f, 0.3f}, color);
}

// The two on the head differ in size, place and tilt, so they are separate parts and not a Pair.
// Their fixed heights also suit a box head, whose top is at 0.22: both start below it.
void SkinKit::Crystals(const Color& color) {
    Pair(Cone(), {0.3f, bodyHeight + 0.32f, -0.05f}, {0.12f, 0.3f, 0.12f}, color, {0, 0, -30});
    Part(Cone(), head + Vector3(0.06f, 0.34f, 0), {0.13f, 0.34f, 0.13f}, color, {0, 0, -10});
    Part(Cone(), head + Vector3(-0.12f, 0.3f, -0.05f), {0.1f, 0.24f, 0.1f}, color, {0, 0, 20});
}

// The quarter turn about z lays the axle along x. The centre height of 0.15 is the wheel's radius,
// so it touches y = 0. The hub reaches 0.075 from the wheel's middle, past the tyre's side at
// 0.06.
void SkinKit::Wheels() {
    Pair(Tube(), {kWheelSpread, 0.15f, 0}, {0.3f, 0.12f, 0.3f}, kWheelColor, {0, 0, 90});
    Pair(Tube(), {kWheelSpread + 0.065f, 0.15f, 0}, {0.11f, 0.02f, 0.11f}, kHubColor, {0, 0, 90});
}

// Comes last, once the pieces of the skin have gone into the combiner.
std::shared_ptr<engine::Mesh> SkinKit::Finish(const char* name) {
    return combiner.Finish(name);
}
