// The minimum game's files. The launcher's templates are compact forms of the demo game's.
#include "app/contentc/starter_game.h"

namespace contentc {

namespace {

constexpr const char* kLayout = R"({
  "version": "1.0.0",
  "groups": [
    { "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**", "Assets/Configs/**"] },
    { "bundle": "text", "remote": false, "include": ["Assets/Res/Text/**"] }
  ],
  "version_record": "version.txt",
  "builtin": "Resources",
  "build_settings": "build_settings.json"
}
)";

// The text begins right after the opening parenthesis, so the file has no blank first line. It is
// a Lua chunk that returns a table. The gateway value "dev" is also the key of the one entry in
// gatelist, so the two must change together.
constexpr const char* kVersionRecord = R"(-- The launch version record: copied into the package and onto the server.
return {
    app_ver = "1.0.0",
    res_ver = "1000",
    channel = "Default",
    enable_update = "true",
    gateway = "dev",
    gatelist = {
        dev = {
            locale = "en_dev",
            device = "desktop",
            platform = "linux",
            isDebug = "true",
        },
    },
}
)";

// The first scene is named without the built-in folder or the suffix: "Scenes/Boot" stands for
// Resources/Scenes/Boot.template.json in the list below. The cache folder is a relative name
// because the checks of the build settings want it inside the data folder.
constexpr const char* kBuildSettings = R"({
  "app_version": "1.0.0",
  "package_identifier": "com.example.mygame",
  "first_scene": "Scenes/Boot",
  "server_list_dev": ["https://127.0.0.1:8443/serverlist"],
  "server_list_pub": [],
  "content_cache_folder": "content-cache",
  "cipher_passphrase": "change-me-to-32-characters-01234",
  "cipher_vector": "change-me-17-char",
  "crashlog_app_id_android": "",
  "crashlog_app_id_ios": "",
  "android_activity_delegate": "com.example.mygame.ActivityDelegate",
  "chat_group_page": "",
  "store_page_default": "https://example.com/store/{0}",
  "store_page_tap": ""
}
)";

// The component type must be one that is registered, since the checks of scenes and templates look
// for that.
constexpr const char* kBootScene = R"({
  "name": "Boot",
  "children": [
    { "name": "GameEntry", "components": [ { "type": "Game.GameEntry" } ] }
  ]
}
)";

constexpr const char* kCanvas = R"({
  "name": "UICanvas", "rect": true, "layer": "UI", "tag": "TAG_CANVAS_UI",
  "components": [
    { "type": "Canvas", "sortingOrder": 0 },
    { "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }
  ],
  "children": [
    { "name": "NotchFit", "layer": "UI", "transform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } }
  ]
}
)";

// The progress view: status text, progress text and bar.
std::string SplashLoading(const std::string& title) {
  // The title is spliced between two raw strings into a JSON string with no escaping, so it must
  // hold no quote, backslash or control character. "My Game" becomes "text": "My Game".
  return R"({
  "name": "SplashLoading",
  "transform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
  "components": [ { "type": "Image", "color": [0.1, 0.1, 0.12, 1] } ],
  "children": [
    { "name": "TxtTitle", "transform": { "anchorMin": [0, 0.6], "anchorMax": [1, 0.6], "sizeDelta": [0, 80] },
      "components": [ { "type": "Text", "text": ")" + title + R"(", "fontSize": 48, "color": [1, 1, 1, 1] } ] },
    { "name": "TxtHint", "transform": { "anchorMin": [0, 0.2], "anchorMax": [1, 0.2], "sizeDelta": [0, 40] },
      "components": [ { "type": "Text", "text": "", "fontSize": 28, "color": [1, 1, 1, 1] } ] },
    { "name": "TxtProgress", "transform": { "anchorMin": [0, 0.15], "anchorMax": [1, 0.15], "sizeDelta": [0, 40] },
      "components": [ { "type": "Text", "text": "", "fontSize": 24, "color": [1, 1, 1, 1] } ] },
    { "name": "SplashBar", "transform": { "anchorMin": [0.1, 0.1], "anchorMax": [0.9, 0.1], "sizeDelta": [0, 20] },
      "components": [ { "type": "Image", "color": [0.3, 0.3, 0.3, 1] }, { "type": "Slider", "value": 0 } ] }
  ]
}
)";
}

