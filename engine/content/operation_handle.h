// Operation handles: what a load, instantiation or other content operation gives its caller.
//
//   engine::OperationHandle handle = content.LoadAssetAsync("Assets/Res/Text/English.txt");
//   handle.OnCompleted([](const engine::OperationHandle& h) { ... h.ResultAs<engine::TextAsset>() ... });
//   co_await engine::WaitFor(handle);                 // in a task; at once when already done
//   ...
//   content.Release(handle);                          // or handle.Release()
//
// A handle is one acquisition of its operation; copies share it, so releasing through any copy
// releases it for all. Two loads of the same location give two acquisitions of one shared operation,
// which lives until both are released. Release is idempotent: a second call does nothing.
//
// Dropping the last copy of an acquisition that was not released releases it through the same path,
// in step 2 of the next frame rather than inside the destructor (engine/content/content_operation.h,
// "Dropped acquisitions"): bundles are unloaded, a tracked instance or loaded scene is destroyed and
// dependencies are let go then. A script handle the Lua collector takes goes the same way. Release
// explicitly when the moment matters.
//
//   IsValid        the acquisition is not released and its operation still exists
//   IsDone         the operation has ended (Succeeded or Failed) — also true for an invalid handle,
//                  so that waiting on a released or empty handle never hangs
//   Status         None while running (and for an invalid handle), then Succeeded or Failed
//   Result         the operation's result (nullptr while running, when failed, or invalid)
//   Error          why it failed (empty otherwise)
//   Failure        the same with its code (storage_full for a full disk; ok otherwise)
//   PercentComplete 0..1, 1 once done
//   OnCompleted    callback in step 2 of a later frame (the next one if already done), skipped when
//                  the handle is no longer valid by then
//
// TypedOperationHandle<T> is the same handle with typed result access; Convert<T>() and Untyped()
// change the view without a new acquisition. T is a content object class (TextAsset, Texture, ...,
// result std::shared_ptr<T>), GameObject (an instantiation: the new object, or nullptr),
// std::int64_t (a download size: 0 when absent), bool (a success flag: false when absent) or
// std::vector<V> (a list, such as locator ids or locators: empty when absent).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/content_operation.h"
#include "engine/content/scene_instance.h"

namespace engine {

template <typename T>
struct OperationResultOf {
  using Type = std::shared_ptr<T>;
  static Type From(const std::shared_ptr<ContentObject>& result) { return std::dynamic_pointer_cast<T>(result); }
};
template <>
struct OperationResultOf<GameObject> {
  using Type = GameObject*;
  static Type From(const std::shared_ptr<ContentObject>& result) {
    auto instance = std::dynamic_pointer_cast<InstantiatedObject>(result);
    return instance ? instance->object() : nullptr;
  }
};
template <>
struct OperationResultOf<std::int64_t> {
  using Type = std::int64_t;
  static Type From(const std::shared_ptr<ContentObject>& result) {
    auto value = std::dynamic_pointer_cast<ValueResult<std::int64_t>>(result);
    return value ? value->value() : 0;
  }
};
template <>
struct OperationResultOf<bool> {
  using Type = bool;
  static Type From(const std::shared_ptr<ContentObject>& result) {
    auto value = std::dynamic_pointer_cast<ValueResult<bool>>(result);
    return value && value->value();
  }
};

template <typename V>
struct OperationResultOf<std::vector<V>> {
  using Type = std::vector<V>;
  static Type From(const std::shared_ptr<ContentObject>& result) {
    auto value = std::dynamic_pointer_cast<ValueResult<std::vector<V>>>(result);
    return value ? value->value() : Type();
  }
};

template <typename T>
class TypedOperationHandle;

class OperationHandle {
 public:
  OperationHandle() = default;
  explicit OperationHandle(std::shared_ptr<HandleToken> token) : token_(std::move(token)) {}

  bool IsValid() const { return token_ && token_->IsValid(); }
  bool IsDone() const { return !IsValid() || token_->operation->IsDone(); }
  OperationStatus Status() const { return IsValid() ? token_->operation->status() : OperationStatus::None; }
  float PercentComplete() const { return IsValid() ? token_->operation->PercentComplete() : 0.0f; }
  std::string Error() const { return IsValid() ? token_->operation->error() : std::string(); }
  engine::Status Failure() const { return IsValid() ? token_->operation->failure() : engine::Status(); }
  std::shared_ptr<ContentObject> Result() const { return IsValid() ? token_->operation->result() : nullptr; }
  template <typename T>
  typename OperationResultOf<T>::Type ResultAs() const {
    return OperationResultOf<T>::From(Result());
  }
  // A name for logs: what the operation is about ("Assets/Res/Text/English.txt", "Instantiate x").
  std::string DebugName() const { return IsValid() ? token_->operation->debugName() : std::string(); }

  void OnCompleted(ContentOperation::Callback callback) const {
    if (IsValid()) token_->operation->AddCallback(token_, std::move(callback));
  }
  // Releases this acquisition (every copy of the handle turns invalid). False when it already was.
  bool Release() const { return ContentOperation::Release(token_); }

  template <typename T>
  TypedOperationHandle<T> Convert() const;

  // The same acquisition (copies of one handle compare equal).
  bool operator==(const OperationHandle& other) const { return token_ == other.token_; }
  const std::shared_ptr<HandleToken>& token() const { return token_; }

 private:
  std::shared_ptr<HandleToken> token_;
};

template <typename T>
class TypedOperationHandle : public OperationHandle {
 public:
  TypedOperationHandle() = default;
  explicit TypedOperationHandle(const OperationHandle& handle) : OperationHandle(handle) {}

  typename OperationResultOf<T>::Type Result() const { return ResultAs<T>(); }
  const OperationHandle& Untyped() const { return *this; }
  void OnCompleted(std::function<void(const TypedOperationHandle<T>&)> callback) const {
    OperationHandle::OnCompleted([callback = std::move(callback)](const OperationHandle& h) { callback(TypedOperationHandle<T>(h)); });
  }
};

template <typename T>
TypedOperationHandle<T> OperationHandle::Convert() const {
  return TypedOperationHandle<T>(*this);
}

}  // namespace engine
