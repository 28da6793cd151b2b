#include "game/arena_builder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/prefabs/art_textures.h"
#include "match/arena/field.h"
#include "match/arena/field_manager.h"

namespace {

// The arena's physics layers.
constexpr int kFieldColliderLayer = 8;
constexpr int kBreakingFieldLayer = 9;

// Floor parts: their top is at height 0; thick boxes so that a fast fall never tunnels through (metres).
constexpr float kPartThickness = 2.0f;
// The seam between two parts, so that each reads as its own block (metres).
constexpr float kPartGap = 0.08f;
// Spawn points stand this high above the floor (metres).
constexpr float kSpawnHeight = 0.5f;
// Every stage offers this many spawn points: ten opponents and the human.
constexpr int kSpawnPointCount = 11;
// The guard wall of the beginners' stage (metres).
constexpr float kGuardWallHeight = 1.5f;
constexpr float kGuardWallThickness = 0.5f;
// The kill zone: a thick trigger well below the floor, wide enough for any blow (metres).
constexpr float kDeadAreaTop = -6.0f;
constexpr float kDeadAreaThickness = 6.0f;
constexpr float kDeadAreaWidth = 400.0f;

// Vertex colours under the textures: the sun and the sky together light the top at about 1.2, so the snow is
// authored a little grey and comes out white with its drifts still showing.
constexpr engine::Color kSnowTop{0.8f, 0.83f, 0.87f, 1.0f};
constexpr engine::Color kIceSide{0.85f, 0.93f, 1.0f, 1.0f};
constexpr engine::Color kGuardWallColor{0.95f, 0.55f, 0.3f, 1.0f};

struct Cell {
    int column;
    int row;
};

// One stage as authored: its floor cells on a square grid about the centre, the cell size, whether it breaks.
struct StageLayout {
    const char* name;
    float cellSize;  // metres
    bool isBreak;
    std::vector<Cell> cells;
};

std::vector<Cell> Grid(int columns, int rows) {
    std::vector<Cell> cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            cells.push_back({c - (columns - 1) / 2, r - (rows - 1) / 2});
    }
    return cells;
}

std::vector<Cell> Diamond(int radius) {
    std::vector<Cell> cells;
    for (int r = -radius; r <= radius; ++r) {
        for (int c = -radius; c <= radius; ++c) {
            if (std::abs(r) + std::abs(c) <= radius)
                cells.push_back({c, r});
        }
    }
    return cells;
}

// Stage 0 is the beginners' stage; stages 3 to 5 open the level layout and the second mission mode.
std::vector<StageLayout> StageLayouts() {
    return {
        {"Stage0", 6.0f, false, Grid(3, 3)}, {"Stage1", 6.0f, false, Grid(4, 4)},
        {"Stage2", 6.0f, true, Grid(4, 4)},  {"Stage3", 9.0f, true, {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}},
        {"Stage4", 6.0f, true, Diamond(2)},  {"Stage5", 6.0f, false, Grid(5, 3)},
    };
}

engine::Vector3 CellCentre(const Cell& cell, float size) {
    return {static_cast<float>(cell.column) * size, 0, static_cast<float>(cell.row) * size};
}

// The indices of the cells that share a side with cell, as a connection text ("1,3").
std::string ConnectionText(const std::vector<Cell>& cells, const Cell& cell) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int dc = std::abs(cells[i].column - cell.column);
        const int dr = std::abs(cells[i].row - cell.row);
        if (dc + dr == 1) {
            if (!text.empty())
                text += ',';
            text += std::to_string(i);
        }
    }
    return text;
}

// A floor block whose top sits at the part's height 0 and whose centre is offset: the part object itself stays at
// its stage's origin. Sub-mesh 0 is the snowy top, 1 the icy sides and bottom.
std::shared_ptr<engine::Mesh> PartMesh(const engine::Vector3& offset, float width) {
    auto mesh = engine::Meshes::Box(engine::Vector3(width, kPartThickness, width));
    std::vector<uint32_t> top;
    std::vector<uint32_t> sides;
    const std::vector<uint32_t> triangles = mesh->GetTriangles(0);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const bool up = mesh->normals[triangles[t]].y > 0.5f;
        auto& target = up ? top : sides;
        target.insert(target.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    }
    mesh->colors.resize(mesh->vertices.size());
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
        mesh->colors[v] = mesh->normals[v].y > 0.5f ? kSnowTop : kIceSide;
        mesh->vertices[v] += offset + engine::Vector3(0, -kPartThickness * 0.5f, 0);
    }
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(top), 0);
    mesh->SetTriangles(std::move(sides), 1);
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

// The floor's materials: snow on top (cracked on a stage that breaks), ice on the sides. The break sequence tints
// each part's own copies of them.
std::vector<std::shared_ptr<engine::Material>> PartMaterials(bool breaks) {
    auto top = engine::Material::Create(engine::ShaderKind::Lit);
    top->mainTexture = breaks ? ArtTextures::CrackedFloor() : ArtTextures::FloorSnow();
    auto side = engine::Material::Create(engine::ShaderKind::Lit);
    side->mainTexture = ArtTextures::IceSide();
    return {top, side};
}

