// Sprite atlas parsing.
#include "engine/content/sprite_atlas.h"

#include <rapidjson/document.h>

#include "engine/core/format.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {
// Builds named sprites over one texture from JSON text. Parse gets the texture first, because
// ReadSprite checks each rectangle against its size, then makes a Sprite per entry that shares
// ownership of the texture. The first bad entry ends the parse with its reason, so a caller gets a
// complete atlas or none. GetSprite and GetSprites hand out the atlas's own shared sprites, not
// copies.
Status Invalid(std::string reason) { return Status(StatusCode::invalid_data, std::move(reason)); }

// Needs exactly count numbers. On false, out may already hold the leading ones, so callers give up
// on the entry instead of using it.
bool ReadNumbers(const rapidjson::Value& value, std::size_t count, float* out) {
  if (!value.IsArray() || value.Size() != count) return false;
  for (rapidjson::SizeType i = 0; i < count; ++i) {
    if (!value[i].IsNumber()) return false;
    out[i] = value[i].GetFloat();
  }
  return true;
}

// pivot and border come in holding the caller's defaults and are written only when the entry has
// those members.
Status ReadSprite(const std::string& name, const rapidjson::Value& value, const Texture& texture, Rect* rect,
                  Vector2* pivot, Vector4* border) {
  // The short form is the rectangle itself. A value that is neither array nor object also passes
  // here and is refused by ReadNumbers below.
  const rapidjson::Value* rect_value = &value;
  if (value.IsObject()) {
    auto r = value.FindMember("rect");
    if (r == value.MemberEnd()) return Invalid("sprite '" + name + "' has no \"rect\"");
    rect_value = &r->value;
    auto p = value.FindMember("pivot");
    float xy[2];
    if (p != value.MemberEnd()) {
      if (!ReadNumbers(p->value, 2, xy)) return Invalid("sprite '" + name + "': \"pivot\" must be [x, y]");
      *pivot = {xy[0], xy[1]};
    }
    auto b = value.FindMember("border");
    float lbrt[4];
    if (b != value.MemberEnd()) {
      if (!ReadNumbers(b->value, 4, lbrt) || lbrt[0] < 0 || lbrt[1] < 0 || lbrt[2] < 0 || lbrt[3] < 0) {
        return Invalid("sprite '" + name + "': \"border\" must be [left, bottom, right, top], none negative");
      }
      *border = {lbrt[0], lbrt[1], lbrt[2], lbrt[3]};
    }
  }
  float r[4];
  if (!ReadNumbers(*rect_value, 4, r)) return Invalid("sprite '" + name + "': the rectangle must be [x, y, width, height]");
  *rect = {r[0], r[1], r[2], r[3]};
  // Touching the far edge is allowed: in a 64x64 texture [32, 0, 32, 32] ends at 64 and passes,
  // while [33, 0, 32, 32] ends at 65 and fails.
  if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || rect->xMax() > static_cast<float>(texture.width()) ||
      rect->yMax() > static_cast<float>(texture.height())) {
    return Invalid(Format("sprite '{0}' lies outside the {1}x{2} texture", name, texture.width(), texture.height()));
  }
  // Opposite borders may meet but not overlap: in a rectangle 24 wide, left 12 and right 12 pass,
  // 13 and 12 do not.
  if (border->x + border->z > rect->width || border->y + border->w > rect->height) {
    return Invalid("sprite '" + name + "': its border is wider or taller than its rectangle");
  }
  return Status();
}
}  // namespace

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Parse(const std::string& text, const TextureSource& textures) {
  rapidjson::Document doc;
  if (Status json = ParseJson(text, doc); !json) return Invalid("sprite atlas: " + json.message());
  if (!doc.IsObject()) return Invalid("a sprite atlas must be a JSON object");
  auto texture_member = doc.FindMember("texture");
  if (texture_member == doc.MemberEnd() || !texture_member->value.IsString()) {
    return Invalid("a sprite atlas needs \"texture\", the key of its picture");
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_key_ = texture_member->value.GetString();
  std::string reason;
  // Calling an empty std::function throws, so an atlas parsed without a source is reported as a
  // texture not found.
  atlas->texture_ = textures ? textures(atlas->texture_key_, &reason) : nullptr;
  if (!atlas->texture_) return Invalid("texture " + atlas->texture_key_ + " of the atlas: " + (reason.empty() ? "not found" : reason));
  auto sprites = doc.FindMember("sprites");
  // "sprites" may be left out; the atlas then has a texture and no sprites.
  if (sprites != doc.MemberEnd()) {
    if (!sprites->value.IsObject()) return Invalid("\"sprites\" must be an object of name: rectangle");
    for (const auto& entry : sprites->value.GetObject()) {
      std::string name = entry.name.GetString();
      Rect rect;
      Vector2 pivot{0.5f, 0.5f};
      Vector4 border;
      if (Status read = ReadSprite(name, entry.value, *atlas->texture_, &rect, &pivot, &border); !read) return read;
      auto sprite = std::make_shared<Sprite>(atlas->texture_, rect, pivot, border);
      sprite->SetName(name);
      // Assignment by name: if a name occurs twice, the later entry replaces the earlier one.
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
