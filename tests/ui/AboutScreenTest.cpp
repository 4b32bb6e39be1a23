// Where the About screen's first button leads: a web address as it is, else the README installed
// beside the program or, from a build folder, the one of the source tree; nothing without either.
#include "ui/AboutScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace mivo {
namespace {

TEST(ProjectPageAddressTest, AWebAddressAnInstalledReadmeOrTheSourceTreesOrNothing) {
  test::TempDir temp;
  const std::filesystem::path installed = temp / "usr" / "share" / "doc" / "mivo" / "README.md";
  const std::filesystem::path source = temp / "src" / "README.md";
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::create_directories(source.parent_path() / "build");
  std::filesystem::create_directories(temp / "empty" / "bin");
  for (const auto& file : {installed, source}) test::WriteFile(file, "# Mivo\n");

  EXPECT_EQ(ProjectPageAddress(u"https://mivo.example/", temp / "usr" / "bin" / "mivo"), u"https://mivo.example/");
  EXPECT_EQ(ProjectPageAddress(kProjectPage, temp / "usr" / "bin" / "mivo"), installed.u16string());
  EXPECT_EQ(ProjectPageAddress(kProjectPage, temp / "src" / "build" / "mivo"), source.u16string());
  EXPECT_EQ(ProjectPageAddress(kProjectPage, temp / "empty" / "bin" / "mivo"), std::nullopt);
  EXPECT_EQ(ProjectPageAddress(kProjectPage, {}), std::nullopt);
}

}  // namespace
}  // namespace mivo
