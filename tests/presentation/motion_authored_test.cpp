// MotionUtil over tweens authored on objects: the AnimationTween's first tween played, restarted and
// asked about, the PathTween played with script listeners, and the errors scripts get for objects
// that lack them.
#include <gtest/gtest.h>

#include "engine/tween/animation_tween.h"
#include "engine/tween/path_tween.h"
#include "tests/presentation/motion_fixture.h"

namespace {

using motiontest::MotionTest;

// Plays tweens that are authored in object templates through MotionUtil's Lua functions, at frames
// of 0.125 s. One fixture makes a Panel whose 0.5 s tween starts by itself; the other makes a
// Walker whose path waits for PlayDoPath. Completion shows up as script events, which the tests
// compare as one string after a counted number of frames. The last test goes through the error
// messages for objects without the needed component, tween or waypoints.
constexpr const char* kPanel = R"({"name": "Panel", "transform": {"position": [0, 0, 0]},
  "components": [{"type": "AnimationTween", "tweens": [
    {"id": "slide", "tween": "LocalMoveX", "to": 40, "duration": 0.5, "ease": "Linear"}]}]})";

class MotionAuthoredTest : public MotionTest {
 protected:
  // The panel is instantiated in the initialiser, before the script looks it up by name.
  MotionAuthoredTest() : panel_(Instantiate(kPanel)) { Run("panel = engine.GameObject.Find('Panel')"); }
  float X() const { return panel_->transform()->localPosition().x; }
  // Asks for the first tween by index, which is the one the MotionUtil calls act on.
  std::shared_ptr<engine::Tween> Slide() { return panel_->GetComponent<engine::AnimationTween>()->GetTween(size_t{0}); }

  engine::GameObject* panel_;
};

TEST_F(MotionAuthoredTest, PlayMotionReplacesTheTweensCompletionAndPlaysAgainOnceEnded) {
  Frames(5);  // made at Start in frame 1, played from frame 2: ended at frame 5
  ASSERT_EQ(X(), 40);
  bool authored_completion_ran = false;
  // Stands in for a completion that was set beforehand; PlayMotion must put its own in its place,
  // so this flag has to stay false.
  Slide()->OnComplete([&] { authored_completion_ran = true; });
  // Moved back from 40, so that reaching 40 again proves the tween was replayed.
  panel_->transform()->SetLocalPosition({0, 0, 0});

  Run("MotionUtil.PlayMotion(panel, 'SLID')");
  EXPECT_TRUE(Logged("target = Panel (Transform)"));
  // Three frames are 0.375 s of the 0.5 s, so no event yet; the fourth ends the tween.
  Frames(3);
  EXPECT_EQ("", Events());
  Frames(1);
  EXPECT_EQ(X(), 40);
  EXPECT_EQ("SLID", Events());
  EXPECT_FALSE(authored_completion_ran);
  EXPECT_EQ("false", Lua().DoString("return tostring(MotionUtil.IsMotionPlaying(panel))").at(0).As<std::string>());
}

TEST_F(MotionAuthoredTest, RestartMotionLeavesTheTweenPausedAtItsStart) {
  // Made in frame 1 and played for two frames, the linear tween is about half way to 40 here.
  Frames(3);
  ASSERT_GT(X(), 0);
  EXPECT_EQ("true", Lua().DoString("return tostring(MotionUtil.IsMotionPlaying(panel))").at(0).As<std::string>());
  Run("MotionUtil.RestartMotion(panel)");
  EXPECT_TRUE(Logged("RestartMotion: LocalMoveX(target = Panel (Transform)"));
  EXPECT_EQ(X(), 0);
  // Four frames would be enough for the whole tween, so staying at 0 shows that it is paused and
  // not merely rewound.
  Frames(4);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ("false", Lua().DoString("return tostring(MotionUtil.IsMotionPlaying(panel))").at(0).As<std::string>());
  EXPECT_EQ("", ErrorOf("MotionUtil.GetTweenerTo(panel)"));
}

class PlayDoPathTest : public MotionTest {
 protected:
  // Makes a Walker with the two event flags as given and leaves it in the Lua global walker. The
  // path does not play on start, so nothing moves before PlayDoPath. The component belongs to the
  // scene object; the reference is good until that is destroyed.
  engine::PathTween& Path(bool has_on_play, bool has_on_complete) {
    engine::GameObject* walker = Instantiate(R"({"name": "Walker", "components": [{"type": "PathTween",
      "waypoints": [[0, 0, 4]], "duration": 0.5, "playOnStart": false}]})");
    auto* path = walker->GetComponent<engine::PathTween>();
    path->hasOnPlay = has_on_play;
    path->hasOnComplete = has_on_complete;
    Run("walker = engine.GameObject.Find('Walker')");
    return *path;
  }
};

