// JSON assets: parse errors with their line and column, and component types the registry lacks.
#include <map>

#include "app/contentc/source_checks.h"
#include "engine/anim/animation_clip.h"
#include "engine/content/resource_type.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_parse.h"

namespace contentc {

namespace {

// Where the `nth` (from 0) `"type": "<type>"` member stands in the text; none when it cannot be found
// (a type written with escapes).
std::optional<std::size_t> TypeMemberOffset(const std::string& text, const std::string& type, int nth) {
  // Looks for the quoted value first, then steps back over blanks, a colon and more blanks to the
  // member name. An object whose \"name\" happens to equal the type is thus passed over.
  const std::string quoted = "\"" + type + "\"";
  for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
    std::size_t i = at;
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
    if (i == 0 || text[i - 1] != ':') continue;
    --i;
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
    // i now stands just past the member name, and "type" with its quotes is six characters; the
    // test i < 6 keeps i - 6 from wrapping below zero.
    if (i < 6 || text.compare(i - 6, 6, "\"type\"") != 0) continue;
    // Counts down only on real type members: with nth 1 the first match is passed and the second
    // returned.
    if (nth-- == 0) return at;
  }
  return std::nullopt;
}

// Walks one object tree, each object's components before its children, and reports component types
// the registry does not know. It holds references only, so the file, the text and the problems
// must outlive it.
struct TypeWalk {
  const std::filesystem::path& file;
  const std::string& text;
  Problems& problems;
  std::map<std::string, int> seen;  // unknown type → how many were reported

  // Values of the wrong shape are skipped without a report, here and below; the recursion goes as
  // deep as the objects are nested.
  void Node(const rapidjson::Value& node) {
    if (!node.IsObject()) return;
    auto name = node.FindMember("name");
    const std::string object = name != node.MemberEnd() && name->value.IsString() ? name->value.GetString() : "GameObject";
    auto components = node.FindMember("components");
    if (components != node.MemberEnd() && components->value.IsArray()) {
      for (const auto& component : components->value.GetArray()) {
        auto type = component.IsObject() ? component.FindMember("type") : component.MemberEnd();
        if (!component.IsObject() || type == component.MemberEnd() || !type->value.IsString()) continue;
        const std::string name_of_type(type->value.GetString(), type->value.GetStringLength());
        if (engine::ComponentRegistry::Has(name_of_type)) continue;
        // A new type starts at 0 in `seen`, and each further report of it asks for the next place
        // in the text. If none is found, the file alone is named.
        auto offset = TypeMemberOffset(text, name_of_type, seen[name_of_type]++);
        problems.Error(offset ? PositionIn(file, text, *offset) : file.string(),
                       "unknown component type '" + name_of_type + "' on the object '" + object + "'");
      }
    }
    auto children = node.FindMember("children");
    if (children != node.MemberEnd() && children->value.IsArray()) {
      for (const auto& child : children->value.GetArray()) Node(child);
    }
  }
};

}  // namespace

// A false return means the error is already in `problems`, so callers only have to stop using
// `doc`.
bool ParseChecked(const std::filesystem::path& file, const std::string& text, rapidjson::Document& doc, Problems& problems) {
  engine::JsonParseError bad;
  if (engine::ParseJson(text, doc, &bad)) return true;
  problems.Error(PositionIn(file, text, bad.offset), "bad JSON: " + bad.reason);
  return false;
}

// Picks the depth of the check by the kind the key gives: materials and sprite atlases need only
// be well-formed JSON, animation clips must also parse as clips, and templates and scenes have
// their component types looked up. Other kinds return before the file is read.
void CheckJsonAsset(const std::string& key, const std::filesystem::path& file, Problems& problems) {
  const engine::ResourceType kind = engine::ResourceTypeForKey(key);
  const bool tree = kind == engine::ResourceType::ObjectTemplate || kind == engine::ResourceType::Scene;
  const bool clip = kind == engine::ResourceType::AnimationClip;
  if (!tree && !clip && kind != engine::ResourceType::Material && kind != engine::ResourceType::SpriteAtlas) return;
  const std::string text = ReadSourceFile(file);
  rapidjson::Document doc;
  // Comes before the clip parser so that a syntax error is reported with its position; a clip's
  // own faults name only the file.
  if (!ParseChecked(file, text, doc, problems)) return;
  if (clip) {
    auto parsed = engine::AnimationClip::Parse(text, key);
    if (!parsed) problems.Error(file.string(), "bad animation clip: " + parsed.message());
    return;
  }
  if (!tree) return;
  // The walk starts at the root with no types counted yet; a root that is not an object ends it at
  // once.
  TypeWalk{file, text, problems, {}}.Node(doc);
}

}  // namespace contentc
