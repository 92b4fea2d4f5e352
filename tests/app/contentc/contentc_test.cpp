// contentc build from the outside: byte-identical rebuilds, outputs that agree with their hashes,
// bad input named with file and reason, and writes that stay inside the output folders.
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "engine/content/content_catalog.h"
#include "engine/content/integrity.h"
#include "engine/content/runtime_settings.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/nested_json.h"

namespace contenttest {
namespace {

// Builds small content sources with contentc and inspects what comes out. Good builds are read
// back through the engine's own catalog and settings parsers, and hashes are computed again from
// the bytes on disk, so the builder is checked against the code that will read its output. Bad
// sources are made by applying one change to a fresh, valid tree, so the failure can be put down
// to that change. For these the tests want a failing exit code, a message with the file and
// reason, and no catalog. The last test turns to the output folders and has contentc refuse
// unsuitable ones.
std::string Md5(const std::vector<std::uint8_t>& bytes) { return engine::Md5Hex(bytes); }

TEST(ContentcBuild, TwoBuildsOfOneSourceAreByteIdentical) {
  ContentSource source;
  testsupport::TempDir out;
  // The two builds get separate folders, so the second one has to write everything itself and
  // cannot pass by leaving the first one's files in place.
  ASSERT_EQ(source.Build(out.File("p1"), out.File("s1")).exit_code, 0);
  std::this_thread::sleep_for(1100ms);  // a clock that leaked into the output would now differ
  auto second = source.Build(out.File("p2"), out.File("s2"));
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(Files(out.File("p1")), Files(out.File("p2")));
  EXPECT_EQ(Files(out.File("s1")), Files(out.File("s2")));
  // A line per bundle on stderr, a summary on stdout.
  EXPECT_NE(second.err.find("scripts.bundle (server)"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("(server): 1 asset"), std::string::npos) << second.err;
  EXPECT_NE(second.out.find("3 bundles, 8 assets"), std::string::npos) << second.out;
}

TEST(ContentcBuild, OutputsAgreeWithTheirHashesAndNames) {
  ContentSource source;
  testsupport::TempDir out;
  ASSERT_EQ(source.Build(out.File("p"), out.File("s")).exit_code, 0);
  auto package = Files(out.File("p"));
  auto server = Files(out.File("s"));

  auto remote = engine::ContentCatalogData::Parse(ReadText(out.File("s") / "catalog_1.0.0.json"));
  auto builtin = engine::ContentCatalogData::Parse(ReadText(out.File("p") / "aa/catalog.json"));
  // Both catalogs are dereferenced below, so the test has to stop here if either does not parse.
  ASSERT_TRUE(remote && builtin);
  // The hash file holds nothing but the MD5 text of the catalog beside it, without even a newline.
  EXPECT_EQ(ReadText(out.File("s") / "catalog_1.0.0.hash"), Md5(server["catalog_1.0.0.json"]));
  EXPECT_EQ(ReadText(out.File("p") / "aa/catalog.hash"), Md5(package["aa/catalog.json"]));
  EXPECT_EQ(package["aa/version.txt"], server["version.txt"]);
  EXPECT_TRUE(package.count("Resources/Templates/Canvas.template.json"));
  EXPECT_TRUE(package.count("build_settings.json"));

  int bundles = 0;
  for (const auto& e : remote->entries) {
    // Entries without bundle data stand for assets and have no file of their own to check.
    if (!e.bundle) continue;
    ++bundles;
    // The id's prefix tells where the bundle was written: ids that start with the CDN placeholder
    // belong to the server folder, the others to the package's "aa" folder.
    const bool is_remote = e.internalId.starts_with("{Game.GameDefine.ASSETS_CDN_URL}/");
    auto& folder = is_remote ? server : package;
    const std::string prefix = is_remote ? "" : "aa/";
    // Indexing adds an empty entry when the file is absent, so the check for empty bytes below
    // also catches a bundle that was never written.
    const auto& bytes = folder[prefix + e.bundle->bundleName];
    ASSERT_FALSE(bytes.empty()) << e.key;
    EXPECT_FALSE(folder.count(prefix + e.key)) << "written once, under the stable name the client reads and fetches";
    EXPECT_EQ(e.internalId.substr(e.internalId.rfind('/') + 1), e.bundle->bundleName);
    // The key is the file name with the MD5 put before the extension. The 7 is the length of
    // ".bundle": scripts.bundle gives "scripts", and the key is scripts_<md5>.bundle.
    EXPECT_EQ(e.key, e.bundle->bundleName.substr(0, e.bundle->bundleName.size() - 7) + "_" + Md5(bytes) + ".bundle");
    EXPECT_EQ(e.bundle->hash, Md5(bytes));
    EXPECT_EQ(e.bundle->crc, engine::Crc32(bytes));
    EXPECT_EQ(e.bundle->bundleSize, static_cast<std::int64_t>(bytes.size()));
  }
  // Makes sure the loop above did check bundles; with none in the catalog it would pass without
  // testing anything.
  EXPECT_EQ(bundles, 3);
  // The built-in catalog lists what the package holds: no remote bundle, no remote asset.
  for (const auto& e : builtin->entries) EXPECT_EQ(e.key.find("scripts"), std::string::npos) << e.key;
  // The two entries missing from the built-in catalog are the remote scripts bundle and its single
  // asset.
  EXPECT_EQ(builtin->entries.size(), remote->entries.size() - 2);

  auto settings = engine::RuntimeSettings::Parse(ReadText(out.File("p") / "aa/settings.json"));
  ASSERT_TRUE(settings) << settings.message();
  // Both locations are indexed next, so a wrong count must end the test. The order matters too:
  // the remote hash comes first, the location read through the file provider second.
  ASSERT_EQ((*settings)->catalogLocations.size(), 2u);
  EXPECT_EQ((*settings)->catalogLocations[0]->InternalId(), "{Game.GameDefine.ASSETS_CDN_URL}/catalog_1.0.0.hash");
  EXPECT_EQ((*settings)->catalogLocations[1]->ProviderId(), engine::kFileDataProviderId);
}

TEST(ContentcBuild, BadInputNamesTheFileAndTheReason) {
  // `spoil` makes one change to a valid source. `file` may carry a position such as ":1:2" at its
  // end, because it is matched as the start of the message's location.
  struct Case {
    const char* what;
    std::function<void(const ContentSource&)> spoil;
    std::string file;  // relative to the source
    std::string reason;
  };
  // The two nesting cases use the same text but different units. The layout's error gives an
  // offset counted from 0, the template's a column counted from 1, so offset 512 and column 513
  // are the same character.
  const Case cases[] = {
      {"key in no group", [](const ContentSource& s) { s.Write("Assets/Stray.txt", "x"); }, "Assets/Stray.txt", "matches no group"},
      {"key in two groups",
       [](const ContentSource& s) {
         std::string layout = kLayout;
         // Widens the pattern of the group 'text' to the whole of Assets/Res, so files of 'media'
         // now match both groups. The 20 is the length of the old pattern with its quotes.
         layout.replace(layout.find("\"Assets/Res/Text/**\""), 20, "\"Assets/Res/**\"");
         s.Write("content.json", layout);
       },
       "Assets/Res/UI/Glint.mat.json", "matches the groups 'text' and 'media'"},
      {"key that reads as a bundle", [](const ContentSource& s) { s.Write("Assets/Res/Text/Old.bundle", "x"); },
       "Assets/Res/Text/Old.bundle", "would read as a bundle's key"},
      {"bad layout JSON", [](const ContentSource& s) { s.Write("content.json", "{ \"version\": "); }, "content.json", "bad JSON"},
      {"layout without groups", [](const ContentSource& s) { s.Write("content.json", R"({"version": "1"})"); }, "content.json", "\"groups\""},
      {"missing version record", [](const ContentSource& s) { fs::remove(s.root() / "version.txt"); }, "version.txt", "no such file"},
      {"template that is not JSON", [](const ContentSource& s) { s.Write("Assets/Prefabs/Box.template.json", "{"); },
       "Assets/Prefabs/Box.template.json:1:2", "bad JSON: Missing a name for object member."},
      {"layout nested past the JSON limit", [](const ContentSource& s) { s.Write("content.json", testsupport::OpenJsonArrays()); },
       "content.json", "bad JSON at offset 512: nesting deeper than 512 levels"},
      {"template nested past the JSON limit",
       [](const ContentSource& s) { s.Write("Assets/Prefabs/Box.template.json", testsupport::OpenJsonArrays()); },
       "Assets/Prefabs/Box.template.json:1:513", "bad JSON: nesting deeper than 512 levels"},
      {"picture that is not a PNG", [](const ContentSource& s) { s.Write("Assets/Res/UI/Icons.png", "not a picture"); },
       "Assets/Res/UI/Icons.png", "does not read as Texture"},
      {"atlas texture in another group",
       [](const ContentSource& s) { s.Write("Assets/Res/UI/Icons.spriteatlas", R"({"texture": "Assets/Res/Text/English.txt"})"); },
       "Assets/Res/UI/Icons.spriteatlas", "not in the bundle 'media'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new source per case keeps the changes from adding up.
    ContentSource source;
    c.spoil(source);
    testsupport::TempDir out;
    auto result = source.Build(out.File("p"), out.File("s"));
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("contentc: error: " + (source.root() / c.file).string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    // The catalog must not appear after a failure, or a client could find a package that looks
    // finished.
    EXPECT_FALSE(fs::exists(out.File("p") / "aa" / "catalog.json"));
  }
}

TEST(ContentcBuild, LinksAndSpecialFilesInTheSource) {
  // An empty `file` turns a case into a success case and gives `reason` its second meaning, a
  // catalog key.
  struct Case {
    const char* what;
    std::function<void(const ContentSource&, const fs::path& outside)> make;
    std::string file;    // relative to the source; empty: the build succeeds
    std::string reason;  // for a failure; for a success, a key the remote catalog must hold
  };
  const Case cases[] = {
      {"link to a file inside the tree",
       [](const ContentSource& s, const fs::path&) { fs::create_symlink("Main.txt", s.root() / "Assets/Scripts/Alias.txt"); }, "",
       "Assets/Scripts/Alias.txt"},
      {"links to folders inside the tree, one a cycle",
       [](const ContentSource& s, const fs::path&) {
         // Link targets are relative to the link's own folder, so this one leads to
         // Assets/Res/Text. The next leads to Assets, which contains the link itself: a walk that
         // followed it would never come to an end by itself.
         fs::create_directory_symlink("../Res/Text", s.root() / "Assets/Scripts/Text");
         fs::create_directory_symlink("..", s.root() / "Assets/Scripts/Loop");
       },
       "", "Assets/Scripts/Main.txt"},
      {"link to a file outside the tree",
       [](const ContentSource& s, const fs::path& outside) { fs::create_symlink(outside / "secret.txt", s.root() / "Assets/Scripts/Secret.txt"); },
       "Assets/Scripts/Secret.txt", "link points outside the source tree"},
      {"link to a folder outside the tree",
       [](const ContentSource& s, const fs::path& outside) { fs::create_directory_symlink(outside, s.root() / "Assets/Scripts/Ext"); },
       "Assets/Scripts/Ext", "link points outside the source tree"},
      {"built-in resource linked outside the tree",
       [](const ContentSource& s, const fs::path& outside) {
         fs::create_symlink(outside / "secret.txt", s.root() / "Resources/Templates/Secret.template.json");
       },
       "Resources/Templates/Secret.template.json", "link points outside the source tree"},
      {"build settings linked outside the tree",
       [](const ContentSource& s, const fs::path& outside) {
         // The regular file has to go first, since a link cannot be created under a name that is
         // taken.
         fs::remove(s.root() / "build_settings.json");
         fs::create_symlink(outside / "secret.txt", s.root() / "build_settings.json");
       },
       "build_settings.json", "leads outside the source tree"},
      {"dangling link", [](const ContentSource& s, const fs::path&) { fs::create_symlink("Gone.txt", s.root() / "Assets/Scripts/Dangling.txt"); },
       "Assets/Scripts/Dangling.txt", "the link leads nowhere"},
      {"fifo",
       [](const ContentSource& s, const fs::path&) { ASSERT_EQ(::mkfifo((s.root() / "Assets/Scripts/Pipe.txt").c_str(), 0600), 0); },
       "Assets/Scripts/Pipe.txt", "not a regular file (a fifo)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentSource source;
    testsupport::TempDir outside;
    // The target exists, so a refusal is due to where the link leads and not to a dangling link.
    WriteFile(outside.File("secret.txt"), "secret");
    c.make(source, outside.path());
    testsupport::TempDir out;
    auto result = source.Build(out.File("p"), out.File("s"));
    if (c.file.empty()) {
      ASSERT_EQ(result.exit_code, 0) << result.err;
      auto remote = engine::ContentCatalogData::Parse(ReadText(out.File("s") / "catalog_1.0.0.json"));
      ASSERT_TRUE(remote);
      std::vector<std::string> keys;
      for (const auto& e : remote->entries) keys.push_back(e.key);
      // Exactly one entry: a file reached a second time through a link must not be listed twice
      // under the same key.
      EXPECT_EQ(std::count(keys.begin(), keys.end(), c.reason), 1) << c.reason;
      // Checked in each success case, though only the one with the Text link could produce this
      // key.
      EXPECT_EQ(std::count(keys.begin(), keys.end(), "Assets/Scripts/Text/English.txt"), 0) << "linked folders are not entered";
      continue;
    }
    EXPECT_NE(result.exit_code, 0);
    // The path is followed directly by a colon and a space: problems with links and special files
    // concern the whole file and carry no line or column.
    EXPECT_NE(result.err.find("contentc: error: " + (source.root() / c.file).string() + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out.File("s") / "catalog_1.0.0.json"));
  }
}

// Covers two refusals: an output folder whose subfolder is a link leading elsewhere, and an output
// folder placed inside the source.
TEST(ContentcBuild, NeverWritesOutsideItsOutputFolders) {
  ContentSource source;
  testsupport::TempDir out;
  // The package's "aa" is a link to a folder elsewhere: writing through it would leave the package.
  fs::create_directories(out.File("elsewhere"));
  fs::create_directories(out.File("p"));
  fs::create_directory_symlink(out.File("elsewhere"), out.File("p") / "aa");
  auto result = source.Build(out.File("p"), out.File("s"));
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("leads outside the output folder"), std::string::npos) << result.err;
  // The exit code alone would not show whether something was written through the link before the
  // build gave up, so the target folder is checked too.
  EXPECT_TRUE(fs::is_empty(out.File("elsewhere")));

  // An output folder inside the source would be packed by the next build.
  auto inside = source.Build(source.root() / "out/p", out.File("s2"));
  // The server folder of this build lies outside the source, so one misplaced output folder is
  // enough for a refusal.
  EXPECT_NE(inside.exit_code, 0);
  EXPECT_NE(inside.err.find("inside the source tree"), std::string::npos) << inside.err;
}

}  // namespace
}  // namespace contenttest
