// The table of export formats: every name, extension and message comes from its rows.
#include <gtest/gtest.h>

#include <string>

#include "export.h"

namespace {

TEST(ExportFormats, EachRowIsFoundByItsNameAndByItsExtension) {
  ASSERT_GT(exportFormatCount, 0);
  for (int i = 0; i < exportFormatCount; ++i) {
    const ExportFormatInfo& row = exportFormats[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(formatInfo(row.format), &row);
    EXPECT_EQ(formatNamed(row.name), row.format);
    EXPECT_EQ(formatOfName((std::string("maps/level.") + row.name).c_str()), row.format);
    EXPECT_NE(row.write, nullptr);
  }
}

// A file name asks for its format in any case, as the users' own files are named.
TEST(ExportFormats, ExtensionsAreMatchedInAnyCase) {
  const struct {
    const char* name;
    ExportFormat format;
  } cases[] = {
      {"MAP.PNG", ExportFormat::png},       {"map.Txt", ExportFormat::txt},
      {"map.ANS", ExportFormat::ans},       {"map.HTML", ExportFormat::html},
      {"maps/map.htm", ExportFormat::html}, {"MAP.HTM", ExportFormat::html},
  };
  for (const auto& test : cases) EXPECT_EQ(formatOfName(test.name), test.format) << test.name;
}

TEST(ExportFormats, NamesOutsideTheTableAreNone) {
  EXPECT_EQ(formatNamed("gif"), ExportFormat::none);
  EXPECT_EQ(formatNamed(""), ExportFormat::none);
  EXPECT_EQ(formatNamed("PNG"), ExportFormat::none) << "names are exact";
  EXPECT_EQ(formatOfName("map"), ExportFormat::none);
  EXPECT_EQ(formatOfName("maps.png/level"), ExportFormat::none) << "a dot in a folder's name";
  EXPECT_EQ(formatOfName("map.pn"), ExportFormat::none) << "an extension is whole";
  EXPECT_EQ(formatOfName("map.pngs"), ExportFormat::none);
  EXPECT_EQ(formatInfo(ExportFormat::none), nullptr);
}

TEST(ExportFormats, ListsNameEveryRowInOrder) {
  char names[256];
  char extensions[256];
  listFormats("", names, sizeof names);
  listFormats(".", extensions, sizeof extensions);
  // As --help and the messages say them, from the table's four rows.
  EXPECT_STREQ(names, "png, txt, ans or html");
  EXPECT_STREQ(extensions, ".png, .txt, .ans or .html");
}

// What the command line says of --scale and --font: the formats of a column, as the table has
// them today.
TEST(ExportFormats, TheFormatsOfAColumnForAMessage) {
  char names[64];
  listFormatsWith(&ExportFormatInfo::scaled, names, sizeof names);
  EXPECT_STREQ(names, "png and html");
  listFormatsWith(&ExportFormatInfo::needsFont, names, sizeof names);
  EXPECT_STREQ(names, "png and html");
  listFormatsWith(&ExportFormatInfo::binary, names, sizeof names);
  EXPECT_STREQ(names, "png") << "one name alone";
  char small[6] = "xxxxx";
  listFormatsWith(&ExportFormatInfo::scaled, small, sizeof small);
  EXPECT_STREQ(small, "png a") << "cut, not overrun";
}

TEST(ExportFormats, AListThatDoesNotFitIsCutNotOverrun) {
  char small[6] = "xxxxx";
  listFormats(".", small, sizeof small);
  EXPECT_EQ(std::string(small).size(), 5u);
}

}  // namespace
