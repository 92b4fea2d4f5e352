// gameclient run --input with a drag on a named object: the game made by contentc init, whose Main
// puts a Lua EventTriggerListener on a card, receives the drag as begin-drag, drag and end-drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The first scene gains an interface with an inactive card and an event system; Main moves the
// interface to the scene root (a root canvas covers the screen), sets the card's handlers and
// shows it, and quits at the end of the drag.
void MakeDragGame(const fs::path& game) {
  Write(game / "Resources/Scenes/Boot.template.json", R"({ "name": "Boot", "children": [
    { "name": "GameEntry", "components": [ { "type": "Game.GameEntry" } ] },
    { "name": "Hud", "rect": true, "components": [ {"type": "Canvas"}, {"type": "GraphicRaycaster"} ],
      "children": [ { "name": "Card", "active": false,
                      "transform": {"anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
                      "components": [ {"type": "Image"} ] } ] },
    { "name": "EventSystem", "components": [ {"type": "EventSystem"} ] } ] })");
  Write(game / "Assets/Scripts/Main.txt", R"(
function Awake() end
function Init()
    local hud = engine.GameObject.Find("Hud")
    hud.transform:SetParent(nil)
    local card = hud.transform:Find("Card").gameObject
    local listener = Common.Utils.EventTriggerListener.Get(card)
    listener:SetEventHandle(13, function(go, data) print("drag: begin " .. go.name) end)
    listener.onDrag = function(go, data)
        print("drag: " .. go.name .. " by " .. math.floor(data.delta.x) .. " to " .. math.floor(data.position.x))
    end
    listener.onDragEnd = function(go, data)
        print("drag: end " .. go.name)
        engine.Application.Quit(0)
    end
    card:SetActive(true)
end
function Update(deltaTime) end
function Pause(paused) end
function Quit() end
function Destory() end
)");
}

TEST(RunInputDrag, ADragOnANamedObjectReachesTheLuaHandlersAsBeginDragAndEnd) {
  testsupport::TempDir dir;
  const fs::path game = dir.File("game");
  auto init = testsupport::RunCommand(testsupport::ContentcCommand() + " init '" + game.string() + "'");
  ASSERT_EQ(init.exit_code, 0) << init.err;
  MakeDragGame(game);
  Write(dir.File("input.json"),
        R"({"events": [{"when": "active:Hud/Card", "drag": {"from": "Hud/Card", "to": [500, 1000], "frames": 3}}]})");
  auto run = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + game.string() +
                                     "' --until-quit --frames 600 --quiet --screen 1000x2000 --input '" +
                                     dir.File("input.json").string() + "' --data '" + dir.File("data").string() +
                                     "' --log '" + dir.File("client.log").string() + "'");
  const std::string log = ReadAll(dir.File("client.log"));
  EXPECT_EQ(run.exit_code, 0) << run.err << log;
  // The card's centre is at x 200: three equal steps to 500.
  const std::string expected =
      "log\tdrag: begin Card\nlog\tdrag: Card by 100 to 300\nlog\tdrag: Card by 100 to 400\n"
      "log\tdrag: Card by 100 to 500\nlog\tdrag: end Card\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
}

}  // namespace