void BuildPart(engine::Transform& parent, int index, const engine::Vector3& centre, float cellSize, bool breaks) {
    auto& part = engine::GameObject::Create("Part" + std::to_string(index), &parent);
    part.SetLayer(kFieldColliderLayer);
    const float width = cellSize - kPartGap;
    part.AddComponent<engine::MeshFilter>(PartMesh(centre, width));
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials(PartMaterials(breaks));
    auto& collider = part.AddComponent<engine::BoxCollider>();
    collider.size = engine::Vector3(width, kPartThickness, width);
    collider.center = centre + engine::Vector3(0, -kPartThickness * 0.5f, 0);
}

// Points on the floor, spread over the cells: every cell's centre first, then a point in each quarter of a cell.
void BuildSpawnPoints(engine::Transform& parent, const StageLayout& layout) {
    const float q = layout.cellSize * 0.25f;
    const engine::Vector3 quarters[] = {{0, 0, 0}, {q, 0, q}, {-q, 0, -q}, {-q, 0, q}, {q, 0, -q}};
    int made = 0;
    for (const engine::Vector3& quarter : quarters) {
        for (const Cell& cell : layout.cells) {
            if (made == kSpawnPointCount)
                return;
            auto& point = engine::GameObject::Create("SpawnPoint" + std::to_string(made), &parent);
            point.transform().SetLocalPosition(CellCentre(cell, layout.cellSize) + quarter +
                                               engine::Vector3(0, kSpawnHeight, 0));
            ++made;
        }
    }
}

engine::GameObject& BuildGuardWall(engine::Transform& stage, const StageLayout& layout) {
    auto& wall = engine::GameObject::Create("GuardWallForBeginner", &stage);
    // The beginners' stage is a square grid: the wall runs round its outer edge.
    float half = 0;
    for (const Cell& cell : layout.cells) {
        half = std::max(half, (static_cast<float>(std::abs(cell.column)) + 0.5f) * layout.cellSize);
    }
    const float length = half * 2 + kGuardWallThickness * 2;
    const float y = kGuardWallHeight * 0.5f;
    const float out = half + kGuardWallThickness * 0.5f;
    const engine::Vector3 sides[] = {{out, y, 0}, {-out, y, 0}, {0, y, out}, {0, y, -out}};
    auto material = engine::Material::Create(engine::ShaderKind::Lit, kGuardWallColor);
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 size = i < 2 ? engine::Vector3(kGuardWallThickness, kGuardWallHeight, length)
                                           : engine::Vector3(length, kGuardWallHeight, kGuardWallThickness);
        auto& side = engine::CreateMeshObject("Wall" + std::to_string(i), engine::Meshes::Box(size), material,
                                              &wall.transform());
        side.transform().SetLocalPosition(sides[i]);
        side.AddComponent<engine::BoxCollider>().size = size;
    }
    return wall;
}

Field& BuildStage(engine::Transform& parent, const StageLayout& layout) {
    auto& stage = engine::GameObject::Create(layout.name, &parent);
    auto& field = stage.AddComponent<Field>();
    field.isBreak = layout.isBreak;
    auto& parts = engine::GameObject::Create("BreakableParts", &stage.transform());
    auto& spawns = engine::GameObject::Create("SpawnPoints", &stage.transform());
    field.BreakablePartParent = &parts.transform();
    field.SpawnPointParent = &spawns.transform();
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        BuildPart(parts.transform(), static_cast<int>(i), CellCentre(layout.cells[i], layout.cellSize),
                  layout.cellSize, layout.isBreak);
        field.connectionSource.push_back(ConnectionText(layout.cells, layout.cells[i]));
    }
    BuildSpawnPoints(spawns.transform(), layout);
    return field;
}

void BuildDeadArea() {
    auto& dead = engine::GameObject::Create("DeadArea");
    dead.SetTag(FieldManager::DeadAreaTag);
    dead.transform().SetPosition(engine::Vector3(0, kDeadAreaTop - kDeadAreaThickness * 0.5f, 0));
    auto& trigger = dead.AddComponent<engine::BoxCollider>();
    trigger.size = engine::Vector3(kDeadAreaWidth, kDeadAreaThickness, kDeadAreaWidth);
    trigger.isTrigger = true;
}

}  // namespace

void BuildArena() {
    engine::LayerMask::Define(kFieldColliderLayer, FieldManager::FieldLayerName);
    engine::LayerMask::Define(kBreakingFieldLayer, FieldManager::BreakingLayerName);
    auto& object = engine::GameObject::Create("FieldManager");
    auto& manager = object.AddComponent<FieldManager>();
    const std::vector<StageLayout> layouts = StageLayouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        Field& field = BuildStage(object.transform(), layouts[i]);
        manager.stages.emplace_back(&field);
        if (i == 0)
            manager.GuardWallForBeginner = &BuildGuardWall(field.transform(), layouts[i]);
    }
    BuildDeadArea();
}
