// Camera projection on a 1000 x 500 screen: screen centre, edges, round trips, viewport rects, rays,
// the main camera and template fields.
#include <gtest/gtest.h>

#include <cmath>

#include <rapidjson/document.h>

#include "engine/camera/camera.h"
#include "engine/core/field_reader.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

// Checks how a camera maps between world, viewport and screen coordinates, in an engine whose
// screen is set to 1000 x 500 before each test body runs. Each test puts cameras on new game
// objects and compares the results with values worked out by hand. Those values rest on the
// screen's aspect of 2 and on the camera's defaults, so changing either breaks the numbers here.
// The last tests leave projection and cover the choice of the main camera and the reading of
// fields from JSON.
class CameraTest : public testsupport::EngineTest {
 protected:
  CameraTest() { engine_->screen().SetSize(1000, 500); }

  Camera* MakeCamera(Vector3 position = {}, Vector3 euler = {}) {
    engine::GameObject* object = engine::GameObject::Create("Camera");
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles(euler);
    return object->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, APointOnTheAxisIsAtTheScreenCentreAtItsDistance) {
  for (bool orthographic : {false, true}) {
    Camera* camera = MakeCamera({1, 2, 3}, {10, 30, 0});
    camera->SetOrthographic(orthographic);
    // The result's z is the distance along the view axis in world units, here 7, and not a depth
    // scaled to 0..1.
    Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 7;
    EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint(ahead), {500, 250, 7}, 1e-3f)) << orthographic;
    EXPECT_TRUE(engine::ApproxEqual(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-5f));
  }
}

TEST_F(CameraTest, FieldOfViewAndOrthographicSizeSpanTheScreenHeight) {
  Camera* camera = MakeCamera();
  EXPECT_FLOAT_EQ(camera->aspect(), 2);
  // Half the field of view reaches from the axis to the top edge: 10 * tan(30°) is about 5.77
  // units up at distance 10.
  const float top = 10 * std::tan(30 * engine::Mathf::Deg2Rad);  // default vertical fov 60
  EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint({0, top, 10}), {500, 500, 10}, 1e-3f));
  // With aspect 2 the half width is twice the half height, so this is the bottom right corner. Its
  // y of 0 shows that screen y grows upwards.
  EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint({2 * top, -top, 10}), {1000, 0, 10}, 1e-3f));
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(4);
  // The orthographic size is half the view's height: size 4 spans y -4..4 and, at aspect 2, x
  // -8..8, which makes this the top left corner.
  EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint({-8, 4, 1}), {0, 500, 1}, 1e-3f));
  EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint({-8, 4, 50}), {0, 500, 50}, 1e-3f));  // no perspective
  // Pixel 750 is halfway from the centre to the right edge, so x is 8 / 2 = 4; 375 is halfway to
  // the top, so y is 4 / 2 = 2.
  EXPECT_TRUE(engine::ApproxEqual(camera->ScreenToWorldPoint({750, 375, 3}), {4, 2, 3}, 1e-4f));
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  // Positions in the camera's own space, so z is the expected screen depth. In the orthographic
  // pass x -40 lies outside the view, which shows that points are not clamped to it.
  const Vector3 points[] = {{0, 0, 10}, {3, -2, 8}, {-40, 15, 120}, {0.5f, 0.5f, 1}};
  for (bool orthographic : {false, true}) {
    Camera* camera = MakeCamera({5, -1, 2}, {20, -60, 15});
    camera->SetOrthographic(orthographic);
    // The view becomes 500 x 400 pixels starting at (250, 50), so both directions must apply the
    // offset and the new aspect of 1.25.
    camera->SetRect({0.25f, 0.1f, 0.5f, 0.8f});
    for (Vector3 local : points) {
      Vector3 world = camera->transform()->TransformPoint(local);
      Vector3 screen = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3);
      EXPECT_TRUE(engine::ApproxEqual(camera->ScreenToWorldPoint(screen), world, 1e-3f))
          << "orthographic " << orthographic << " point " << local.x << ", " << local.y << ", " << local.z;
    }
  }
}

