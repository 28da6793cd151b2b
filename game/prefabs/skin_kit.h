#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_combiner.h"

// The pieces the skins are made of: bodies, faces, hats, ears, tails... each baked into one mesh whose sub-mesh 0
// is the body (painted by the body material, so the palette can repaint it) and sub-mesh 1 the parts of fixed
// colours. Sizes are metres of a character at scale 1: feet at the origin, face towards +z, about 1.35 m tall so
// that it reads at the match camera's distance.
class SkinKit {
  public:
    // A part of this colour is painted with the body.
    static constexpr engine::Color kTint{1, 1, 1, 0};
    // From the centre line to a wheel's middle (metres).
    static constexpr float kWheelSpread = 0.3f;

    enum class EyeStyle { Dots, Big, Goggle, Angry, Happy, Alien, Triangle };

    // Unit primitives: a ball and a box 1 across, a tube and a cone 1 across and 1 high, a ring 1 across whose
    // tube is minor across, a triangular prism.
    static const engine::Mesh& Ball();
    static const engine::Mesh& Box();
    static const engine::Mesh& Tube();
    static const engine::Mesh& Cone();
    static const engine::Mesh& Ring(float minor);
    static const engine::Mesh& Prism3();

    // Adds a unit primitive scaled to size at a position; kTint paints it with the body.
    void Part(const engine::Mesh& mesh, const engine::Vector3& at, const engine::Vector3& size,
              const engine::Color& color, const engine::Vector3& euler = engine::Vector3(0));
    // The same part on both sides: as given at +x and mirrored at -x.
    void Pair(const engine::Mesh& mesh, const engine::Vector3& at, const engine::Vector3& size,
              const engine::Color& color, const engine::Vector3& euler = engine::Vector3(0));

    // The head's centre, the point on the face at (x, y) from it pushed out by out, and the head's side.
    engine::Vector3 Head() const { return head; }
    engine::Vector3 Face(float x, float y, float out) const;
    engine::Vector3 HeadSide(int side) const;

    // Bodies (each sets the head).
    void RoundBody(float scale = 1.0f);
    void TallBody();
    void BoxyBody(bool icy = false);
    void SnowmanBody();
    void PumpkinBody(const engine::Color& color);

    // Faces.
    void Eyes(const engine::Color& pupil, EyeStyle style, const engine::Color& ring = engine::Color::White());
    void Nose(const engine::Color& color, float length, bool round = false);
    void Beak(const engine::Color& color, float length, bool hooked = false);
    void DuckBill(const engine::Color& color);
    void Muzzle(const engine::Color& color, const engine::Color& nose, float size = 0.2f);
    void Snout(const engine::Color& color);
    void Smile(const engine::Color& color, float width, bool jagged = false);
    void Teeth(const engine::Color& color);
    void Whiskers(const engine::Color& color);
    void Moustache(const engine::Color& color);
    void Beard(const engine::Color& color);
    void EyePatch(const engine::Color& color);
    void EyePatches(const engine::Color& color);
    void FrogEyes();
    void NinjaMask(const engine::Color& color);
    void Bandages(const engine::Color& color);

    // Ears, horns and hair.
    void RoundEars(float size, const engine::Color& inner, bool plain = false);
    void PointyEars(float size, const engine::Color& tip);
    void LongEars(const engine::Color& inner);
    void FloppyEars(const engine::Color& color);
    void EarTufts(const engine::Color& color);
    void Horns(const engine::Color& color, float length);
    void Antlers(const engine::Color& color);
    void Antenna(const engine::Color& stalk, const engine::Color& tip);
    void Antennae(const engine::Color& stalk, const engine::Color& tip);
    void Mane(const engine::Color& color);
    void RainbowMane();
    void ClownHair(const engine::Color& color);
    void Fur(const engine::Color& color);
    void Sprout(const engine::Color& color);

    // Headwear.
    void Cap(const engine::Color& color, const engine::Color& peak);
    void Beanie(const engine::Color& color, const engine::Color& pompom);
    void ChefHat(const engine::Color& color);
    void SantaHat(const engine::Color& color, const engine::Color& trim);
    void WizardHat(const engine::Color& color, const engine::Color& star);
    void CowboyHat(const engine::Color& color, const engine::Color& band);
    void Bicorne(const engine::Color& color, const engine::Color& mark);
    void Crown(const engine::Color& gold, const engine::Color& jewel);
    void Halo(const engine::Color& color);
    void Headband(const engine::Color& color, bool tails = false);
    void Helmet(const engine::Color& metal, const engine::Color& slit);
    void Plume(const engine::Color& color);
    void VikingHelmet(const engine::Color& metal, const engine::Color& horn);
    void Kabuto(const engine::Color& color, const engine::Color& crest);
    void SpaceHelmet(const engine::Color& shell, const engine::Color& glass, const engine::Color& rim);
    void DiverHelmet(const engine::Color& brass, const engine::Color& glass);
    void Screen(const engine::Color& screen, const engine::Color& eyes);
    void Visor(const engine::Color& color);
    void EggShell(const engine::Color& color);

    // Body pieces.
    void Belly(const engine::Color& color);
    void Buttons(const engine::Color& color, int count, bool big = false);
    void Scarf(const engine::Color& color, bool knotOnly = false);
    void Sticks(const engine::Color& color);
    void Mittens(const engine::Color& color, bool boxy = false, bool furry = false);
    void Paws();
    void Flippers();
    void Feet(const engine::Color& color, bool webbed = false);
    void Tail(const engine::Color& color, float length, bool tinted = false, bool thin = false);
    void PuffTail(const engine::Color& color);
    void Wings(const engine::Color& color, bool feathered = false);
    void Spikes(const engine::Color& color);
    void Cape(const engine::Color& color);
    void Backpack(const engine::Color& color);
    void ShoulderPads(const engine::Color& color);
    void Crystals(const engine::Color& color);
    void Wheels();

    std::shared_ptr<engine::Mesh> Finish(const char* name);

  private:
    // The mesh a part of this size is drawn with: a small ball takes fewer faces.
    static const engine::Mesh& Detailed(const engine::Mesh& mesh, const engine::Vector3& size);

    engine::MeshCombiner combiner{2};
    engine::Vector3 head{0, 1.06f, 0};
    float headRadius = 0.3f;
    float bodyRadius = 0.39f;
    float bodyHeight = 0.5f;
};
