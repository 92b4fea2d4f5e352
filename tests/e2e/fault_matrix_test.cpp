// The update against a hostile network and a careless disk: for each step of the flow (server list,
// version record, catalog hash, catalog, bundle) a fault of each kind (a dropped connection, a
// server error, a body cut short, wrong bytes, a server that stalls, a redirect to plain http), and
// for the data folder a read-only one, a full one and a file where the cache folder should be. The
// client never crashes, never runs what it did not verify, leaves no damaged file, says why, shows
// the update-failure pop-up (the version record is only skipped), and the next good start plays.
// Each row is the process path: the fault meets a real run's transport and time-outs, the run is
// killed mid-retry, its data folder is checked on disk and a new process starts over it. (A step's
// failure pop-up and retry as such are tested in one process by the launcher tests' Failures suite.)
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/fault_runs.h"
#include "tests/support/launcher_client.h"
#include "tests/support/loopback_port.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_server.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// A content server of our own: the server folder, the server-list answer naming it, and any one
// path answering with a fault instead while the fault is on.
class FaultyServer {
 public:
  explicit FaultyServer(const fs::path& folder) : folder_(folder) {
    server_.ServeFolder(folder, "/");
    plain_.ServeFolder(folder, "/");
    const std::string answer = testsupport::launcher::ServerListAnswer(server_.Url(""));
    server_.Route("/serverlist", [this, answer](const testsupport::RecordedRequest& r) {
      return faulty_ == "/serverlist" ? fault_(r) : Reply{.body = answer};
    });
  }
  // `path` answers `fault` until Mend(); other paths answer as the folder holds them.
  void Break(const std::string& path, std::function<Reply(const testsupport::RecordedRequest&)> fault) {
    faulty_ = path;
    fault_ = std::move(fault);
    if (path == "/serverlist") return;
    server_.Route(path, [this, path](const testsupport::RecordedRequest& r) {
      return faulty_ == path ? fault_(r) : Reply{.body = ReadText(folder_ / path.substr(1))};
    });
  }
  void Mend() { faulty_.clear(); }

  std::string ListUrl() const { return server_.Url("/serverlist"); }
  std::string PlainUrl(const std::string& path) const { return plain_.Url(path); }
  std::size_t PlainRequests() const { return plain_.RequestCount(); }

 private:
  fs::path folder_;
  TestServer server_{TestServer::Scheme::Https};
  TestServer plain_;  // what a refused redirect would lead to
  std::string faulty_;
  std::function<Reply(const testsupport::RecordedRequest&)> fault_;
};

class E2EFaults : public FaultRunTest {
 protected:
  E2EFaults() { UseServerLists({faulty_.ListUrl()}); }

  ClientRun RunAgainstTheFault(const std::string& until) {
    ClientRun run = FaultRunTest::RunAgainstTheFault(until);
    EXPECT_EQ(faulty_.PlainRequests(), 0u) << "nothing was fetched over plain http";
    return run;
  }
  void ExpectTheNextGoodStartPlays() {
    faulty_.Mend();
    FaultRunTest::ExpectTheNextGoodStartPlays();
  }

  FaultyServer faulty_{server_};
};

// ---- The steps and the faults ----

struct Step {
  const char* name;
  const char* path;
  const char* failedStep;  // "Update step <failedStep> failed: "; nullptr: the step is skipped
  const char* wrongBytes;  // what the reason says of wrong bytes
  const char* record = nullptr;  // a member added to the served version record
};
const Step kSteps[] = {
    {"ServerList", "/serverlist", "CheckCDN", "does not decode"},
    {"VersionRecord", "/version.txt", nullptr, ""},
    {"CatalogHash", "/catalog_1.0.0.hash", "CheckCatalog", "is not an MD5"},
    {"Catalog", "/catalog_1.0.0.json", "DownloadCatalogs", "has MD5"},
    {"Bundle", "/art.bundle", "DownloadFiles", "CRC"},  // through the download manager
    {"BundleThroughTheContentSystem", "/art.bundle", "DownloadFiles", "CRC", "custom_downloader = \"false\""},
};

