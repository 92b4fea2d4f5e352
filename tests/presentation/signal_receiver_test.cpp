// SignalReceiverWithParams from Lua: a director's markers run the reaction of their asset's entry,
// the table's operations, and failed operations (index errors, a used or missing asset) leaving the
// table as it was.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "engine/anim/playable_director.h"
#include "engine/core/game_object.h"
#include "presentation/signal_receiver_with_params.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

class SignalReceiverTest : public testsupport::EngineTest {
 protected:
  SignalReceiverTest() {
    Game::RegisterFrameworkComponents();
    engine::GameObject* cutscene = engine::GameObject::Create("Cutscene");
    cutscene->AddComponent<Common::Utils::SignalReceiverWithParams>();
    director_ = cutscene->AddComponent<engine::PlayableDirector>();
    // The timeline has to wait for Play, so that a test can add its markers and reactions first.
    director_->SetPlayOnAwake(false);
    director_->timeline()->SetDuration(1);
    // Table() identifies a reaction by running it and taking the name it just recorded off the end
    // of ran, so reading the table leaves ran as it was. Indices start at 0, as in the receiver,
    // not at 1 as in Lua tables.
    lua_.Run(R"(
      receiver = engine.GameObject.Find('Cutscene'):GetComponent('SignalReceiverWithParams')
      ran = {}
      function Reaction(name) return function() ran[#ran + 1] = name end end
      -- The table as "asset=reaction" entries; reactions named by what they record, '-' for none.
      function Table()
        local out = {}
        for i = 0, receiver:Count() - 1 do
          local fn, name = receiver:GetReactionAtIndex(i), '-'
          if fn then fn(); name = table.remove(ran) end
          out[#out + 1] = (receiver:GetSignalAssetAtIndex(i) or '') .. '=' .. name
        end
        return table.concat(out, ' ')
      end
    )");
  }
  // Reads the record and clears it, so each check sees only what ran since the one before.
  std::string Ran() {
    std::string out = lua_.Str("table.concat(ran, ' ')");
    lua_.Run("ran = {}");
    return out;
  }

  engine::PlayableDirector* director_;
  luaapitest::HostApiLua lua_;
};

TEST_F(SignalReceiverTest, MarkersRunTheReactionOfTheirAssetsEntryOnly) {
  engine::TrackAsset& cues = director_->timeline()->AddTrack("Cues", engine::TrackKind::Signal);
  // All five markers share the time 0.1 and differ only in asset: two have reactions, one has no
  // asset, one has no entry and one has an entry whose reaction is nil.
  for (const char* name : {"Open", "", "Unknown", "Silent", "Close"}) cues.AddMarker({0.1, name});
  lua_.Run(R"(
    receiver:AddReaction('Close', Reaction('close'))
    receiver:AddReaction('Open', Reaction('open'))
    receiver:AddReaction('Silent', nil)
    receiver:AddEmptyReaction(Reaction('empty'))
  )");
  director_->Play();
  // A single step of 0.25 s passes all the markers at 0.1 at once.
  Step(1, 0.25f);
  // The order is that of the markers, not of the table, where Close comes first. The entry without
  // an asset stays silent although a marker without one was passed.
  EXPECT_EQ(Ran(), "open close");
  // A nil notification does not match the entry without an asset either, so only 'open' is
  // recorded.
  lua_.Run("receiver:OnNotify('Open') receiver:OnNotify(nil)");
  EXPECT_EQ(Ran(), "open");
}

TEST_F(SignalReceiverTest, EntriesAreAddedFoundChangedAndRemoved) {
  // Adding an entry without an asset returns its index. Several such entries may stand side by
  // side, unlike entries sharing an asset.
  EXPECT_EQ(lua_.Str("receiver:AddEmptyReaction(Reaction('e0'))"), "0");
  EXPECT_EQ(lua_.Str("receiver:AddEmptyReaction(nil)"), "1");
  // Entry 1 starts with neither asset nor reaction and is filled in place, while A is appended as
  // entry 2; hence the order e0, B, A.
  lua_.Run(R"(
    receiver:AddReaction('A', Reaction('a'))
    receiver:ChangeSignalAtIndex(1, 'B')
    receiver:ChangeReactionAtIndex(1, Reaction('b'))
    receiver:ChangeSignalAtIndex(2, 'A')  -- its own asset: nothing to do
  )");
  EXPECT_EQ(lua_.Str("Table()"), "=e0 B=b A=a");
  EXPECT_EQ(lua_.Str("table.concat(receiver:GetRegisteredSignals(), ',')"), ",B,A");
  // Both lookups return the very same Lua function, so scripts can compare reactions.
  EXPECT_EQ(lua_.Str("receiver:GetReaction('B') == receiver:GetReactionAtIndex(1)"), "true");
  EXPECT_EQ(lua_.Str("receiver:GetReaction('Z')"), "nil");
  // From e0, B, A: removing B leaves e0, A; removing index 0 moves A down to 0; clearing that
  // entry's asset keeps its reaction, which gives "=a".
  lua_.Run("receiver:Remove('B') receiver:RemoveAtIndex(0) receiver:ChangeSignalAtIndex(0, nil)");
  EXPECT_EQ(lua_.Str("Table()"), "=a");
  EXPECT_EQ(lua_.Str("receiver:Count()"), "1");
}

TEST_F(SignalReceiverTest, AFailedOperationLeavesTheTableAsItWas) {
  struct Case {
    const char* call;
    const char* error;
  };
  // The error is matched as part of the message. Index 3 is the first one past the three entries,
  // so it tests the exact upper bound.
  const Case kCases[] = {
      {"receiver:RemoveAtIndex(3)", "RemoveAtIndex: index 3 is out of range (3 entries)"},
      {"receiver:RemoveAtIndex(-1)", "RemoveAtIndex: index -1 is out of range"},
      {"receiver:ChangeReactionAtIndex(3, Reaction('x'))", "ChangeReactionAtIndex: index 3 is out of range"},
      {"receiver:ChangeSignalAtIndex(3, 'C')", "ChangeSignalAtIndex: index 3 is out of range"},
      {"receiver:GetReactionAtIndex(5)", "GetReactionAtIndex: index 5 is out of range"},
      {"receiver:GetSignalAssetAtIndex(-2)", "GetSignalAssetAtIndex: index -2 is out of range"},
      // A is at entry 1: entry 0 keeps B, and the entry without an asset keeps none.
      {"receiver:ChangeSignalAtIndex(0, 'A')", "SignalAsset already used."},
      {"receiver:ChangeSignalAtIndex(2, 'A')", "SignalAsset already used."},
      {"receiver:AddReaction('B', Reaction('x'))", "SignalAsset already used."},
      {"receiver:AddReaction(nil, Reaction('x'))", "asset"},
      {"receiver:Remove('Z')", "The SignalAsset is not registered with this receiver."},
      {"receiver:Remove(nil)", "The SignalAsset is not registered with this receiver."},
  };
  lua_.Run(R"(
    receiver:AddReaction('B', Reaction('b'))
    receiver:AddReaction('A', Reaction('a'))
    receiver:AddEmptyReaction(Reaction('e'))
  )");
  const std::string before = lua_.Str("Table()");
  // Pins the starting table, because the comparisons below would prove little if it were already
  // wrong.
  ASSERT_EQ(before, "B=b A=a =e");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.call);
    // The call in the failure message is evaluated only when the check fails, so a passing case
    // runs its operation once.
    EXPECT_NE(lua_.ErrorOf(c.call).find(c.error), std::string::npos) << lua_.ErrorOf(c.call);
    // The table is built once and shared by all the cases, so a change left by one would also show
    // in those after it.
    EXPECT_EQ(lua_.Str("Table()"), before);
  }
}

}  // namespace
