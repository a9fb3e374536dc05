#pragma once

#include <cstdint>
#include <ostream>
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

// How a command prints its JSON objects: --json makes one JSON document of
// the whole call (an array of the objects), which json.tool and jq read;
// --json-lines prints each object on a line of its own as it comes, for streams.
enum class JsonForm { None, Document, Lines };

// The objects of one call, in the form asked for. The array of a document is
// written as the objects come, so nothing is held back; Finish closes it.
class JsonOutput {
public:
    JsonOutput(std::ostream &out, JsonForm form) : out_(out), form_(form) {}
    JsonOutput(const JsonOutput &) = delete;
    JsonOutput &operator=(const JsonOutput &) = delete;
    ~JsonOutput() { Finish(); }

    bool Active() const { return form_ != JsonForm::None; }
    // object must be one JSON object's text on one line (JsonObject::Text()).
    void Add(const std::string &object);
    // Ends the document; once, and only when JSON was asked for.
    void Finish();

private:
    std::ostream &out_;
    JsonForm form_;
    bool started_ = false;
    bool finished_ = false;
};
