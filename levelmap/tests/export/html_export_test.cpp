// The web page exports read back as text: outside names escaped and valid UTF-8 whatever their
// bytes, the picture the PNG export's, the cells and characters the page carries; the pictures at
// every scale; the new options.
#include <iconv.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "export.h"
#include "html_encoding.h"
#include "html_export.h"
#include "options.h"

namespace {

// Shared by every test in this file. Tests that write a page or picture set its cells first with
// fillMap or craftLevel. The scale-rejection test does not, because nothing gets drawn there.
LevelMap map;
// Loaded once per suite by HtmlExport::SetUpTestSuite. The plain TEST cases never touch it, since
// writeFileData, writeBase64 and the escapers take no font.
PcFont font;

// What a writer puts into a stream, as a string; the writer's result is expected to be success.
template <class Write>
std::string written(Write write, bool success = true) {
  // open_memstream allocates and grows this buffer itself; the caller frees it with std::free
  // after the stream is closed.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const bool done = write(out);
  // buffer and size hold the final contents only once the stream is flushed or closed, so the
  // close must come before the string is built from them.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  // Writers that are meant to refuse, such as writePng at a bad scale, pass success = false; their
  // text is then expected to be empty.
  EXPECT_EQ(done, success);
  return text;
}

// Decodes just enough base64 to read a page's data back. Each digit adds 6 bits, and a byte is
// emitted whenever 8 or more are held. For "Zg==": Z is 25 and g is 32, so bits = 25 << 6 | 32 =
// 1632 and count 12. That emits (1632 >> 4) & 0xFF = 102, 'f', and leaves count 4. The first '='
// then stops the loop.
std::string decodeBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char ch : text) {
    if (ch == '=') break;
    // bits is never masked. Older bits shift off the top of the unsigned value, and only the low
    // count + 8 bits are ever read.
    bits = bits << 6 | static_cast<unsigned>(digits.find(ch));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xFF);
    }
  }
  return bytes;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// What stands between the first start (from from on) and the end after it, or "" with a failure.
std::string between(const std::string& text, const std::string& start, const std::string& end,
                    std::size_t from = 0) {
  // The end is searched only after the whole start text, so an end that is also the start's last
  // character, such as the closing quote of data-file=", still finds the value's own closing
  // quote.
  const std::size_t first = text.find(start, from);
  const std::size_t last =
      first == std::string::npos ? first : text.find(end, first + start.size());
  // On a missing start or end the test is marked failed but keeps running with an empty result, so
  // later checks report their own differences.
  if (last != std::string::npos)
    return text.substr(first + start.size(), last - first - start.size());
  ADD_FAILURE() << "nothing between " << start << " and " << end;
  return "";
}

void fillMap(MapCell value) {
  for (auto& row : map)
    for (MapCell& cell : row) cell = value;
}

// A map with runs, single cells, every kind and the two characters of markup a cell can show.
void craftLevel() {
  // Every third row gets scattered values from a multiplicative hash of the cell's index, keeping
  // bits 16 and up after the cast. The other rows are constant: 0x07B1 above row 45 and 0x0720
  // from there on, so the compressor and the legend see both long runs and many distinct values.
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      map[r][c] = r % 3 == 0 ? static_cast<MapCell>((r * mapColumns + c) * 2654435761u >> 16)
                             : static_cast<MapCell>(0x0700 | (r < 45 ? 0xB1 : 0x20));
  const MapCell markup[] = {0x0F3C, 0x0F3E, 0x5AC3, 0x1A30};
  // These four cells of row 1 are the crafted cells whose characters the page test later looks for
  // in the text export.
  for (std::size_t c = 0; c < sizeof markup / sizeof markup[0]; ++c) map[1][c] = markup[c];
}

class HtmlExport : public ::testing::Test {
 protected:
  // Runs once before the fixture's tests, and again for HtmlPage, which derives from it. A missing
  // font fails them with the loader's own error text.
  static void SetUpTestSuite() {
    char error[512];
    ASSERT_TRUE(loadPcFont(defaultFontPath, font, error, sizeof error))
        << error << " (the tests need the Debian package console-data)";
  }
};

std::string page(const ExportDetails& details) {
  return written([&](std::FILE* out) { return writeHtmlPage(map, font, details, out); });
}

std::string png(int scale) {
  return written([&](std::FILE* out) { return writePng(map, font, out, scale); });
}

struct EscapeCase {
  const char* what;
  const char* text;
  // writeHtmlEscaped replaces each control character, and each byte that is not part of a valid
  // UTF-8 sequence, with the three-byte replacement sequence seen in the cases. writeUrlEscaped
  // instead percent-encodes every byte that is not plain.
  const char* html;  // as writeHtmlEscaped writes it
  const char* url;   // as writeUrlEscaped writes it
};

