// BinarySerialize: paths, file round trips of object graphs, and refusal of truncated, corrupt or foreign files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "storage/binary_serialize.h"
#include "storage/type_registry.h"
#include "tests/storage/storage_test_util.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using Common::Template::BinarySerialize;
using Common::Utils::OrderedMap;
using Common::Utils::TypeRegistry;

namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;

// The default constructor counts every Shape, Circles included, so a test can tell whether
// decoding built one. The virtual destructor makes the class polymorphic, which the dynamic_cast
// in ExpectSameProfile needs.
struct Shape {
  Shape() { ++made; }
  virtual ~Shape() = default;
  std::string label;
  static inline int made = 0;
};

struct Circle : Shape {
  double radius = 0;
};

// The one-byte signed type and the negative value check that an enum keeps its sign through the
// file.
enum class Mode : int8_t { Easy = 1, Hard = -2 };

struct Profile {
  std::string name;
  int32_t level = 0;
  uint64_t coins = 0;
  float speed = 0;
  bool vip = false;
  Mode mode = Mode::Easy;
  Texts tags;
  OrderedMap<int64_t> scores;
  std::shared_ptr<Shape> first, second, none;
};

struct Link {
  std::shared_ptr<Link> next;
};

// `extra` is left out of RegisterTypes on purpose of the field matching test, which registers it
// itself. The initial value 5 is what a reader sees when the file gives it no volume.
struct Settings {
  int32_t volume = 5;
  std::string extra;
};

// The registry is static and outlives a single test, and registering a type again replaces its
// field list. Running this for every fixture therefore restores Settings after a test has changed
// it.
void RegisterTypes() {
  TypeRegistry::Register<Shape>("Tests.Binary.Shape").Field("label", &Shape::label);
  // Base<Shape>() ties Circle to Shape: the inherited label is stored along with radius, and a
  // Circle is accepted where a shared_ptr<Shape> is read.
  TypeRegistry::Register<Circle>("Tests.Binary.Circle").Base<Shape>().Field("radius", &Circle::radius);
  TypeRegistry::Register<Profile>("Tests.Binary.Profile")
      .Field("name", &Profile::name)
      .Field("level", &Profile::level)
      .Field("coins", &Profile::coins)
      .Field("speed", &Profile::speed)
      .Field("vip", &Profile::vip)
      .Field("mode", &Profile::mode)
      .Field("tags", &Profile::tags)
      .Field("scores", &Profile::scores)
      .Field("first", &Profile::first)
      .Field("second", &Profile::second)
      .Field("none", &Profile::none);
  TypeRegistry::Register<Link>("Tests.Binary.Link").Field("next", &Link::next);
  TypeRegistry::Register<Settings>("Tests.Binary.Settings").Field("volume", &Settings::volume);
}

// The values sit at the edges of their types: a negative level, the largest 64-bit unsigned number
// for coins, a score that does not fit 32 bits and an empty tag. 0.25 and 2.5 are exact in binary,
// so they can be compared with plain equality.
Profile SampleProfile() {
  Profile profile;
  profile.name = "Hero";
  profile.level = -7;
  profile.coins = 18446744073709551615u;
  profile.speed = 0.25f;
  profile.vip = true;
  profile.mode = Mode::Hard;
  profile.tags = {"a", "", "c"};
  profile.scores.Set("z", -1);
  profile.scores.Set("a", 9000000000);
  auto circle = std::make_shared<Circle>();
  circle->label = "ring";
  circle->radius = 2.5;
  // Both pointers share one Circle and `none` stays null, so a single profile covers sharing, a
  // derived class behind a base pointer and an empty pointer.
  profile.first = circle;
  profile.second = circle;
  return profile;
}

