// Diagnostics tests' ground: a boot test whose build settings carry crash-report ids, a fresh Linux
// device (the crash-report service and the exception callback end with each engine), and a reader of
// the report file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/build_settings.h"
#include "boot/exception_manager.h"
#include "engine/services/crash_report.h"
#include "platform/device_util.h"
#include "tests/boot/boot_fixture.h"

namespace diagtest {

// One line of the report file as read back.
struct FileReport {
  std::string app_id, kind, name, message, stack;
  bool has_time = false;
};

class DiagnosticsTest : public testsupport::BootTest {
 protected:
  static constexpr const char* kAndroidId = "0a1b2c3d4e";
  static constexpr const char* kIosId = "5f6a7b8c9d";

  DiagnosticsTest() {
    Game::BuildSettings settings;
    settings.crashlog_app_id_android = kAndroidId;
    settings.crashlog_app_id_ios = kIosId;
    UseSettings(settings);
  }

  std::filesystem::path ReportFile() const {
    return std::filesystem::path(engine_->application().persistentDataPath) / engine::CrashReportService::kFileName;
  }

  // Every line of the report file; a line that is not a whole JSON object fails the test.
  std::vector<FileReport> ReadReports() const {
    std::vector<FileReport> out;
    std::ifstream in(ReportFile(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      rapidjson::Document doc;
      doc.Parse(line.c_str(), line.size());
      if (doc.HasParseError() || !doc.IsObject()) {
        ADD_FAILURE() << "not a report line: " << line;
        continue;
      }
      auto text = [&doc](const char* key) {
        return doc.HasMember(key) && doc[key].IsString() ? std::string(doc[key].GetString(), doc[key].GetStringLength())
                                                         : std::string("<missing>");
      };
      out.push_back({text("app_id"), text("kind"), text("name"), text("message"), text("stack"),
                     doc.HasMember("time") && doc["time"].IsInt64() && doc["time"].GetInt64() > 0});
    }
    return out;
  }
};

}  // namespace diagtest