// Lets googletest print a failing parameter by its description instead of its raw bytes.
void PrintTo(const EscapeCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const EscapeCase escapeCases[] = {
    {"a level file name stays as it is", "worldal1.vt1.html", "worldal1.vt1.html",
     "worldal1.vt1.html"},
    {"markup and script", "<script>alert(\"x\")</script>",
     "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;",
     "%3Cscript%3Ealert%28%22x%22%29%3C%2Fscript%3E"},
    {"ampersand and apostrophe", "Tom & Jerry's", "Tom &amp; Jerry&#39;s", "Tom%20%26%20Jerry%27s"},
    {"a reference is escaped once more", "&amp;", "&amp;amp;", "%26amp%3B"},
    {"control characters", "a\x1b[1m\x7f", "a\xEF\xBF\xBD[1m\xEF\xBF\xBD", "a%1B%5B1m%7F"},
    {"UTF-8 passes through the text, and is encoded in a URL", "Ordner \xE2\x96\x92",
     "Ordner \xE2\x96\x92", "Ordner%20%E2%96%92"},
    {"what a URL would read as its parts", "../a?b#c%d", "../a?b#c%d", "..%2Fa%3Fb%23c%25d"},
    {"a line end, a tab and a carriage return show", "a\nb\tc\r", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD",
     "a%0Ab%09c%0D"},
    {"the second set of control characters shows, the character after it does not",
     "\xC2\x85\xC2\x9F\xC2\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD\xC2\xA0", "%C2%85%C2%9F%C2%A0"},
    {"Latin-1 bytes, each one", "caf\xE9 \xFF", "caf\xEF\xBF\xBD \xEF\xBF\xBD", "caf%E9%20%FF"},
    {"a character cut short, at the end and before another", "\xE2\x96 \xF0\x9F\x98",
     "\xEF\xBF\xBD \xEF\xBF\xBD", "%E2%96%20%F0%9F%98"},
    {"a lone continuation byte", "a\x80" "b", "a\xEF\xBF\xBD" "b", "a%80b"},
    {"overlong forms", "\xC0\xAF\xE0\x80\xAF",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "%C0%AF%E0%80%AF"},
    {"a surrogate and a code point past U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
     "%ED%A0%80%F4%90%80%80"},
    {"the longest characters pass", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF",
     "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF", "%F0%9F%98%80%F4%8F%BF%BF%EF%BF%BF"},
};
// clang-format on

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, TextAndUrl) {
  const EscapeCase& test = GetParam();
  // The same input goes through both escapers, so one case pins down the page text and the link
  // target for a name together.
  EXPECT_EQ(written([&](std::FILE* out) { return writeHtmlEscaped(test.text, out); }), test.html);
  EXPECT_EQ(written([&](std::FILE* out) { return writeUrlEscaped(test.text, out); }), test.url);
}

INSTANTIATE_TEST_SUITE_P(Names, Escaping, ::testing::ValuesIn(escapeCases),
                         test_support::caseName<EscapeCase>);

// The empty input must write nothing. "\xFF\xFE" splits into 111111 111111 1110(00), that is 63,
// 63 and 56, which gives "//4=" and checks the last digits of the alphabet.
TEST(Base64, TheStandardsVectorsAndEveryByte) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xFF\xFE", "//4="},
  };
  for (const auto& [data, text] : vectors)
    EXPECT_EQ(written([&](std::FILE* out) {
                return writeBase64(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                   out);
              }),
              text)
        << data;
  // Longer than one piece of output, with every byte value.
  std::string all;
  // Since 7 is odd, i * 7 & 0xFF runs through all 256 values in every 256 steps. The length of
  // 20000 = 3 * 6666 + 2 leaves a final group of two bytes and so one '=' of padding.
  for (int i = 0; i < 20000; ++i) all += static_cast<char>(i * 7 & 0xFF);
  const std::string text = written([&](std::FILE* out) {
    return writeBase64(reinterpret_cast<const unsigned char*>(all.data()), all.size(), out);
  });
  // Every 3 input bytes, rounded up, become 4 digits: (20000 + 2) / 3 * 4 = 26668.
  EXPECT_EQ(text.size(), (all.size() + 2) / 3 * 4);
  EXPECT_EQ(decodeBase64(text), all);
}

// Bytes as a page's data carries them, inflated; empty when they do not inflate.
std::string inflated(const std::string& text) {
  const std::string packed = decodeBase64(text);
  // The output room is keptFileBytes. uncompress fails when the data would inflate to more than
  // that, and such data reads back as empty.
  std::string bytes(keptFileBytes, '\0');
  // size goes in as the room available and comes back as the length actually inflated, which the
  // resize below keeps.
  uLongf size = bytes.size();
  if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
    return {};
  bytes.resize(size);
  return bytes;
}