void ExpectSameProfile(const Profile& read, const Profile& written) {
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.level, written.level);
  EXPECT_EQ(read.coins, written.coins);
  EXPECT_EQ(read.speed, written.speed);
  EXPECT_EQ(read.vip, written.vip);
  EXPECT_EQ(read.mode, written.mode);
  EXPECT_EQ(read.tags, written.tags);
  EXPECT_TRUE(read.scores == written.scores);
  // One object reached twice is one object again, of its own class.
  ASSERT_TRUE(read.first);
  // This compares addresses, not contents: two equal copies of the Circle would fail here.
  EXPECT_EQ(read.first, read.second);
  const auto* circle = dynamic_cast<const Circle*>(read.first.get());
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->label, "ring");
  EXPECT_EQ(circle->radius, 2.5);
  EXPECT_FALSE(read.none);
}

// A file by hand: header, type table and body.
Bytes File(const Texts& types, const Bytes& body, uint8_t version = 1) {
  // The header is four letters, the version and the number of types; each type name follows with
  // its length in front. Count and lengths are cast to a single byte, so the helper suits only
  // small tables and short names. The body is appended unchecked, which lets a test write a broken
  // one.
  Bytes file = {'G', 'C', 'B', 'S', version, static_cast<uint8_t>(types.size())};
  for (const std::string& type : types) {
    file.push_back(static_cast<uint8_t>(type.size()));
    file.insert(file.end(), type.begin(), type.end());
  }
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

class BinarySerializeTest : public testsupport::EngineTest {
 protected:
  // The types must be registered before anything is encoded or decoded. Pointing
  // persistentDataPath at the temporary folder makes relative paths such as "loop.bin" land there,
  // and Data() builds the same full path for the checks.
  BinarySerializeTest() {
    RegisterTypes();
    engine_->application().persistentDataPath = dir_.path().string();
  }

  std::string Data(std::string_view relative) const { return (dir_.path() / relative).string(); }
  Texts Errors() { return log_->Messages(engine::LogKind::Error); }

  testsupport::TempDir dir_;
};

TEST(BinarySerializeFormatPath, SplitsFolderAndName) {
  // Backslashes become slashes, and a doubled separator counts as one: a/b\\c.bin splits into
  // "a/b" and "/c.bin". The name keeps its leading slash when the path had a separator, so folder
  // and name can simply be joined again.
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"Saves\\profile.dat", "Saves", "/profile.dat"},
      {"profile.dat", "", "profile.dat"},
      {"a/b\\\\c.bin", "a/b", "/c.bin"},
      {"a\\b\\c.bin", "a/b", "/c.bin"},
      {"/root.bin", "", "/root.bin"},
  };
  for (const Case& c : cases) {
    // `path` is both input and output: it goes in as the whole path and comes back as the folder,
    // so each case needs its own copy.
    std::string path = c.path, name;
    BinarySerialize::FormatPath(path, name);
    EXPECT_EQ(path, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST_F(BinarySerializeTest, WritesBelowPersistentDataAndReadsTheGraphBack) {
  const Profile profile = SampleProfile();
  // Written with a backslash and read below with a slash, the two spellings must lead to the same
  // file.
  ASSERT_TRUE(BinarySerialize::Serialize("Saves\\profile.dat", profile));
  EXPECT_TRUE(std::filesystem::is_regular_file(Data("Saves/profile.dat")));
  EXPECT_TRUE(log_->Contains("Binary Serialize file " + Data("Saves/profile.dat")));

  std::optional<Profile> read = BinarySerialize::Deserialize<Profile>("Saves/profile.dat");
  ASSERT_TRUE(read);
  ExpectSameProfile(*read, profile);
  EXPECT_TRUE(log_->Contains("Binary Deserialize file " + Data("Saves/profile.dat")));

  // A cycle is written once and comes back as the same cycle.
  auto loop = std::make_shared<Link>();
  loop->next = loop;
  ASSERT_TRUE(BinarySerialize::Serialize("loop.bin", loop));
  // A shared_ptr that points to its own object never reaches a count of zero. Breaking the cycle
  // by hand frees the original, and the same is done for the copy that was read.
  loop->next = nullptr;
  auto loopRead = BinarySerialize::Deserialize<std::shared_ptr<Link>>("loop.bin");
  ASSERT_TRUE(loopRead);
  EXPECT_EQ((*loopRead)->next, *loopRead);
  (*loopRead)->next = nullptr;

  // An empty graph reads back as none, without an error.
  ASSERT_TRUE(BinarySerialize::Serialize("empty.bin", std::shared_ptr<Shape>{}));
  // A null pointer and a failed read both give an empty result here; the check for no error lines
  // is what tells them apart.
  EXPECT_FALSE(BinarySerialize::Deserialize<std::shared_ptr<Shape>>("empty.bin"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BinarySerializeTest, MissingFileFailsAfterTheLogLine) {
  EXPECT_FALSE(BinarySerialize::Deserialize<Profile>("Saves/missing.dat"));
  EXPECT_TRUE(log_->Contains("Binary Deserialize file " + Data("Saves/missing.dat")));
  EXPECT_EQ(Errors(), Texts{"Binary Deserialize failed! path = " + Data("Saves/missing.dat") +
                            " with err = No such file or directory"});
}

TEST_F(BinarySerializeTest, FieldsAreMatchedByName) {
  // This registration replaces the one from RegisterTypes, so the encoded bytes hold both fields,
  // with `extra` listed ahead of `volume`.
  TypeRegistry::Register<Settings>("Tests.Binary.Settings").Field("extra", &Settings::extra).Field("volume", &Settings::volume);
  const auto bytes = BinarySerialize::Encode(Settings{9, "later field"});
  ASSERT_TRUE(bytes);
  // Read by a version of the type without "extra": it is skipped. And a field the file lacks keeps its default.
  TypeRegistry::Register<Settings>("Tests.Binary.Settings").Field("volume", &Settings::volume);
  // The file holds 9, and it is found although the reader no longer knows the other field. In the
  // next step `volume` is not registered, so the stored 9 is ignored and the initial 5 remains.
  EXPECT_EQ(BinarySerialize::Decode<Settings>(*bytes)->volume, 9);
  TypeRegistry::Register<Settings>("Tests.Binary.Settings").Field("extra", &Settings::extra);
  EXPECT_EQ(BinarySerialize::Decode<Settings>(*bytes)->volume, 5);
}

TEST_F(BinarySerializeTest, RefusesForeignAndCorruptFilesBeforeMakingAnything) {
  using Decoder = bool (*)(std::span<const uint8_t>);
  // Lambdas without captures convert to plain function pointers, so cases that decode into
  // different types fit into one table.
  const Decoder shape = [](std::span<const uint8_t> b) { return BinarySerialize::Decode<std::shared_ptr<Shape>>(b).has_value(); };
  const Decoder link = [](std::span<const uint8_t> b) { return BinarySerialize::Decode<std::shared_ptr<Link>>(b).has_value(); };
  const Decoder numbers = [](std::span<const uint8_t> b) { return BinarySerialize::Decode<std::vector<int32_t>>(b).has_value(); };
  const Decoder texts = [](std::span<const uint8_t> b) { return BinarySerialize::Decode<Texts>(b).has_value(); };
  // These are the tags that stand before a value in the body. After kShared comes the type's index
  // in the type table, counted from 0.
  const uint8_t kList = 8, kInt = 3, kString = 7, kShared = 11;
  // Integers are stored seven bits per byte, lowest first: 0xC0, 0x84, 0x3D is 64 + 4*128 +
  // 61*16384 = 1000000, far more items than the one byte left. Four times 0x80 and then 0x20 is 2
  // to the 33rd, too big for int32_t. Eleven bytes are more than a 64-bit number can take. The
  // Gadget case refers only to type 0, a registered Circle, and still fails, so the whole type
  // table is checked.
  struct Case {
    const char* error;
    Bytes file;
    Decoder decode;
  } cases[] = {
      {"not a binary object file", {'J', 'S', 'O', 'N', 1, 0, 0}, numbers},
      {"format version 2 is not supported", File({}, {kList, 0}, 2), numbers},
      {"unknown type id 1 (\"Tests.Binary.Gadget\"): not a registered type",
       File({"Tests.Binary.Circle", "Tests.Binary.Gadget"}, {kShared, 0, 0}), shape},
      {"Tests.Binary.Circle is not a Tests.Binary.Link", File({"Tests.Binary.Circle"}, {kShared, 0, 0}), link},
      {"type id 3 is not in the type table", File({"Tests.Binary.Circle"}, {kShared, 3, 0}), shape},
      {"count 1000000 exceeds the 1 bytes left", File({}, {kList, 0xC0, 0x84, 0x3D, 0}), numbers},
      {"text of 9 bytes runs past the end", File({}, {kList, 1, kString, 9, 'l'}), texts},
      {"varint too large", File({}, {kList, 1, kInt, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), numbers},
      {"integer out of range", File({}, {kList, 1, kInt, 0x80, 0x80, 0x80, 0x80, 0x20}), numbers},
      {"expected an integer", File({}, {kList, 1, kString, 0}), numbers},
      {"unknown tag 200", File({}, {kList, 1, 200}), numbers},
      {"trailing bytes after the object", File({}, {kList, 0, 0}), numbers},
  };
  // Taken before the loop and compared after it: no refused file may have led to a Shape being
  // constructed, even where the type table names Circle correctly.
  const int madeBefore = Shape::made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Clearing the log for each case makes the count of one error belong to that case alone.
    log_->Clear();
    EXPECT_FALSE(c.decode(c.file));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with("反序列化失败原因是: ")) << Errors()[0];
    EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
  }
  EXPECT_EQ(Shape::made, madeBefore);
}

TEST_F(BinarySerializeTest, EveryTruncationOrFlippedByteIsHandled) {
  const Bytes bytes = *BinarySerialize::Encode(SampleProfile());
  // The loop stops one short of the full size, so every length tried is a true prefix, the empty
  // one included. Each must be refused with exactly one error line.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    log_->Clear();
    EXPECT_FALSE(BinarySerialize::Decode<Profile>(std::span(bytes).first(length))) << length;
    EXPECT_EQ(Errors().size(), 1u) << length;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    Bytes corrupt = bytes;
    // XOR with 0xFF inverts all eight bits, so the byte is certain to change. The result is not
    // checked, because a changed byte can still form a valid value.
    corrupt[at] ^= 0xFF;
    BinarySerialize::Decode<Profile>(corrupt);  // a value or none, never a crash
  }
}

TEST_F(BinarySerializeTest, FailedEncodingKeepsTheOldFile) {
  ASSERT_TRUE(BinarySerialize::Serialize("keep.bin", Settings{3, ""}));
  // The content is read back instead of assumed, so the later comparison covers the exact bytes of
  // the first successful write.
  const std::string before = storagetest::ReadRaw(Data("keep.bin"));
  // An object of a class that is not registered is refused, not stored as its registered base.
  struct Square : Shape {};
  log_->Clear();
  // The pointer's static type is the registered Shape, but the object is a Square. Storing it as a
  // Shape would lose its class without notice, so the encoder has to look at the object's actual
  // type.
  EXPECT_FALSE(BinarySerialize::Serialize("keep.bin", std::shared_ptr<Shape>(std::make_shared<Square>())));
  EXPECT_EQ(storagetest::ReadRaw(Data("keep.bin")), before);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("序列化失败原因是: type ")) << Errors()[0];
  EXPECT_NE(Errors()[0].find("Square is not registered"), std::string::npos) << Errors()[0];
}

}  // namespace
