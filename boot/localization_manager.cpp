// Loading and serving the localized text table.
#include "boot/localization_manager.h"

#include "engine/content/text_asset.h"
#include "engine/core/log.h"
#include "resources/res_manager.h"
#include "storage/serialization.h"

std::string LocalizationManager::curLanguage = "ChineseSimplified";
bool LocalizationManager::Initialize = false;
engine::Event<> LocalizationManager::Localizers;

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