// The map's cells as a whole level file holds them.
std::string mapBytes() {
  // Two bytes per cell, row by row and high byte first. The size tests take this length as a level
  // file's length, 23040 bytes.
  std::string bytes;
  for (const auto& row : map)
    for (const MapCell cell : row) {
      bytes += static_cast<char>(cell >> 8);
      bytes += static_cast<char>(cell & 0xFF);
    }
  return bytes;
}

// Shared file copy. Tests set it with copyFile; the size tests set only its size and whole flag,
// because fileSizeOf is given nothing else to read.
LevelFileCopy fileCopy;

// whole = false stands for a file longer than the copy could keep; only its first bytes are in
// bytes.
void copyFile(const std::string& bytes, bool whole = true) {
  // No bound is checked here, so callers keep bytes within fileCopy.bytes.
  std::memcpy(fileCopy.bytes, bytes.data(), bytes.size());
  fileCopy.size = static_cast<int>(bytes.size());
  fileCopy.whole = whole;
}

TEST(FileData, IsTheFilesBytesOrTheMapsAsAWholeFile) {
  // All cells but four are zero; the four changed ones include both corners, so the first and last
  // bytes of the data are checked too.
  fillMap(0);
  map[0][0] = 0x5AC3;
  map[0][1] = 0x00FF;
  map[1][0] = 0x1234;
  map[89][127] = 0xFFFF;
  const std::string whole =
      written([](std::FILE* out) { return writeFileData(map, nullptr, out); });
  // Without a copy the data holds the map's own cells in file order.
  EXPECT_EQ(inflated(whole), mapBytes()) << "without a copy: the cells row by row, high byte first";
  // 23040 bytes, nearly all zero, compress to under 200 base64 digits.
  EXPECT_LT(whole.size(), 200u) << "a map of few values is small";

  // What a file held besides the map's cells is carried as it stands: the map is not the file.
  const std::string shortFile = "\x12\x34\x56";
  const std::string longFile = mapBytes() + "tail\n";
  // A shorter file, a file longer than a level, and an empty one. The map is left unchanged, so
  // the result must come from the copy alone.
  for (const std::string& bytes : {shortFile, longFile, std::string()}) {
    copyFile(bytes);
    const std::string data =
        written([](std::FILE* out) { return writeFileData(map, &fileCopy, out); });
    EXPECT_EQ(inflated(data), bytes) << bytes.size() << " bytes";
  }
}

// Names from outside (the levels folder, the level file) reach the title, the heading, the links
// and the gallery only as text: the page's one script stays its only one.
TEST_F(HtmlExport, OutsideNamesCannotAddMarkupOrScript) {
  fillMap(0x0741);
  const char folder[] = "<script>alert('folder')</script> & \"quoted\"";
  const char escapedFolder[] =
      "&lt;script&gt;alert(&#39;folder&#39;)&lt;/script&gt; &amp; &quot;quoted&quot;";
  const char file[] = "\"><i>&'.vt1";  // as long as a level file's name
  const char escapedFile[] = "&quot;&gt;&lt;i&gt;&amp;&#39;.vt1";
  Gallery gallery{};
  ExportDetails details;
  // The level id gives "Episode 2, level A" in the title and heading.
  details.level = {'2', 'A'};
  details.levelFileName = file;
  details.levelsFolderName = folder;
  details.gallery = &gallery;
  const std::string html = page(details);
  // Exactly one "<script" means the page's own script is the only one. A name that reached the
  // markup unescaped would add another.
  EXPECT_EQ(occurrences(html, "<script"), 1u);
  const std::string name =
      std::string("Episode 2, level A: ") + escapedFile + " in " + escapedFolder;
  EXPECT_NE(html.find("<title>" + name + "</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1>" + name + "</h1>"), std::string::npos);
  // Only a page written into a gallery has this link back to the index.
  EXPECT_NE(html.find("<nav><a href=\"index.html\">"), std::string::npos) << "the way back";

  // Writing the page records its level in the gallery; the index is then built from that record.
  ASSERT_EQ(gallery.count, 1);
  const std::string index =
      written([&](std::FILE* out) { return writeGalleryIndex(gallery, folder, out); });
  // The gallery's entries are released once the index is written; the test reads only the index
  // string afterwards.
  freeGallery(gallery);
  EXPECT_EQ(occurrences(index, "<script"), 0u);
  EXPECT_NE(index.find(std::string("<title>Levels in ") + escapedFolder + "</title>"),
            std::string::npos);
  // In a link the file name is URL-escaped; in the text below it, the same name is HTML-escaped.
  EXPECT_NE(index.find("<a href=\"%22%3E%3Ci%3E%26%27.vt1.html\">"), std::string::npos);
  EXPECT_NE(index.find(std::string("<br>") + escapedFile + "</a>"), std::string::npos);
}

