// Runs before every test that asks LibreOffice (CTest fixture libreoffice_profile): LibreOffice's
// first start on a new profile starts it twice and costs most of a test's time, so on a fresh
// build this one conversion makes the profile that the test cache keeps, and the test programs
// after it start from a copy instead of each making its own at the same time.
#include <gtest/gtest.h>

#include <filesystem>

#include "XlsTestHelpers.h"
#include "support/LibreOffice.h"

TEST(LibreOfficeProfile, AConversionLeavesAProfileForTheTestsAfterIt) {
  if (!testsupport::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  WriteFileBytes(dir.File("profile.csv"), "Species,Site 1\nA,1\n");
  ASSERT_TRUE(testsupport::LibreOfficeConvert(dir.Path, {"profile.csv"}, "xls:MS Excel 97"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "profile.xls"));
}
