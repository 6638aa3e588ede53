#include <gtest/gtest.h>

#include "base/UrlPasswords.h"
#include "cli/JsonText.h"
#include "cli/Options.h"
#include "cli/TerminalText.h"

namespace tovmar::cli {
namespace {

TEST(CliText, JsonStringIsAlwaysValidJson) {
  EXPECT_EQ(JsonString("plain"), "\"plain\"");
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString("\n\r\t\b\f"), "\"\\n\\r\\t\\b\\f\"");
  EXPECT_EQ(JsonString(std::string_view("\x01\x1f\0", 3)), "\"\\u0001\\u001f\\u0000\"");
  EXPECT_EQ(JsonString("体型"), "\"体型\"");
  // A Latin-1 byte becomes its UTF-8 form instead of an invalid byte.
  EXPECT_EQ(JsonString("caf\xe9"), "\"caf\xc3\xa9\"");
}

TEST(CliText, PrintableTextDropsEveryControlCharacter) {
  EXPECT_EQ(PrintableText("Big_Head"), "Big_Head");
  EXPECT_EQ(PrintableText("a\tb\nc\x1b[2Jd\x7f"), "a?b?c?[2Jd?");
  EXPECT_EQ(PrintableText("x\xc2\x9b"
                          "1m"),
            "x?1m");
  EXPECT_EQ(PrintableText("\xc2\xa0ツ"), "\xc2\xa0ツ");
  EXPECT_EQ(PrintableText("\x9b"), "?");
}

TEST(CliText, PasswordsInAddressesAreMasked) {
  const struct {
    const char* text;
    const char* shown;
    const char* kept;
  } cases[] = {
      {"cannot read 'http://user:secret@host/a.xml': x",
       "cannot read 'http://user:***@host/a.xml': x", "cannot read 'http://user@host/a.xml': x"},
      {"https://u:p@h:8080?q=1 and ftp://v:w@k#f", "https://u:***@h:8080?q=1 and ftp://v:***@k#f",
       "https://u@h:8080?q=1 and ftp://v@k#f"},
      {"http://u:p:q@r@host/", "http://u:***@host/", "http://u@host/"},
      {"http://u:p@host", "http://u:***@host", "http://u@host"},
      {"http://:@host/", "http://:***@host/", "http://@host/"},
      {"http://user@host/ http://host:80/a@b http://h/?u:p@x",
       "http://user@host/ http://host:80/a@b http://h/?u:p@x",
       "http://user@host/ http://host:80/a@b http://h/?u:p@x"},
      {"no address: a@b, ://", "no address: a@b, ://", "no address: a@b, ://"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskUrlPasswords(c.text), c.shown);
    EXPECT_EQ(DropUrlPasswords(c.text), c.kept);
  }
}

constexpr OptionInfo kOptionList[] = {
    {"--json", "", "", "flag", false},
    {"--weight", "", "NAME=VALUE", "repeatable", true},
    {"-o", "--output", "OUT", "single", false},
};

TEST(CliText, ParseArgsTakesPositionalsFlagsAndValues) {
  const ParsedArgs a = ParseArgs({"in.llm", "--weight", "a=1", "--weight=b=2", "--output=x.obj",
                                  "-", "--json", "--", "--json", "-o"},
                                 kOptionList);
  EXPECT_EQ(a.positionals, (std::vector<std::string>{"in.llm", "-", "--json", "-o"}));
  EXPECT_EQ(a.Values("--weight"), (std::vector<std::string>{"a=1", "b=2"}));
  ASSERT_NE(a.Value("-o"), nullptr);
  EXPECT_EQ(*a.Value("-o"), "x.obj");
  EXPECT_TRUE(a.Has("--json"));
  EXPECT_FALSE(a.help);

  // A value that looks like an option is still the value.
  const ParsedArgs b = ParseArgs({"-o", "--json", "-h"}, kOptionList);
  EXPECT_EQ(*b.Value("-o"), "--json");
  EXPECT_FALSE(b.Has("--json"));
  EXPECT_TRUE(b.help);
}

}  // namespace
}  // namespace tovmar::cli
