// Object templates: a JSON form of an object tree with components and their fields.
//
//   { "name": "UICanvas", "active": true, "tag": "Untagged", "layer": "UI", "rect": true,
//     "transform": { "position": [0,0,0], "euler": [0,0,0], "scale": [1,1,1],
//                    "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//                    "sizeDelta": [0,0], "anchoredPosition": [0,0] },
//     "components": [ { "type": "Canvas", "enabled": true, ...fields... } ],
//     "children": [ { ...the same form... } ] }
//
// Every member is optional. "rect" makes the transform a rectangle transform (children of a
// rectangle transform get one too unless they say "rect": false). Components are made through the
// component registry by type name and read their fields before any hook runs; the whole tree is
// built before the first Awake, which then runs depth first in tree order. A field may be a list
// of objects, as the script component's values are:
//     { "type": "Framework.Lua.LuaBridge", "ScriptName": "Beacon",
//       "LuaKV": [ { "Key": "speed", "Value": 90 } ] }
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/status.h"

namespace engine {

class GameObject;
class Transform;

class ObjectTemplate {
 public:
  // Parses template text; invalid_data with the reason when it is not a template.
  static Result<std::shared_ptr<ObjectTemplate>> Parse(const std::string& text);

  // Builds the tree under parent (nullptr: scene root) and returns its root object. Unknown
  // component types are skipped with an error log line naming the type and the object. With
  // activate false the root is left inactive (no hook of the tree runs until it is activated).
  GameObject* Instantiate(Transform* parent = nullptr, bool activate = true) const;

  const std::string& name() const { return name_; }

 private:
  rapidjson::Document document_;
  std::string name_;
};

}  // namespace engine
