/*
 * Builds the character skins from a table whose rows pair a name and a body colour with a function
 * that assembles the shape from kit pieces. All turns the rows into prefabs once, and Register
 * hands them to the prefab registry. Calling a prefab runs Build, which makes the game object and
 * takes its mesh from BakedMesh; that runs the row's function on first use and reuses the result
 * afterwards. A skin's instances thus share one shape but have materials of their own. A new skin
 * needs a function and a row.
 */
#include "game/prefabs/skin_prefabs.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/prefab_registry.h"
#include "game/prefabs/skin_kit.h"
#include "match/actors/model.h"

namespace SkinPrefabs {
namespace {

using engine::Color;
using engine::Vector3;
using K = SkinKit;

// Colours the skins share (linear RGB).
constexpr Color kWhite{0.97f, 0.98f, 1.0f, 1};
constexpr Color kBlack{0.1f, 0.1f, 0.13f, 1};
constexpr Color kCoal{0.16f, 0.16f, 0.2f, 1};
constexpr Color kCarrot{1.0f, 0.5f, 0.1f, 1};
constexpr Color kRed{0.88f, 0.16f, 0.18f, 1};
constexpr Color kDarkRed{0.55f, 0.08f, 0.1f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.18f, 1};
constexpr Color kSilver{0.78f, 0.82f, 0.88f, 1};
constexpr Color kSteel{0.5f, 0.55f, 0.62f, 1};
constexpr Color kBrown{0.5f, 0.31f, 0.17f, 1};
constexpr Color kDarkBrown{0.3f, 0.18f, 0.1f, 1};
constexpr Color kTan{0.93f, 0.78f, 0.58f, 1};
constexpr Color kPink{1.0f, 0.62f, 0.72f, 1};
constexpr Color kYellow{1.0f, 0.84f, 0.2f, 1};
constexpr Color kGreen{0.32f, 0.72f, 0.32f, 1};
constexpr Color kLeaf{0.2f, 0.55f, 0.2f, 1};
constexpr Color kSky{0.45f, 0.75f, 1.0f, 1};
constexpr Color kNavy{0.16f, 0.22f, 0.45f, 1};
constexpr Color kPurple{0.45f, 0.28f, 0.75f, 1};
constexpr Color kIce{0.7f, 0.9f, 1.0f, 1};

// Wheel tracks a finger wide per unit of body scale (metres), so that they read at the match camera's distance.
constexpr float kTrailWidth = 0.16f;

// A skin as authored: the colour of its body (the part the palette may repaint), whether the palette repaints it,
// and the parts that make its silhouette.
struct Look {
    // Names the prefab and the root object and is the key of the baked mesh, so it must be unique:
    // two rows with one name would both wear the mesh of whichever was built first.
    const char* name;
    // Goes into the first material, not into the mesh, so the dress function never sees it. It
    // also paints the body of a skin the palette leaves alone.
    Color body;
    // Becomes the model's body material index: true gives 0, the body's material, and false gives
    // -1, which is no material's index.
    bool colourable;
    // Has to start with a body, because that sets the head the later pieces are placed from, and
    // leaves Wheels and Finish to BakedMesh. It runs once per skin, not per instance, so it can't
    // make one instance differ from another.
    void (*dress)(K&);
};

// ---- The catalogue's characters, plainest first. ----

void Snowman(K& k) {
    k.SnowmanBody();
    k.Eyes(kCoal, SkinKit::EyeStyle::Dots);
    k.Nose(kCarrot, 0.22f);
    k.Buttons(kCoal, 3);
    k.Sticks(kBrown);
    k.Scarf(kRed);
}

void Penguin(K& k) {
    k.TallBody();
    k.Belly(kWhite);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Beak(kYellow, 0.14f);
    k.Flippers();
    k.Feet(kCarrot);
}

void Bear(K& k) {
    k.RoundBody();
    k.RoundEars(0.2f, kTan);
    k.Muzzle(kTan, kBlack);
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Paws();
}

// The tournament's second prize: a polar bear in a champion's scarf.
void PolarBear(K& k) {
    k.RoundBody();
    k.RoundEars(0.18f, kPink);
    k.Muzzle(kWhite, kBlack, 0.24f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Scarf(kGold);
    k.Paws();
}

void Fox(K& k) {
    k.RoundBody();
    k.PointyEars(0.28f, kBlack);
    k.Muzzle(kWhite, kBlack, 0.22f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Tail(kWhite, 0.34f);
    k.Paws();
}

void Bunny(K& k) {
    k.RoundBody();
    k.LongEars(kPink);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    // The nose sits on the centre line, 4 cm below the head's centre and pushed 2 cm out. Face
    // reads the head at the moment of the call, so a part placed this way must come after the
    // body.
    k.Part(K::Ball(), k.Face(0.0f, -0.04f, 0.02f), {0.09f, 0.07f, 0.06f}, kPink);
    k.Teeth(kWhite);
    k.Paws();
    k.PuffTail(kWhite);
}

void Cat(K& k) {
    k.RoundBody();
    k.PointyEars(0.2f, kPink);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Whiskers(kCoal);
    k.Part(K::Ball(), k.Face(0.0f, -0.05f, 0.02f), {0.07f, 0.05f, 0.05f}, kPink);
    // kTint is a marker rather than a colour: the tail joins the body's sub-mesh and changes with
    // it when the palette repaints the cat.
    k.Tail(K::kTint, 0.26f, true);
    k.Paws();
}

void Duck(K& k) {
    k.TallBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.DuckBill(kCarrot);
    k.Flippers();
    k.Feet(kCarrot);
    k.Cap(kSky, kWhite);
}

void Pig(K& k) {
    k.RoundBody();
    // The quarter turn about x lays the upright tube along z, so its height of 0.1 becomes the
    // depth of the snout and its z size of 0.17 the height. Centred 0.04 out, the snout ends about
    // 0.09 from the face.
    k.Part(K::Tube(), k.Face(0.0f, -0.04f, 0.04f), {0.22f, 0.1f, 0.17f}, kPink, {90, 0, 0});
    // At 0.1 out and 0.03 deep, the nostrils reach from about 0.085 to 0.115, so they start inside
    // the snout's end at 0.09 and stand out in front of it.
    k.Part(K::Ball(), k.Face(-0.04f, -0.04f, 0.1f), {0.04f, 0.06f, 0.03f}, kDarkRed);
    k.Part(K::Ball(), k.Face(0.04f, -0.04f, 0.1f), {0.04f, 0.06f, 0.03f}, kDarkRed);
    k.FloppyEars(K::kTint);
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Paws();
}

void Frog(K& k) {
    k.RoundBody(0.9f);
    k.FrogEyes();
    k.Smile(kDarkRed, 0.3f);
    k.Feet(K::kTint, true);
    k.Paws();
}

void Mouse(K& k) {
    k.RoundBody();
    k.RoundEars(0.3f, kPink);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Nose(kPink, 0.08f, true);
    k.Whiskers(kCoal);
    k.Tail(kPink, 0.4f, true, true);
    k.Paws();
}

void Chef(K& k) {
    k.SnowmanBody();
    k.Eyes(kCoal, SkinKit::EyeStyle::Dots);
    k.Moustache(kDarkBrown);
    k.ChefHat(kWhite);
    k.Scarf(kRed, true);
    k.Mittens(kWhite);
}

void Beanie(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Smile(kDarkRed, 0.16f);
    k.Beanie(kPurple, kWhite);
    k.Scarf(kPurple);
    k.Mittens(kPurple);
}

void Runner(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Smile(kDarkRed, 0.16f);
    k.Headband(kRed);
    k.Part(K::Box(), {0, 0.56f, 0.37f}, {0.3f, 0.24f, 0.04f}, kWhite);  // the race number
    // The white plate ends at z 0.39 (0.37 plus half of 0.04) and this bar at 0.40, so the bar
    // shows in front. If the two ended at the same depth, their surfaces would flicker against
    // each other.
    k.Part(K::Box(), {0, 0.56f, 0.39f}, {0.04f, 0.14f, 0.02f}, kBlack);
    k.Feet(kRed);
    k.Mittens(kWhite);
}

void Owl(K& k) {
    k.TallBody();
    k.Belly(kTan);
    k.Eyes(kBlack, SkinKit::EyeStyle::Goggle, kYellow);
    k.Beak(kYellow, 0.1f, true);
    k.EarTufts(K::kTint);
    k.Flippers();
}

void Panda(K& k) {
    k.RoundBody();
    k.RoundEars(0.2f, kBlack, true);
    k.EyePatches(kBlack);
    k.Muzzle(kWhite, kBlack, 0.16f);
    k.Mittens(kBlack);
    // This position is measured from the feet, not from the head, and the flattened ball covers
    // heights from 0.58 to 0.74.
    k.Part(K::Ball(), {0, 0.66f, 0}, {0.8f, 0.16f, 0.72f}, kBlack);  // the black band over the shoulders
}

void Robot(K& k) {
    k.BoxyBody();
    k.Screen(kCoal, kSky);
    k.Antenna(kSteel, kRed);
    // Turned a quarter about z, the tube's height of 0.06 runs sideways, which leaves a disc 0.16
    // across on each side of the head.
    k.Part(K::Tube(), k.HeadSide(1), {0.16f, 0.06f, 0.16f}, kRed, {0, 0, 90});
    k.Part(K::Tube(), k.HeadSide(-1), {0.16f, 0.06f, 0.16f}, kRed, {0, 0, 90});
    // Plates on the boxy body sit at z 0.29, while those on the round bodies are at 0.36 to 0.39.
    // The numbers are written by hand, so they must be changed along with the depth of the body
    // they lie on.
    k.Part(K::Box(), {0, 0.46f, 0.29f}, {0.3f, 0.2f, 0.04f}, kSky);
    k.Mittens(kSteel, true);
}

void Pirate(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.EyePatch(kBlack);
    k.Bicorne(kBlack, kWhite);
    k.Moustache(kBlack);
    k.Scarf(kRed);
    k.Mittens(kBrown);
}

void Cowboy(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Smile(kDarkRed, 0.16f);
    k.CowboyHat(kBrown, kDarkBrown);
    k.Scarf(kRed, true);
    k.Mittens(kTan);
}

void Chick(K& k) {
    k.RoundBody(0.95f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Beak(kCarrot, 0.1f);
    k.EggShell(kWhite);
    k.Sprout(K::kTint);
    k.Flippers();
}

void Knight(K& k) {
    k.RoundBody();
    k.Helmet(kSilver, kCoal);
    k.Plume(kRed);
    k.Part(K::Box(), {0, 0.56f, 0.36f}, {0.3f, 0.3f, 0.06f}, kRed);  // the tabard
    // The two gold bars form a cross. Both end at z 0.40, a centimetre in front of the tabard's
    // 0.39; they overlap at the same depth, which doesn't show because they have the same colour.
    k.Part(K::Box(), {0, 0.56f, 0.39f}, {0.06f, 0.24f, 0.02f}, kGold);
    k.Part(K::Box(), {0, 0.6f, 0.39f}, {0.2f, 0.06f, 0.02f}, kGold);
    k.Mittens(kSteel, true);
}

void Wizard(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Beard(kWhite);
    k.WizardHat(kNavy, kGold);
    k.Mittens(kNavy);
}

void Reindeer(K& k) {
    k.RoundBody();
    k.Antlers(kDarkBrown);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Nose(kRed, 0.13f, true);
    k.PointyEars(0.14f, kTan);
    k.Scarf(kGreen);
    k.Paws();
}

void Dragon(K& k) {
    k.RoundBody();
    k.Horns(kTan, 0.22f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Snout(K::kTint);
    k.Spikes(kYellow);
    k.Wings(kYellow);
    k.Tail(K::kTint, 0.36f, true);
    k.Paws();
}

void Yeti(K& k) {
    k.RoundBody(1.08f);
    k.Fur(K::kTint);
    k.Horns(kTan, 0.16f);
    // The centre is sunk 2 cm into the head, but half the depth of 0.16 still brings the middle of
    // the face about 6 cm out.
    k.Part(K::Ball(), k.Face(0, -0.02f, -0.02f), {0.36f, 0.3f, 0.16f}, kSky);  // the bare face
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Teeth(kWhite);
    k.Mittens(K::kTint, false, true);
}

void Lion(K& k) {
    k.RoundBody();
    k.Mane(kBrown);
    k.RoundEars(0.16f, kTan);
    k.Muzzle(kTan, kDarkBrown, 0.2f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Tail(kBrown, 0.32f, true);
    k.Paws();
}

void Astronaut(K& k) {
    k.RoundBody();
    k.SpaceHelmet(kWhite, kNavy, kGold);
    k.Backpack(kSilver);
    k.Part(K::Box(), {0, 0.56f, 0.37f}, {0.24f, 0.16f, 0.04f}, kSky);  // the chest panel
    // Its centre lies on the panel's front at z 0.39, so half of the lamp is sunk and the other
    // half stands out.
    k.Part(K::Ball(), {-0.06f, 0.56f, 0.39f}, {0.05f, 0.05f, 0.03f}, kRed);
    k.Mittens(kSilver, true);
}

void Devil(K& k) {
    k.RoundBody();
    k.Horns(kBlack, 0.2f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Angry);
    k.Smile(kBlack, 0.2f);
    k.Tail(kBlack, 0.34f, true, true);
    // The turn of -90 about x points the cone backwards, from z -0.76 to its tip at -0.92. This
    // place is fixed, so it won't follow a change to the tail's length above.
    k.Part(K::Cone(), {0, 0.5f, -0.84f}, {0.14f, 0.16f, 0.08f}, kBlack, {-90, 0, 0});  // the tail's tip
    k.Mittens(kBlack);
}

void Mecha(K& k) {
    k.BoxyBody();
    k.Visor(kRed);
    // Measured from the head's centre, so it moves with the head. It is narrow across and long
    // from front to back, and covers 0.18 to 0.34 above that centre.
    k.Part(K::Box(), k.Head() + Vector3(0, 0.26f, 0), {0.08f, 0.16f, 0.32f}, kGold);  // the crest
    k.ShoulderPads(kGold);
    k.Part(K::Prism3(), {0, 0.5f, 0.29f}, {0.2f, 0.04f, 0.2f}, kSky, {90, 0, 0});
    k.Mittens(kGold, true);
}

void Ninja(K& k) {
    k.RoundBody();
    k.NinjaMask(kCoal);
    k.Eyes(kBlack, SkinKit::EyeStyle::Angry);
    k.Headband(kRed, true);
    // The ring's thickness is scaled by the size as well: 0.14 times the height scale of 0.6 gives
    // a band about 0.084 high. To change the belt's height without its girth, change the middle
    // number or the ring's argument.
    k.Part(K::Ring(0.14f), {0, 0.52f, 0}, {0.8f, 0.6f, 0.78f}, kRed);  // the belt
    k.Mittens(kCoal);
}

void Santa(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Nose(kPink, 0.1f, true);
    k.Beard(kWhite);
    k.SantaHat(kRed, kWhite);
    k.Part(K::Ring(0.14f), {0, 0.44f, 0}, {0.78f, 0.7f, 0.76f}, kBlack);  // the belt
    // The belt reaches about z 0.38, half of its 0.76, and the buckle ends at 0.41, so the buckle
    // stays in front.
    k.Part(K::Box(), {0, 0.44f, 0.39f}, {0.14f, 0.12f, 0.04f}, kGold);
    k.Buttons(kWhite, 2);
    k.Mittens(kBlack);
}

void Alien(K& k) {
    k.RoundBody(0.95f);
    k.Eyes(kBlack, SkinKit::EyeStyle::Alien);
    k.Antennae(K::kTint, kYellow);
    k.Smile(kBlack, 0.12f);
    // Wider than the belts at a full metre across, and 0.2 times 0.5, or 0.1, high.
    k.Part(K::Ring(0.2f), {0, 0.5f, 0}, {1.0f, 0.5f, 0.96f}, kSilver);  // the saucer ring round the waist
    k.Mittens(K::kTint);
}

void Angel(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Happy);
    k.Smile(kDarkRed, 0.14f);
    k.Halo(kGold);
    k.Wings(kWhite, true);
    k.Mittens(kWhite);
}

void Pumpkin(K& k) {
    k.PumpkinBody(kCarrot);
    k.Eyes(kYellow, SkinKit::EyeStyle::Triangle);
    k.Smile(kYellow, 0.24f, true);
    k.Part(K::Tube(), k.Head() + Vector3(0, 0.32f, 0), {0.08f, 0.14f, 0.08f}, kLeaf);
    // The leaf runs sideways from about 0.02 to 0.18 off the centre line, starting inside the
    // stem, and the turn of -20 about z makes its outer end droop.
    k.Part(K::Ball(), k.Head() + Vector3(0.1f, 0.32f, 0), {0.16f, 0.04f, 0.1f}, kGreen, {0, 0, -20});
    k.Mittens(kLeaf);
}

void Diver(K& k) {
    k.RoundBody();
    k.DiverHelmet(kGold, kSky);
    k.Backpack(kSteel);
    k.Part(K::Ring(0.3f), {0, 0.86f, 0}, {0.6f, 0.24f, 0.56f}, kGold);  // the collar
    k.Mittens(kDarkBrown, true);
}

void Unicorn(K& k) {
    k.RoundBody();
    // A positive turn about x leans the tip forwards, towards the face's side.
    k.Part(K::Cone(), k.Head() + Vector3(0, 0.34f, 0.14f), {0.1f, 0.32f, 0.1f}, kGold, {25, 0, 0});
    k.PointyEars(0.16f, kPink);
    k.RainbowMane();
    k.Eyes(kBlack, SkinKit::EyeStyle::Happy);
    k.Muzzle(kPink, kDarkRed, 0.18f);
    k.Paws();
}

void Mummy(K& k) {
    k.TallBody();
    k.Bandages(kTan);
    k.Eyes(kBlack, SkinKit::EyeStyle::Big);
    k.Mittens(kTan);
}

void Clown(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Happy);
    k.Nose(kRed, 0.14f, true);
    k.Smile(kRed, 0.26f);
    k.ClownHair(kSky);
    k.Buttons(kYellow, 3, true);
    k.Part(K::Ring(0.4f), {0, 0.86f, 0}, {0.62f, 0.2f, 0.58f}, kYellow);  // the ruff
    k.Mittens(kWhite);
}

void Viking(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Dots);
    k.Beard(kCarrot);
    k.VikingHelmet(kSteel, kWhite);
    k.Mittens(kBrown);
}

void IceGolem(K& k) {
    k.BoxyBody(true);
    k.Crystals(kSky);
    k.Eyes(kNavy, SkinKit::EyeStyle::Angry);
    k.Part(K::Box(), {0, 0.5f, 0.29f}, {0.28f, 0.06f, 0.04f}, kNavy);
    k.Mittens(kIce, true, true);
}

void GoldKnight(K& k) {
    // Takes over the whole knight, body included, so a change to Knight shows here too. The body's
    // gold comes from this skin's own row in the table, and the mesh is baked separately under its
    // own name.
    Knight(k);
    k.Part(K::Ring(0.25f), {0, 0.86f, 0}, {0.58f, 0.18f, 0.54f}, kGold);  // the golden collar
    k.Cape(kPurple);
}

void Champion(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Happy);
    k.Smile(kDarkRed, 0.16f);
    k.Crown(kGold, kRed);
    k.Cape(kRed);
    // Turned to face forwards, the tube is a disc 0.14 across and only 0.03 thick.
    k.Part(K::Tube(), {0, 0.58f, 0.37f}, {0.14f, 0.03f, 0.14f}, kGold, {90, 0, 0});  // the medal
    k.Mittens(kWhite);
}

void Samurai(K& k) {
    k.RoundBody();
    k.Eyes(kBlack, SkinKit::EyeStyle::Angry);
    k.Kabuto(kDarkRed, kGold);
    k.ShoulderPads(kDarkRed);
    k.Part(K::Ring(0.14f), {0, 0.52f, 0}, {0.8f, 0.6f, 0.78f}, kGold);  // the sash
    k.Mittens(kCoal);
}

// In catalogue order; the first is the default skin.
const Look kLooks[] = {
    {"Snowman", kWhite, true, Snowman},
    {"Penguin", kNavy, true, Penguin},
    {"Bear", kBrown, true, Bear},
    {"Fox", {0.98f, 0.52f, 0.18f, 1}, true, Fox},
    {"Bunny", kWhite, true, Bunny},
    {"Cat", {0.55f, 0.55f, 0.6f, 1}, true, Cat},
    {"Duck", kYellow, true, Duck},
    {"Pig", kPink, true, Pig},
    {"Frog", kGreen, true, Frog},
    {"Mouse", {0.7f, 0.7f, 0.74f, 1}, true, Mouse},
    {"Chef", kWhite, true, Chef},
    {"Beanie", {0.98f, 0.85f, 0.72f, 1}, true, Beanie},
    {"Runner", {0.3f, 0.6f, 0.95f, 1}, true, Runner},
    {"Owl", kBrown, true, Owl},
    {"Panda", kWhite, true, Panda},
    {"Robot", kSilver, false, Robot},
    {"Pirate", {0.98f, 0.85f, 0.72f, 1}, true, Pirate},
    {"Cowboy", {0.98f, 0.85f, 0.72f, 1}, true, Cowboy},
    {"Chick", kYellow, true, Chick},
    {"Knight", kSilver, false, Knight},
    {"Wizard", kPurple, true, Wizard},
    {"Reindeer", kBrown, true, Reindeer},
    {"Dragon", {0.3f, 0.7f, 0.35f, 1}, true, Dragon},
    {"Yeti", kWhite, true, Yeti},
    {"Lion", kYellow, true, Lion},
    {"Astronaut", kWhite, false, Astronaut},
    {"Devil", kRed, true, Devil},
    {"Mecha", {0.3f, 0.35f, 0.5f, 1}, false, Mecha},
    {"Ninja", kCoal, true, Ninja},
    {"Santa", kRed, true, Santa},
    {"Alien", {0.55f, 0.9f, 0.45f, 1}, true, Alien},
    {"Angel", kWhite, true, Angel},
    {"Pumpkin", kCarrot, true, Pumpkin},
    {"Diver", {0.3f, 0.45f, 0.6f, 1}, false, Diver},
    {"Unicorn", kWhite, true, Unicorn},
    {"Mummy", {0.92f, 0.88f, 0.78f, 1}, true, Mummy},
    {"Clown", kWhite, true, Clown},
    {"Viking", {0.98f, 0.85f, 0.72f, 1}, true, Viking},
    {"IceGolem", kIce, false, IceGolem},
    {"GoldKnight", kGold, true, GoldKnight},
    {"Champion", {0.98f, 0.85f, 0.72f, 1}, true, Champion},
    {"Samurai", {0.98f, 0.85f, 0.72f, 1}, false, Samurai},
    {"PolarBear", {0.95f, 0.95f, 0.9f, 1}, true, PolarBear},
};

// The model's mesh is baked once per skin and shared by every instance; only the materials are an instance's own.
std::shared_ptr<engine::Mesh> BakedMesh(const Look& look) {
    // Meshes stay here until the program ends, even when no instance wears them. Nothing locks the
    // map, so calls must not run at the same time.
    static std::map<std::string, std::shared_ptr<engine::Mesh>> baked;
    // The first request for a name inserts an empty pointer. Holding it by reference lets the
    // assignment below fill the map's own entry, so the next call finds the mesh.
    auto& mesh = baked[look.name];
    if (!mesh) {
        SkinKit kit;
        look.dress(kit);
        // Every skin gets its wheels here, after its own parts and before Finish makes the mesh,
        // so a dress function that added them too would double them.
        kit.Wheels();
        mesh = kit.Finish(look.name);
    }
    return mesh;
}

// Makes a new instance under the parent on each call. Only the first call for a skin pays for the
// baking.
engine::GameObject& Build(const Look& look, engine::Transform* parent) {
    auto& root = engine::GameObject::Create(look.name, parent);
    auto& model = root.AddComponent<Model>();
    // The body's material comes first among the renderer's materials, so that it is the one the match tints.
    model.bodyMaterialIndex = look.colourable ? 0 : -1;
    model.trailWidth = kTrailWidth;
    // Other instances of the skin hold this same mesh, so editing it through one of them would
    // change them all.
    root.AddComponent<engine::MeshFilter>(BakedMesh(look));
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    // The order must match the sub-meshes: the body first, the parts of fixed colours second. The
    // second material is plain white for every skin, so the colours of those parts have to come
    // from the mesh. Both are created anew here, so tinting one character leaves the others as
    // they are.
    renderer.SetSharedMaterials({engine::Material::Create(engine::ShaderKind::Lit, look.body),
                                 engine::Material::Create(engine::ShaderKind::Lit, engine::Color::White())});
    // Steps from -1 straight to 1, so the left anchor is always first in the model's list and the
    // right one second.
    for (int side = -1; side <= 1; side += 2) {
        // The trail starts where the wheel meets the snow.
        auto& anchor = engine::GameObject::Create(side < 0 ? "TrailAnchorL" : "TrailAnchorR", &root.transform());
        // Gives x -0.3 for the left and 0.3 for the right, 2 cm above the ground the feet stand
        // on. The position is local to the root, so the anchors move, turn and scale with the
        // character.
        anchor.transform().SetLocalPosition(Vector3(static_cast<float>(side) * SkinKit::kWheelSpread, 0.02f, 0));
        model.trailAnchors.emplace_back(&anchor.transform());
    }
    return root;
}

}  // namespace

// The list is built on the first call and keeps the table's order, so front() is the default skin.
// The returned reference stays valid for the rest of the program.
const std::vector<Skin>& All() {
    static const std::vector<Skin> skins = [] {
        std::vector<Skin> list;
        for (const Look& look : kLooks) {
            // The lambda keeps a reference to the table's row, which is sound because the table
            // lives as long as the program; looping over copies would leave it dangling. The
            // return type is spelled out because a deduced one would drop the reference and try to
            // return a copy of the object.
            list.push_back(
                {look.name, [&look](engine::Transform* parent) -> engine::GameObject& { return Build(look, parent); }});
        }
        return list;
    }();
    return skins;
}

// Has to run before a skin is looked up by name. It bakes no mesh: that waits until a prefab is
// first called.
void Register() {
    for (const Skin& skin : All())
        engine::PrefabRegistry::Register(skin.name, skin.prefab);
}

}  // namespace SkinPrefabs
