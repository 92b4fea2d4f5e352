// Reading and checking the layout file.
#include "app/contentc/layout.h"

#include <set>

#include <rapidjson/document.h>

#include "app/contentc/build_error.h"
#include "app/contentc/source_tree.h"
#include "engine/core/json_parse.h"

namespace contentc {

namespace {
using Json = rapidjson::Value;

// This judges the text alone and never touches the disk. A ".." counts only as a whole segment, so
// "a..b" passes, while "a/../b" is refused although it would stay inside.
bool IsTreePath(const std::string& value) {
  if (value.empty()) return false;
  std::filesystem::path path(value);
  if (path.is_absolute()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

bool IsPlainName(const std::string& name) {
  // Refusing a leading "." rules out "." and "..", and "/" is not among the characters below, so a
  // name that passes is a single path segment and can be joined into file names.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

Layout ReadLayout(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::string text = ReadSourceFile(file);
  rapidjson::Document doc;
  engine::JsonParseError bad;
  if (!engine::ParseJson(text, doc, &bad)) throw BuildError(where, bad.Describe());
  if (!doc.IsObject()) throw BuildError(where, "the layout must be a JSON object");

  // False means that the member is absent and *out is untouched, which is how the defaults of
  // Layout survive. A member of another type throws instead of counting as absent.
  auto text_member = [&](const Json& object, const char* name, std::string* out, const std::string& context) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return false;
    if (!it->value.IsString()) throw BuildError(where, context + "\"" + name + "\" must be a text");
    out->assign(it->value.GetString(), it->value.GetStringLength());  // a NUL inside stays, to be refused
    return true;
  };

  Layout layout;
  text_member(doc, "version", &layout.version, "");
  // Each pair points at a field of layout, so a text that is present overwrites the default in
  // place. Only texts read from the file are checked, and an empty one is refused here, not
  // replaced by the default.
  for (auto [name, target] : {std::pair{"version_record", &layout.version_record}, std::pair{"builtin", &layout.builtin},
                              std::pair{"build_settings", &layout.build_settings}}) {
    if (text_member(doc, name, target, "") && !IsTreePath(*target)) {
      throw BuildError(where, std::string("\"") + name + "\" must name a path inside the source tree: " + *target);
    }
  }

  auto groups = doc.FindMember("groups");
  if (groups == doc.MemberEnd() || !groups->value.IsArray() || groups->value.Empty()) {
    throw BuildError(where, "\"groups\" must be a non-empty list of groups");
  }
  std::set<std::string> names;
  int index = 0;
  for (const Json& g : groups->value.GetArray()) {
    // The count starts at 0, so the first group in the list is reported as "group 0: ".
    const std::string context = "group " + std::to_string(index++) + ": ";
    if (!g.IsObject()) throw BuildError(where, context + "a group must be an object");
    Group group;
    if (!text_member(g, "bundle", &group.bundle, context)) throw BuildError(where, context + "\"bundle\" is missing");
    // IsPlainName would refuse a NUL as well, but its message quotes the name; testing first keeps
    // the character out of the error text.
    if (group.bundle.find('\0') != std::string::npos) throw BuildError(where, context + "the bundle name holds a NUL character");
    if (!IsPlainName(group.bundle)) {
      throw BuildError(where, context + "the bundle name '" + group.bundle + "' may hold only letters, digits, '.', '_' and '-'");
    }
    // The set covers remote and local groups alike, so one name cannot be used once on each side.
    // The comparison is exact: "Text" and "text" are two names.
    if (!names.insert(group.bundle).second) throw BuildError(where, context + "a second group named '" + group.bundle + "'");
    auto remote = g.FindMember("remote");
    if (remote != g.MemberEnd()) {
      if (!remote->value.IsBool()) throw BuildError(where, context + "\"remote\" must be true or false");
      group.remote = remote->value.GetBool();
    }
    auto include = g.FindMember("include");
    if (include == g.MemberEnd() || !include->value.IsArray() || include->value.Empty()) {
      throw BuildError(where, context + "\"include\" must be a non-empty list of globs");
    }
    for (const Json& glob : include->value.GetArray()) {
      if (!glob.IsString() || glob.GetStringLength() == 0) throw BuildError(where, context + "\"include\" must hold non-empty texts");
      group.include.emplace_back(glob.GetString());
    }
    layout.groups.push_back(std::move(group));
  }
  return layout;
}

}  // namespace contentc