enum class Fault { Dropped, ServerError, CutShort, WrongBytes, Stalled, RedirectToHttp };
const Fault kFaults[] = {Fault::Dropped, Fault::ServerError, Fault::CutShort, Fault::WrongBytes, Fault::Stalled, Fault::RedirectToHttp};

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Dropped: return "Dropped";
    case Fault::ServerError: return "ServerError";
    case Fault::CutShort: return "CutShort";
    case Fault::WrongBytes: return "WrongBytes";
    case Fault::Stalled: return "Stalled";
    case Fault::RedirectToHttp: return "RedirectToHttp";
  }
  return "";
}

class Matrix : public E2EFaults, public ::testing::WithParamInterface<std::tuple<Step, Fault>> {
 protected:
  // The fault's answer for the step, given the good answer's body.
  std::function<Reply(const testsupport::RecordedRequest&)> FaultFor(const Step& step, Fault fault) {
    const std::string good = step.path == std::string("/serverlist") ? std::string(4096, 'A') : ReadText(server_ / (step.path + 1));
    const std::string redirect = faulty_.PlainUrl(step.path);
    return [=](const testsupport::RecordedRequest&) {
      switch (fault) {
        case Fault::Dropped: return Reply{.dropConnection = true};
        case Fault::ServerError: return Reply{.status = 500, .body = "oops"};
        case Fault::CutShort: return Reply{.body = good, .closeAfter = good.size() / 2};
        case Fault::WrongBytes: return Reply{.body = std::string(good.size(), '#')};
        case Fault::Stalled: return Reply{.body = good, .delay = 20s};
        case Fault::RedirectToHttp: return Reply{.status = 302, .headers = {{"Location", redirect}}};
      }
      return Reply{};
    };
  }
  // What the logged reason says of the fault ("" when its wording is the transport's own).
  static std::string ReasonFor(const Step& step, Fault fault) {
    switch (fault) {
      case Fault::ServerError: return "500";
      case Fault::WrongBytes: return step.wrongBytes;
      case Fault::Stalled: return "stalled";
      case Fault::RedirectToHttp: return "refused redirect";
      default: return "";
    }
  }
};

TEST_P(Matrix, TheClientHoldsAndTheNextGoodStartPlays) {
  const auto& [step, fault] = GetParam();
  if (step.record) AddToServerRecord(step.record);
  faulty_.Break(step.path, FaultFor(step, fault));
  ClientRun run = RunAgainstTheFault(step.failedStep ? SecondRetry(step.failedStep) : "Main.Init");
  const std::string reason = ReasonFor(step, fault);
  if (step.failedStep) {
    const std::string failed = std::string("error\tUpdate step ") + step.failedStep + " failed: ";
    EXPECT_TRUE(run.Has(failed)) << run.Text();
    EXPECT_FALSE(run.Has(failed + "no reason given")) << run.Text();
    for (const std::string& line : run.lines) {
      if (line.rfind(failed, 0) == 0) {
        EXPECT_NE(line.find(reason), std::string::npos) << line;
      }
    }
    EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
    EXPECT_TRUE(run.Has("Retrying " + std::string(step.failedStep) + " in 1 s")) << run.Text();
  } else {
    // Without the server's record the minimum-version check is skipped; the rest is verified as ever.
    if (fault != Fault::WrongBytes) {
      EXPECT_TRUE(run.Has("no server version record")) << run.Text();
    }
    EXPECT_TRUE(reason.empty() || run.Has(reason)) << run.Text();
  }
  ExpectTheNextGoodStartPlays();
}

INSTANTIATE_TEST_SUITE_P(Steps, Matrix, ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + FaultName(std::get<1>(info.param));
                         });

// ---- The content server and the data folder ----

