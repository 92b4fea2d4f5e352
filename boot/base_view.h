// BaseView: binds a view to a scene object under the interface canvas — found by name, or made
// from a built-in object template under "NotchFit" — and shows, hides or destroys it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Game {

class BaseView {
 public:
  virtual ~BaseView() = default;

  // Key of the view's built-in object template; none in the base.
  virtual std::optional<std::string> Path() const { return std::nullopt; }
  // Name of the view's scene object; none in the base.
  virtual std::optional<std::string> Name() const { return std::nullopt; }
  // The live view object: the stored one, else a canvas descendant named Name(), else a fresh
  // instance of Path() under the canvas's "NotchFit". nullptr (with an error line) when none can be
  // had.
  virtual engine::GameObject* UIObj();
  virtual void Init() {}
  virtual void Show();
  virtual void Hide();
  virtual void Close();

  // Makes a T and runs its Init (which binds the view object at once).
  template <typename T>
  static std::shared_ptr<T> CreateView() {
    auto view = std::make_shared<T>();
    view->Init();
    return view;
  }

 protected:
  engine::Ref<engine::GameObject> ui_object_;
};

}  // namespace Game
