// gameclient cipher from the outside: the three verbs and the settings they take.
#include <gtest/gtest.h>

#include "tests/support/process.h"

using testsupport::GameclientCommand;
using testsupport::RunCommand;

namespace {
const std::string kDemo = std::string(PROJECT_SOURCE_DIR_PATH) + "/examples/demo";
}

TEST(CipherCommand, EncryptDecryptAndParamsAgree) {
  // The single quotes matter: the shell would take a bare & as the end of a background command.
  auto encrypted = RunCommand(GameclientCommand() + " cipher encrypt --package '" + kDemo + "' 'a=1&b=2&'");
  ASSERT_EQ(encrypted.exit_code, 0) << encrypted.err;
  // Drops the closing newline so that the cipher text can be passed back as an argument.
  std::string cipher = encrypted.out.substr(0, encrypted.out.size() - 1);
  EXPECT_EQ(encrypted.out.back(), '\n');
  auto decrypted = RunCommand(GameclientCommand() + " cipher decrypt --package '" + kDemo + "' '" + cipher + "'");
  EXPECT_EQ(decrypted.out, "a=1&b=2&\n");
  auto params = RunCommand(GameclientCommand() + " cipher params --package '" + kDemo + "' a=1 b=2");
  std::string expected = cipher;
  // params prints the same cipher text with each + escaped, so "a+b" is expected as "a%2Bb". The
  // search resumes at the replacement, which holds no +, so the loop ends.
  for (size_t at = expected.find('+'); at != std::string::npos; at = expected.find('+', at)) {
    expected.replace(at, 1, "%2B");
  }
  EXPECT_EQ(params.out, expected + "\n");
}

TEST(CipherCommand, EnvironmentOverridesAndMissingSettingsAreReported) {
  std::string env = "GAMECLIENT_CIPHER_PASSPHRASE=0123456789abcdef0123456789abcdef GAMECLIENT_CIPHER_VECTOR=0123456789abcdefg ";
  // The package is named in both runs, so differing output shows that the variables win over its
  // settings.
  auto with_env = RunCommand(env + GameclientCommand() + " cipher encrypt --package '" + kDemo + "' x");
  auto with_package = RunCommand(GameclientCommand() + " cipher encrypt --package '" + kDemo + "' x");
  EXPECT_EQ(with_env.exit_code, 0);
  EXPECT_NE(with_env.out, with_package.out);
  // env -u removes variables inherited from the caller's shell. With no --package either, the
  // command has nowhere to take settings from.
  auto none = RunCommand("env -u GAMECLIENT_CIPHER_PASSPHRASE -u GAMECLIENT_CIPHER_VECTOR " + GameclientCommand() +
                         " cipher encrypt x");
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.err.find("no cipher settings"), std::string::npos);
  auto bad = RunCommand(GameclientCommand() + " cipher decrypt --package '" + kDemo + "' '@@'");
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_EQ(bad.out, "");
}
