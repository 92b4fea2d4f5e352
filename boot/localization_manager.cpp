// Loading and serving the localized text table.
#include "boot/localization_manager.h"

#include "engine/content/text_asset.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "resources/res_manager.h"
#include "storage/serialization.h"

namespace {
constexpr const char* kFirstLanguage = "ChineseSimplified";
}  // namespace

std::string LocalizationManager::curLanguage = kFirstLanguage;
bool LocalizationManager::Initialize = false;
engine::Event<> LocalizationManager::Localizers;

// Scripts write the language and the flag directly, so there is no first use to hook: each engine
// ends with them put back, and the next run loads its table afresh. The refresh callbacks point
// into that engine's text elements, which do not all get their disable hook when it goes.
const bool LocalizationManager::kForgottenWithEachEngine = (engine::EngineServices::EveryEngineEnd([] {
                                                              curLanguage = kFirstLanguage;
                                                              Initialize = false;
                                                              Localizers.RemoveAllListeners();
                                                            }),
                                                            true);

std::string LocalizationManager::TableKey(const std::string& language) { return "Assets/Res/Text/" + language + ".txt"; }

void LocalizationManager::SwitchLanguage(const std::string& language, Callback cb) {
  if (curLanguage == language && !dic_.empty()) {
    if (cb) cb();
    return;
  }
  curLanguage = language;
  LoadLocalizedText(std::move(cb));
}

void LocalizationManager::LoadLocalizedText(Callback cb) {
  auto* res = Common::Utils::ResManager::Instance();
  res->ALoadAsync(TableKey(curLanguage), Common::Utils::Owner::Host(this),
                  [this, cb](const engine::OperationHandle& handle) {
                    LoadLocalizedTextCompleted(handle.Result(), cb);
                    Common::Utils::ResManager::Instance()->AUnload(Common::Utils::Owner::Host(this));
                    Initialize = true;
                  });
}

void LocalizationManager::LoadLocalizedTextCompleted(const std::shared_ptr<engine::ContentObject>& obj, Callback cb) {
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(obj);
  if (!text) {
    engine::LogError("LocalizationManager: the table {0} did not load; the previous table stays", TableKey(curLanguage));
  } else if (auto table = Common::Template::Serialization<std::string, std::string>::FromJson(text->text())) {
    dic_ = std::move(table->ToDictionary());
  } else {
    engine::LogError("LocalizationManager: the table {0} is not a keys/values JSON object; the previous table stays",
                     TableKey(curLanguage));
  }
  Localizers.Invoke();
  if (cb) cb();
}

std::string LocalizationManager::GetValue(const std::optional<std::string>& textID) const {
  if (!textID) return "[Text ID IS NULL]";
  const std::string* value = dic_.Find(*textID);
  return value ? *value : std::string();
}
