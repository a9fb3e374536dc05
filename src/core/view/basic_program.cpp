#include "basic_program.h"

#include "bk_text.h"
#include "little_endian.h"

#include <cctype>
#include <cstring>

namespace view {
namespace {

// The statement tokens of the BK's BASIC, learned by typing each keyword
// into the machine and reading the line back from memory. 0 is a line
// without a keyword.
struct TokenName {
    std::uint8_t token;
    const char *keyword;
};
constexpr TokenName kTokens[] = {
    {0002, "'"},      {0034, "?"},       {0004, "DIM"},    {0006, "LINE"},    {0010, "CIRCLE"}, {0012, "DEF"},    {0014, "TROFF"},  {0016, "FOR"},
    {0020, "GOSUB"},  {0022, "GOTO"},    {0024, "IF"},     {0026, "INPUT"},  {0030, "LET"},    {0032, "OPEN"},
    {0036, "CLOSE"},  {0040, "NEXT"},    {0042, "PAINT"},  {0044, "PRINT"},  {0046, "DRAW"},   {0050, "REM"},
    {0052, "RETURN"}, {0054, "_"},      {0056, "CALL"},    {0060, "READ"},   {0062, "POKE"},   {0064, "OUT"},    {0066, "STOP"},
    {0070, "LPRINT"}, {0072, "ON"},      {0074, "RESTORE"}, {0076, "END"},   {0100, "DATA"},   {0102, "LOCATE"},
    {0104, "CLEAR"},  {0106, "TRON"},    {0110, "KEY"},    {0112, "BEEP"},   {0114, "CLS"},    {0116, "COLOR"},
    {0120, "PSET"},   {0122, "PRESET"},  {0124, "CLOAD"},  {0126, "BLOAD"},  {0130, "FIND"},   {0132, "CSAVE"},
    {0134, "BSAVE"},  {0136, "LOAD"},    {0140, "SAVE"},   {0142, "NEW"},    {0144, "AUTO"},   {0146, "LIST"},
    {0150, "MONIT"},  {0152, "LLIST"},   {0154, "RENUM"},  {0156, "DELETE"}, {0160, "CONT"},   {0162, "RUN"},
    {0164, "MERGE"},
};

constexpr std::size_t kTableEntrySize = 6;
constexpr std::size_t kTableSizeWord = 2;
constexpr std::uint8_t kLineEnd = 012;

// Where the table of line numbers starts after text that ends at offset:
// the table is made of words, so it starts at an even address.
std::size_t TableStart(std::size_t offset, std::uint16_t loadAddress)
{
    return offset + ((loadAddress + offset) & 1u);
}

bool KnownToken(std::uint8_t token)
{
    return token == 0 || BasicKeyword(token) != nullptr;
}

// The line table of lines.size() entries at data[tableStart...] fits the lines
// found at starts (offsets into data).
bool TableFits(std::span<const std::uint8_t> data, std::size_t tableStart, std::uint16_t loadAddress,
               std::vector<BasicLine> &lines, const std::vector<std::size_t> &starts)
{
    const std::size_t count = starts.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The table holds the last line first.
        const std::size_t entry = tableStart + (count - 1 - i) * kTableEntrySize;
        const std::uint16_t zero = ReadLe16(data.data() + entry);
        const std::uint16_t address = ReadLe16(data.data() + entry + 2);
        const std::uint16_t number = ReadLe16(data.data() + entry + 4);
        if (zero != 0 || address != static_cast<std::uint16_t>(loadAddress + starts[i]))
            return false;
        if (i > 0 && number <= lines[i - 1].number)
            return false;
        lines[i].number = number;
    }
    return true;
}

} // namespace

const char *BasicKeyword(std::uint8_t token)
{
    for (const TokenName &name : kTokens)
        if (name.token == token)
            return name.keyword;
    return nullptr;
}

BasicParse ParseBasicProgram(std::span<const std::uint8_t> data, std::uint16_t loadAddress)
{
    BasicParse parse;
    std::vector<std::size_t> starts;
    std::size_t offset = 0;
    // Lines are read one by one until what is left is exactly their table
    // and its size.
    while (offset + 2 <= data.size()) {
        const std::size_t start = offset;
        const std::uint8_t *end = static_cast<const std::uint8_t *>(
            std::memchr(data.data() + start + 1, kLineEnd, data.size() - start - 1));
        if (!end)
            break;
        offset = static_cast<std::size_t>(end - data.data()) + 1;
        BasicLine line;
        line.token = data[start];
        line.rest.assign(data.begin() + static_cast<std::ptrdiff_t>(start + 1), data.begin() + static_cast<std::ptrdiff_t>(offset - 1));
        parse.lines.push_back(std::move(line));
        starts.push_back(start);
        const std::size_t tableStart = TableStart(offset, loadAddress);
        const std::size_t tableSize = starts.size() * kTableEntrySize;
        if (data.size() < tableStart + tableSize + kTableSizeWord)
            break;
        if (data.size() == tableStart + tableSize + kTableSizeWord &&
            ReadLe16(data.data() + tableStart + tableSize) == tableSize &&
            TableFits(data, tableStart, loadAddress, parse.lines, starts)) {
            for (std::size_t i = 0; i < parse.lines.size(); ++i) {
                if (!KnownToken(parse.lines[i].token)) {
                    parse.problem = BasicProblem::UnknownToken;
                    parse.problemLine = i;
                    break;
                }
            }
            return parse;
        }
    }
    parse.lines.clear();
    parse.problem = BasicProblem::NoLineTable;
    return parse;
}

