// The download handlers behind real requests: files, bundles with checksum and cache, pictures, sounds.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "engine/content/bundle_cache.h"
#include "engine/media/png.h"
#include "engine/web/download_handlers.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/audio/sound_files.h"
#include "tests/engine/media/wav_bytes.h"
#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using testsupport::Reply;
namespace fs = std::filesystem;

// Runs download handlers against a local test server and checks what each leaves behind: files on
// disk, bundle bytes, cache entries, or decoded pictures and sounds. A test sets up routes, builds
// a request around one handler with Request(), and steps frames until it is done, mostly through
// Run(). It then compares the result with the served bytes and the error with the expected kind.
// Handlers are read back through the request that owns them, so the request must outlive such
// pointers and references.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Paths are relative to the folder and sorted, because directory iteration has no fixed order.
// Folders themselves are left out, so a test can compare the result with an exact list of files.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Computes the expected checksum with zlib, starting from 0, so it does not depend on the
// handler's own running value.
std::uint32_t Crc(std::string_view data) {
  return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

class DownloadHandlerTest : public WebTest {
 protected:
  // The request is returned unsent, which lets a test set a timeout or start several requests
  // before stepping. Ownership of the handler passes to the request.
  std::unique_ptr<WebRequest> Request(const std::string& path, std::unique_ptr<engine::DownloadHandler> handler) {
    auto request = std::make_unique<WebRequest>(server_.Url(path));
    request->SetDownloadHandler(std::move(handler));
    return request;
  }
  testsupport::TempDir dir_;
};

TEST_F(DownloadHandlerTest, AFileDownloadCreatesItsFoldersAndLeavesOnlyTheFile) {
  testsupport::TempDir served;
  fs::create_directories(served.File("bundles"));
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the server is asked for it.
  std::ofstream(served.File("bundles/data.bin"), std::ios::binary) << std::string(40000, 'f');
  server_.ServeFolder(served.path(), "/files");
  const fs::path target = dir_.File("a/b/c/data.bin");
  auto request = Request("/files/bundles/data.bin", std::make_unique<engine::FileDownload>(target));
  Run(*request);
  EXPECT_FALSE(request->IsNetworkError()) << request->error();
  EXPECT_EQ(ReadFile(target), std::string(40000, 'f'));
  // A temporary or partial file left anywhere below the folder would appear as an extra entry and
  // fail this comparison.
  EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"a/b/c/data.bin"});
}

TEST_F(DownloadHandlerTest, AFileDownloadKeepsTheChecksumOfTheBytesInTheFile) {
  std::string body;
  // The body cycles through the 251 values 0 to 250, as 7 and 251 share no factor, so lost or
  // reordered blocks are likely to show. For example, i = 36 gives 252 % 251 = 1.
  for (int i = 0; i < 300000; ++i) body.push_back(static_cast<char>(i * 7 % 251));
  server_.Route("/plain", Reply{.body = body});
  server_.Route("/gzip", Reply{.body = body, .gzip = true});
  // The gzip route sends different bytes over the wire, yet the file and its checksum must both
  // match the unpacked body.
  for (const char* path : {"/plain", "/gzip"}) {
    SCOPED_TRACE(path);
    // Adding 1 skips the leading slash, so "/gzip" is saved as "gzip.bin" inside the test folder.
    const fs::path target = dir_.File(std::string(path + 1) + ".bin");
    auto request = Request(path, std::make_unique<engine::FileDownload>(target));
    Run(*request);
    ASSERT_FALSE(request->IsNetworkError()) << request->error();
    EXPECT_EQ(ReadFile(target), body);
    EXPECT_EQ(request->downloadHandlerAs<engine::FileDownload>()->crc32(), Crc(body));
  }
}

