// The engine's math records and the Lua that gives their script types arithmetic.
#include "engine/lua/math_records.h"

#include "engine/lua/registry.h"

namespace engine::lua {

namespace {

constexpr const char* kVector2Script = R"lua(
local V = ...
local sqrt, setmetatable, type = math.sqrt, setmetatable, type
local function new(x, y) return setmetatable({x = x, y = y}, V) end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y) end
V.__unm = function(a) return new(-a.x, -a.y) end
V.__mul = function(a, b)
  if type(a) == "number" then return new(b.x * a, b.y * a) end
  return new(a.x * b, a.y * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d) end
function V.Magnitude(a) return sqrt(a.x * a.x + a.y * a.y) end
function V.Normalized(a)
  local m = V.Magnitude(a)
  if m > 1e-6 then return new(a.x / m, a.y / m) end
  return new(0, 0)
end
function V.Dot(a, b) return a.x * b.x + a.y * b.y end
)lua";

constexpr const char* kVector3Script = R"lua(
local V = ...
local sqrt, setmetatable, type = math.sqrt, setmetatable, type
local function new(x, y, z) return setmetatable({x = x, y = y, z = z}, V) end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
V.__unm = function(a) return new(-a.x, -a.y, -a.z) end
V.__mul = function(a, b)
  if type(a) == "number" then return new(b.x * a, b.y * a, b.z * a) end
  return new(a.x * b, a.y * b, a.z * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d) end
function V.Magnitude(a) return sqrt(a.x * a.x + a.y * a.y + a.z * a.z) end
function V.Normalized(a)
  local m = V.Magnitude(a)
  if m > 1e-6 then return new(a.x / m, a.y / m, a.z / m) end
  return new(0, 0, 0)
end
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V.Cross(a, b) return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function V.Distance(a, b)
  local x, y, z = a.x - b.x, a.y - b.y, a.z - b.z
  return sqrt(x * x + y * y + z * z)
end
)lua";

// Same conventions as engine::Quaternion: Hamilton product, v' = q v q*.
constexpr const char* kQuaternionScript = R"lua(
local Q = ...
local setmetatable = setmetatable
local V3 = engine.Vector3
local function new(x, y, z, w) return setmetatable({x = x, y = y, z = z, w = w}, Q) end
Q.__mul = function(a, b)
  if b.w ~= nil then
    return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
               a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
               a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
               a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
  end
  local x, y, z, w = a.x, a.y, a.z, a.w
  local tx, ty, tz = 2 * (y * b.z - z * b.y), 2 * (z * b.x - x * b.z), 2 * (x * b.y - y * b.x)
  return setmetatable({x = b.x + w * tx + (y * tz - z * ty),
                       y = b.y + w * ty + (z * tx - x * tz),
                       z = b.z + w * tz + (x * ty - y * tx)}, V3)
end
function Q.Identity() return new(0, 0, 0, 1) end
)lua";

}  // namespace

void RegisterMathRecords(Registry& registry) {
  registry.AddRecord<Vector2>({}, kVector2Script)
      .AddRecord<Vector3>({}, kVector3Script)
      .AddRecord<Quaternion>({}, kQuaternionScript)
      .AddRecord<Color>()
      .AddRecord<Rect>();
}

}  // namespace engine::lua
