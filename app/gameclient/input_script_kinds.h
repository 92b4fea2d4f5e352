// The kinds of input-script events: each turns its member's JSON value into an action.
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "app/gameclient/input_script.h"

namespace gameclient {

// Returns the action, or nullptr with *error set to a reason that names the member.
using InputKindParser = std::unique_ptr<InputAction> (*)(const rapidjson::Value& value, std::string* error);

std::unique_ptr<InputAction> ParseClickEvent(const rapidjson::Value& value, std::string* error);   // input_script_click.cpp
std::unique_ptr<InputAction> ParseNativeEvent(const rapidjson::Value& value, std::string* error);  // input_script_native.cpp

}  // namespace gameclient
