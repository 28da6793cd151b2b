/*
 * Runs real frames through the renderer against a backend that writes down what it is asked to do,
 * and checks the cameras' screen math on a fixed 200x100 screen. A typical test builds cameras and
 * meshes, makes the renderer over the fixture's scene and the recording backend, adds it to the
 * loop and steps one frame. It then compares the whole log with a list of calls, so a missing,
 * extra or reordered call fails, and reads the counts from the renderer's stats. The platform
 * values and the installed canvas drawer are shared by the whole process, so tests that change
 * them put them back. One further test covers textures that are painted only when their pixels are
 * asked for.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/skybox.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

// Writes down what the renderer asked of it.
class RecordingBackend : public RenderBackend {
  public:
    // One string per call in the order received. Nothing empties it between frames, so a test that
    // compares more than one frame clears it itself.
    std::vector<std::string> calls;
    // Off, the recorder stands for a headless backend and the renderer leaves the sky out. Tests
    // that expect a backdrop turn it on before the frame.
    bool pixels = false;
    // Must be on for a camera's image effects to run; otherwise the camera draws straight to its
    // target.
    bool effects = false;
    bool DrawsPixels() const override { return pixels; }
    bool SupportsImageEffects() const override { return effects; }
    // A null destination stands for the screen, as in SetTarget.
    void DrawFullscreenPass(const Texture&, const RenderTexture* destination, const EffectMaterial*) override {
        calls.push_back(destination ? "pass into texture" : "pass onto screen");
    }
    // Logged under its own word, so a sky face can be told from an ordinary mesh in the expected
    // lists.
    void DrawBackdrop(const Mesh&, int submesh, const Material& m, const Matrix4&, const LightParams&) override {
        calls.push_back("backdrop " + m.name + " " + std::to_string(submesh));
    }
    void BeginFrame(int w, int h) override { calls.push_back("begin " + std::to_string(w) + "x" + std::to_string(h)); }
    void SetTarget(const RenderTexture* t) override { calls.push_back(t ? "target texture" : "target screen"); }
    // Left out of the log, so the expected lists hold no entry for a change of view.
    void SetView(const ViewParams&) override {}
    void Clear(bool color, const Color&, bool depth) override {
        calls.push_back(std::string("clear") + (color ? " color" : "") + (depth ? " depth" : ""));
    }
    void DrawMesh(const Mesh&, int submesh, const Material& m, const Matrix4&, const LightParams&) override {
        calls.push_back("mesh " + m.name + " " + std::to_string(submesh));
    }
    // Three indices make a triangle, so a batch of 12 indices is logged as "vertices 4".
    void DrawVertices(const UIVertex*, size_t, const uint32_t*, size_t indices, const Texture*, BlendMode, bool,
                      const Matrix4&) override {
        calls.push_back("vertices " + std::to_string(indices / 3));
    }
    void EndFrame() override { calls.push_back("end"); }
};

// The name is what the recorder logs, so it identifies a surface in the expected lists; the number
// after it is the submesh.
std::shared_ptr<Material> Named(const std::string& name, ShaderKind kind = ShaderKind::Lit) {
    auto m = Material::Create(kind);
    m->name = name;
    return m;
}

class RenderSystemTest : public ::testing::Test {
  protected:
    // The screen size has to be in place before a camera projects or a frame begins: 200x100 gives
    // the 2:1 aspect behind the numbers in the tests and the "begin 200x100" in the logs.
    void SetUp() override {
        Platform::Reset();
        Platform::Values().screenWidth = 200;
        Platform::Values().screenHeight = 100;
    }
    // Platform values are global, so a size changed inside a test must not reach the next one.
    void TearDown() override { Platform::Reset(); }

    Camera& MakeCamera(const Vector3& at, const std::string& name = "Camera") {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        return object.AddComponent<Camera>();
    }

    // Declared before the loop, which is constructed from it; members are destroyed in reverse, so
    // the scene also outlives the loop.
    Scene scene;
    Loop loop{scene};
};

TEST_F(RenderSystemTest, WorldToScreenPointFollowsThePerspectiveOfTheCamera) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.fieldOfView = 90;
    // At 10 units the view is 20 high and, at a 2:1 aspect, 40 wide.
    Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // A point on the camera's axis lands in the middle of the screen, and z is the distance in
    // front of the camera, not a 0..1 depth.
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-3);
    // Half the view is 20 wide and 10 high here, so x is 100 + 10/20 * 100 = 150 and y is 50 +
    // 5/10 * 50 = 75.
    Vector3 right = camera.WorldToScreenPoint({10, 5, 0});
    EXPECT_NEAR(right.x, 150, 1e-3);
    EXPECT_NEAR(right.y, 75, 1e-3);
    // And back again.
    Vector3 world = camera.ScreenToWorldPoint({150, 75, 10});
    EXPECT_NEAR(world.x, 10, 1e-3);
    EXPECT_NEAR(world.y, 5, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
    Ray ray = camera.ScreenPointToRay({100, 50, 0});
    EXPECT_NEAR(ray.direction.z, 1, 1e-5);
}

TEST_F(RenderSystemTest, WorldToScreenPointOfATurnedOrthographicCamera) {
    Camera& camera = MakeCamera({0, 10, 0});
    camera.transform().SetEulerAngles({90, 0, 0});  // looking straight down, screen up is world +z
    camera.orthographic = true;
    // Half the height of the view in world units: 10 high and, at 2:1, 20 wide, whatever the
    // distance.
    camera.orthographicSize = 5;
    Vector3 p = camera.WorldToScreenPoint({5, 0, 2.5f});
    EXPECT_NEAR(p.x, 150, 1e-3);  // half the width (10 units) to the right
    // World z 2.5 is half of the 5 units above the middle, so y is 50 + 2.5/5 * 50 = 75. The depth
    // of 10 is the camera's height over the point.
    EXPECT_NEAR(p.y, 75, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-3);
    Vector3 back = camera.ScreenToWorldPoint(p);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    EXPECT_NEAR(back.z, 2.5f, 1e-3);
}

TEST_F(RenderSystemTest, ACameraProjectsFromWhereItIsNowAfterItOrItsViewChanges) {
    GameObject& rig = GameObject::Create("Rig");
    Camera& camera = MakeCamera({0, 0, -10});
    camera.transform().SetParent(&rig.transform());
    camera.fieldOfView = 90;
    // Projects once before anything changes, so a matrix kept from this call and not refreshed
    // would show up as a wrong point in the cases below.
    ASSERT_NEAR(camera.WorldToScreenPoint({10, 5, 0}).x, 150, 1e-3);
    // Each change in turn, on top of those before it.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 point;
        Vector3 expected;
    };
    // The order matters, since the expected points add up the earlier changes. Once the camera is
    // at (10, 5, -10), moving the parent by -10 in z carries it to (10, 5, -20), so the same point
    // stays centred but its depth grows from 10 to 20.
    const Case cases[] = {
        {"the camera moves",
         [&] {
             camera.transform().SetPosition({10, 5, -10});
         },
         {10, 5, 0},
         {100, 50, 10}},
        {"its parent moves",
         [&] {
             rig.transform().SetPosition({0, 0, -10});
         },
         {10, 5, 0},
         {100, 50, 20}},
        // The camera swings round the parent to (-10, 5, 0) and looks down -z.
        {"its parent turns",
         [&] {
             rig.transform().SetEulerAngles({0, 180, 0});
         },
         {-10, 5, -10},
         {100, 50, 10}},
        // Half the view's height at 20 units is now 10.
        {"the field of view narrows", [&] { camera.fieldOfView = 53.130102f; }, {-10, 15, -20}, {100, 100, 20}},
        // 5 units to the camera's right, half the width at 20 units is 10 too.
        {"the screen gets square", [&] { Platform::Values().screenWidth = 100; }, {-15, 15, -20}, {75, 100, 20}},
    };
    for (const Case& c : cases) {
        // Nothing is undone between cases, so leaving one out or moving it changes what the later
        // ones should give.
        c.apply();
        const Vector3 p = camera.WorldToScreenPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-2) << c.change;
        EXPECT_NEAR(p.y, c.expected.y, 1e-2) << c.change;
        EXPECT_NEAR(p.z, c.expected.z, 1e-2) << c.change;
    }
}

TEST_F(RenderSystemTest, CamerasDrawTheLayersOfTheirMaskAndOneCallPerSubMesh) {
    // Clears bit 8 alone, so the camera sees every layer but 8, the one the "Hidden" sphere is put
    // on below.
    MakeCamera({0, 0, -10}).cullingMask = ~(1u << 8);
    auto twoParts = Meshes::Box();
    // Gives the box a second submesh with the same triangles as the first, which is enough to get
    // a second draw call.
    twoParts->SetTriangles(twoParts->GetTriangles(0), 1);
    GameObject& box = CreateMeshObject("Box", twoParts, Named("body"));
    // Materials pair with submeshes by position: "body" draws submesh 0 and "trim" submesh 1.
    box.GetComponent<MeshRenderer>()->SetSharedMaterials({Named("body"), Named("trim")});
    CreateMeshObject("Ball", Meshes::Sphere(), Named("ball"));
    CreateMeshObject("Hidden", Meshes::Sphere(), Named("hidden")).SetLayer(8);

    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);

    // The last "target screen" is not a camera's: the renderer goes back to the screen after the
    // cameras, ahead of the overlay canvases.
    std::vector<std::string> expected = {"begin 200x100", "target screen", "clear color depth", "mesh body 0",
                                         "mesh trim 1",   "mesh ball 0",   "target screen",     "end"};
    EXPECT_EQ(backend.calls, expected);
    // Two parts of the box and the ball. The hidden sphere adds nothing, and with no canvases or
    // effects the total below is the same.
    EXPECT_EQ(renderer.stats().meshDrawCalls, 3);
    EXPECT_EQ(renderer.stats().drawCalls, 3);
}

TEST_F(RenderSystemTest, TextureCamerasDrawFirstAndTransparentSurfacesFromBackToFront) {
    Camera& screen = MakeCamera({0, 0, -10}, "Screen");
    screen.depth = -5;
    Camera& mirror = MakeCamera({0, 0, -10}, "Mirror");
    // Higher than the screen camera's -5, so by depth alone this camera would come second; drawing
    // into a texture puts it first.
    mirror.depth = 3;
    mirror.targetTexture = std::make_shared<RenderTexture>(32, 32);
    mirror.clearFlags = CameraClearFlags::Depth;
    mirror.cullingMask = 0;  // draws nothing but its clear
    CreateMeshObject("Near", Meshes::Sphere(), Named("near", ShaderKind::LitTransparent))
        .transform()
        .SetPosition({0, 0, 1});
    CreateMeshObject("Far", Meshes::Sphere(), Named("far", ShaderKind::LitTransparent))
        .transform()
        .SetPosition({0, 0, 5});
    CreateMeshObject("Solid", Meshes::Sphere(), Named("solid")).transform().SetPosition({0, 0, 9});

    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);

    // The camera stands at z -10, so "near" is 11 units away, "far" 15 and "solid" 19. The solid
    // sphere is the farthest but opaque, so it goes first; the transparent two follow from back to
    // front, against the order they were made in.
    std::vector<std::string> expected = {
        "begin 200x100", "target texture", "clear depth", "target screen", "clear color depth",
        "mesh solid 0",  "mesh far 0",     "mesh near 0", "target screen", "end"};
    EXPECT_EQ(backend.calls, expected);
    // The mirror counts although its mask lets no mesh through.
    EXPECT_EQ(renderer.stats().cameras, 2);
}

TEST_F(RenderSystemTest, MeshesOutsideTheViewAreNotDrawn) {
    MakeCamera({0, 0, -10});
    CreateMeshObject("Ahead", Meshes::Sphere(), Named("ahead"));
    // The camera is at z -10 and looks along +z, so this sphere lies behind it.
    CreateMeshObject("Behind", Meshes::Sphere(), Named("behind")).transform().SetPosition({0, 0, -20});
    GameObject& big = CreateMeshObject("BigAside", Meshes::Sphere(), Named("big"));
    // The centre is off to the side, so a test of the position alone would drop this sphere;
    // culling has to go by the scaled bounds for two meshes to be drawn and one culled.
    big.transform().SetPosition({30, 0, 0});
    big.transform().SetLocalScale(Vector3(40));  // its edge reaches into the view
    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(renderer.stats().meshDrawCalls, 2);
    EXPECT_EQ(renderer.stats().culled, 1);
}

TEST_F(RenderSystemTest, WithoutACameraTheScreenIsClearedToBlack) {
    CanvasDrawer* drawer = CanvasDrawer::Installed();  // without the user interface's notice
    // The drawer is one pointer for the whole process, so the old one is kept and put back as soon
    // as the frame is done.
    CanvasDrawer::Install(nullptr);
    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    // Called directly, without the loop: a frame needs only the scene and the backend.
    renderer.RenderFrame();
    CanvasDrawer::Install(drawer);
    std::vector<std::string> expected = {"begin 200x100", "target screen", "clear color depth", "target screen", "end"};
    EXPECT_EQ(backend.calls, expected);
    EXPECT_FALSE(renderer.screenHasCamera());
}

TEST_F(RenderSystemTest, ParticlesAndTrailsDrawAsOneBatchEach) {
    MakeCamera({0, 0, -10});
    GameObject& sparks = GameObject::Create("Sparks");
    auto& particles = sparks.AddComponent<ParticleSystem>();
    // With no steady emission the burst of 12 at time 0 is the only source, which makes the
    // particle count exact.
    particles.rateOverTime = 0;
    particles.bursts = {{0.0f, 12}};
    GameObject& wheel = GameObject::Create("Wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    // The wheel moves a whole unit per frame, far beyond this distance, so the trail has a length
    // to draw.
    trail.minVertexDistance = 0.01f;

    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    for (int i = 0; i < 5; ++i) {
        wheel.transform().SetPosition({static_cast<float>(i), 0, 0});
        loop.Frame(1.0f / 60);
    }
    EXPECT_EQ(particles.particleCount(), 12);
    // The stats hold the last frame, not a sum over the five. One batch carries the 12 particles
    // and another the trail.
    EXPECT_EQ(renderer.stats().effectDrawCalls, 2);
    EXPECT_EQ(renderer.stats().drawCalls, 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RenderSystemTest, ABackendThatDrawsNoPixelsIsGivenNoSkyAndPaintsNoPicture) {
    // The pixels flag stays off here, which is what the test is about.
    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    Camera& camera = MakeCamera({0, 0, 0});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.skybox = std::make_shared<Skybox>();
    int painted = 0;
    for (auto& face : camera.skybox->faces) {
        face = Named("sky", ShaderKind::Unlit);
        // The painter runs only when the pixels are first asked for, so the counter tells whether
        // anything read them.
        face->mainTexture = Texture2D::Painted(4, 4, [&painted](Texture2D&) { ++painted; });
    }
    auto floor = Named("floor");
    floor->mainTexture = Texture2D::Painted(4, 4, [&painted](Texture2D&) { ++painted; });
    CreateMeshObject("Floor", Meshes::Box(), floor).transform().SetPosition({0, 0, 5});
    loop.Frame(1.0f / 60);
    loop.RemoveSystem(renderer);
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "mesh sky 0"), 0);
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "mesh floor 0"), 1);
    // The sky faces and the floor add to the same counter, so zero covers both. The floor is still
    // drawn as a mesh: passing its material to the backend does not paint its texture.
    EXPECT_EQ(painted, 0);
    EXPECT_FALSE(std::static_pointer_cast<Texture2D>(floor->mainTexture)->IsPainted());
}

TEST(PaintedTextureTest, IsPaintedOnceWhenItsPixelsAreFirstAskedFor) {
    int painted = 0;
    auto texture = Texture2D::Painted(2, 2, [&painted](Texture2D& t) {
        ++painted;
        t.SetPixel(1, 0, Color(1, 0, 0, 1));
    });
    EXPECT_FALSE(texture->IsPainted());
    EXPECT_EQ(painted, 0);
    // This first read runs the painter. The reads after it find the pixels in place, so the count
    // stays at 1.
    EXPECT_EQ(texture->GetPixel(1, 0), Color(1, 0, 0, 1));
    // Pixels the painter leaves alone are clear.
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Clear());
    texture->Pixels();
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(texture->IsPainted());
    // A backend uploads every row of a freshly painted picture.
    EXPECT_EQ(texture->ChangedTop(), 0);
    // The painter set one pixel in row 0, yet the changed range runs from 0 to 2; the bottom is
    // one past the last row of a picture 2 high.
    EXPECT_EQ(texture->ChangedBottom(), 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RenderSystemTest, TheSkyIsDrawnBehindTheOpaqueSurfacesAndBeforeTheTransparentOnes) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.skybox = std::make_shared<Skybox>();
    // Only one face gets a material, so a single backdrop call is expected.
    camera.skybox->faces[0] = Named("sky", ShaderKind::Unlit);
    CreateMeshObject("Glass", Meshes::Sphere(), Named("glass", ShaderKind::UnlitTransparent));
    CreateMeshObject("Solid", Meshes::Sphere(), Named("solid")).transform().SetPosition({0, 0, 3});
    RecordingBackend backend;
    // Without this the renderer would skip the sky and the log would hold no backdrop.
    backend.pixels = true;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);
    loop.RemoveSystem(renderer);
    // The glass was made before the solid sphere and still comes last. It blends with what is
    // already in the picture, so both the solid surfaces and the sky have to be there first.
    std::vector<std::string> expected = {"begin 200x100", "target screen", "clear color depth", "mesh solid 0",
                                         "backdrop sky 0", "mesh glass 0",  "target screen",     "end"};
    EXPECT_EQ(backend.calls, expected);
    // The sky face counts as a mesh draw too: solid, sky and glass.
    EXPECT_EQ(renderer.stats().meshDrawCalls, 3);
}

TEST_F(RenderSystemTest, OpaqueSurfacesOfLaterQueuesDrawAfterTheOthersInQueueOrderAndBeforeTheSky) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.skybox = std::make_shared<Skybox>();
    camera.skybox->faces[0] = Named("sky", ShaderKind::Unlit);
    // Made first, so without their queues they would draw first.
    auto ground = Named("ground");
    // The later of the two raised queues goes to the object made first. The expected order, solid
    // at the default queue, then sea at +50 and ground at +100, is therefore the reverse of the
    // order these three were made in.
    ground->SetRenderQueue(Material::kOpaqueQueue + 100);
    CreateMeshObject("Ground", Meshes::Sphere(), ground);
    auto sea = Named("sea");
    sea->SetRenderQueue(Material::kOpaqueQueue + 50);
    CreateMeshObject("Sea", Meshes::Sphere(), sea);
    CreateMeshObject("Glass", Meshes::Sphere(), Named("glass", ShaderKind::UnlitTransparent));
    CreateMeshObject("Solid", Meshes::Sphere(), Named("solid"));
    RecordingBackend backend;
    backend.pixels = true;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);
    loop.RemoveSystem(renderer);
    std::vector<std::string> expected = {"begin 200x100",  "target screen", "clear color depth", "mesh solid 0",
                                         "mesh sea 0",     "mesh ground 0", "backdrop sky 0",    "mesh glass 0",
                                         "target screen",  "end"};
    EXPECT_EQ(backend.calls, expected);
}

// Hands the picture on through one copy, or says this frame it would leave it as it is.
class CopyEffect : public ImageEffect {
  public:
    bool leavesPicture = false;
    void OnRenderImage(ImageEffectPasses& passes, const RenderTexture& source,
                       const RenderTexture* destination) override {
        // One blit makes one full-screen pass; for the last effect of a camera that draws on the
        // screen the destination is null, logged as "pass onto screen".
        passes.Blit(source, destination, nullptr);
    }
    // Asked anew for each frame, so a test can switch the effect off between two frames without
    // removing it.
    bool PassesPictureThrough() const override { return leavesPicture; }
};

TEST_F(RenderSystemTest, ACameraWhoseEffectsLeaveThePictureAsItIsDrawsStraightOntoTheScreen) {
    Camera& camera = MakeCamera({0, 0, -10});
    auto& effect = camera.gameObject().AddComponent<CopyEffect>();
    CreateMeshObject("Solid", Meshes::Sphere(), Named("solid"));
    RecordingBackend backend;
    backend.effects = true;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);

    loop.Frame(1.0f / 60);
    // The scene goes into a texture and the effect carries it to the screen. After the pass the
    // screen is made the target again, and once more before the frame ends, hence the two equal
    // entries.
    std::vector<std::string> throughPicture = {"begin 200x100",    "target texture",   "clear color depth",
                                               "mesh solid 0",     "pass onto screen", "target screen",
                                               "target screen",    "end"};
    EXPECT_EQ(backend.calls, throughPicture);
    EXPECT_EQ(renderer.stats().imageEffectPasses, 1);

    // The same effect now reports that it would change nothing, so the texture and the pass both
    // drop out of the next frame.
    effect.leavesPicture = true;
    // The log still holds the first frame, which would otherwise stand in front of the second.
    backend.calls.clear();
    loop.Frame(1.0f / 60);
    std::vector<std::string> straight = {"begin 200x100", "target screen", "clear color depth", "mesh solid 0",
                                         "target screen", "end"};
    EXPECT_EQ(backend.calls, straight);
    EXPECT_EQ(renderer.stats().imageEffectPasses, 0);
    loop.RemoveSystem(renderer);
}

TEST_F(RenderSystemTest, ACamerasDrawCallsCountWhatItDrewThisFrameAndNoneBeforeItDraws) {
    Camera& sees = MakeCamera({0, 0, -10}, "Sees");
    Camera& blind = MakeCamera({0, 0, -10}, "Blind");
    blind.cullingMask = 0;
    blind.depth = 1;
    CreateMeshObject("Solid", Meshes::Sphere(), Named("solid"));
    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    // No frame has run yet, so the renderer has no record of this camera and answers zero.
    EXPECT_EQ(renderer.DrawCallsOf(sees), 0);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);
    loop.RemoveSystem(renderer);
    // Counts are kept per camera: the blind one draws later in the same frame and neither adds to
    // this count nor resets it.
    EXPECT_EQ(renderer.DrawCallsOf(sees), 1);
    EXPECT_EQ(renderer.DrawCallsOf(blind), 0);
}

TEST_F(RenderSystemTest, ACamerasDrawnAreaBoundsTheMeshesItDrewOnItsViewAndIsEmptyWhenItDrewNothing) {
    // An orthographic view 20 x 10 units wide on a 200 x 100 screen; a unit box 5 units right of the middle.
    Camera& sees = MakeCamera({0, 0, -10}, "Sees");
    sees.orthographic = true;
    sees.orthographicSize = 5;
    Camera& blind = MakeCamera({0, 0, -10}, "Blind");
    blind.cullingMask = 0;
    blind.depth = 1;
    CreateMeshObject("Solid", Meshes::Box(), Named("solid")).transform().SetPosition({5, 0, 0});
    RecordingBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    loop.Frame(1.0f / 60);
    loop.RemoveSystem(renderer);
    const Rect drawn = renderer.DrawnAreaOf(sees);
    // The box spans 4.5 to 5.5 in x on a view from -10 to 10, so its edges are (4.5 + 10) / 20 =
    // 0.725 and (5.5 + 10) / 20 = 0.775. In y it spans -0.5 to 0.5 on a view from -5 to 5, giving
    // 0.45 and 0.55.
    EXPECT_NEAR(drawn.xMin(), 0.725f, 1e-3f);
    EXPECT_NEAR(drawn.xMax(), 0.775f, 1e-3f);
    EXPECT_NEAR(drawn.yMin(), 0.45f, 1e-3f);
    EXPECT_NEAR(drawn.yMax(), 0.55f, 1e-3f);
    // The blind camera's mask lets no mesh through, so it gets the empty rectangle, not its whole
    // view or the area left by the camera before it.
    EXPECT_EQ(renderer.DrawnAreaOf(blind), Rect());
}

}  // namespace
}  // namespace engine
