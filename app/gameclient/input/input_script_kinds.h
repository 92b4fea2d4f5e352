// The kinds of input-script events: each turns its member's JSON value into an action.
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "app/gameclient/input/input_script.h"

namespace engine {
class GameObject;
}

namespace gameclient {

// "Name" or "Name/child/grandchild": the first part is found among active objects, the rest is a
// path of children below it. nullptr unless the object found is active in the hierarchy.
engine::GameObject* FindActive(const std::string& target);

// Returns the action, or nullptr with *error set to a reason that names the member.
using InputKindParser = std::unique_ptr<InputAction> (*)(const rapidjson::Value& value, std::string* error);

std::unique_ptr<InputAction> ParseClickEvent(const rapidjson::Value& value, std::string* error);   // input_script_click.cpp
std::unique_ptr<InputAction> ParseNativeEvent(const rapidjson::Value& value, std::string* error);  // input_script_native.cpp
std::unique_ptr<InputAction> ParseTouchEvent(const rapidjson::Value& value, std::string* error);   // input_script_touch.cpp
std::unique_ptr<InputAction> ParseDragEvent(const rapidjson::Value& value, std::string* error);    // input_script_gesture.cpp
std::unique_ptr<InputAction> ParsePinchEvent(const rapidjson::Value& value, std::string* error);   // input_script_gesture.cpp
std::unique_ptr<InputAction> ParseMouseEvent(const rapidjson::Value& value, std::string* error);   // input_script_mouse.cpp
std::unique_ptr<InputAction> ParseKeyEvent(const rapidjson::Value& value, std::string* error);     // input_script_key.cpp
std::unique_ptr<InputAction> ParsePressEvent(const rapidjson::Value& value, std::string* error);   // input_script_press.cpp
std::unique_ptr<InputAction> ParseReleaseEvent(const rapidjson::Value& value, std::string* error); // input_script_press.cpp
std::unique_ptr<InputAction> ParseScrollEvent(const rapidjson::Value& value, std::string* error);  // input_script_scroll.cpp

}  // namespace gameclient
