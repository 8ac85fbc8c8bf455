// The menus text on its own: every byte through a field and back, whole
// pages of any bytes and any length back byte for byte, the readable form
// of ordinary entries, hand-written texts, and every kind of wrong line
// reported with its number.
#include "menu_text/menus_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "menu_text/field_text.h"
#include "support/records.h"
#include "support/shown_bytes.h"

namespace menu_text {
namespace {

using test_support::blanks;
using test_support::shown;

// Looks a layout up by name so the tests can call fieldLine with it. An unlisted name throws, so a
// misspelled field in a case table fails its test instead of checking some other field.
const FieldLayout& field(const std::string& name) {
  for (const FieldLayout& f : recordFields())
    if (f.name == name) return f;
  throw std::logic_error("no field " + name);
}

// The value part of a field line: what follows "name: " or "name hex: ".
std::string valueOf(const std::string& line) {
  // The first colon ends the field's name, so a colon inside the value stays in it: "title: :"
  // gives ":". A line that stops at the colon, such as "title:", has colon 5 and size 6; the start
  // 7 lies past the end, and the length check returns an empty value where substr would throw.
  const size_t colon = line.find(':');
  return colon + 2 <= line.size() ? line.substr(colon + 2) : "";
}

// Writes the pages as text and parses them again, for the caller to compare with what it put in.
// The list of refused drives is not looked at, because pages of arbitrary bytes hold drives the
// form would refuse and must still come back.
std::vector<PageBytes> roundTrip(const std::vector<PageBytes>& pages) {
  const std::string text = menusText(pages, "drive C:");
  const ParsedMenus parsed = parseMenusText(text);
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void. The message calls
  // front() on the error list, which is allowed because gtest evaluates the streamed part only
  // when the check fails, and then the list has an element.
  EXPECT_TRUE(parsed.errors.empty())
      << parsed.errors.front().line << ": " << parsed.errors.front().what << "\n"
      << text;
  return parsed.pages;
}

// Reading back to the same byte also proves that no two codes share a glyph: if they did, one of
// them would return as the other. Code 0 is left out because NUL has no glyph and sends the field
// to its hex form, as the next test shows.
TEST(FieldText, EveryByteButNulIsAGlyphOfItsOwnAndReadsBack) {
  for (int code = 1; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const std::string line = fieldLine(field("title"), byte);
    if (code == ' ') {
      EXPECT_EQ(line, "title:");  // a blank is the field's fill
      continue;
    }
    // rfind with position 0 is a "starts with" test. It has to be an ASSERT: a "title hex: " line
    // would otherwise go on to valueOf, and its digits would be read as text.
    ASSERT_EQ(line.rfind("title: ", 0), 0u) << "code " << code << ": " << line;
    const std::string text = valueOf(line);
    // Where char is signed, the bytes of a UTF-8 sequence above 0x7F are negative and would pass
    // for less than 0x20. The c >= 0 part keeps them from being counted as control bytes.
    for (const char c : text) EXPECT_FALSE(c >= 0 && c < 0x20) << "raw control byte for " << code;
    const FieldValue back = bytesOfText(text);
    EXPECT_EQ(back.error, "") << "code " << code;
    EXPECT_EQ(back.bytes, byte) << "code " << code << " written as " << text;
  }
}

TEST(FieldText, FieldsShowAsTextOrHexAndThePasswordAlwaysAsHex) {
  // The strings with a NUL in them are built with an explicit length, since a plain literal would
  // end at the first NUL. One NUL turns the whole field to hex: the six bytes of "AB", NUL, "C"
  // and two blanks give 41 42 00 43, with the trailing blanks dropped as in the text form. The
  // password differs twice: its line never says "hex", and its trailing blanks are written out as
  // 20.
  const struct Case {
    const char* field;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"title", "^Word processor" + blanks(11), "title: ^Word processor"},
      {"title", blanks(26), "title:"},
      {"title", "  Indented", "title:   Indented"},  // leading blanks are kept
      {"title", "\x01 \x82t\x82\xFF",
       "title: \u263A \u00E9t\u00E9\u00A0"},  // ☺ été, no-break space
      {"title", std::string(3, '\0'), "title hex: 00 00 00"},
      {"path", std::string("AB\0C  ", 6), "path hex: 41 42 00 43"},
      {"drive", "*", "drive: *"},
      {"password", blanks(8), "password: 20 20 20 20 20 20 20 20"},
      {"password", std::string(8, '\0'), "password: 00 00 00 00 00 00 00 00"},
      {"password", "\xB0\xA1\xB3\xB3    ", "password: B0 A1 B3 B3 20 20 20 20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fieldLine(field(c.field), c.bytes), c.line) << c.field << " " << shown(c.bytes);
}

TEST(FieldText, TextWithoutACodePageFormIsRefusedWithTheCharacterNamed) {
  // The three UTF-8 cases fail in different ways: C3 is a lead byte with nothing after it, C0 AF
  // spells a slash in two bytes where one is required, and ED A0 80 would be U+D800, half of a
  // surrogate pair.
  const struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"\u20AC uro", "'\u20AC' (U+20AC) is not in code page 437"},
      {"tab\there", "the control character U+0009 (use the hex form for such bytes)"},
      {"\xC3", "not valid UTF-8"},
      {"\xC0\xAF", "not valid UTF-8"},      // an overlong slash
      {"\xED\xA0\x80", "not valid UTF-8"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(bytesOfText(c.text).error, c.error) << shown(c.text);
  // One message covers both a digit outside the range and an odd number of digits.
  EXPECT_EQ(bytesOfHex("4G").error, "hexadecimal bytes are pairs of 0-9 and A-F");
  EXPECT_EQ(bytesOfHex("414").error, "hexadecimal bytes are pairs of 0-9 and A-F");
  // Blanks before and between the pairs are skipped and lower-case digits are accepted: 41, 4a and
  // 0d are "A", "J" and a carriage return.
  EXPECT_EQ(bytesOfHex(" 41 4a  0d").bytes, "AJ\r");
}

TEST(MenusText, PagesOfAnyBytesAndAnyLengthComeBackByteForByte) {
  // The seed is fixed and the standard defines what mt19937 yields, so a failing length fails
  // again with the same bytes on any platform. A distribution object would lose that, as its
  // results are left to the library.
  std::mt19937 random(13);
  // A record is 101 bytes, so this runs through three full records and each cut in between. At
  // length 150, for instance, the second record has 49 bytes: the title (26), the drive (1) and 22
  // of the path's 32.
  for (size_t length = 0; length <= 3 * 101; ++length) {  // empty, every short last record
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    const std::vector<PageBytes> page{{"DAT", bytes}};
    EXPECT_EQ(roundTrip(page), page) << length << " bytes";
  }
  // Each record is a title of 26 equal bytes and 75 bytes for the other fields, 101 together.
  // Record 0 has a title of NULs followed by 0xFF, record 19 a title of 0x13 followed by 0xEC.
  std::string many;  // 20 records, past the 15 the menu reads, odd bytes in every field
  for (int i = 0; i < 20; ++i)
    many += std::string(26, static_cast<char>(i)) + std::string(75, static_cast<char>(255 - i));
  // The pages are deliberately out of order, with 015 before DAT: the text keeps the order it is
  // given, and so does the parser. The blank page must return as 303 blanks and the empty page as
  // no bytes, so neither may be shortened or left out.
  const std::vector<PageBytes> pages{
      {"015", many}, {"DAT", std::string(303, ' ')}, {"001", ""}, {"007", std::string(101, '\0')}};
  EXPECT_EQ(roundTrip(pages), pages);
}

TEST(MenusText, AnOrdinaryPageReadsAsItsFields) {
  const std::string page = test_support::pageOf({
      {"^Editor", "C", "TOOLS\\ED", "ED.EXE -q", "Y", " ", blanks(8)},
      test_support::clearedRecord(),
  });
  // The six bytes added after two full records make a third entry that ends inside its title. Its
  // entry line has to carry the length, and the fields it never reaches get no line at all, unlike
  // the blank fields of entry 2.
  const std::string text = menusText({{"DAT", page + "^Short"}}, "drive C:");
  const std::string expected =
      "quill-menus 1\n"
      "\n"
      "page QUILL.DAT\n"
      "\n"
      "entry 1\n"
      "title: ^Editor\n"
      "drive: C\n"
      "path: TOOLS\\ED\n"
      "run: ED.EXE -q\n"
      "options: Y\n"
      "pause:\n"
      "password: 20 20 20 20 20 20 20 20\n"
      "\n"
      "entry 2\n"
      "title:\n"
      "drive: *\n"
      "path:\n"
      "run:\n"
      "options:\n"
      "pause:\n"
      "password: 20 20 20 20 20 20 20 20\n"
      "\n"
      "entry 3 (6 bytes)\n"
      "title: ^Short\n";
  ASSERT_EQ(text.substr(0, 1), "#") << "opens with a comment";
  // The opening comment's wording is left free and the rest is compared to the last byte. The
  // search takes the first match, so that comment must not itself contain "quill-menus 1".
  EXPECT_EQ(text.substr(text.find("quill-menus 1")), expected);
}

TEST(MenusText, AHandWrittenTextFillsWhatItLeavesOut) {
  // Forms the exporter does not write, all accepted: a byte order mark, CR LF line ends, a page
  // name in lower case, indented lines, the drive before the title, and blanks after a value.
  const std::string text =
      "\xEF\xBB\xBF# written by hand, with Windows line ends\r\n"
      "quill-menus 1\r\n"
      "page quill.dat\r\n"
      "  entry 1\r\n"
      "    drive: C\r\n"
      "    title: ^Mail   \r\n"
      "    run: mutt\r\n"
      "  entry 2\r\n"
      "    title: ^Games\r\n"
      "    drive: P\r\n"
      "page QUILL.002\r\n"
      "  entry 1\r\n"
      "    title: ^Chess \u00C7\r\n"
      "    drive: C\r\n"
      "    run: chess\r\n"
      "    password: 60 60 60 60 60 60 60 60\r\n";
  const ParsedMenus parsed = parseMenusText(text);
  ASSERT_TRUE(parsed.errors.empty())
      << parsed.errors.front().line << ": " << parsed.errors.front().what;
  // Fields left out are filled with blanks, the password too, so "^Mail" gets eight 0x20 bytes
  // there. The letter U+00C7, two bytes in the text, becomes the single code page 437 byte 0x80.
  const std::vector<PageBytes> expected = {
      {"DAT", test_support::pageOf({{"^Mail", "C", "", "mutt", " ", " ", blanks(8)},
                                    {"^Games", "P", "", "", " ", " ", blanks(8)}})},
      {"002",
       test_support::pageOf({{"^Chess \x80", "C", "", "chess", " ", " ", std::string(8, '\x60')}})},
  };
  EXPECT_EQ(parsed.pages, expected);
}

TEST(MenusText, EveryWrongLineIsReportedWithItsNumberAndNoPageComesOut) {
  const struct Case {
    std::string text;
    int line;
    std::string what;
  } cases[] = {
      {"", 1, "no menus in it: a menus text opens with the line 'quill-menus 1'"},
      {"# only a comment\n", 1, "no menus in it: a menus text opens with the line 'quill-menus 1'"},
      {"quill-menus 2\n", 1, "a menus text opens with the line 'quill-menus 1'"},
      {"quill-menus 1\npage QUILL.016\n", 2, "a page is QUILL.DAT or QUILL.001 to QUILL.015"},
      {"quill-menus 1\npage QUILL.DAT\npage QUILL.DAT\n", 3,
       "QUILL.DAT is given twice (first on line 2)"},
      {"quill-menus 1\nentry 1\n", 2, "an entry outside a page"},
      {"quill-menus 1\npage QUILL.DAT\nentry 2\n", 3,
       "entry 2 where entry 1 comes next (entries are numbered from 1 in order)"},
      {"quill-menus 1\npage QUILL.DAT\nentry one\n", 3,
       "an entry line is 'entry' and the entry's number"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1 (101 bytes)\n", 3,
       "a short entry is 'entry N (L bytes)', L from 1 to 100"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1 (5 bytes)\nentry 2\n", 4,
       "only the last entry of a page can be short"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1 (5 bytes)\ntitle: Longer\n", 4,
       "title reaches past the entry's 5 bytes"},
      {"quill-menus 1\ntitle: x\n", 2, "a field outside an entry"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\ncolour: red\n", 4,
       "'colour' is not a field of an entry"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\ntitle: a\ntitle: b\n", 5,
       "title is given twice in the entry (first on line 4)"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\ntitle: " + std::string(27, 'x') + "\n", 4,
       "title holds 27 characters; the field holds 26"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\ndrive: CD\n", 4,
       "drive holds 2 characters; the field holds 1"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\npassword: secret\n", 4,
       "password: hexadecimal bytes are pairs of 0-9 and A-F"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\nrun: \u20AC\n", 4,
       "run: '\u20AC' (U+20AC) is not in code page 437"},
      {"quill-menus 1\npage QUILL.DAT\nentry 1\njust words\n", 4,
       "not a page line, an entry line or a field"},
  };
  for (const Case& c : cases) {
    const ParsedMenus parsed = parseMenusText(c.text);
    EXPECT_TRUE(parsed.pages.empty()) << c.text;
    // Exactly one error is wanted, so a wrong line must not set off further reports. The ASSERT
    // also guards the errors[0] below it.
    ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
    EXPECT_EQ(parsed.errors[0].line, c.line) << c.text;
    EXPECT_EQ(parsed.errors[0].what, c.what) << c.text;
  }
}

TEST(MenusText, AllWrongLinesAreReportedNotOnlyTheFirst) {
  const ParsedMenus parsed = parseMenusText(
      "quill-menus 1\npage QUILL.099\nentry 1\ntitle: ok\ndrive: XY\nentry 3\nfoo\n");
  std::vector<int> lines;
  for (const TextError& e : parsed.errors) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 5, 6, 7}));
}