TEST_F(PlayDoPathTest, EveryCallAddsItsListeners) {
  Path(true, true);
  Run("MotionUtil.PlayDoPath(walker, 'ON_PLAY', 'ON_END', 'p', 'c')");
  // The second call adds listeners beside those of the first, so both events arrive twice below.
  Run("MotionUtil.PlayDoPath(walker, 'ON_PLAY', 'ON_END', 'p', 'c')");
  Frames(1);
  EXPECT_EQ("ON_PLAY,p|ON_PLAY,p", Events());
  Frames(4);
  EXPECT_EQ("ON_PLAY,p|ON_PLAY,p|ON_END,c|ON_END,c", Events());
  EXPECT_TRUE(engine::ApproxEqual(engine::GameObject::Find("Walker")->transform()->position(), {0, 0, 4}));
}

TEST_F(PlayDoPathTest, AnEventNotInUseOrWithoutANameGetsNoListener) {
  struct Case {
    bool has_on_play, has_on_complete;
    const char* on_play;
    const char* on_complete;
    const char* events;
  };
  // A listener needs both the flag on the path and a name that is not empty. The first two cases
  // switch a flag off, the last two leave a name empty, and the other event must still arrive.
  const Case cases[] = {
      {false, true, "ON_PLAY", "ON_END", "ON_END,c"},
      {true, false, "ON_PLAY", "ON_END", "ON_PLAY,p"},
      {true, true, "", "ON_END", "ON_END,c"},
      {true, true, "ON_PLAY", "", "ON_PLAY,p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.has_on_play << c.has_on_complete << c.on_play << "/" << c.on_complete);
    engine::PathTween& path = Path(c.has_on_play, c.has_on_complete);
    // Emptying events first keeps the previous case's records out of this comparison.
    Run(std::string("events = {} MotionUtil.PlayDoPath(walker, '") + c.on_play + "', '" + c.on_complete + "', 'p', 'c')");
    Frames(5);
    EXPECT_EQ(c.events, Events());
    // The next case makes another Walker and finds it by name, so this one has to be gone by then.
    engine::Destroy(path.gameObject());
    Frames(1);
  }
}

TEST_F(MotionTest, MissingObjectsAndTweenComponentsAreScriptErrors) {
  // Three ways to be unfit: no tween component at all, an AnimationTween with an empty list, and a
  // PathTween without waypoints.
  Instantiate(R"({"name": "Bare"})");
  Instantiate(R"({"name": "Empty", "components": [{"type": "AnimationTween", "tweens": []}]})");
  Instantiate(R"({"name": "NoWay", "components": [{"type": "PathTween", "playOnStart": false}]})");
  Run("bare = engine.GameObject.Find('Bare') empty = engine.GameObject.Find('Empty') "
      "noway = engine.GameObject.Find('NoWay')");
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"MotionUtil.PlayMotion(bare, 'X')", "PlayMotion: Bare has no AnimationTween"},
      {"MotionUtil.RestartMotion(empty)", "RestartMotion: the AnimationTween on Empty has no tweens"},
      {"MotionUtil.IsMotionPlaying(bare)", "IsMotionPlaying: Bare has no AnimationTween"},
      {"MotionUtil.GetTweenerTo(empty)", "GetTweenerTo: the AnimationTween on Empty has no tweens"},
      {"MotionUtil.PlayDoPath(bare, 'a', 'b', '', '')", "PlayDoPath: Bare has no PathTween"},
      {"MotionUtil.PlayDoPath(noway, 'a', 'b', '', '')", "PlayDoPath: the PathTween on NoWay has no waypoints"},
      {"MotionUtil.PlayMotion(nil, 'X')", "PlayMotion: obj is nil or destroyed"},
      {"MotionUtil.MotionMoveY(nil, 'X')", "MotionMoveY: obj is nil or destroyed"},
      {"MotionUtil.MotionPath(nil, {}, 1, 'X')", "MotionPath: obj is nil or destroyed"},
      {"MotionUtil.DoTipsNote(bare, nil, 'X')", "DoTipsNote: label is nil or destroyed"},
      {"MotionUtil.DoFlyIconsMove(bare, engine.Vector3(0, 0, 0), nil, 'X')", "DoFlyIconsMove: goal is nil or destroyed"},
      {"MotionUtil.MotionGuideChange(nil, engine.Vector2(1, 1), 1, 1)", "MotionGuideChange: rect is nil or destroyed"},
  };
  for (const Case& c : cases) {
    // Searches for the message as a part, so text that Lua puts around it does not matter. The
    // streamed call after it runs only when the check fails.
    EXPECT_NE(ErrorOf(c.call).find(std::string("Common.Utils.MotionUtil.") + c.message), std::string::npos)
        << c.call << " raised: " << ErrorOf(c.call);
  }
  // Had a rejected call started a motion all the same, its event could show up in these frames.
  Frames(2);
  EXPECT_EQ("", Events());
}

}  // namespace
