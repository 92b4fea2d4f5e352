// The Lua of the records built on vectors (Bounds, Ray, Plane) and of Color and Rect.
#include "engine/lua/math_records_scripts.h"

namespace engine::lua::math_scripts {

// Helpers take plain tables too, so they use Vector3's functions rather than operators on their
// arguments.
const char* const kBounds = R"lua(
local V3 = engine.Vector3
local huge, min, max = math.huge, math.min, math.max
local function lo(b) return V3.__sub(b.center, b.extents) end
local function hi(b) return V3.__add(b.center, b.extents) end
-- Bounds(center, size), as engine::Bounds.
function T.New(center, size)
  return setmetatable({center = V3.__mul(center or V3.zero, 1), extents = V3.__mul(size or V3.zero, 0.5)}, T)
end
function T.Contains(b, p)
  local l, h = lo(b), hi(b)
  return p.x >= l.x and p.x <= h.x and p.y >= l.y and p.y <= h.y and p.z >= l.z and p.z <= h.z
end
function T.SetMinMax(b, l, h)
  b.extents = V3.__mul(V3.__sub(h, l), 0.5)
  b.center = V3.__add(l, b.extents)
end
function T.Encapsulate(b, p) T.SetMinMax(b, V3.Min(lo(b), p), V3.Max(hi(b), p)) end
-- Slab test, as engine::Bounds::IntersectRay: hit, and the distance to where the ray enters.
function T.IntersectRay(b, ray)
  local l, h = lo(b), hi(b)
  local enter, exit = 0, huge
  for _, k in ipairs{"x", "y", "z"} do
    local o, d = ray.origin[k], ray.direction[k]
    if d == 0 then
      if o < l[k] or o > h[k] then return false end
    else
      local t0, t1 = (l[k] - o) / d, (h[k] - o) / d
      if t0 > t1 then t0, t1 = t1, t0 end
      enter, exit = max(enter, t0), min(exit, t1)
      if enter > exit then return false end
    end
  end
  return true, enter
end
properties{size = function(b) return V3.__mul(b.extents, 2) end, min = lo, max = hi}
)lua";

// Multiplying origin by 1 builds a new Vector3, so the ray does not share the caller's table and a
// plain table gains Vector3's operators. A missing or near-zero direction becomes the zero vector,
// and GetPoint then returns the origin for any finite distance. GetPoint uses direction as stored,
// without normalizing again: Ray((1, 0, 0), (0, 0, 2)) stores (0, 0, 1), so GetPoint(3) is (1, 0,
// 3).
const char* const kRay = R"lua(
local V3 = engine.Vector3
-- Ray(origin, direction) with the direction normalized, as engine::Ray.
function T.New(origin, direction)
  return setmetatable({origin = V3.__mul(origin or V3.zero, 1), direction = V3.Normalized(direction or V3.zero)}, T)
end
function T.GetPoint(r, distance) return V3.__add(r.origin, V3.__mul(r.direction, distance)) end
)lua";

// A point lies on the plane when Dot(normal, point) + distance is 0, which is why New negates the
// dot product when given a point. Plane((0, 1, 0), (0, 5, 0)) stores distance -5, so (0, 7, 0) is
// 2 away. A ray from there along (0, -1, 0) has along = -1 and returns true, 2; pointing up, it
// returns false, -2, so check the first result before using the distance. A point exactly on the
// plane is not on the positive side for GetSide. Negating both normal and distance in flipped
// keeps the same surface and swaps its sides.
const char* const kPlane = R"lua(
local V3, Mathf = engine.Vector3, engine.Mathf
local function new(normal, distance) return setmetatable({normal = normal, distance = distance}, T) end
-- Plane(normal, point) or Plane(normal, distance), as engine::Plane.
function T.New(normal, pointOrDistance)
  local n = V3.Normalized(normal or V3.up)
  if type(pointOrDistance) == "table" then return new(n, -V3.Dot(n, pointOrDistance)) end
  return new(n, pointOrDistance or 0)
