#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A string as a JSON string literal, quotes included. Bytes that are not
// valid UTF-8 (file names may hold any bytes) become U+FFFD, so that the
// output is always valid JSON text.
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