std::string BasicListing(const std::vector<BasicLine> &lines, ControlCodes controls)
{
    std::string listing;
    for (const BasicLine &line : lines) {
        listing += std::to_string(line.number);
        listing += ' ';
        if (const char *keyword = BasicKeyword(line.token)) {
            listing += keyword;
            if (!line.rest.empty())
                listing += ' ';
        }
        listing += BkTextToUtf8(line.rest, controls);
        listing += '\n';
    }
    return listing;
}

namespace {

// The token of the keyword the statement starts with, and how many bytes it
// and the blanks after it take; token 0 and nothing taken when there is
// none. As the BASIC does, a keyword is found in either case and needs
// nothing after it ("NEXTI" is NEXT I).
std::pair<std::uint8_t, std::size_t> StatementToken(const std::string &statement)
{
    for (const TokenName &name : kTokens) {
        std::size_t length = std::strlen(name.keyword);
        if (statement.size() < length)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = std::toupper(static_cast<unsigned char>(statement[i])) == name.keyword[i];
        if (!same)
            continue;
        while (length < statement.size() && statement[length] == ' ')
            ++length;
        return {name.token, length};
    }
    return {0, 0};
}

} // namespace

ListingEncoding EncodeBasicListing(const std::string &listing)
{
    ListingEncoding result;
    std::vector<std::uint8_t> text;
    std::vector<std::pair<std::uint16_t, std::size_t>> table; // number, offset of the line
    std::size_t lineStart = 0;
    for (std::size_t lineIndex = 1; lineStart < listing.size(); ++lineIndex) {
        std::size_t lineEnd = listing.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = listing.size();
        std::string line = listing.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        const auto refuse = [&](ListingRefusal why, std::size_t column = 0) {
            result.refusal = why;
            result.line = lineIndex;
            result.column = column;
            result.stored.clear();
            return result;
        };
        std::size_t pos = line.find_first_not_of(' ');
        if (pos >= line.size() || line[pos] < '0' || line[pos] > '9')
            return refuse(ListingRefusal::NoLineNumber, pos + 1);
        unsigned long number = 0;
        for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
            number = number * 10 + static_cast<unsigned long>(line[pos] - '0');
            if (number > 65535)
                return refuse(ListingRefusal::LineNumberTooLarge, pos + 1);
        }
        if (!table.empty() && number <= table.back().first)
            return refuse(ListingRefusal::NotAscending, 1);
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const auto [token, taken] = StatementToken(line.substr(pos));
        const std::size_t restStart = pos + taken;
        const BkTextEncoding rest = Utf8ToBkText(line.substr(restStart));
        if (rest.refusal != BkTextRefusal::None) {
            // Columns count characters: those before the rest are all ASCII.
            result.character = rest.character;
            return refuse(rest.refusal == BkTextRefusal::NotUtf8 ? ListingRefusal::NotUtf8 : ListingRefusal::NoBkCode,
                          restStart + rest.position.column);
        }
        table.emplace_back(static_cast<std::uint16_t>(number), text.size());
        text.push_back(token);
        text.insert(text.end(), rest.codes.begin(), rest.codes.end());
        text.push_back(kLineEnd);
        if (kBasicTextAddress + TableStart(text.size(), kBasicTextAddress) + table.size() * kTableEntrySize +
                kTableSizeWord > 0x10000)
            return refuse(ListingRefusal::TooLong);
    }
    if (table.empty()) {
        result.refusal = ListingRefusal::NoLines;
        return result;
    }
    result.stored = std::move(text);
    // The BASIC leaves whatever its memory held in the byte that evens the
    // address; a 0 is written here.
    result.stored.resize(TableStart(result.stored.size(), kBasicTextAddress), 0);
    const auto appendWord = [&](std::uint16_t word) {
        result.stored.push_back(static_cast<std::uint8_t>(word & 0xFF));
        result.stored.push_back(static_cast<std::uint8_t>(word >> 8));
    };
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
        appendWord(0);
        appendWord(static_cast<std::uint16_t>(kBasicTextAddress + entry->second));
        appendWord(entry->first);
    }
    appendWord(static_cast<std::uint16_t>(table.size() * kTableEntrySize));
    return result;
}

} // namespace view
