// FbxAscii: the ASCII FBX form.
//
// A node is "Name:" followed by comma-separated values on its line and an
// optional block of child nodes in braces. Values are numbers, quoted strings,
// bare words (T, Y, ...) or an array "*N { a: v, v, ... }". ';' starts a
// comment. The version is the FBXVersion node of FBXHeaderExtension, looked
// up before anything else is read. A UTF-8 byte-order mark before the first
// line is skipped. What exporters write besides: values carried on by a
// comma at the end of a line or at the start of the next (FBX 6.x wraps long
// lists so), values on the line after their name, a block and its nodes on
// one line, and the C libraries' spellings of infinity and NaN (1.#INF,
// -1.#IND, nan, snan, inf, infty, infinity).
#include "model/FbxBudget.h"
#include "model/FbxDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace Fbx {
namespace {

enum class Token { End, Key, Word, Text, Number, Star, Open, Close, Comma, Line, Bad };

class AsciiReader {
public:
    AsciiReader(std::string_view source, size_t budgetBytes)
        : budget(BudgetFor(source.size())), arrays(budgetBytes != 0 ? budgetBytes : BudgetFor(source.size())),
          text(source)
    {
    }

    bool ReadNodeList(Node& parent, size_t depth, bool closedByBrace);
    std::string error;
    ReadBudget budget; // nodes, properties, texts
    ReadBudget arrays; // the arrays' numbers

private:
    bool Fail(const std::string& reason)
    {
        if (error.empty())
            error = reason + " on line " + std::to_string(line);
        return false;
    }

    Token Next();
    // The first character of the next line that is not a blank; 0 at the end.
    char NextLineStart() const;
    bool ReadValues(Node& node, size_t depth);
    bool ReadArray(Property& property);
    bool Charge(size_t size) { return budget.Charge(size) || Fail(kOverBudget); }
    template <typename T>
    bool Append(std::vector<T>& list, T&& item) { return budget.Append(list, std::move(item)) || Fail(kOverBudget); }
    bool AppendNumber(LargeArray<double>& values, double value)
    {
        return arrays.Append(values, std::move(value)) || Fail(kOverBudget);
    }

