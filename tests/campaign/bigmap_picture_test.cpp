// A picture of the campaign map of a new campaign drawn headless with the
// shipped tables and the generated art: the map, every city's name and owner
// icon, and the home-base bar. Written to <build>/shots/campaign/campaign_map.png
// for a person to look at.
#include <gtest/gtest.h>

#include "bigmap_support.h"

namespace {

using bigmap_test::BigMapTest;

class BigMapPictureTest : public BigMapTest {};

TEST_F(BigMapPictureTest, CampaignMapWithTheBar) {
  gd().newGame();
  auto runner = makeRunner();
  ASSERT_TRUE(runner->bg && runner->neizhengUI);
  // The picture of the generated sheet fills the screen.
  EXPECT_GT(runner->mapSize.width, 0);

  ASSERT_TRUE(saveShot("campaign", "campaign_map.png"));
  // Sea off the east coast, land in the west, and the bar's panel at the right.
  const engine::Color4B sea = pixelAt(560, 480);
  const engine::Color4B land = pixelAt(150, 250);
  EXPECT_GT(sea.b, sea.g);
  EXPECT_GT(land.g, land.b);
  const engine::Color4B bar = pixelAt(700, 20);
  EXPECT_NE(bar, sea);
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