// Whether text is UTF-8 throughout, as the C library's converter reads it.
bool validUtf8(const std::string& text) {
  // glibc's iconv stops with an error at an invalid or incomplete UTF-8 sequence. Converting to
  // UTF-32LE is used only for that check, and the output is thrown away.
  iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  // A converter that cannot be opened counts as invalid text, so the test fails rather than
  // passing unchecked.
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // iconv takes a non-const char pointer and advances it, so the text is copied into a buffer of
  // its own.
  std::string input = text;
  char* in = input.data();
  std::size_t inLeft = input.size();
  bool valid = true;
  while (valid && inLeft > 0) {
    char buffer[4096];
    char* outAt = buffer;
    std::size_t outLeft = sizeof buffer;
    // E2BIG only means the output buffer is full. The loop then goes round again with a fresh
    // buffer from where the input stopped; any other error ends it as invalid.
    valid = iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) ||
            errno == E2BIG;
  }
  iconv_close(converter);
  return valid;
}

// A folder's name can hold any byte but the slash; the pages still hold only UTF-8, and no
// control byte of the name reaches them.
TEST_F(HtmlExport, PagesAreUtf8WhateverBytesTheNamesHave) {
  fillMap(0x0741);
  std::string folder;
  // Every byte from 1 to 255 except the slash. NUL is left out because the name is handed over as
  // a C string.
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '/') folder += static_cast<char>(byte);
  Gallery gallery{};
  ExportDetails details;
  details.levelFileName = "worldal1.vt1";
  details.levelsFolderName = folder.c_str();
  details.gallery = &gallery;
  const std::string html = page(details);
  ASSERT_EQ(gallery.count, 1);
  const std::string index =
      written([&](std::FILE* out) { return writeGalleryIndex(gallery, folder.c_str(), out); });
  freeGallery(gallery);
  // Both the level page and the gallery index must be UTF-8 throughout, and their titles must hold
  // no byte below 0x20 nor 0x7F.
  for (const std::string* text : {&html, &index}) {
    EXPECT_TRUE(validUtf8(*text));
    const std::string title = between(*text, "<title>", "</title>");
    for (const char ch : title) {
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "control byte " << int{byte} << " in the title";
    }
  }
}

struct PageCase {
  const char* what;
  int scale;
};

void PrintTo(const PageCase& test, std::ostream* out) {
  *out << test.what;
}

// Scale 1 and a larger scale, so the size attributes and data-scale are seen to follow the option.
const PageCase pageCases[] = {{"scale 1", 1}, {"scale 3", 3}};

// Derives from HtmlExport so that the font is loaded for these parameterised tests as well.
class HtmlPage : public HtmlExport, public ::testing::WithParamInterface<PageCase> {};

