// KeyedRecordMap: every record stays findable by its key through growth and through erasures that
// shift the slots after them back.
#include "resources/keyed_record_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace restest {
namespace {

using Common::Utils::KeyedAssetInfo;
using Common::Utils::KeyedRecordMap;

std::string Key(int i) { return "Assets/Keys/K" + std::to_string(i) + ".txt"; }

TEST(KeyedRecordMap, FindsWhatIsFiledAndNothingElseThroughGrowthAndErasure) {
  KeyedRecordMap map;
  constexpr int kKeys = 3000;  // many growths and long probe runs
  std::vector<KeyedRecordMap::RecordPtr> records;
  for (int i = 0; i < kKeys; ++i) {
    records.push_back(std::make_shared<KeyedAssetInfo>(Key(i), KeyedAssetInfo::Callback{}));
    map.Insert(records.back());
  }
  ASSERT_EQ(map.size(), static_cast<std::size_t>(kKeys));
  // Every third key goes, in an order unrelated to where the keys sit.
  for (int i = kKeys - 1; i >= 0; i -= 3) EXPECT_TRUE(map.Erase(Key(i)));
  EXPECT_FALSE(map.Erase(Key(kKeys - 1))) << "erased twice";
  for (int i = 0; i < kKeys; ++i) {
    const bool erased = (kKeys - 1 - i) % 3 == 0;
    EXPECT_EQ(map.Find(Key(i)), erased ? nullptr : records[i]) << Key(i);
  }
  EXPECT_EQ(map.size(), static_cast<std::size_t>(kKeys - kKeys / 3));
  EXPECT_EQ(map.Find("Assets/Keys/absent.txt"), nullptr);
  EXPECT_THROW(map.at(Key(kKeys - 1)), std::out_of_range);

  // A key filed again gets the new record, and the count stays.
  auto again = std::make_shared<KeyedAssetInfo>(Key(0), KeyedAssetInfo::Callback{});
  const std::size_t before = map.size();
  map.Insert(again);
  EXPECT_EQ(map.at(Key(0)), again);
  EXPECT_EQ(map.size(), before);
}

}  // namespace
}  // namespace restest
