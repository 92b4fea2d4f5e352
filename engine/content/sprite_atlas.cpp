// Sprite atlas parsing.
#include "engine/content/sprite_atlas.h"

#include <rapidjson/document.h>

#include "engine/core/format.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ReadNumbers(const rapidjson::Value& value, std::size_t count, float* out) {
  if (!value.IsArray() || value.Size() != count) return false;
  for (rapidjson::SizeType i = 0; i < count; ++i) {
    if (!value[i].IsNumber()) return false;
    out[i] = value[i].GetFloat();
  }
  return true;
}

bool ReadSprite(const std::string& name, const rapidjson::Value& value, const Texture& texture, Rect* rect,
                Vector2* pivot, std::string* error) {
  const rapidjson::Value* rect_value = &value;
  if (value.IsObject()) {
    auto r = value.FindMember("rect");
    if (r == value.MemberEnd()) return Fail(error, "sprite '" + name + "' has no \"rect\"");
    rect_value = &r->value;
    auto p = value.FindMember("pivot");
    float xy[2];
    if (p != value.MemberEnd()) {
      if (!ReadNumbers(p->value, 2, xy)) return Fail(error, "sprite '" + name + "': \"pivot\" must be [x, y]");
      *pivot = {xy[0], xy[1]};
    }
  }
  float r[4];
  if (!ReadNumbers(*rect_value, 4, r)) return Fail(error, "sprite '" + name + "': the rectangle must be [x, y, width, height]");
  *rect = {r[0], r[1], r[2], r[3]};
  if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || rect->xMax() > static_cast<float>(texture.width()) ||
      rect->yMax() > static_cast<float>(texture.height())) {
    return Fail(error, Format("sprite '{0}' lies outside the {1}x{2} texture", name, texture.width(), texture.height()));
  }
  return true;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, const TextureSource& textures, std::string* error) {
  rapidjson::Document doc;
  JsonParseError bad;
  if (!ParseJson(text, doc, &bad)) {
    Fail(error, "sprite atlas: " + bad.Describe());
    return nullptr;
  }
  if (!doc.IsObject()) {
    Fail(error, "a sprite atlas must be a JSON object");
    return nullptr;
  }
  auto texture_member = doc.FindMember("texture");
  if (texture_member == doc.MemberEnd() || !texture_member->value.IsString()) {
    Fail(error, "a sprite atlas needs \"texture\", the key of its picture");
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_key_ = texture_member->value.GetString();
  std::string reason;
  atlas->texture_ = textures ? textures(atlas->texture_key_, &reason) : nullptr;
  if (!atlas->texture_) {
    Fail(error, "texture " + atlas->texture_key_ + " of the atlas: " + (reason.empty() ? "not found" : reason));
    return nullptr;
  }
  auto sprites = doc.FindMember("sprites");
  if (sprites != doc.MemberEnd()) {
    if (!sprites->value.IsObject()) {
      Fail(error, "\"sprites\" must be an object of name: rectangle");
      return nullptr;
    }
    for (const auto& entry : sprites->value.GetObject()) {
      std::string name = entry.name.GetString();
      Rect rect;
      Vector2 pivot{0.5f, 0.5f};
      if (!ReadSprite(name, entry.value, *atlas->texture_, &rect, &pivot, error)) return nullptr;
      auto sprite = std::make_shared<Sprite>(atlas->texture_, rect, pivot);
      sprite->SetName(name);
      atlas->sprites_[name] = std::move(sprite);
    }
  }
  return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<std::shared_ptr<Sprite>> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(sprite);
  return out;
}

}  // namespace engine
