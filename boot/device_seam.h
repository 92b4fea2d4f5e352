// DeviceSeam: the calls that the diagnostics and the scheduler make on the device layer
// (Game::Plat::DeviceUtil), gathered in one place until that layer is part of the build.
#pragma once

#include <string>

namespace Game::DeviceSeam {

// Each forwards to the DeviceUtil operation of the same name. Until the device layer is linked in,
// they do nothing (the base device's behaviour for Init's platform part and UpdateSoftKeyboard).
void Init();
void UpdateSoftKeyboard();
void PlayRewardAd();
void PlayInterAd();
void PlayBannerAd();
void Track(const std::string& eventName, const std::string& properties);
void JumpQQGroup(const std::string& key);

}  // namespace Game::DeviceSeam
