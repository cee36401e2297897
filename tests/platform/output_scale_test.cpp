#include "platform/wayland/output_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace pax::wayland {
namespace {

struct Case {
  std::vector<int> on;   // the outputs the surface is on
  std::vector<int> all;  // every output
  int scale;
};

class ChooseScaleTest : public testing::TestWithParam<Case> {};

TEST_P(ChooseScaleTest, TakesTheLargestOfTheSurfacesOutputs) {
  EXPECT_EQ(ChooseScale(GetParam().on, GetParam().all), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseScaleTest,
    testing::Values(Case{{}, {}, 1},             // no output at all
                    Case{{}, {1, 2}, 2},         // not mapped yet: the largest anywhere
                    Case{{1}, {1, 2}, 1},        // on the plain output only
                    Case{{2, 1}, {1, 2, 3}, 2},  // across two: the sharper of those
                    Case{{0}, {0}, 1},           // an output that says nonsense
                    Case{{-3}, {}, 1}, Case{{50}, {50}, MAX_OUTPUT_SCALE}));

}  // namespace
}  // namespace pax::wayland
