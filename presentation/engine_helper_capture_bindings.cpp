// Script members of EngineHelper's capture rows.
#include "engine/content/texture.h"
#include "engine/lua/math_records.h"
#include "engine/lua/shared_object.h"
#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

// Adds the two capture operations to the shared EngineHelper class builder. Both are bound by
// function pointer with no adapting code, so the check for a required camera stays in EngineHelper
// and a changed signature there changes what scripts must pass.
void AddEngineHelperCaptureMembers(EngineHelperClass& helper) {
  helper.Static("CaptureCamera", &EngineHelper::CaptureCamera)
      .Doc("(camera, rect): the pixels of rect (screen pixels, origin lower left) of what the camera and its "
           "overlay stack show, as a new RGB24 engine.Texture2D of the rect's whole size; the camera is required")
      .Static("ScreenShot", &EngineHelper::ScreenShot)
      .Doc("(camera): CaptureCamera over the whole screen as an engine.Sprite over the whole texture, pivot at "
           "its centre; the camera is required");
}

}  // namespace Common::Utils
