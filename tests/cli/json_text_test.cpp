#include "json_text.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char *row;
    std::string text;
    std::string json;
};

TEST(JsonStringTest, EscapesWhatJsonRequires)
{
    const EscapeCase cases[] = {
        {"plain", "demo.bin", "\"demo.bin\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other control bytes", std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"slash and DEL stay", "a/b\x7f", "\"a/b\x7f\""},
        {"Cyrillic UTF-8 stays", "Демо", "\"Демо\""},
        {"four-byte UTF-8 stays", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

// Every byte outside valid UTF-8 as its lone surrogate, as Python's
// surrogateescape decodes it; valid sequences beside them stay as they are.
TEST(JsonStringTest, EscapesBytesThatAreNotUtf8AsLoneSurrogates)
{
    const EscapeCase cases[] = {
        {"lone continuation byte", "a\x80z", "\"a\\udc80z\""},
        {"Windows-1251 letters", "\xC4\xE5\xEC\xEE", "\"\\udcc4\\udce5\\udcec\\udcee\""},
        {"sequence cut at the end", "a\xD0", "\"a\\udcd0\""},
        {"sequence cut by another character", "\xE2\x82z\xD0\x96", "\"\\udce2\\udc82z\xD0\x96\""},
        {"overlong slash", "\xC0\xAF", "\"\\udcc0\\udcaf\""},
        {"UTF-16 surrogate", "\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},
        {"a name led by two stray bytes", "\xff\xfe.bin", "\"\\udcff\\udcfe.bin\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(JsonObjectTest, WritesMembersInOrderOnOneLine)
{
    JsonObject inner;
    inner.AddString("kind", "checksum");
    JsonObject object;
    object.AddString("file", "a\nb")
        .AddNumber("size", 65557)
        .AddNumber("negative", -1)
        .AddBool("valid", false)
        .AddNull("problem")
        .AddStrings("none", {})
        .AddStrings("warnings", {"x", "y\""})
        .AddJson("variant", inner.Text());
    EXPECT_EQ(object.Text(), "{\"file\": \"a\\nb\", \"size\": 65557, \"negative\": -1, \"valid\": false, "
                             "\"problem\": null, \"none\": [], \"warnings\": [\"x\", \"y\\\"\"], "
                             "\"variant\": {\"kind\": \"checksum\"}}");
    EXPECT_EQ(JsonObject().Text(), "{}");
}

} // namespace
