// FbxAscii: the ASCII FBX form.
//
// A node is "Name:" followed by comma-separated values on its line and an
// optional block of child nodes in braces. Values are numbers, quoted strings,
// bare words (T, Y, ...) or an array "*N { a: v, v, ... }". ';' starts a
// comment. The version is the FBXVersion node of FBXHeaderExtension. A UTF-8
// byte-order mark before the first line is skipped.
#include "model/FbxBudget.h"
#include "model/FbxDocument.h"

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
    explicit AsciiReader(std::string_view source) : text(source) {}

    bool ReadNodeList(Node& parent, size_t depth, bool closedByBrace);
    std::string error;
    ReadBudget budget;

private:
    bool Fail(const std::string& reason)
    {
        if (error.empty())
            error = reason + " on line " + std::to_string(line);
        return false;
    }

    Token Next();
    bool ReadValues(Node& node, size_t depth);
    bool ReadArray(Property& property);
    bool Charge(size_t size) { return budget.Charge(size) || Fail(kOverBudget); }
    template <typename T>
    bool Append(std::vector<T>& list, T&& item) { return budget.Append(list, std::move(item)) || Fail(kOverBudget); }

    std::string_view text;
    size_t position = 0;
    size_t line = 1;
    std::string_view lexeme;
};

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '|' || c == '-'; }
bool IsNumberChar(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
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
    ok = ParseWhole(lexeme, value, outOfRange);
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
        while (position < text.size() && IsNumberChar(text[position]))
            ++position;
        lexeme = text.substr(start, position - start);
        return Token::Number;
    }
    return Token::Bad;
}

bool AsciiReader::ReadArray(Property& property)
{
    if (Next() != Token::Number)
        return Fail("array without a length");
    if (Next() != Token::Open)
        return Fail("array without its block");
    property.kind = Property::Kind::Array;
    for (;;) {
        const Token token = Next();
        if (token == Token::Close)
            return true;
        if (token == Token::Line || token == Token::Comma || (token == Token::Key && lexeme == "a"))
            continue;
        if (token != Token::Number)
            return Fail("bad array value");
        bool ok = false;
        const double value = ParseNumber(lexeme, ok);
        if (!ok)
            return Fail("bad number in array");
        if (!Append(property.values, double(value)))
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
            if (token == Token::Line && continued)
                continue;
            return true;
        case Token::Comma:
            continued = true;
            continue;
        case Token::Open:
            return ReadNodeList(node, depth + 1, true);
        case Token::Close:
            return Fail("unexpected '}'");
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
    }
}

} // namespace

bool ReadAscii(std::string_view text, Document& document, std::string& error)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    AsciiReader reader(text);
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
    if (value < 7000 || value >= 8000) {
        error = "unsupported FBX version " + std::to_string(value);
        return false;
    }
    document.version = static_cast<uint32_t>(value);
    document.heldBytes = reader.budget.Used();
    return true;
}

} // namespace Fbx
