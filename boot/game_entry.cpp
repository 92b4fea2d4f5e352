// The boot component and its start-up task.
#include "boot/game_entry.h"

#include "base/game_define.h"
#include "boot/game_launcher.h"
#include "engine/content/package_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "platform/device_info.h"
#include "platform/device_util.h"
#include "presentation/engine_helper.h"

namespace Game {

using Common::Utils::EngineHelper;

namespace {
constexpr double kMatchByHeightRatio = 0.57;
}

void GameEntry::Awake() {
  engine::LogInfo("ENGINE UDID->{0}", Plat::DeviceUtil::GetDeviceUDID());
  engine::LogInfo("ENGINE Current Country->{0}", Plat::DeviceInfo::GetCountry());
  // An entry point the platform can call by name on the boot object.
  RegisterMessage("InitGame", [this](const std::string& msg) { InitGame(msg); });
}

void GameEntry::OnEnable() {
  // The flag is never cleared, so disabling and enabling the component again does not run the
  // start-up a second time.
  if (started_up_) return;
  started_up_ = true;
  StartTask(StartUp());
}

engine::Task GameEntry::StartUp() {
  engine::Engine& engine = engine::Engine::Current();
  engine::GameObject* canvas = GameDefine::UICanvas();
  engine::Transform* notch = EngineHelper::FindTheChild(canvas, "NotchFit", true);
  if (notch) {
    FixScreenMatching(notch->gameObject());
  } else {
    // A missing NotchFit costs only the safe-area fit; the remaining steps still run, and the
    // content check does not depend on it.
    engine::LogError("GameEntry: the interface canvas has no NotchFit; the safe area is not applied");
  }
  AdjustMatchWidthOrHeight(canvas);
  engine.screen().sleepTimeout = engine::Screen::kNeverSleep;
  engine.packageFiles().Initialize();
  co_await engine::NextFrame();

  // Switched only in the second step, so the messages of the first step, such as the missing
  // NotchFit error, are logged under the setting the log had before.
  engine::Log::SetEnabled(VersionInfo::IsDebug());
  GameLauncher::Instance()->CheckUpdate();
  co_await engine::NextFrame();
}

void GameEntry::FixScreenMatching(engine::GameObject* canvas) {
  if (!canvas) return;
  const engine::Screen& screen = engine::Engine::Current().screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  const engine::Rect safe = screen.safeArea;
  // Upper edge of the safe area as a fraction of the screen height: y 60 and height 1840 on a
  // 2000-pixel screen give 0.95. The 60 pixels below are deliberately left out of the fit, since
  // the lower anchor is set to 0.
  const float top = (safe.y + safe.height) / h;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(canvas->transform())) {
    rect->SetAnchorMin({safe.x / w, 0});
    rect->SetAnchorMax({(safe.x + safe.width) / w, top});
  }
  // StartUp passes NotchFit, not the canvas itself, so the search for the banners starts from the
  // topmost object to reach those outside NotchFit.
  engine::GameObject* root = canvas->transform()->root()->gameObject();
  if (engine::Transform* up = EngineHelper::FindTheChild(root, "UIBannerUp", true)) {
    // Only the lower anchor moves, to the line where the fitted object ends, and its x is kept;
    // the banner's upper anchor stays as laid out.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(up)) rect->SetAnchorMin({rect->anchorMin().x, top});
    up->gameObject()->SetActive(true);
  }
  if (engine::Transform* bottom = EngineHelper::FindTheChild(root, "UIBannerBotton", true)) {
    // The upper anchor drops to the screen's lower edge, which is also where the fitted object
    // begins, so the two anchor ranges do not overlap.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(bottom)) rect->SetAnchorMax({rect->anchorMax().x, 0});
    bottom->gameObject()->SetActive(true);
  }
}

void GameEntry::AdjustMatchWidthOrHeight(engine::GameObject* uiCanvas) {
  if (!uiCanvas) return;
  auto* scaler = uiCanvas->GetComponent<engine::CanvasScaler>();
  if (!scaler) {
    engine::LogWarning("GameEntry: the interface canvas has no CanvasScaler");
    return;
  }
  const engine::Screen& screen = engine::Engine::Current().screen();
  double ratio = static_cast<double>(screen.width) / static_cast<double>(screen.height);
  // 1080 x 1920 is 0.5625, just under the limit, and scales by width; 1200 x 2000 is 0.6 and
  // scales by height.
  scaler->SetMatchWidthOrHeight(ratio >= kMatchByHeightRatio ? 1.0f : 0.0f);
}

// Goes straight to EnterGame, so neither the server list nor the content-system start in
// CheckKeyed is run from here.
void GameEntry::InitGame(const std::string& /*msg*/) { GameLauncher::Instance()->EnterGame(false); }

}  // namespace Game
