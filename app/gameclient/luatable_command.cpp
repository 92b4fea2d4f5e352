// gameclient luatable: parses and writes Lua-table text files.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/gameclient/commands.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/host_lua_table_json.h"

namespace gameclient {

namespace {

using Common::Utils::HostLuaTable;

// Shows the log's warnings and errors on stderr while a sub-command runs; stdout carries its output.
// Counts the error lines: a reader that refuses a text says so with one.
class ScopedStderrLog {
 public:
  // The sink is held by shared_ptr so that the destructor can remove the very one added here, and
  // so that its count stays readable.
  ScopedStderrLog() : sink_(std::make_shared<Sink>()) { engine::Log::AddSink(sink_); }
  ~ScopedStderrLog() { engine::Log::RemoveSink(sink_); }

  int Errors() const { return sink_->errors; }

 private:
  class Sink : public engine::LogSink {
   public:
    void Write(const engine::LogLine& line) override {
      if (line.kind == engine::LogKind::Log) return;
      // Warnings are printed but not counted, so they cannot make RunParse fail.
      if (line.kind == engine::LogKind::Error) ++errors;
      std::cerr << '[' << engine::LogKindName(line.kind) << "] " << line.message << '\n';
    }
    int errors = 0;
  };
  std::shared_ptr<Sink> sink_;
};

// Returns the exit code: 0 with the JSON on stdout, or 1 with a reason on stderr and nothing
// printed to stdout.
int RunParse(const std::string& file, bool ex) {
  // Must exist before the parse starts, because only lines logged while the sink is registered are
  // counted.
  ScopedStderrLog log;
  HostLuaTable::Ptr table = ex ? HostLuaTable::ParseFromFileEx(file) : HostLuaTable::ParseFromFile(file);
  if (!table) {
    std::error_code ec;
    std::cerr << "luatable parse: "
              << (std::filesystem::is_regular_file(file, ec) ? "cannot read " : "no such file: ") << file
              << '\n';
    return 1;
  }
  if (log.Errors() > 0) {  // the text was refused (nested too deep): the empty tree would mislead
    std::cerr << "luatable parse: cannot parse " << file << '\n';
    return 1;
  }
  std::cout << Common::Utils::luatable::ToJson(*table) << '\n';
  return 0;
}

// Reads the JSON text, builds a tree from it and writes that tree out. Each step that fails prints
// its own reason and returns 1, so bad JSON is reported before the output file is touched.
int RunWrite(const std::string& in, const std::string& out, const std::optional<std::string>& name) {
  // Here the log is only shown; the return values below decide the exit code, not the error count.
  ScopedStderrLog log;
  const std::optional<std::string> json = engine::ReadWholeText(in);
  if (!json) {
    std::cerr << "luatable write: cannot read " << in << '\n';
    return 1;
  }
  std::string error;
  HostLuaTable::Ptr table = Common::Utils::luatable::FromJson(*json, &error);
  if (!table) {
    std::cerr << "luatable write: " << in << ": " << error << '\n';
    return 1;
  }
  // The presence of a name selects the form, not its content: an empty name still goes to
  // WriteToFileEx.
  bool written = name ? table->WriteToFileEx(out, *name) : table->WriteToFile(out);
  if (!written) {
    std::cerr << "luatable write: cannot write " << out << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

// The callbacks run when CLI11 parses the command line, after this function has returned. They
// therefore hold the option structs through shared_ptr copies, and exit_code must stay valid until
// parsing is done.
void AddLuaTableCommand(CLI::App& app, int* exit_code) {
  CLI::App* command = app.add_subcommand("luatable", "Parses and writes Lua-table text files");
  // Exactly one of "parse" and "write" has to be given.
  command->require_subcommand(1);

  struct ParseOptions {
    bool ex = false;
    std::string file;
  };
  auto parse_options = std::make_shared<ParseOptions>();
  CLI::App* parse = command->add_subcommand("parse", "Prints the tree of a Lua-table file as JSON");
  parse->add_flag("--ex", parse_options->ex, "Read the table between the outer braces (return { ... })");
  parse->add_option("FILE", parse_options->file, "The Lua-table file")->required();
  parse->callback(
      [parse_options, exit_code] { *exit_code = RunParse(parse_options->file, parse_options->ex); });

  struct WriteOptions {
    std::string name;
    std::string in;
    std::string out;
  };
  auto write_options = std::make_shared<WriteOptions>();
  CLI::App* write = command->add_subcommand("write", "Writes a tree given as JSON as a Lua-table file");
  CLI::Option* ex = write->add_option("--ex", write_options->name, "Write NAME = { ... } around the tree");
  ex->type_name("NAME");
  write->add_option("IN", write_options->in, "The tree as JSON")->required();
  write->add_option("OUT", write_options->out, "The Lua-table file to write")->required();
  write->callback([write_options, ex, exit_code] {
    std::optional<std::string> name;
    // Without --ex the name stays nullopt, which selects the unnamed form; passing the empty
    // default text would not.
    if (ex->count() > 0) name = write_options->name;
    *exit_code = RunWrite(write_options->in, write_options->out, name);
  });
}

}  // namespace gameclient
