// LocalizationManager: the table of localized interface texts of the current language, loaded as
// content ("Assets/Res/Text/<language>.txt", the map form of Serialization) and handed out by id.
// Text elements that follow the language register a refresh callback in Localizers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/singleton.h"
#include "engine/core/event.h"
#include "storage/ordered_map.h"

namespace engine {
class ContentObject;
}  // namespace engine

class LocalizationManager : public Common::Template::Singleton<LocalizationManager> {
 public:
  static constexpr const char* kTypeName = "LocalizationManager";
  using Callback = std::function<void()>;

  // The language whose table is (to be) loaded; "ChineseSimplified" at the start of each engine.
  static std::string curLanguage;
  // False until the first table load under the current engine has completed.
  static bool Initialize;
  // Refresh callbacks of the registered text elements (GameVoidDelegate); none at the start of each
  // engine.
  static engine::Event<> Localizers;

  // Makes language current and loads its table, unless it is current and a table is loaded; cb
  // runs once the table is in place.
  void SwitchLanguage(const std::string& language, Callback cb);
  // (Re)loads the table of curLanguage through the resource manager.
  void LoadLocalizedText(Callback cb);
  // Installs the table from a loaded text asset, refreshes every registered element, then runs cb.
  // An absent asset or text that is not the table's JSON form is logged and the previous table is
  // kept (elements and cb still run, so nothing waits forever on a broken table).
  void LoadLocalizedTextCompleted(const std::shared_ptr<engine::ContentObject>& obj, Callback cb);
  // The text of an id; "" for an unknown id, "[Text ID IS NULL]" for an absent one.
  std::string GetValue(const std::optional<std::string>& textID) const;

  // The content key of a language's table.
  static std::string TableKey(const std::string& language);

 private:
  static const bool kForgottenWithEachEngine;  // registers putting the three statics above back
  Common::Utils::OrderedMap<std::string> dic_;
};