end
function T.GetDistanceToPoint(p, point) return V3.Dot(p.normal, point) + p.distance end
function T.GetSide(p, point) return T.GetDistanceToPoint(p, point) > 0 end
function T.SameSide(p, a, b) return T.GetSide(p, a) == T.GetSide(p, b) end
function T.ClosestPointOnPlane(p, point)
  return V3.__sub(point, V3.__mul(p.normal, T.GetDistanceToPoint(p, point)))
end
-- hit (the plane is ahead of the ray) and the distance along the ray: 0 when parallel.
function T.Raycast(p, ray)
  local along = V3.Dot(ray.direction, p.normal)
  if Mathf.Approximately(along, 0) then return false, 0 end
  local enter = -T.GetDistanceToPoint(p, ray.origin) / along
  return enter > 0, enter
end
properties{flipped = function(p) return new(V3.__unm(p.normal), -p.distance) end}
)lua";

// Operators treat alpha like the other components and clamp nothing: white * 0.5 is (0.5, 0.5,
// 0.5, 0.5), and sums may exceed 1. The swap in __mul moves a number on the left to the right, so
// 2 * c and c * 2 share one branch. Division takes a number only. LerpUnclamped from red to blue
// at 0.25 gives (0.75, 0, 0.25, 1). Each constant(...) returns a maker function rather than a
// colour, because statics calls its entries on every read.
const char* const kColor = R"lua(
local function new(r, g, b, a) return setmetatable({r = r, g = g, b = b, a = a}, T) end
T.__add = function(x, y) return new(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
T.__sub = function(x, y) return new(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
T.__mul = function(x, y)
  if type(x) == "number" then x, y = y, x end
  if type(y) == "number" then return new(x.r * y, x.g * y, x.b * y, x.a * y) end
  return new(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
T.__div = function(x, d) return new(x.r / d, x.g / d, x.b / d, x.a / d) end
function T.LerpUnclamped(x, y, t)
  return new(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
function T.Lerp(x, y, t) return T.LerpUnclamped(x, y, engine.Mathf.Clamp01(t)) end
local function constant(r, g, b, a) return function() return new(r, g, b, a) end end
statics{
  red = constant(1, 0, 0, 1), green = constant(0, 1, 0, 1), blue = constant(0, 0, 1, 1),
  white = constant(1, 1, 1, 1), black = constant(0, 0, 0, 1), gray = constant(0.5, 0.5, 0.5, 1),
  grey = constant(0.5, 0.5, 0.5, 1), cyan = constant(0, 1, 1, 1), magenta = constant(1, 0, 1, 1),
  clear = constant(0, 0, 0, 0),
}
)lua";

// With half-open edges, two rects that share an edge do not both contain a point on it: Rect(0, 0,
// 10, 5) contains (0, 0) but not (10, 2). A rect with zero or negative width or height contains
// nothing. The properties are worked out from x, y, width and height on each read, so they follow
// changes to those fields; Rect(2, 4, 10, 6) has center (7, 7). The vectors returned are new, so
// changing r.position.x does not move the rect.
const char* const kRect = R"lua(
local V2 = engine.Vector2
-- Lower and left edges inside, upper and right edges outside, as engine::Rect::Contains.
function T.Contains(r, p) return p.x >= r.x and p.x < r.x + r.width and p.y >= r.y and p.y < r.y + r.height end
properties{
  xMin = function(r) return r.x end, yMin = function(r) return r.y end,
  xMax = function(r) return r.x + r.width end, yMax = function(r) return r.y + r.height end,
  center = function(r) return V2(r.x + r.width / 2, r.y + r.height / 2) end,
  position = function(r) return V2(r.x, r.y) end, size = function(r) return V2(r.width, r.height) end,
}
)lua";

}  // namespace engine::lua::math_scripts
