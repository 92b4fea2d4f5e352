// The Quaternion record's Lua: the conventions of engine/math/quaternion.h (Hamilton product,
// v' = q v q*, Euler degrees applied z, then x, then y).
#include "engine/lua/math_records_scripts.h"

namespace engine::lua::math_scripts {

// Gives quaternions their product, conversions and interpolation, using Vector3's functions and
// Mathf, which must exist when this script runs. The * operator composes when the right operand
// has a w and otherwise rotates it as a vector: Euler(0, 90, 0) * (0, 0, 1) gives (1, 0, 0). Since
// q and -q are the same rotation, shortWay negates the second operand on a negative dot, and Angle
// takes the absolute dot. SlerpUnclamped hands over to LerpUnclamped above a dot of 0.9995, where
// dividing by sin(theta) loses precision. Inverse just negates x, y and z, so it inverts unit
// quaternions only.
const char* const kQuaternion = R"lua(
local V3, Mathf = engine.Vector3, engine.Mathf
local sqrt, sin, cos, acos, atan, abs, min = math.sqrt, math.sin, math.cos, math.acos, math.atan, math.abs, math.min
local function new(x, y, z, w) return setmetatable({x = x, y = y, z = z, w = w}, T) end
local function vec(x, y, z) return setmetatable({x = x, y = y, z = z}, V3) end
local function dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
local function normalized(q)
  local m = sqrt(dot(q, q))
  if m < 1e-9 then return new(0, 0, 0, 1) end
  return new(q.x / m, q.y / m, q.z / m, q.w / m)
end
local function compose(a, b)
  return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
             a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
             a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
             a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end
T.__mul = function(a, b)
  if b.w ~= nil then return compose(a, b) end
  local x, y, z, w = a.x, a.y, a.z, a.w
  local tx, ty, tz = 2 * (y * b.z - z * b.y), 2 * (z * b.x - x * b.z), 2 * (x * b.y - y * b.x)
  return vec(b.x + w * tx + (y * tz - z * ty), b.y + w * ty + (z * tx - x * tz), b.z + w * tz + (x * ty - y * tx))
end
function T.Identity() return new(0, 0, 0, 1) end
T.Dot = dot
function T.Inverse(q) return new(-q.x, -q.y, -q.z, q.w) end
function T.AngleAxis(degrees, axis)
  local n = V3.Normalized(axis)
  local half = degrees * Mathf.Deg2Rad * 0.5
  local s = sin(half)
  return new(n.x * s, n.y * s, n.z * s, cos(half))
end
-- Euler(x, y, z) or Euler(v): z first, then x, then y.
function T.Euler(x, y, z)
  if type(x) == "table" then x, y, z = x.x, x.y, x.z end
  return compose(compose(T.AngleAxis(y, V3.up), T.AngleAxis(x, V3.right)), T.AngleAxis(z, V3.forward))
end
function T.Angle(a, b) return 2 * acos(min(abs(dot(normalized(a), normalized(b))), 1)) * Mathf.Rad2Deg end
local function wrap(degrees)
  degrees = degrees % 360
  if degrees >= 360 - 1e-4 then return 0 end
  return degrees
end
-- As Quaternion::EulerAngles: x from atan2, z = 0 in gimbal lock.
local function eulerAngles(q)
  q = normalized(q)
  local m12 = 2 * (q.y * q.z - q.w * q.x)
  local m10 = 2 * (q.x * q.y + q.w * q.z)
  local m11 = 1 - 2 * (q.x * q.x + q.z * q.z)
  local cx = sqrt(m10 * m10 + m11 * m11)
  local ax, ay, az = atan(-m12, cx), 0, 0
  if cx > 1e-5 then
    ay = atan(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y))
    az = atan(m10, m11)
  else
    local m01 = 2 * (q.x * q.y - q.w * q.z)
    ay = atan(m12 < 0 and m01 or -m01, 1 - 2 * (q.y * q.y + q.z * q.z))
  end
  local r = Mathf.Rad2Deg
  return vec(wrap(ax * r), wrap(ay * r), wrap(az * r))
end
T.EulerAngles = eulerAngles
function T.FromToRotation(from, to)
  local a, b = V3.Normalized(from), V3.Normalized(to)
  if V3.SqrMagnitude(a) == 0 or V3.SqrMagnitude(b) == 0 then return T.Identity() end
  local d = V3.Dot(a, b)
  if d < -0.999999 then  -- opposite: half a turn about any axis square to from
    local axis = V3.Normalized(V3.Cross(abs(a.x) < 0.9 and V3.right or V3.up, a))
    return new(axis.x, axis.y, axis.z, 0)
  end
  local c = V3.Cross(a, b)
  return normalized(new(c.x, c.y, c.z, 1 + d))
end
-- Onto forward first, then twisted about it until +y leans towards up.
function T.LookRotation(forward, up)
  local f = V3.Normalized(forward)
  if V3.SqrMagnitude(f) == 0 then return T.Identity() end
  local right = V3.Cross(up or V3.up, f)
  local q = T.FromToRotation(V3.forward, f)
  if V3.SqrMagnitude(right) < 1e-12 then return q end
  local twist = V3.SignedAngle(q * V3.up, V3.Cross(f, right), f)
  return compose(T.AngleAxis(twist, f), q)
end
local function shortWay(a, b)
  if dot(a, b) < 0 then return new(-b.x, -b.y, -b.z, -b.w) end
  return b
end
function T.LerpUnclamped(a, b, t)
  b = shortWay(a, b)
  return normalized(new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t))
end
function T.Lerp(a, b, t) return T.LerpUnclamped(a, b, Mathf.Clamp01(t)) end
function T.SlerpUnclamped(a, b, t)
  a = normalized(a)
  b = shortWay(a, normalized(b))
  local d = dot(a, b)
  if d > 0.9995 then return T.LerpUnclamped(a, b, t) end
  local theta = acos(min(d, 1))
  local s = sin(theta)
  local wa, wb = sin((1 - t) * theta) / s, sin(t * theta) / s
  return normalized(new(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb))
end
function T.Slerp(a, b, t) return T.SlerpUnclamped(a, b, Mathf.Clamp01(t)) end
function T.RotateTowards(from, to, maxDegreesDelta)
  local angle = T.Angle(from, to)
  if angle == 0 then return new(to.x, to.y, to.z, to.w) end
  return T.SlerpUnclamped(from, to, min(1, maxDegreesDelta / angle))
end
properties{eulerAngles = eulerAngles, normalized = normalized}
statics{identity = T.Identity}
)lua";

}  // namespace engine::lua::math_scripts
