// engine.Mathf: the scalar helpers of engine/math/mathf.h for scripts.
#include "engine/lua/math_records_scripts.h"

namespace engine::lua::math_scripts {

// Builds one table of scalar functions and publishes it as engine.Mathf in its last statement, so
// the record scripts that run later can capture it. The angle functions reduce to DeltaAngle,
// which wraps the difference through Repeat and picks the shorter turn: from 350 to 10,
// Repeat(-340, 360) gives 20. MoveTowardsAngle steps from current by that delta, so its result may
// lie outside 0 to 360. SmoothDamp keeps no state: the caller passes the returned velocity back in
// next time. It returns target with velocity 0 once a step would pass it, and current with
// velocity 0 when deltaTime is 0.
const char* const kMathf = R"lua(
local M = {}
local abs, floor, ceil, min, max, huge = math.abs, math.floor, math.ceil, math.min, math.max, math.huge
M.PI = math.pi
M.Deg2Rad = math.pi / 180
M.Rad2Deg = 180 / math.pi
M.Infinity = huge
M.NegativeInfinity = -huge
M.Epsilon = 1.401298464324817e-45  -- the smallest positive float
local function clamp(v, lo, hi)
  if v < lo then return lo elseif v > hi then return hi end
  return v
end
M.Clamp = clamp
function M.Clamp01(v) return clamp(v, 0, 1) end
function M.LerpUnclamped(a, b, t) return a + (b - a) * t end
function M.Lerp(a, b, t) return a + (b - a) * clamp(t, 0, 1) end
function M.InverseLerp(a, b, v)
  if a ~= b then return clamp((v - a) / (b - a), 0, 1) end
  return 0
end
function M.Sign(f) return f >= 0 and 1 or -1 end
function M.MoveTowards(current, target, maxDelta)
  if abs(target - current) <= maxDelta then return target end
  return current + M.Sign(target - current) * maxDelta
end
function M.Approximately(a, b) return abs(b - a) < max(1e-6 * max(abs(a), abs(b)), M.Epsilon * 8) end
function M.Repeat(t, length) return clamp(t - floor(t / length) * length, 0, length) end
function M.PingPong(t, length) return length - abs(M.Repeat(t, length * 2) - length) end
function M.DeltaAngle(current, target)
  local delta = M.Repeat(target - current, 360)
  if delta > 180 then delta = delta - 360 end
  return delta
end
function M.LerpAngle(a, b, t) return a + M.DeltaAngle(a, b) * clamp(t, 0, 1) end
function M.MoveTowardsAngle(current, target, maxDelta)
  local delta = M.DeltaAngle(current, target)
  if -maxDelta < delta and delta < maxDelta then return target end
  return M.MoveTowards(current, current + delta, maxDelta)
end
-- Returns the new value and the new velocity.
function M.SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime)
  deltaTime = deltaTime or engine.Time.deltaTime
  if deltaTime == 0 then return current, 0 end
  smoothTime = max(0.0001, smoothTime)
  local omega = 2 / smoothTime
  local x = omega * deltaTime
  local e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x)
  local maxChange = (maxSpeed or huge) * smoothTime
  local change = clamp(current - target, -maxChange, maxChange)
  local temp = (velocity + omega * change) * deltaTime
  velocity = (velocity - omega * temp) * e
  local out = current - change + (change + temp) * e
  if (target - current > 0) == (out > target) then return target, 0 end
  return out, velocity
end
function M.SmoothDampAngle(current, target, velocity, smoothTime, maxSpeed, deltaTime)
  return M.SmoothDamp(current, current + M.DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime)
end
M.Abs, M.Min, M.Max, M.Sqrt, M.Exp, M.Log = abs, min, max, math.sqrt, math.exp, math.log
function M.Pow(f, p) return f ^ p end
M.Floor, M.Ceil, M.FloorToInt, M.CeilToInt = floor, ceil, floor, ceil
M.Sin, M.Cos, M.Tan, M.Asin, M.Acos, M.Atan = math.sin, math.cos, math.tan, math.asin, math.acos, math.atan
function M.Atan2(y, x) return math.atan(y, x) end
engine.Mathf = M
)lua";

}  // namespace engine::lua::math_scripts
