// The base of everything a content operation gives: assets, bundles, settings, catalogs, values.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/content/resource_type.h"

namespace engine {

// A loaded piece of content. Loads share one object between every handle of the same operation, so
// treat it as shared: Clone makes a private copy (the "plain copy" of a loaded asset).
class ContentObject {
 public:
  virtual ~ContentObject() = default;

  // The key or file name it was loaded from (empty for made-up values).
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  virtual ResourceType resourceType() const = 0;
  // A copy that shares nothing mutable with this one; nullptr for objects that cannot be copied
  // (bundles, catalogs, scene instances).
  virtual std::shared_ptr<ContentObject> Clone() const { return nullptr; }

 private:
  std::string name_;
};

// A plain value as an operation result: the download size (std::int64_t), a success flag (bool).
template <typename T>
class ValueResult : public ContentObject {
 public:
  explicit ValueResult(T value) : value_(std::move(value)) {}
  const T& value() const { return value_; }
  ResourceType resourceType() const override { return ResourceType::Any; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<ValueResult<T>>(value_); }

 private:
  T value_;
};

}  // namespace engine