// The drive as the form takes it: A to J, P and * in either case, P on
// the main page only. Any other is listed apart, on the drive's line (the
// entry's line when it was left out), and the text is still read; an entry
// cut short before its drive has none to check. Flags and passwords are
// never refused.
TEST(MenusText, TheDrivesTheFormRefusesAreListedApartOnTheirLines) {
  // The title makes the record an entry, so its drive is checked. Without it, the case with drive
  // byte 00 would be an empty slot and taken as stored.
  const std::string opening = "quill-menus 1\npage QUILL.DAT\nentry 1\ntitle: x\n";
  const struct Case {
    std::string entry;  // lines from line 5 on, on the main page unless it says otherwise
    int line;           // 0: nothing refused
    std::string what;
  } cases[] = {
      {"drive: C\noptions: N\npause: x\npassword: 00 FF 41 42 43 44 45 46\n", 0, ""},
      {"drive: a\n", 0, ""},
      {"drive: j\n", 0, ""},
      {"drive: p\n", 0, ""},
      {"drive: *\n", 0, ""},
      {"drive: Z\n", 5, "drive: Z: an entry's drive is A to J, P (a page link) or * (cleared)"},
      {"drive: K\n", 5, "drive: K: an entry's drive is A to J, P (a page link) or * (cleared)"},
      {"drive: k\n", 5, "drive: k: an entry's drive is A to J, P (a page link) or * (cleared)"},
      {"drive hex: 00\n", 5,
       "drive hex: 00: an entry's drive is A to J, P (a page link) or * (cleared)"},
      {"run: x\n", 3,
       "the entry has no drive: an entry's drive is A to J, P (a page link) or * (cleared)"},
      {"drive: C\npage QUILL.004\nentry 1\ntitle: y\ndrive: P\n", 9,
       "drive P (a page link) on QUILL.004: only the main page QUILL.DAT holds page links"},
      {"drive: C\npage QUILL.004\nentry 1\ndrive: p\n", 8,
       "drive P (a page link) on QUILL.004: only the main page QUILL.DAT holds page links"},
      {"drive: C\npage QUILL.004\nentry 1 (20 bytes)\ntitle: short\n", 0, ""},
  };
  for (const Case& c : cases) {
    const ParsedMenus parsed = parseMenusText(opening + c.entry);
    EXPECT_TRUE(parsed.errors.empty()) << c.entry << parsed.errors.front().what;
    // A refused drive is no error: the pages are still handed out, and it is up to the caller to
    // look at the refused list.
    EXPECT_FALSE(parsed.pages.empty()) << c.entry;
    if (c.line == 0) {
      EXPECT_TRUE(parsed.refused.empty()) << c.entry << parsed.refused.front().what;
      continue;
    }
    ASSERT_EQ(parsed.refused.size(), 1u) << c.entry;
    EXPECT_EQ(parsed.refused[0].line, c.line) << c.entry;
    EXPECT_EQ(parsed.refused[0].what, c.what) << c.entry;
  }
}

