#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A string as a JSON string literal, quotes included. Each byte that is not
// part of valid UTF-8 (file names may hold any bytes) becomes the escape of
// the lone surrogate U+DC00 + byte ("\xff" -> "\udcff"), the convention of
// Python's surrogateescape: the output is valid JSON text, and a reader can
// turn such a name back into its bytes.
std::string JsonString(const std::string &text);

// Builds one JSON object on a single line, members in the order added.
class JsonObject {
public:
    JsonObject &AddString(const std::string &key, const std::string &value);
    JsonObject &AddString(const std::string &key, const char *value);
    JsonObject &AddNumber(const std::string &key, std::int64_t value);
    JsonObject &AddBool(const std::string &key, bool value);
    JsonObject &AddStrings(const std::string &key, const std::vector<std::string> &values);
    JsonObject &AddNull(const std::string &key);
    // value must already be JSON text (a nested object, for instance).
    JsonObject &AddJson(const std::string &key, const std::string &value);

    std::string Text() const { return "{" + members_ + "}"; }

private:
    std::string members_;
};
