// The engine's input state over frames: touch phases, one-frame flags, axes, feed timing and the
// feed's errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// Events go in through feed() between frames, Step() runs a frame that takes them in, and the
// static Input calls then read the result from the same engine.
class InputStateTest : public testsupport::EngineTest {
 protected:
  engine::InputFeed& feed() { return engine_->input().feed(); }
};

TEST_F(InputStateTest, ATouchGoesFromBeganThroughMovedAndStationaryToEndedAndIsThenGone) {
  struct FrameCase {
    // Runs before the frame; an empty function feeds nothing, which makes a held touch Stationary.
    std::function<void(engine::InputFeed&)> feed;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    // Keeps its last value in a frame without a change. A frame is 0.02 s, so a change two frames
    // after the previous one gives 0.04.
    float deltaTime;
  };
  // The rows run in order on a single touch, so expected values build on the rows before. In the
  // last row a move and an end share a frame: the phase is Ended, yet the delta still holds the
  // move, 140 - 130 = 10.
  const FrameCase frames[] = {
      {[](auto& f) { f.BeginTouch(3, {100, 200}); }, TouchPhase::Began, {100, 200}, {0, 0}, 0},
      {[](auto&) {}, TouchPhase::Stationary, {100, 200}, {0, 0}, 0},
      // Two moves in one frame add up; the interval is since the touch last changed (two frames).
      {[](auto& f) { f.MoveTouch(3, {110, 190}); f.MoveTouch(3, {130, 180}); }, TouchPhase::Moved, {130, 180}, {30, -20}, 0.04f},
      {[](auto&) {}, TouchPhase::Stationary, {130, 180}, {0, 0}, 0.04f},
      {[](auto& f) { f.MoveTouch(3, {140, 180}); f.EndTouch(3); }, TouchPhase::Ended, {140, 180}, {10, 0}, 0.04f},
  };
  for (const FrameCase& frame : frames) {
    frame.feed(feed());
    Step();
    // Stops the test on a wrong count, because GetTouch(0) throws when there is no touch.
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << Frame();
    const engine::Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, frame.phase) << "frame " << Frame();
    EXPECT_EQ(touch.position, frame.position) << "frame " << Frame();
    EXPECT_EQ(touch.deltaPosition, frame.delta) << "frame " << Frame();
    EXPECT_NEAR(touch.deltaTime, frame.deltaTime, 1e-5) << "frame " << Frame();
  }
  // The ended touch was readable for one frame; this step removes it.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputStateTest, ACancelledTouchIsGoneTheFrameAfterAndAMoveInItsFirstFrameKeepsItBegan) {
  feed().BeginTouch(0, {10, 10});
  feed().BeginTouch(1, {50, 50});
  // Falls in the frame in which the touch begins, so the phase stays Began while the delta still
  // counts it, 60 - 50 = 10.
  feed().MoveTouch(1, {60, 50});
  Step();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
  feed().CancelTouch(0);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // With finger 0 gone, finger 1 moves from index 1 to index 0: an index into the touches is not a
  // finger id.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputStateTest, ButtonAndKeyFlagsLastOneFrameWhileHeldLastsUntilRelease) {
  feed().MouseDown(1);
  feed().KeyDown(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetMouseButton(1) && Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space) && Input::GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButton(1) && Input::GetKey(KeyCode::Space));
  // The held state is still true here, so only the one-frame flags have been cleared.
  EXPECT_FALSE(Input::GetMouseButtonDown(1) || Input::GetKeyDown(KeyCode::Space));
  feed().MouseUp(1);
  feed().KeyUp(KeyCode::Space);
  Step();
  EXPECT_FALSE(Input::GetMouseButton(1) || Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(1) && Input::GetKeyUp(KeyCode::Space));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(1) || Input::GetKeyUp(KeyCode::Space));
  // A click within one frame shows both flags, and the button is not held after it.
  feed().MouseDown(0);
  feed().MouseUp(0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputStateTest, MouseAxesAreThisFramesMovementAndScrollAndClearTheFrameAfter) {
  // Sets the starting point in a frame of its own, so the next frame's movement is measured from
  // (100, 100).
  feed().MoveMouse({100, 100});
  Step();
  feed().MoveMouse({130, 80});
  feed().MoveMouse({150, 90});
  feed().Scroll(1.5f);
  feed().Scroll(0.5f);
  Step();
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(150, 90, 0));
  // The moves end at (150, 90), a movement of (50, -10) from (100, 100). The axes give a tenth of
  // it: 5 and -1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  // The scrolls add up to 1.5 + 0.5 = 2, and the axis again gives a tenth, 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  Step();
  // The position stays where it was; only the movement and the scroll fall back to zero.
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(150, 90, 0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputStateTest, HorizontalAndVerticalFollowTheHeldKeys) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, and two keys for the same direction still give 1, not 2.
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::D, KeyCode::RightArrow}, 1, 0},
      {{KeyCode::W, KeyCode::A}, -1, 1},
      {{KeyCode::DownArrow}, 0, -1},
      {{KeyCode::S, KeyCode::UpArrow}, 0, 0},
  };
  for (const Case& c : cases) {
    for (KeyCode key : c.held) feed().KeyDown(key);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << testing::PrintToString(c.held.size());
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << testing::PrintToString(c.held.size());
    // The release is only fed here and takes effect in the next row's Step, along with that row's
    // presses. RightArrow, held in the fourth and fifth rows, is thus released and pressed again
    // before one Step.
    for (KeyCode key : c.held) feed().KeyUp(key);
  }
}

