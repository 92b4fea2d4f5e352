// Quality levels: a few named levels, one current per engine (the first engine run starts at the
// highest). A level outside 0..count-1 is clamped into range, with a warning.
#pragma once

#include <string>
#include <vector>

namespace engine::QualitySettings {

// "Low", "Medium", "High", in level order from 0.
std::vector<std::string> names();
int GetQualityLevel();
// applyExpensiveChanges is accepted for callers that pass it; the headless engine has nothing
// expensive to switch, so both forms behave the same.
void SetQualityLevel(int level, bool applyExpensiveChanges = true);

}  // namespace engine::QualitySettings