// An empty slot, a record of nothing but blanks (as a text that gives an
// entry no fields reads) and zero bytes (a record never written), holds no
// entry: it is taken as stored, whole or short. Any other byte in it makes
// it an entry, whose drive is checked.
TEST(MenusText, EmptySlotsAreTakenAsStoredAndAnythingElseIsAnEntry) {
  const std::string zeros = "00 00 00 00 00 00 00 00";
  const std::string opening = "quill-menus 1\npage QUILL.004\nentry 1\n";
  const std::string noDrive =
      "the entry has no drive: an entry's drive is A to J, P (a page link) or * (cleared)";
  // The expected bytes follow the record's layout: title at 0, drive at 26, path at 27, run at 59,
  // options at 91, pause at 92, password at 93. A lone option flag is thus 91 blanks, "N" and 9
  // blanks. Blanks and zero bytes may be mixed in an empty slot, while A0 in the password is
  // neither and makes the record an entry.
  const struct Case {
    std::string name;
    std::string entry;  // the lines after the entry line
    std::string bytes;  // the record the page then holds
    std::string refused;
  } cases[] = {
      {"no field at all", "", blanks(101), ""},
      {"every field blank",
       "title:\ndrive:\npath:\nrun:\noptions:\npause:\npassword: 20 20 20 20 20 20 20 20\n",
       blanks(101), ""},
      {"every field zero bytes",
       "title hex: " + zeros + " " + zeros + " " + zeros +
           " 00 00\ndrive hex: 00\npath hex: " + zeros + " " + zeros + " " + zeros + " " + zeros +
           "\nrun hex: " + zeros + " " + zeros + " " + zeros + " " + zeros +
           "\noptions hex: 00\npause hex: 00\npassword: " + zeros + "\n",
       std::string(101, '\0'), ""},
      {"blanks with a zero drive and password", "drive hex: 00\npassword: " + zeros + "\n",
       blanks(26) + std::string(1, '\0') + blanks(66) + std::string(8, '\0'), ""},
      {"a title and no drive", "title: x\n", "x" + blanks(100), noDrive},
      {"a flag and no drive", "options: N\n", blanks(91) + "N" + blanks(9), noDrive},
      {"a password and no drive", "password: A0 A0 A0 A0 A0 A0 A0 A0\n",
       blanks(93) + std::string(8, '\xA0'), noDrive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedMenus parsed = parseMenusText(opening + c.entry);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().what;
    ASSERT_EQ(parsed.pages.size(), 1u);
    EXPECT_EQ(shown(parsed.pages[0].bytes), shown(c.bytes));
    if (c.refused.empty()) {
      EXPECT_TRUE(parsed.refused.empty()) << parsed.refused.front().what;
      continue;
    }
    ASSERT_EQ(parsed.refused.size(), 1u);
    EXPECT_EQ(parsed.refused[0].line, 3);
    EXPECT_EQ(parsed.refused[0].what, c.refused);
  }
  // The 40 bytes reach past the drive, so it could be checked here, unlike in an entry that ends
  // inside its title. The title line gives 8 zero bytes and blanks fill its other 18, so the two
  // kinds are mixed within one field too.
  const ParsedMenus shortZeros =
      parseMenusText("quill-menus 1\npage QUILL.DAT\nentry 1 (40 bytes)\ntitle hex: " + zeros +
                     "\ndrive hex: 00\n");
  EXPECT_TRUE(shortZeros.errors.empty() && shortZeros.refused.empty()) << "a short empty slot";
}

// A page set as the menu leaves it, with both kinds of empty slot beside
// entries with flags the form never writes and scrambled passwords, is
// exported and read back byte for byte with nothing refused.
TEST(MenusText, APageSetWithEmptySlotsComesBackWithNothingRefused) {
  const std::string scrambled = "\xC0\xC1\xA0\xA0\xA0\xA0\xA0\xA0";
  // Empty slots stand between, before and after the entries. The last one on page 003 must be
  // written as an entry of its own although it is all blanks; dropped, the page would come back
  // 101 bytes short. The page link is on DAT because a P drive on another page would be refused.
  const std::vector<PageBytes> pages = {
      {"DAT", test_support::pageOf({{"^Old tool", "c", "OLD", "OLD.EXE", "N", "n", scrambled},
                                    {"", "", "", "", "", "", ""},
                                    {"^Games", "P", "", "", " ", " ", scrambled}}) +
                  std::string(101, '\0') + test_support::clearedRecord().toBytes()},
      {"003",
       std::string(101, '\0') +
           test_support::pageOf({{"^Chess", "A", "", "CHESS", "N", "N", std::string(8, '\0')}}) +
           blanks(101)},
  };
  const ParsedMenus parsed = parseMenusText(menusText(pages, "drive C:"));
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front().what;
  EXPECT_TRUE(parsed.refused.empty())
      << parsed.refused.front().line << ": " << parsed.refused.front().what;
  EXPECT_EQ(parsed.pages, pages);
}

}  // namespace
}  // namespace menu_text
