// The vector records' Lua: the prelude every math record shares, each size's primitives, and the
// operators and helpers built once from those primitives for all three sizes.
#include "engine/lua/math_records_scripts.h"

namespace engine::lua::math_scripts {

// Scripts here are joined into one Lua chunk per record, so each part sees the locals of the parts
// before it. The prelude takes the type table as T, a size script defines its primitives, and
// kVectorCommon turns those into operators and helpers; Vector3 then adds its extras. An instance
// read that misses its own fields goes through properties, where a member of T wins over a
// computed field. The rawget there keeps statics out of instance lookups, so v.zero is nil.
// Calling properties or statics again replaces the earlier list, and statics needs T to have a
// metatable already.
const char* const kRecordPrelude = R"lua(
local T = ...
local setmetatable, rawget, getmetatable, type, pairs = setmetatable, rawget, getmetatable, type, pairs
-- Fields computed on read (v.magnitude).
local function properties(list)
  T.__index = function(r, k)
    local member = rawget(T, k)
    if member ~= nil then return member end
    local get = list[k]
    if get ~= nil then return get(r) end
  end
end
-- Static values made fresh on every read (Vector3.zero): a shared table could be changed by a script.
local function statics(list)
  getmetatable(T).__index = function(_, k)
    local make = list[k]
    if make ~= nil then return make() end
  end
end
)lua";

// These locals are what kVectorCommon builds on, so their names and argument order must stay the
// same in all three sizes. The primitives read operands by field name and return a new table, so
// plain tables work and operands are left unchanged. A call to new() with no arguments must give
// the zero vector, since the shared helpers use it that way. For example, each applied to (1, 5)
// and (3, 2) with min gives (1, 2).
const char* const kVector2 = R"lua(
local function new(x, y) return setmetatable({x = x or 0, y = y or 0}, T) end
local function add(a, b) return new(a.x + b.x, a.y + b.y) end
local function sub(a, b) return new(a.x - b.x, a.y - b.y) end
local function mul(a, b) return new(a.x * b.x, a.y * b.y) end
local function div(a, b) return new(a.x / b.x, a.y / b.y) end
local function scale(a, s) return new(a.x * s, a.y * s) end
local function divn(a, s) return new(a.x / s, a.y / s) end
local function dot(a, b) return a.x * b.x + a.y * b.y end
local function each(a, b, f) return new(f(a.x, b.x), f(a.y, b.y)) end
statics{
  zero = function() return new(0, 0) end, one = function() return new(1, 1) end,
  up = function() return new(0, 1) end, down = function() return new(0, -1) end,
  left = function() return new(-1, 0) end, right = function() return new(1, 0) end,
}
)lua";

// Directions set the axes that the rotation code relies on: x is right, y is up and z is forward,
// with Cross(right, up) equal to forward. Quaternion's Euler and LookRotation read these
// constants, so changing one changes what rotations mean. The other record scripts also call this
// type's functions and metamethods directly.
const char* const kVector3 = R"lua(
local function new(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, T) end
local function add(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
local function sub(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
local function mul(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z) end
local function div(a, b) return new(a.x / b.x, a.y / b.y, a.z / b.z) end
local function scale(a, s) return new(a.x * s, a.y * s, a.z * s) end
local function divn(a, s) return new(a.x / s, a.y / s, a.z / s) end
local function dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
local function each(a, b, f) return new(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z)) end
statics{
  zero = function() return new(0, 0, 0) end, one = function() return new(1, 1, 1) end,
  up = function() return new(0, 1, 0) end, down = function() return new(0, -1, 0) end,
  left = function() return new(-1, 0, 0) end, right = function() return new(1, 0, 0) end,
  forward = function() return new(0, 0, 1) end, back = function() return new(0, 0, -1) end,
}
)lua";

// Here w is an ordinary fourth component with no homogeneous meaning: (1, 2, 3, 4) dotted with
// itself is 30, and Normalized divides w too. An operand lacking w, such as a Vector3, raises a
// Lua arithmetic error instead of counting as 0; the defaults in new apply only to its own
// arguments.
const char* const kVector4 = R"lua(
local function new(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 0}, T) end
local function add(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
local function sub(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
local function mul(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w) end
local function div(a, b) return new(a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w) end
local function scale(a, s) return new(a.x * s, a.y * s, a.z * s, a.w * s) end
local function divn(a, s) return new(a.x / s, a.y / s, a.z / s, a.w / s) end
local function dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
local function each(a, b, f) return new(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)) end
statics{zero = function() return new(0, 0, 0, 0) end, one = function() return new(1, 1, 1, 1) end}
)lua";

// Runs after a size script, whose locals it captures. Helpers that leave a value as it is return
// scale(v, 1), a copy, so the result never aliases an argument. MoveTowards from (0, 0) to (3, 4)
// by 2 scales the offset by 2 / 5 and gives (1.2, 1.6). Angle clamps the cosine because rounding
// past 1 would make acos return NaN. SmoothDamp limits the offset by its length, which keeps its
// direction, and stops at target when the step has gone beyond it along the line from current. The
// properties call comes last because its list reads functions already stored in T.
const char* const kVectorCommon = R"lua(
local Mathf = engine.Mathf
local clamp, sqrt, acos, huge, min, max = Mathf.Clamp, math.sqrt, math.acos, math.huge, math.min, math.max
T.__add, T.__sub = add, sub
T.__unm = function(a) return scale(a, -1) end
T.__mul = function(a, b)
  if type(a) == "number" then return scale(b, a) end
  if type(b) == "number" then return scale(a, b) end
  return mul(a, b)