TEST_F(InputStateTest, EventsFedInTheInputStageCountThisFrameAndOthersTheNext) {
  // Starts as true, so the check for false below also fails if the completion system never runs.
  bool seen_in_completion_stage = true;
  engine_->AddSystem(engine::FrameStage::Input, [this] {
    if (Frame() == 2) feed().KeyDown(KeyCode::W);
  });
  engine_->AddSystem(engine::FrameStage::Completion, [&] {
    if (Frame() == 2) {
      EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "fed by an input-stage system of this frame";
      feed().MouseDown(0);
      // Read straight after the feed: this frame's input has already been taken in, so the button
      // must not show as held yet.
      seen_in_completion_stage = Input::GetMouseButton(0);
    }
  });
  Step(2);
  EXPECT_FALSE(seen_in_completion_stage);
  // Even after frame 2 is over the press is still waiting; the next Step brings it in.
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // W went down in frame 2, so its one-frame flag is gone in frame 3, although the key was never
  // released.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(InputStateTest, QuickTapsAtOneSpotCountUp) {
  // A tap takes two frames: one to make the touch readable, one to show it as ended. The next
  // tap's first Step removes the ended touch, so index 0 is then the new one.
  const auto tap = [this](Vector2 at) {
    feed().BeginTouch(0, at);
    Step();
    const int count = Input::GetTouch(0).tapCount;
    feed().EndTouch(0);
    Step();
    return count;
  };
  EXPECT_EQ(tap({100, 100}), 1);
  EXPECT_EQ(tap({110, 95}), 2);
  EXPECT_EQ(tap({105, 100}), 3);
  EXPECT_EQ(tap({400, 100}), 1) << "far from the last tap";
  Step(30);  // 0.6 s
  // The spot is the same as the last tap's, so only the delay can have reset the count.
  EXPECT_EQ(tap({400, 100}), 1) << "too long after the last tap";
}

TEST_F(InputStateTest, FeedsThatContradictWhatIsDownThrowNamingItAndChangeNothing) {
  // The state the cases contradict: finger 2, button 0 and key W are down.
  feed().BeginTouch(2, {0, 0});
  feed().MouseDown(0);
  feed().KeyDown(KeyCode::W);
  struct Case {
    std::function<void(engine::InputFeed&)> feed;
    const char* message;
  };
  const Case cases[] = {
      {[](auto& f) { f.BeginTouch(2, {5, 5}); }, "finger 2 is already down"},
      {[](auto& f) { f.MoveTouch(4, {5, 5}); }, "finger 4 is not down; it cannot move"},
      {[](auto& f) { f.EndTouch(4); }, "finger 4 is not down; it cannot end"},
      {[](auto& f) { f.CancelTouch(4); }, "finger 4 is not down; it cannot be cancelled"},
      {[](auto& f) { f.MouseDown(0); }, "mouse button 0 is already down"},
      {[](auto& f) { f.MouseUp(1); }, "mouse button 1 is not down"},
      {[](auto& f) { f.MouseDown(3); }, "mouse button 3 does not exist (0, 1 or 2)"},
      {[](auto& f) { f.KeyDown(KeyCode::W); }, "key W is already down"},
      {[](auto& f) { f.KeyUp(KeyCode::UpArrow); }, "key UpArrow is not down"},
  };
  for (const Case& c : cases) {
    try {
      c.feed(feed());
      // Reached only when the feed did not throw. An exception of an unrelated type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "no error; expected: " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A finger that ended between frames is free again before the frame that removes it.
  feed().EndTouch(2);
  // The finger id can be used again before any Step, so the next frame reports two touches with id
  // 2: the ended one first, then the new one.
  EXPECT_NO_THROW(feed().BeginTouch(2, {7, 7}));
  Step();
  ASSERT_EQ(Input::touchCount(), 2) << "the ended touch and the new one";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // The refused feeds left no trace: button 0 is still held and button 1 was never pressed.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // Reading a button that does not exist throws out_of_range, whereas feeding one throws
  // invalid_argument.
  EXPECT_THROW(Input::GetMouseButton(3), std::out_of_range);
}

TEST(KeyCodeNames, NamesMapBothWays) {
  for (const char* name : {"W", "Alpha0", "UpArrow", "Space", "LeftShift", "F12"}) {
    const std::optional<KeyCode> key = engine::KeyCodeFromName(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(engine::KeyCodeName(*key), name);
  }
  // Names must match exactly: another case, an added space or an empty name finds no key.
  EXPECT_FALSE(engine::KeyCodeFromName("w"));
  EXPECT_FALSE(engine::KeyCodeFromName("Up Arrow"));
  EXPECT_FALSE(engine::KeyCodeFromName(""));
}

}  // namespace
