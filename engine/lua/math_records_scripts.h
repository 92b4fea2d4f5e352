// The Lua that gives the math records their operators and helpers (see math_records.h). Each record's
// script is kRecordPrelude followed by its own parts, run with the type table as `...`.
#pragma once

namespace engine::lua::math_scripts {

// Builds engine.Mathf; runs before every other math script.
extern const char* const kMathf;
// Declares T (the type table) and properties(list) / statics(list) for computed fields.
extern const char* const kRecordPrelude;
// Per vector size: new, add, sub, mul, div, scale, divn, dot, each and the statics; then kVectorCommon builds the
// operators and helpers from those; Vector3 adds kVector3Extras.
extern const char* const kVector2;
extern const char* const kVector3;
extern const char* const kVector4;
extern const char* const kVectorCommon;
extern const char* const kVector3Extras;
extern const char* const kQuaternion;
extern const char* const kBounds;
extern const char* const kRay;
extern const char* const kPlane;
extern const char* const kColor;
extern const char* const kRect;

}  // namespace engine::lua::math_scripts