TEST_F(DownloadHandlerTest, AFailedFileDownloadLeavesNoPartialFileAndKeepsTheOldOne) {
  // One hundred pieces with 20 ms pauses take about 2 s, which outlasts the 1 s timeout case and
  // leaves time to abort mid-body.
  server_.Route("/slow", Reply{.body = std::string(100000, 'n'), .throttle = {.bytes = 1000, .pause = 20ms}});
  // The connection closes after 5000 of 10000 bytes, so the transfer ends short of its full body.
  server_.Route("/cut", Reply{.body = std::string(10000, 'n'), .closeAfter = 5000});
  server_.Route("/missing", Reply{.status = 404, .body = "no such file"});
  struct Case {
    const char* name;
    std::string path;
    int timeout;
    bool abort;
    bool http_error;
  };
  const Case cases[] = {
      {"aborted", "/slow", 0, true, false},
      {"closed mid-body", "/cut", 0, false, false},
      {"timed out", "/slow", 1, false, false},
      {"error status", "/missing", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_.File(c.name);
    fs::create_directories(folder);
    std::ofstream(folder / "kept.bin") << "old";
    // Each case runs twice side by side: one request targets a file that already exists, the other
    // a name that does not. The first shows that old content survives, the second that nothing new
    // appears.
    auto request = Request(c.path, std::make_unique<engine::FileDownload>(folder / "kept.bin"));
    auto fresh = Request(c.path, std::make_unique<engine::FileDownload>(folder / "new.bin"));
    request->SetTimeout(c.timeout);
    fresh->SetTimeout(c.timeout);
    request->Send();
    fresh->Send();
    if (c.abort) {
      // Abort is tested with data in flight, so both transfers must have received bytes before the
      // files are counted.
      ASSERT_TRUE(StepUntil([&] { return request->downloadedBytes() > 0 && fresh->downloadedBytes() > 0; }));
      EXPECT_EQ(FilesIn(folder).size(), 3u);  // the two partial files exist while the transfers run
      request->Abort();
      fresh->Abort();
      EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"kept.bin"});  // deleted inside Abort
    }
    ASSERT_TRUE(StepUntil([&] { return request->IsDone() && fresh->IsDone(); }));
    EXPECT_EQ(request->IsHttpError(), c.http_error);
    // An error status is a complete answer and counts as an HTTP error, while the aborted, cut and
    // timed-out cases count as network errors. The two flags are expected to be opposite in each
    // case.
    EXPECT_EQ(request->IsNetworkError(), !c.http_error);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"kept.bin"});
    EXPECT_EQ(ReadFile(folder / "kept.bin"), "old");
  }
}

TEST_F(DownloadHandlerTest, AnUnwritableFileFailsTheRequest) {
  server_.Route("/file", Reply{.body = "data"});
  // A regular file occupies the name the handler needs for its folder, so creating that folder
  // must fail whatever the user's permissions are.
  std::ofstream(dir_.File("blocker")) << "a file where a folder should be";
  auto request = Request("/file", std::make_unique<engine::FileDownload>(dir_.File("blocker/data.bin")));
  Run(*request);
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_NE(request->error().find("cannot create folder"), std::string::npos) << request->error();
}