end
T.__div = function(a, b)
  if type(b) == "number" then return divn(a, b) end
  return div(a, b)
end
T.Dot, T.Scale = dot, mul
function T.Min(a, b) return each(a, b, min) end
function T.Max(a, b) return each(a, b, max) end
local function magnitude(a) return sqrt(dot(a, a)) end
T.Magnitude = magnitude
function T.SqrMagnitude(a) return dot(a, a) end
function T.Distance(a, b) return magnitude(sub(a, b)) end
function T.Normalized(a)
  local m = magnitude(a)
  if m > 1e-5 then return divn(a, m) end
  return new()
end
function T.Normalize(a)
  for k, v in pairs(T.Normalized(a)) do a[k] = v end
end
function T.LerpUnclamped(a, b, t) return add(a, scale(sub(b, a), t)) end
function T.Lerp(a, b, t) return T.LerpUnclamped(a, b, clamp(t, 0, 1)) end
function T.MoveTowards(current, target, maxDistanceDelta)
  local toward = sub(target, current)
  local distance = magnitude(toward)
  if distance <= maxDistanceDelta or distance == 0 then return scale(target, 1) end
  return add(current, scale(toward, maxDistanceDelta / distance))
end
local function clampMagnitude(v, maxLength)
  local sqr = dot(v, v)
  if sqr > maxLength * maxLength then return scale(v, maxLength / sqrt(sqr)) end
  return scale(v, 1)
end
T.ClampMagnitude = clampMagnitude
function T.Angle(from, to)
  local d = sqrt(dot(from, from) * dot(to, to))
  if d < 1e-15 then return 0 end
  return acos(clamp(dot(from, to) / d, -1, 1)) * Mathf.Rad2Deg
end
-- Mathf.SmoothDamp for the vector as a whole; returns the new value and the new velocity.
function T.SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime)
  deltaTime = deltaTime or engine.Time.deltaTime
  if deltaTime == 0 then return scale(current, 1), new() end
  smoothTime = max(0.0001, smoothTime)
  local omega = 2 / smoothTime
  local x = omega * deltaTime
  local e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x)
  local change = clampMagnitude(sub(current, target), (maxSpeed or huge) * smoothTime)
  local temp = scale(add(velocity, scale(change, omega)), deltaTime)
  velocity = scale(sub(velocity, scale(temp, omega)), e)
  local out = add(sub(current, change), scale(add(change, temp), e))
  if dot(sub(target, current), sub(out, target)) > 0 then return scale(target, 1), new() end
  return out, velocity
end
properties{magnitude = magnitude, sqrMagnitude = T.SqrMagnitude, normalized = T.Normalized}
)lua";

// Uses locals of both earlier parts, so it must come after kVectorCommon. SlerpUnclamped turns the
// unit start vector about an axis square to both and blends the length apart: (2, 0, 0) to (0, 4,
// 0) at 0.5 turns 45 degrees with length 3, about (2.12, 2.12, 0). Opposite vectors have no cross
// product, so it crosses with the x axis, or with y when from lies close to x. Near-zero lengths
// have no direction and fall back to a plain lerp. Reflect expects a unit normal, while Project
// divides by the squared length and accepts other lengths. SignedAngle from forward to right about
// up is +90.
const char* const kVector3Extras = R"lua(
local sin, cos, abs = math.sin, math.cos, math.abs
local function cross(a, b) return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
T.Cross = cross
function T.Project(v, onNormal)
  local sqr = dot(onNormal, onNormal)
  if sqr < 1e-10 then return new() end
  return scale(onNormal, dot(v, onNormal) / sqr)
end
function T.ProjectOnPlane(v, planeNormal) return sub(v, T.Project(v, planeNormal)) end
function T.Reflect(direction, normal) return sub(direction, scale(normal, 2 * dot(normal, direction))) end
function T.SignedAngle(from, to, axis)
  local angle = T.Angle(from, to)
  if dot(axis, cross(from, to)) < 0 then return -angle end
  return angle
end
-- Direction along the great arc, length linearly.
function T.SlerpUnclamped(a, b, t)
  local lengthA, lengthB = magnitude(a), magnitude(b)
  if lengthA <= 1e-5 or lengthB <= 1e-5 then return T.LerpUnclamped(a, b, t) end
  local from, to = divn(a, lengthA), divn(b, lengthB)
  local angle = acos(clamp(dot(from, to), -1, 1))
  local length = lengthA + (lengthB - lengthA) * t
  if angle < 1e-4 then return scale(T.Normalized(T.LerpUnclamped(from, to, t)), length) end
  local axis = cross(from, to)
  if dot(axis, axis) < 1e-12 then axis = cross(abs(from.x) < 0.9 and new(1, 0, 0) or new(0, 1, 0), from) end
  axis = T.Normalized(axis)
  local turn = angle * t
  return scale(add(scale(from, cos(turn)), scale(cross(axis, from), sin(turn))), length)
end
function T.Slerp(a, b, t) return T.SlerpUnclamped(a, b, clamp(t, 0, 1)) end
)lua";

}  // namespace engine::lua::math_scripts