    std::string_view text;
    size_t position = 0;
    size_t line = 1;
    std::string_view lexeme;
    bool blockClosed = false; // a '}' ended a node's values: its block ends too
};

// ASCII classes, the same in every locale (and without a locale lookup per
// character of a 100 MB file).
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return IsLetter(c) || c == '_'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '|' || c == '-'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

bool StartsValue(char c)
{
    return IsNumberChar(c) || c == '"' || c == '*';
}

// Infinity and NaN as C libraries print them: "1.#INF", "-1.#IND", "nan",
// "-inf", "infty", "snan"; case ignored.
bool SpecialNumber(std::string_view lexeme, double& value)
{
    std::string word(lexeme);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool negative = word.starts_with('-');
    if (negative || word.starts_with('+'))
        word.erase(0, 1);
    const bool infinite = word.find("#inf") != std::string::npos || word == "inf" || word == "infinity" ||
                          word == "infty";
    const bool notANumber = word.find("#nan") != std::string::npos || word.find("#ind") != std::string::npos ||
                            word.find("#qnan") != std::string::npos || word.find("#snan") != std::string::npos ||
                            word == "nan" || word == "snan" || word == "qnan";
    if (infinite)
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else if (notANumber)
        value = std::numeric_limits<double>::quiet_NaN();
    return infinite || notANumber;
}

// The whole lexeme as a T, a leading '+' allowed; false for anything else,
// and for a value out of T's range.
template <typename T>
bool ParseWhole(std::string_view lexeme, T& value, bool& outOfRange)
{
    if (lexeme.size() > 1 && lexeme[0] == '+' && lexeme[1] != '-')
        lexeme.remove_prefix(1);
    const char* end = lexeme.data() + lexeme.size();
    const auto [stop, status] = std::from_chars(lexeme.data(), end, value);
    outOfRange = status == std::errc::result_out_of_range && stop == end;
    return status == std::errc() && stop == end;
}

// A number past a double's range reads as the C library reads it (infinity,
// or zero below the smallest).
double ParseNumber(std::string_view lexeme, bool& ok)
{
    double value = 0.0;
    bool outOfRange = false;
    ok = ParseWhole(lexeme, value, outOfRange) || SpecialNumber(lexeme, value);
    if (outOfRange) {
        value = std::strtod(std::string(lexeme).c_str(), nullptr);
        ok = true;
    }
    return value;
}

// Integers past 64 bits saturate, as strtoll does.
int64_t ParseInteger(std::string_view lexeme, double approximate)
{
    int64_t value = 0;
    bool outOfRange = false;
    if (ParseWhole(lexeme, value, outOfRange))
        return value;
    return approximate < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

Token AsciiReader::Next()
{
    while (position < text.size()) {
        const char c = text[position];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++position;
        } else if (c == ';') {
            while (position < text.size() && text[position] != '\n')
                ++position;
        } else {
            break;
        }
    }
    if (position >= text.size())
        return Token::End;
    const size_t start = position;
    const char c = text[position++];
    switch (c) {
    case '\n': ++line; return Token::Line;
    case '{': return Token::Open;
    case '}': return Token::Close;
    case ',': return Token::Comma;
    case '*': return Token::Star;
    case '"': {
        const size_t close = text.find('"', position);
        if (close == std::string_view::npos)
            return Token::Bad;
        lexeme = text.substr(position, close - position);
        position = close + 1;
        return Token::Text;
    }
    default:
        break;
    }
    if (IsWordStart(c)) {
        while (position < text.size() && IsWordChar(text[position]))
            ++position;
        lexeme = text.substr(start, position - start);
        if (position < text.size() && text[position] == ':') {
            ++position;
            return Token::Key;
        }
        return Token::Word;
    }
    if (IsNumberChar(c)) {
        // Letters and '#' run on into the number: "1.#INF", "-inf".
        while (position < text.size() && (IsNumberChar(text[position]) || IsWordStart(text[position]) ||
                                          text[position] == '#'))
            ++position;
        lexeme = text.substr(start, position - start);
        return Token::Number;
    }
    return Token::Bad;
}

char AsciiReader::NextLineStart() const
{
    size_t at = position;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r'))
        ++at;
    return at < text.size() ? text[at] : '\0';
}

bool AsciiReader::ReadArray(Property& property)
{
    if (Next() != Token::Number)
        return Fail("array without a length");
    // Room for the stated length, as far as the text left can hold numbers
    // ("0," each): an honest array grows once, a false length costs no more
    // than the file could.
    uint64_t stated = 0;
    std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), stated);
    const size_t room = std::min<uint64_t>(stated, (text.size() - position) / 2 + 1);
    if (!arrays.Reserve(property.values, room))
        return Fail(kOverBudget);
    if (Next() != Token::Open)
        return Fail("array without its block");
    property.kind = Property::Kind::Array;
    for (;;) {
        const Token token = Next();
        if (token == Token::Close) {
            arrays.Trim(property.values);
            return true;
        }
        if (token == Token::Line || token == Token::Comma || (token == Token::Key && lexeme == "a"))
            continue;
        double special = 0.0;
        if (token == Token::Word && SpecialNumber(lexeme, special)) {
            if (!AppendNumber(property.values, special))
                return false;
            continue;
        }
        if (token != Token::Number)
            return Fail("bad array value");
        bool ok = false;
        const double value = ParseNumber(lexeme, ok);
        if (!ok)
            return Fail("bad number in array");
        if (!AppendNumber(property.values, value))
            return false;
    }
}