TEST_F(DownloadHandlerTest, ABundleMustMatchItsChecksum) {
  const std::string bundle = "PK\x03\x04 pretend bundle bytes";
  server_.Route("/ui.bundle", Reply{.body = bundle});
  struct Case {
    const char* name;
    std::uint32_t crc;
    bool ok;
  };
  const Case cases[] = {
      {"no checksum", engine::BundleDownload::kNoCrc, true},
      {"matching", Crc(bundle), true},
      {"mismatching", Crc(bundle) ^ 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = Request("/ui.bundle", std::make_unique<engine::BundleDownload>(c.crc, "ui.bundle"));
    Run(*request);
    EXPECT_EQ(request->IsNetworkError(), !c.ok) << request->error();
    // After a mismatch the caller gets no text, even though the server sent the full body.
    EXPECT_EQ(request->text(), c.ok ? bundle : "");
    if (!c.ok) {
      EXPECT_NE(request->error().find("CRC mismatch for bundle ui.bundle"), std::string::npos) << request->error();
    }
  }
}

TEST_F(DownloadHandlerTest, ACachedBundleIsServedWithoutATransfer) {
  const std::string bundle = "bundle version one";
  server_.Route("/ui.bundle", Reply{.body = bundle});
  engine::BundleCache cache(dir_.File("cache"));
  const engine::Hash128 hash = *engine::Hash128::Parse("00112233445566778899aabbccddeeff");
  // Each call makes a new request and handler with the same cache, name, hash and checksum, so
  // what carries over between fetches is the cache entry.
  auto fetch = [&] {
    return Request("/ui.bundle", std::make_unique<engine::BundleDownload>(cache, "ui.bundle", hash, Crc(bundle)));
  };

  auto first = fetch();
  Run(*first);
  auto* downloaded = first->downloadHandlerAs<engine::BundleDownload>();
  EXPECT_FALSE(downloaded->fromCache());
  // The entry's path is built from the cache folder, the bundle name, the hash and a fixed file
  // name, so another hash would give another path.
  EXPECT_EQ(downloaded->path(), dir_.File("cache/ui.bundle/00112233445566778899aabbccddeeff/__data"));
  EXPECT_EQ(ReadFile(downloaded->path()), bundle);

  auto second = fetch();
  // Run() is avoided here to see the timing: a cache hit does not complete inside Send, but a
  // single frame is enough.
  second->Send();
  EXPECT_FALSE(second->IsDone());
  Step();
  EXPECT_TRUE(second->IsDone());
  EXPECT_FALSE(second->IsNetworkError());
  EXPECT_TRUE(second->downloadHandlerAs<engine::BundleDownload>()->fromCache());
  EXPECT_EQ(second->text(), bundle);
  // The count is still 1 after two fetches, which shows that the second never reached the server.
  EXPECT_EQ(server_.RequestCount(), 1u);

  // A damaged cache entry is fetched again.
  std::ofstream(downloaded->path(), std::ios::binary) << "damaged";
  auto third = fetch();
  Run(*third);
  // The damaged bytes do not match the checksum given to the handler. The third fetch therefore
  // transfers the bundle again, rewrites the same path and raises the request count to 2.
  EXPECT_FALSE(third->downloadHandlerAs<engine::BundleDownload>()->fromCache());
  EXPECT_EQ(ReadFile(downloaded->path()), bundle);
  EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(DownloadHandlerTest, PicturesAndSoundsAreDecodedFromGoodAnswersOnly) {
  // One opaque red pixel and one blue pixel with alpha 128, so the comparison covers transparency
  // as well as colour.
  const engine::RgbaImage picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  const std::vector<std::uint8_t> png = *engine::EncodePng(picture);
  // The eight data bytes hold two 16-bit samples for each of two channels: 8 / (2 × 2) = 2, the
  // sample count expected below. It is counted per channel.
  const std::vector<std::uint8_t> wav = WavBytes({.channels = 2, .frequency = 22050, .bits = 16}, {0, 0, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x80});
  server_.Route("/pic.png", Reply{.body = std::string(png.begin(), png.end())});
  server_.Route("/sound.wav", Reply{.body = std::string(wav.begin(), wav.end())});
  const std::vector<std::uint8_t> ogg = audiotest::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, audiotest::Sine(1, 44100, 4410, 440, 0.5f));
  server_.Route("/sound.ogg", Reply{.body = std::string(ogg.begin(), ogg.end())});
  server_.Route("/junk", Reply{.body = "not a picture or a sound"});
  server_.Route("/missing", Reply{.status = 404, .body = "not found"});

  auto texture = Request("/pic.png", std::make_unique<engine::TextureDownload>());
  auto clip = Request("/sound.wav", std::make_unique<engine::AudioClipDownload>(engine::AudioType::Wav));
  auto bad_texture = Request("/junk", std::make_unique<engine::TextureDownload>());
  auto ogg_clip = Request("/sound.ogg", std::make_unique<engine::AudioClipDownload>());
  auto bad_clip = Request("/junk", std::make_unique<engine::AudioClipDownload>());
  auto bad_wav = Request("/junk", std::make_unique<engine::AudioClipDownload>(engine::AudioType::Wav));
  auto missing = Request("/missing", std::make_unique<engine::TextureDownload>());
  for (auto* r : {texture.get(), clip.get(), ogg_clip.get(), bad_texture.get(), bad_clip.get(), bad_wav.get(), missing.get()}) Run(*r);

  // This refers to the image inside the handler, so the request has to stay alive while it is
  // used.
  const auto& image = texture->downloadHandlerAs<engine::TextureDownload>()->image();
  ASSERT_TRUE(image) << texture->error();
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->pixels, picture.pixels);

  const auto& sound = clip->downloadHandlerAs<engine::AudioClipDownload>()->clip();
  ASSERT_TRUE(sound) << clip->error();
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->frequency, 22050);
  EXPECT_EQ(sound->samples, 2u);
  // An unknown type decodes whatever the sound decoder recognises.
  const auto& vorbis = ogg_clip->downloadHandlerAs<engine::AudioClipDownload>()->clip();
  ASSERT_TRUE(vorbis) << ogg_clip->error();
  EXPECT_EQ(vorbis->channels, 1);
  EXPECT_EQ(vorbis->frequency, 44100);
  EXPECT_EQ(vorbis->samples, 4410u);

  EXPECT_TRUE(bad_texture->IsNetworkError());
  EXPECT_EQ(bad_texture->error(), "texture: not a PNG file");
  EXPECT_TRUE(bad_clip->IsNetworkError());
  // Searching backwards from position 0 makes this a prefix test, because the rest of the message
  // comes from the decoder.
  EXPECT_EQ(bad_clip->error().rfind("audio clip: cannot decode the sound: ", 0), 0u) << bad_clip->error();
  EXPECT_TRUE(bad_wav->IsNetworkError());
  EXPECT_EQ(bad_wav->error(), "audio clip: bad WAV file: no RIFF/WAVE header");
  EXPECT_TRUE(missing->IsHttpError());
  // The 404 body is not turned into a picture, and the failure shows as an HTTP error instead of a
  // decoding one.
  EXPECT_FALSE(missing->downloadHandlerAs<engine::TextureDownload>()->image());
}

}  // namespace
}  // namespace webtest