TEST_F(CameraTest, ViewportRectPlacesTheViewOnPartOfTheScreen) {
  Camera* camera = MakeCamera();
  camera->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(camera->pixelRect(), (engine::Rect{500, 0, 500, 500}));
  EXPECT_FLOAT_EQ(camera->aspect(), 1);
  EXPECT_TRUE(engine::ApproxEqual(camera->WorldToScreenPoint({0, 0, 5}), {750, 250, 5}, 1e-3f));
  // Viewport coordinates are relative to the camera's rect and not to the whole screen: (625 -
  // 500) / 500 = 0.25.
  EXPECT_TRUE(engine::ApproxEqual(camera->ScreenToViewportPoint({625, 125, 2}), {0.25f, 0.25f, 2}));
  EXPECT_TRUE(engine::ApproxEqual(camera->ViewportToScreenPoint({1, 1, 2}), {1000, 500, 2}));
  camera->SetRect({0.8f, -0.5f, 0.5f, 1});  // hangs off the screen: clipped to it
  // In x the rect runs from 0.8 to 1.3 and is cut at 1, leaving 200 pixels. In y it runs from -0.5
  // to 0.5 and is cut at 0, leaving 250.
  const engine::Rect clipped = camera->pixelRect();
  EXPECT_FLOAT_EQ(clipped.x, 800);
  EXPECT_FLOAT_EQ(clipped.y, 0);
  EXPECT_NEAR(clipped.width, 200, 1e-3);
  EXPECT_FLOAT_EQ(clipped.height, 250);
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlane) {
  Camera* camera = MakeCamera({0, 1, 0});
  const float t = std::tan(30 * engine::Mathf::Deg2Rad);
  engine::Ray ray = camera->ScreenPointToRay({500, 500, 123});  // top centre; z ignored
  EXPECT_TRUE(engine::ApproxEqual(ray.direction, Vector3{0, t, 1}.Normalized()));
  // The default near plane is 0.3 ahead, where the top edge is 0.3 * t, about 0.17, above the
  // camera's height of 1.
  EXPECT_TRUE(engine::ApproxEqual(ray.origin, {0, 1 + 0.3f * t, 0.3f}));
  // Any point along the ray must project back to the pixel it came from; z is left out because it
  // depends on the distance chosen.
  const Vector3 further = camera->WorldToScreenPoint(ray.GetPoint(40));
  EXPECT_NEAR(further.x, 500, 1e-2);
  EXPECT_NEAR(further.y, 500, 1e-2);

  camera->SetOrthographic(true);
  camera->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
  ray = camera->ScreenPointToRay({1000, 250, 0});   // right edge: 10 units to the camera's right (-z)
  EXPECT_TRUE(engine::ApproxEqual(ray.direction, {1, 0, 0}));
  // Orthographic rays share one direction and differ in origin. The 10 is the default size of 5
  // times the aspect of 2.
  EXPECT_TRUE(engine::ApproxEqual(ray.origin, {0.3f, 1, -10}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera();
  Camera* inactive = MakeCamera();
  Camera* disabled = MakeCamera();
  Camera* main = MakeCamera();
  for (Camera* c : {inactive, disabled, main}) c->gameObject()->SetTag("MainCamera");
  inactive->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  EXPECT_EQ(Camera::main(), main);
  // Tagged last but created first, and now it wins: the order follows the cameras and not the
  // moment of tagging.
  untagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged);
  // A destroyed camera must drop out at once, with no frame stepped in between.
  engine::Destroy(untagged->gameObject());
  EXPECT_EQ(Camera::main(), main);
}

TEST_F(CameraTest, ReadsItsTemplateFields) {
  rapidjson::Document json;
  json.Parse(R"({"fieldOfView": 40, "orthographic": true, "orthographicSize": 7.5, "nearClipPlane": 1,
                 "farClipPlane": 50, "depth": -1, "rect": {"x": 0.5, "width": 0.5}})");
  Camera* camera = MakeCamera();
  camera->ReadFields(engine::FieldReader(&json));
  EXPECT_EQ(camera->fieldOfView(), 40);
  EXPECT_TRUE(camera->orthographic());
  EXPECT_EQ(camera->orthographicSize(), 7.5f);
  EXPECT_EQ(camera->nearClipPlane(), 1);
  EXPECT_EQ(camera->farClipPlane(), 50);
  EXPECT_EQ(camera->depth(), -1);
  // The JSON gives only x and width, so y and height keep their defaults of 0 and 1.
  EXPECT_EQ(camera->rect(), (engine::Rect{0.5f, 0, 0.5f, 1}));
  Camera* defaults = MakeCamera();
  rapidjson::Document empty;
  empty.Parse("{}");
  defaults->ReadFields(engine::FieldReader(&empty));
  EXPECT_EQ(defaults->fieldOfView(), 60);
  EXPECT_EQ(defaults->rect(), (engine::Rect{0, 0, 1, 1}));
}

}  // namespace