bool AsciiReader::ReadValues(Node& node, size_t depth)
{
    bool continued = false; // a trailing comma carries the values to the next line
    for (;;) {
        const Token token = Next();
        Property property;
        switch (token) {
        case Token::End:
        case Token::Line:
            // Carried on: by a comma, or values that start the next line of
            // a node that has none yet.
            if (token == Token::Line &&
                (continued || NextLineStart() == ',' || (node.properties.empty() && StartsValue(NextLineStart()))))
                continue;
            return true;
        case Token::Comma:
            continued = true;
            continue;
        case Token::Open:
            return ReadNodeList(node, depth + 1, true);
        case Token::Close:
            blockClosed = true;
            return true;
        case Token::Star:
            if (!ReadArray(property))
                return false;
            break;
        case Token::Text:
        case Token::Word:
            if (!Charge(lexeme.size()))
                return false;
            property.kind = Property::Kind::Text;
            property.text.assign(lexeme);
            break;
        case Token::Number: {
            bool ok = false;
            property.number = ParseNumber(lexeme, ok);
            if (!ok)
                return Fail("bad number");
            const bool whole = lexeme.find_first_of(".eE") == std::string_view::npos;
            property.kind = whole ? Property::Kind::Integer : Property::Kind::Number;
            property.integer = whole ? ParseInteger(lexeme, property.number) : 0;
            break;
        }
        default:
            return Fail("unexpected text");
        }
        continued = false;
        if (!Append(node.properties, std::move(property)))
            return false;
    }
}

bool AsciiReader::ReadNodeList(Node& parent, size_t depth, bool closedByBrace)
{
    if (depth > kMaxDepth)
        return Fail("nodes nested too deeply");
    for (;;) {
        const Token token = Next();
        if (token == Token::Line)
            continue;
        if (token == Token::End)
            return closedByBrace ? Fail("missing '}'") : true;
        if (token == Token::Close)
            return closedByBrace ? true : Fail("unexpected '}'");
        if (token != Token::Key)
            return Fail("expected a node name");
        if (!Charge(lexeme.size()))
            return false;
        Node node;
        node.name.assign(lexeme);
        if (!ReadValues(node, depth) || !Append(parent.children, std::move(node)))
            return false;
        if (blockClosed) {
            blockClosed = false;
            return closedByBrace ? true : Fail("unexpected '}'");
        }
    }
}

} // namespace

bool ReadAscii(std::string_view text, Document& document, std::string& error, size_t budgetBytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // The version first, so that an old file is named as such, not by the
    // first thing this reader does not take.
    const size_t versionAt = text.find("FBXVersion:");
    if (versionAt != std::string_view::npos) {
        const std::string_view rest = text.substr(versionAt + 11);
        const size_t digits = rest.find_first_not_of(" \t");
        int64_t early = 0;
        if (digits != std::string_view::npos) {
            std::from_chars(rest.data() + digits, rest.data() + rest.size(), early);
            if (early < kOldestVersion || early >= 8000) {
                error = "unsupported FBX version " + std::to_string(early);
                return false;
            }
        }
    }
    AsciiReader reader(text, budgetBytes);
    document = Document{};
    if (!reader.ReadNodeList(document.root, 0, false)) {
        error = reader.error;
        return false;
    }
    const Node* header = document.root.Child("FBXHeaderExtension");
    const Node* version = header != nullptr ? header->Child("FBXVersion") : nullptr;
    if (version == nullptr || version->properties.empty() ||
        version->properties[0].kind != Property::Kind::Integer) {
        error = "not an FBX file: no FBXVersion";
        return false;
    }
    const int64_t value = version->properties[0].integer;
    if (value < kOldestVersion || value >= 8000) {
        error = "unsupported FBX version " + std::to_string(value);
        return false;
    }
    document.version = static_cast<uint32_t>(value);
    document.heldBytes = reader.budget.Used();
    document.arrayBytes = reader.arrays.Used();
    document.arrayBudget = reader.arrays.Limit();
    return true;
}

} // namespace Fbx
