#include "json_text.h"

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when there is none.
std::size_t Utf8SequenceLength(const std::string &text, std::size_t i)
{
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byteAt(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else
        return 0;
    if (i + length > text.size())
        return 0;
    if (byteAt(i + 1) < low || byteAt(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byteAt(i + k) < 0x80 || byteAt(i + k) > 0xBF)
            return 0;
    return length;
}

void AppendEscapedAscii(char c, std::string &out)
{
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out += escape;
    } else {
        out += c;
    }
}

} // namespace

std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // The lone surrogate U+DC80 + byte, as Python's surrogateescape reads it.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\udc%02x", static_cast<unsigned char>(text[i]));
            out += escape;
            ++i;
        } else if (length == 1) {
            AppendEscapedAscii(text[i], out);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out + "\"";
}

JsonObject &JsonObject::AddJson(const std::string &key, const std::string &value)
{
    if (!members_.empty())
        members_ += ", ";
    members_ += JsonString(key) + ": " + value;
    return *this;
}

JsonObject &JsonObject::AddString(const std::string &key, const std::string &value)
{
    return AddJson(key, JsonString(value));
}

JsonObject &JsonObject::AddString(const std::string &key, const char *value)
{
    return AddJson(key, JsonString(value));
}

JsonObject &JsonObject::AddNumber(const std::string &key, std::int64_t value)
{
    return AddJson(key, std::to_string(value));
}

JsonObject &JsonObject::AddBool(const std::string &key, bool value)
{
    return AddJson(key, value ? "true" : "false");
}

JsonObject &JsonObject::AddStrings(const std::string &key, const std::vector<std::string> &values)
{
    std::string array = "[";
    for (const std::string &value : values)
        array += (array.size() > 1 ? ", " : "") + JsonString(value);
    return AddJson(key, array + "]");
}

JsonObject &JsonObject::AddNull(const std::string &key)
{
    return AddJson(key, "null");
}

void JsonOutput::Add(const std::string &object)
{
    if (form_ == JsonForm::Lines) {
        out_ << object << '\n';
    } else if (form_ == JsonForm::Document) {
        out_ << (started_ ? ",\n  " : "[\n  ") << object;
        started_ = true;
    }
}

void JsonOutput::Finish()
{
    if (form_ != JsonForm::Document || finished_)
        return;
    finished_ = true;
    out_ << (started_ ? "\n]\n" : "[]\n");
}
