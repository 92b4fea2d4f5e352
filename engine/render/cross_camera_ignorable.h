// What hiding an object tree from the cross-camera view needs of the interface library's
// ObjectCrossCamera component: its isIgnore flag. The component implements this interface, so
// EngineHelper::IgnoreRenderer finds it among an object's components without knowing the library.
#pragma once

namespace engine {

class CrossCameraIgnorable {
 public:
  virtual ~CrossCameraIgnorable() = default;
  // While set, the component keeps its object out of the cross-camera view.
  virtual bool isIgnore() const = 0;
  virtual void SetIsIgnore(bool isIgnore) = 0;
};

}  // namespace engine