TEST_F(E2EFaults, AContentServerThatRefusesConnectionsShowsThePopUp) {
  // A server list naming a port that refuses connections.
  testsupport::LoopbackPort closed;
  TestServer list(TestServer::Scheme::Https);
  list.Route("/serverlist", Reply{.body = testsupport::launcher::ServerListAnswer(closed.Url(""))});
  UseServerLists({list.Url("/serverlist")});
  ClientRun run = RunAgainstTheFault(SecondRetry("CheckCatalog"));
  EXPECT_TRUE(run.Has("error\tUpdate step CheckCatalog failed: ")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  UseServerLists({faulty_.ListUrl()});
  ExpectTheNextGoodStartPlays();
}

// A file system mounted over a folder while alive; skips the test where mounting is not allowed.
class Mount {
 public:
  Mount(const fs::path& target, const char* type, unsigned long flags, const char* options, const char* source = "none") : target_(target) {
    mounted_ = ::mount(source, target.c_str(), type, flags, options) == 0;
  }
  ~Mount() { Unmount(); }
  bool mounted() const { return mounted_; }
  void Unmount() {
    if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  fs::path target_;
  bool mounted_ = false;
};

class DiskFull : public E2EFaults, public ::testing::WithParamInterface<bool> {};

TEST_P(DiskFull, AFullDataFolderSaysSoAndTheNextStartWithRoomPlays) {
  AddToServerRecord(GetParam() ? "custom_downloader = \"true\"" : "custom_downloader = \"false\"");
  // Room for the catalog and the small scripts bundle, not for the 300 000-byte art.
  Mount full(data_, "tmpfs", 0, "size=256k");
  if (!full.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  ClientRun run = RunAgainstTheFault(SecondRetry("DownloadFiles"));
  EXPECT_TRUE(run.Has("error\tUpdate step DownloadFiles failed: ")) << run.Text();
  EXPECT_TRUE(run.Has("No space left on device")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Disk full")) << run.Text();
  // Stopped at the second failure's retry; a third may just have shown before the stop landed.
  const std::size_t popUps = run.Count("auto-confirm: pressed BtnConfirm of HintView \"\": Disk full");
  EXPECT_GE(popUps, 2u);
  EXPECT_LE(popUps, 3u) << "retries wait, they do not spin";
  full.Unmount();
  ExpectTheNextGoodStartPlays();
}

INSTANTIATE_TEST_SUITE_P(Routes, DiskFull, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DownloadManager" : "ContentSystem"; });

TEST_F(E2EFaults, AReadOnlyDataFolderShowsThePopUpAndTheNextWritableStartPlays) {
  Mount bind(data_, nullptr, MS_BIND, nullptr, data_.c_str());
  if (!bind.mounted()) GTEST_SKIP() << "cannot bind-mount here (" << std::strerror(errno) << ")";
  Mount readOnly(data_, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
  if (!readOnly.mounted()) GTEST_SKIP() << "cannot remount read-only here (" << std::strerror(errno) << ")";
  ClientRun run = RunAgainstTheFault(SecondRetry("CheckCatalog"));
  EXPECT_TRUE(run.Has("error\tUpdate step CheckCatalog failed: cannot write the catalog hash")) << run.Text();
  EXPECT_TRUE(run.Has("Read-only file system")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  readOnly.Unmount();
  bind.Unmount();
  ExpectTheNextGoodStartPlays();
}

TEST_F(E2EFaults, AFileWhereTheCacheFolderShouldBeShowsThePopUp) {
  testsupport::launcher::WriteFile(CacheFolder(), "not a folder");
  ClientRun run = RunAgainstTheFault(SecondRetry("CheckCatalog"));
  EXPECT_TRUE(run.Has("error\tUpdate step CheckCatalog failed: cannot write the catalog hash")) << run.Text();
  EXPECT_TRUE(run.Has("auto-confirm: pressed BtnConfirm of HintView \"\": Download failed")) << run.Text();
  fs::remove(CacheFolder());
  ExpectTheNextGoodStartPlays();
}

}  // namespace
}  // namespace e2e
