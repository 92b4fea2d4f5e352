// DeviceSeam: placeholder bodies; each becomes a one-line call of Game::Plat::DeviceUtil.
#include "boot/device_seam.h"

namespace Game::DeviceSeam {

void Init() {}
void UpdateSoftKeyboard() {}
void PlayRewardAd() {}
void PlayInterAd() {}
void PlayBannerAd() {}
void Track(const std::string&, const std::string&) {}
void JumpQQGroup(const std::string&) {}

}  // namespace Game::DeviceSeam