// The page carries the PNG export's own bytes, the cells, and the text export's characters, at
// the picture's size; it loads nothing but what it holds.
TEST_P(HtmlPage, HoldsThePictureTheCellsAndTheText) {
  const int scale = GetParam().scale;
  craftLevel();
  ExportDetails details;
  details.scale = scale;
  details.levelFileName = "worldal1.vt1";
  const std::string html = page(details);

  // The policy allows only data: images and the page's own inline style and script, so the page
  // cannot fetch anything.
  const std::size_t policy = html.find(
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline';");
  ASSERT_NE(policy, std::string::npos);
  // A browser applies the meta policy only to what follows it, so it must come before the title.
  EXPECT_LT(policy, html.find("<title>")) << "the policy comes before anything it governs";
  EXPECT_NE(html.find("<title>Episode 1, level 1: worldal1.vt1</title>"), std::string::npos);
  // Without a gallery there is no index, so no link to it.
  EXPECT_EQ(html.find("index.html"), std::string::npos) << "a page on its own links nowhere";

  // The embedded picture must be byte for byte what writePng writes at the same scale.
  EXPECT_EQ(decodeBase64(between(html, "<img src=\"data:image/png;base64,", "\"")), png(scale));
  // 1152 by 1440 at scale 1 is 128 cells of 9 pixels across and 90 of 16 down, as the legend's 9
  // by 16 canvases show. At scale 3 it is 3456 by 4320.
  const std::string size = "width=\"" + std::to_string(1152 * scale) + "\" height=\"" +
                           std::to_string(1440 * scale) + "\"";
  EXPECT_NE(html.find(size), std::string::npos) << size;
  EXPECT_EQ(between(html, "data-scale=\"", "\""), std::to_string(scale));
  // With no file copy in details, the page carries the map's own cells as its file data.
  EXPECT_EQ(inflated(between(html, "data-file=\"", "\"")), mapBytes());

  std::string text = written([](std::FILE* out) { return writeText(map, out); });
  // Drops the text export's last character, which the page's text data does not carry.
  text.pop_back();
  EXPECT_EQ(inflated(between(html, "data-text=\"", "\"")), text)
      << "the text layer's data holds the text export's lines";
  EXPECT_NE(text.find("<>"), std::string::npos) << "the crafted characters are in the text";
  const std::size_t layer = html.find("<pre id=\"text\"");
  ASSERT_NE(layer, std::string::npos);
  // The pre closes right after its opening tag, so the text layer is empty in the markup and
  // filled only by the script.
  EXPECT_EQ(html.find("</pre>", layer), html.find("\">", layer) + 2)
      << "the script lays the text; markup never holds it";

  // Without its data, the page names nothing outside itself.
  std::string markup = html;
  // The data values are cut out first, because base64 digits include '/', so "//" could occur
  // inside them by chance.
  for (const char* data : {"base64,", "data-file=\"", "data-text=\""}) {
    const std::size_t start = markup.find(data) + std::strlen(data);
    markup.erase(start, markup.find('"', start) - start);
  }
  for (const char* outside : {"//", "http:", "https:", "url(", "@import"})
    EXPECT_EQ(markup.find(outside), std::string::npos) << outside;
  // Every src and href that is left must be a data: URL; counting both forms makes a single
  // outside reference show up.
  EXPECT_EQ(occurrences(markup, "src=\""), occurrences(markup, "src=\"data:"));
  EXPECT_EQ(occurrences(markup, "href=\""), occurrences(markup, "href=\"data:"));
}

INSTANTIATE_TEST_SUITE_P(Scales, HtmlPage, ::testing::ValuesIn(pageCases),
                         test_support::caseName<PageCase>);

TEST_F(HtmlExport, TheGalleryShowsEveryLevelItKeptAndLinksItsPage) {
  Gallery gallery{};
  const LevelId levels[] = {{'1', '1'}, {'3', 'C'}};
  const char* names[] = {"worldal1.vt1", "worldalC.vt3"};
  std::string pictures[2];
  for (int i = 0; i < 2; ++i) {
    // Each level gets its own fill value, so its thumbnail differs from the other's and a swapped
    // entry would be caught.
    fillMap(static_cast<MapCell>(0x1EDB + i));
    ExportDetails details;
    details.level = levels[i];
    details.levelFileName = names[i];
    details.gallery = &gallery;
    // The second level's file is cut to 1000 bytes, so its entry must report a short file.
    copyFile(i == 0 ? mapBytes() : mapBytes().substr(0, 1000));
    details.file = &fileCopy;
    page(details);
    // Thumbnails written directly are the reference for the images the index embeds.
    pictures[i] = written([](std::FILE* out) { return writeThumbnailPng(map, font, out); });
  }
  ASSERT_EQ(gallery.count, 2);
  const std::string index =
      written([&](std::FILE* out) { return writeGalleryIndex(gallery, "demo", out); });
  freeGallery(gallery);
  // freeGallery also sets the count back to zero.
  EXPECT_EQ(gallery.count, 0);
  EXPECT_NE(index.find("<title>Levels in demo</title>"), std::string::npos);
  EXPECT_NE(index.find("Content-Security-Policy"), std::string::npos);
  ASSERT_EQ(occurrences(index, "<li>"), 2u);
  std::size_t at = 0;
  for (int i = 0; i < 2; ++i) {
    // Searching from at + 1 moves past the previous entry's <li>, so the i-th search finds the
    // i-th entry.
    at = index.find("<li>", at + 1);
    const std::string entry = between(index, "<li>", "</li>", at);
    const std::string name = names[i];
    EXPECT_EQ(between(entry, "<a href=\"", "\""), name + ".html");
    EXPECT_EQ(decodeBase64(between(entry, "<img src=\"data:image/png;base64,", "\"")), pictures[i])
        << name;
    // A quarter of the 1152 by 1440 picture in each direction.
    EXPECT_NE(entry.find("\" width=\"288\" height=\"360\""), std::string::npos)
        << entry.substr(0, 80);
    const std::string shown = between(entry, "alt=\"\">", "</a>");
    EXPECT_EQ(shown, std::string("Episode ") + levels[i].episode + ", level " + levels[i].level +
                         "<br>" + name);
    // The first file is exactly a level's length and has an empty note. The second holds 1000 of
    // 23040 bytes.
    EXPECT_EQ(entry.substr(entry.find("</a>")),
              i == 0 ? "</a><span class=\"size\">23040 bytes</span><span class=\"note\"></span>"
                     : "</a><span class=\"size\">1000 bytes</span><span class=\"note\">short: file "
                       "holds 1000 of 23040 bytes</span>");
  }
}

struct FileSizeCase {
  const char* what;
  int bytes;
  bool whole;
  const char* size;
  const char* note;
};

void PrintTo(const FileSizeCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const FileSizeCase fileSizeCases[] = {
    {"a level's length", levelFileBytes, true, "23040 bytes", ""},
    {"short", 1000, true, "1000 bytes", "short: file holds 1000 of 23040 bytes"},
    {"empty", 0, true, "0 bytes", "short: file holds 0 of 23040 bytes"},
    {"long", levelFileBytes + 60, true, "23100 bytes", "long: file holds 60 bytes after the map"},
    {"longer than a page carries", keptFileBytes, false, "over 1048576 bytes",
     "long: file holds more after the map than a page carries"},
};
// clang-format on

class FileSizes : public ::testing::TestWithParam<FileSizeCase> {};

TEST_P(FileSizes, SayHowLongTheFileIsAndWhetherItIsALevelsLength) {
  const FileSizeCase& test = GetParam();
  // Only the size and whole flag are set, since no bytes are needed to describe a length.
  fileCopy.size = test.bytes;
  fileCopy.whole = test.whole;
  const FileSize size = fileSizeOf(&fileCopy);
  // The part read as map cells is capped at a level's length: 23100 bytes gives 23040, and 1000
  // gives 1000.
  EXPECT_EQ(size.mapBytes, std::min(test.bytes, levelFileBytes));
  EXPECT_EQ(written([&](std::FILE* out) { return writeFileSize(size, out); }), test.size);
  EXPECT_EQ(written([&](std::FILE* out) { return writeFileNote(size, out); }), test.note);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileSizes, ::testing::ValuesIn(fileSizeCases),
                         test_support::caseName<FileSizeCase>);

// The legend lists the values of the cells the file held, as --stats counts them; a short file's
// other cells are the loader's fill and count for nothing.
TEST_F(HtmlExport, TheLegendCountsTheFilesCells) {
  fillMap(0x0741);
  map[0][0] = 0x0F3C;
  map[0][1] = 0x0F3C;
  map[0][2] = 0x1E30;
  map[0][3] = 0xFEFF;
  // Seven bytes is three whole cells and the high byte of the fourth. 0xFEFF is therefore not
  // counted, and neither is the fill beyond the file.
  copyFile(mapBytes().substr(0, 2 * 3 + 1));
  ExportDetails details;
  details.file = &fileCopy;
  const std::string html = page(details);
  const std::string legend = between(html, "<ol id=\"legend\" class=\"values\">\n", "</ol>");
  const std::string item = "<li><button type=\"button\" aria-pressed=\"false\" data-value=\"";
  // data-value is the cell in decimal: 0x0F3C is 15 * 256 + 60 = 3900, and 0x1E30 is 7728.
  EXPECT_EQ(legend, item +
                        "3900\"><canvas width=\"9\" height=\"16\"></canvas><code>0F3C</code> "
                        "<span class=\"count\">2</span></button></li>\n" +
                        item +
                        "7728\"><canvas width=\"9\" height=\"16\"></canvas><code>1E30</code> "
                        "<span class=\"count\">1</span></button></li>\n");
  EXPECT_NE(html.find("<h2>2 cell values</h2>"), std::string::npos);
}

// The page hands back the level file under its own name, when it carries the whole file.
TEST_F(HtmlExport, TheDownloadIsTheWholeFileUnderItsName) {
  fillMap(0x0741);
  ExportDetails details;
  details.levelFileName = "worldal2.vt1";
  details.file = &fileCopy;
  // 23040 map bytes plus 4 of tail make the 23044 the link reports.
  copyFile(mapBytes() + "tail");
  std::string html = page(details);
  EXPECT_EQ(inflated(between(html, "data-file=\"", "\"")), mapBytes() + "tail");
  EXPECT_NE(html.find("<a id=\"download\" download=\"worldal2.vt1\">Level file worldal2.vt1, "
                      "23044 bytes</a>"),
            std::string::npos);

  // A copy that is not whole gets no download link. Its data falls back to the map's cells, and
  // the size is reported as "over" that length.
  copyFile(mapBytes() + "more", false);
  html = page(details);
  EXPECT_EQ(html.find("id=\"download\""), std::string::npos) << "no link to part of a file";
  EXPECT_EQ(inflated(between(html, "data-file=\"", "\"")), mapBytes()) << "nor its bytes";
  EXPECT_NE(html.find("Level file worldal2.vt1, over 23044 bytes: too long for the page to carry"),
            std::string::npos);
}

// A page of a gallery leads back to the index and on to the levels before and after it.
TEST_F(HtmlExport, AGalleryPageLinksItsNeighbours) {
  fillMap(0x0741);
  Gallery gallery{};
  const LevelId before = {'1', 'C'}, after = {'2', '2'};
  struct {
    const LevelId* previous;
    const LevelId* next;
    const char* links;
  } cases[] = {
      {&before, &after,
       "<nav><a href=\"index.html\">All levels</a> <a rel=\"prev\" href=\"worldalC.vt1.html\">"
       "\xE2\x86\x90 Episode 1, level C</a> <a rel=\"next\" href=\"worldal2.vt2.html\">Episode "
       "2, level 2 \xE2\x86\x92</a></nav>"},
      {nullptr, &after,
       "<nav><a href=\"index.html\">All levels</a> <a rel=\"next\" href=\"worldal2.vt2.html\">"
       "Episode 2, level 2 \xE2\x86\x92</a></nav>"},
      {&before, nullptr,
       "<nav><a href=\"index.html\">All levels</a> <a rel=\"prev\" href=\"worldalC.vt1.html\">"
       "\xE2\x86\x90 Episode 1, level C</a></nav>"},
  };
  // A missing neighbour leaves out its link; the link to the index is always there in a gallery
  // page.
  for (const auto& test : cases) {
    ExportDetails details;
    details.level = {'2', '1'};
    details.gallery = &gallery;
    details.previousLevel = test.previous;
    details.nextLevel = test.next;
    const std::string html = page(details);
    // The neighbour's page name comes from its id: episode 1, level C links to worldalC.vt1.html.
    EXPECT_EQ("<nav>" + between(html, "<nav>", "</nav>") + "</nav>", test.links);
  }
  freeGallery(gallery);
}

// A picture read back one row at a time, as palette indexes.
struct PictureReader {
  // libpng's read state and the header values that openPicture takes from it.
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_uint_32 width = 0, height = 0;
  int depth = 0;
};

bool openPicture(std::FILE* file, PictureReader& reader) {
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  reader.info = png_create_info_struct(reader.png);
  // libpng reports errors by jumping back to this point, so a damaged picture returns false
  // instead of ending the test process.
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_init_io(reader.png, file);
  png_read_info(reader.png, reader.info);
  reader.width = png_get_image_width(reader.png, reader.info);
  reader.height = png_get_image_height(reader.png, reader.info);
  // The depth is read before packing is set, so it is the depth stored in the file; the test
  // expects 4.
  reader.depth = png_get_bit_depth(reader.png, reader.info);
  // Unpacks pixels of less than 8 bits to one byte each, so a row compares as one palette index
  // per pixel.
  png_set_packing(reader.png);
  png_read_update_info(reader.png, reader.info);
  return true;
}

bool readRow(PictureReader& reader, std::vector<png_byte>& row) {
  row.resize(reader.width);
  // The jump point is set again here because openPicture's frame has already returned; jumping
  // back into it would not be valid.
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_read_row(reader.png, row.data(), nullptr);
  return true;
}

std::FILE* pictureFile(int scale) {
  // libpng reads from a FILE, so the picture goes to a temporary file and is rewound to its start
  // for reading.
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(writePng(map, font, file, scale)) << "scale " << scale;
  std::rewind(file);
  return file;
}

// Each pixel of the picture at scale 1 becomes a block of N x N of its colour, nothing smoothed.
TEST_F(HtmlExport, EveryScaleDrawsEachPixelAsABlock) {
  craftLevel();
  std::FILE* plainFile = pictureFile(1);
  PictureReader plain;
  ASSERT_TRUE(openPicture(plainFile, plain));
  // The scale-1 rows are all read first; each larger picture is then checked against them.
  std::vector<std::vector<png_byte>> plainRows(plain.height);
  for (auto& row : plainRows) ASSERT_TRUE(readRow(plain, row));
  png_destroy_read_struct(&plain.png, &plain.info, nullptr);
  std::fclose(plainFile);

  // maxScale is the top of the 1 to 8 range that the options accept.
  for (const int scale : {2, 3, maxScale}) {
    std::FILE* file = pictureFile(scale);
    PictureReader scaled;
    ASSERT_TRUE(openPicture(file, scaled));
    ASSERT_EQ(scaled.width, 1152u * static_cast<unsigned>(scale));
    ASSERT_EQ(scaled.height, 1440u * static_cast<unsigned>(scale));
    EXPECT_EQ(scaled.depth, 4);
    // None of these chunks may be present, so the palette's colours are shown as written.
    EXPECT_EQ(png_get_valid(scaled.png, scaled.info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP),
              0u)
        << "no chunk that would make a browser change the colours";
    std::vector<png_byte> row;
    std::vector<png_byte> wanted(scaled.width);
    for (png_uint_32 y = 0; y < scaled.height; ++y) {
      ASSERT_TRUE(readRow(scaled, row));
      // Each output row and column maps back by integer division: at scale 3, row 7 comes from row
      // 2 of the plain picture.
      const std::vector<png_byte>& source = plainRows[y / static_cast<unsigned>(scale)];
      for (png_uint_32 x = 0; x < scaled.width; ++x)
        wanted[x] = source[x / static_cast<unsigned>(scale)];
      ASSERT_EQ(row, wanted) << "scale " << scale << " row " << y;
    }
    png_destroy_read_struct(&scaled.png, &scaled.info, nullptr);
    std::fclose(file);
  }
}

TEST_F(HtmlExport, AScaleOutsideOneToEightWritesNothing) {
  for (const int scale : {0, -1, maxScale + 1})
    EXPECT_EQ(written([&](std::FILE* out) { return writePng(map, font, out, scale); }, false), "")
        << scale;
}

struct OptionsCase {
  const char* what;
  std::vector<const char*> arguments;
  OptionsOutcome outcome;
  ExportFormat format;
  int scale;
  // Checked as a substring, so a case can pin the whole message or only its start.
  const char* error;  // a part of the error text
};

void PrintTo(const OptionsCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const OptionsCase optionsCases[] = {
    {"html by the extension", {"-o", "map.html"}, OptionsOutcome::run, ExportFormat::html, 1, ""},
    {"html by name", {"-o", "-", "--format=html"}, OptionsOutcome::run, ExportFormat::html, 1, ""},
    {"a gallery", {"--export-all=site", "--format=html"}, OptionsOutcome::run, ExportFormat::html, 1,
     ""},
    {"scale for png", {"--scale=8", "-o", "map.png"}, OptionsOutcome::run, ExportFormat::png, 8, ""},
    {"scale for html", {"--scale", "2", "--export-all=site", "--format=html"}, OptionsOutcome::run,
     ExportFormat::html, 2, ""},
    {"scale 0", {"--scale=0", "-o", "map.png"}, OptionsOutcome::usage, ExportFormat::none, 1,
     "not a scale (1 to 8): 0\n"},
    {"scale 9", {"--scale=9", "-o", "map.png"}, OptionsOutcome::usage, ExportFormat::none, 1,
     "not a scale (1 to 8): 9\n"},
    {"scale 10", {"--scale=10", "-o", "map.png"}, OptionsOutcome::usage, ExportFormat::none, 1,
     "not a scale (1 to 8): 10\n"},
    {"scale with a sign", {"--scale=+2", "-o", "map.png"}, OptionsOutcome::usage,
     ExportFormat::none, 1, "not a scale"},
    {"an empty scale", {"--scale=", "-o", "map.png"}, OptionsOutcome::usage, ExportFormat::none, 1,
     "not a scale"},
    {"scale for text", {"--scale=2", "-o", "map.txt"}, OptionsOutcome::usage, ExportFormat::txt, 2,
     "--scale is for png and html, not txt\n"},
    {"scale for colour text", {"--scale=1", "-o", "-", "--format=ans"}, OptionsOutcome::usage,
     ExportFormat::ans, 1, "--scale is for png and html, not ans\n"},
    {"scale without an export", {"--scale=2"}, OptionsOutcome::usage, ExportFormat::none, 2,
     "--scale needs -o or --export-all\n"},
    {"an unknown format lists html", {"-o", "map.xhtml"}, OptionsOutcome::usage,
     ExportFormat::none, 1, "unknown extension (.png, .txt, .ans or .html): map.xhtml\n"},
    {"an extension in capitals", {"-o", "MAP.HTML"}, OptionsOutcome::run, ExportFormat::html, 1, ""},
    {"the short extension", {"-o", "map.htm"}, OptionsOutcome::run, ExportFormat::html, 1, ""},
};
// clang-format on

class ExportOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ExportOptions, FormatAndScale) {
  const OptionsCase& test = GetParam();
  // argv starts with a program name and ends with a null pointer; argc counts only the arguments
  // before that null.
  std::vector<char*> argv = {const_cast<char*>("levelmap")};
  for (const char* argument : test.arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  Options options;
  char error[256];
  EXPECT_EQ(
      parseOptions(static_cast<int>(argv.size()) - 1, argv.data(), options, error, sizeof error),
      test.outcome)
      << error;
  EXPECT_NE(std::string(error).find(test.error), std::string::npos) << error;
  // After a usage outcome, format and scale are not checked; the values in those cases are not
  // compared.
  if (test.outcome != OptionsOutcome::run) return;
  EXPECT_EQ(options.format, test.format);
  EXPECT_EQ(options.scale, test.scale);
}

INSTANTIATE_TEST_SUITE_P(Options, ExportOptions, ::testing::ValuesIn(optionsCases),
                         test_support::caseName<OptionsCase>);

TEST(ExportFormats, HtmlByItsExtension) {
  EXPECT_EQ(formatOfName("site/worldal1.vt1.html"), ExportFormat::html);
  EXPECT_EQ(formatOfName("map.HTML"), ExportFormat::html);
  EXPECT_EQ(formatOfName("map.htm"), ExportFormat::html);
  EXPECT_STREQ(formatInfo(ExportFormat::html)->name, "html");
}

TEST(FolderBaseName, TheLastPartOfTheResolvedName) {
  char name[256];
  // The root keeps its slash as its name; a trailing slash is dropped before the last part is
  // taken.
  folderBaseName("/", name, sizeof name);
  EXPECT_STREQ(name, "/");
  folderBaseName("/usr/share/", name, sizeof name);
  EXPECT_STREQ(name, "share");
  folderBaseName("/no/such/<folder>//", name, sizeof name);
  EXPECT_STREQ(name, "<folder>") << "a folder that does not resolve keeps the name given";
}

}  // namespace