// The update-failure pop-up: title, text and the confirm button that retries.
constexpr const char* kPopUp = R"({
  "name": "PopUpdateFailed",
  "transform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
  "components": [ { "type": "Image", "color": [0, 0, 0, 0.6] } ],
  "children": [
    { "name": "TxtTitle", "transform": { "anchorMin": [0, 0.6], "anchorMax": [1, 0.6], "sizeDelta": [0, 40] },
      "components": [ { "type": "Text", "text": "", "fontSize": 36, "color": [1, 1, 1, 1] } ] },
    { "name": "TxtInfo", "transform": { "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 160] },
      "components": [ { "type": "Text", "text": "", "fontSize": 28, "color": [1, 1, 1, 1] } ] },
    { "name": "BtnConfirm", "transform": { "anchorMin": [0.5, 0.4], "anchorMax": [0.5, 0.4], "sizeDelta": [260, 80] },
      "components": [ { "type": "Image" }, { "type": "Button" } ],
      "children": [
        { "name": "TxtConfirm", "transform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [ { "type": "Text", "text": "OK", "fontSize": 30, "color": [1, 1, 1, 1] } ] }
      ] }
  ]
}
)";

// Two parallel arrays: each value belongs to the key at the same position, so the third key,
// LC_WORD_NEW_VERSION, has the third value, "A new version is available. Please update the game."
// Add or remove entries in both at the same position, or the later texts shift to the wrong ids.
constexpr const char* kEnglish = R"({
  "keys": [
    "LC_WORD_TEXT_CHECK_UPDATE",
    "LC_WORD_TEXT_VERIFY_RES",
    "LC_WORD_NEW_VERSION",
    "LC_WORD_OPTIONAL_UPDATE_POP_TITLE",
    "LC_WORD_UPDATE_NEW_CONTENT",
    "LC_WORD_UPDATE_NEW_PREGRESS_RATE",
    "LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE",
    "LC_ERROR_LOADING_DISK_FULL"
  ],
  "values": [
    "Checking for updates",
    "Verifying resources ",
    "A new version is available. Please update the game.",
    "Update",
    "New content {0} is ready to download ({1}).",
    "Downloading {0}",
    "Download failed. Tap to retry.",
    "Not enough storage space. Free some space, then tap to retry."
  ]
}
)";

// The entries are whole keys, with folder and ".txt" ending, and must match the script paths in
// the list below.
constexpr const char* kLuaMap = R"({"target": [
  "Assets/Scripts/Main.txt",
  "Assets/Scripts/Dispose.txt"
]}
)";

// Running this chunk only defines the globals; nothing is printed until one of them is called.
// Update and Pause are present with empty bodies as places for the game's own code.
constexpr const char* kMain = R"(-- Main: the game's entry module. The script host calls these globals; note the spelling "Destory".
function Awake()
    print("Main.Awake")
end

function Init()
    print("Main.Init")
end

function Update(deltaTime)
end

function Pause(paused)
end

function Quit()
    print("Main.Quit")
end

function Destory()
    print("Main.Destory")
end
)";

// Unlike Main, this script defines no function: its work is done by running the chunk itself.
constexpr const char* kDispose = R"(-- Dispose: the last script the host runs before it closes the Lua runtime.
print("Dispose")
)";

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid and later calls do no work. C++ makes this first initialisation safe when several
// threads call at once. The splash template appears twice, differing only in its title and the
// "_en" in its file name.
const std::vector<StarterFile>& StarterGame() {
  static const std::vector<StarterFile> files = {
      {"content.json", kLayout},
      {"version.txt", kVersionRecord},
      {"build_settings.json", kBuildSettings},
      {"Resources/Scenes/Boot.template.json", kBootScene},
      {"Resources/Templates/UICanvas.template.json", kCanvas},
      {"Resources/Splash/SplashLoading.template.json", SplashLoading("我的游戏")},
      {"Resources/Splash/SplashLoading_en.template.json", SplashLoading("My Game")},
      {"Resources/Splash/PopUpdateFailed.template.json", kPopUp},
      {"Assets/Res/Text/English.txt", kEnglish},
      {"Assets/Configs/LuaMapFile.txt", kLuaMap},
      {"Assets/Scripts/Main.txt", kMain},
      {"Assets/Scripts/Dispose.txt", kDispose},
  };
  return files;
}

}  // namespace contentc
