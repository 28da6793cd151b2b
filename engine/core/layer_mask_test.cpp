#include "engine/core/layer_mask.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LayerMask, NamesTheEnginesLayersAndTheGamesOwn) {
    LayerMask::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("FieldCollider"), -1);
    EXPECT_FALSE(LayerMask::Define(5, "Mine"));  // the engine's own
    EXPECT_TRUE(LayerMask::Define(8, "FieldCollider"));
    EXPECT_TRUE(LayerMask::Define(9, "BreakingField"));
    EXPECT_EQ(LayerMask::LayerToName(9), "BreakingField");
    EXPECT_EQ(LayerMask::GetMask({"FieldCollider", "BreakingField", "Nothing"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::ResetForTests();
}

}  // namespace
}  // namespace engine
