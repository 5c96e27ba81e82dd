// MapFile: a map's lines read one by one into the objects they describe.
#include "maps/MapFile.h"

#include "config/IniFile.h"
#include "maps/MapLimits.h"
#include "world/Crowding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The values serve as bit positions in Bit(), so there can be no more sections than an unsigned
// has bits.
enum class Section : uint8_t {
    Player, Ground, Static, Platform, Dynamic, World, Checkpoint, Pickup, Goal, JumpPad, Teleport, Message
};

struct SectionSpec {
    std::string_view name;
    Section section;
};

// A new section needs a row here, a place in kKeys for its keys, and handling in Finish; the list
// in StartSection's error message is written out by hand and must be kept in step.
constexpr SectionSpec kSections[] = {
    {"player", Section::Player},     {"ground", Section::Ground},   {"static", Section::Static},
    {"platform", Section::Platform}, {"dynamic", Section::Dynamic}, {"world", Section::World},
    {"checkpoint", Section::Checkpoint}, {"pickup", Section::Pickup}, {"goal", Section::Goal},
    {"jumppad", Section::JumpPad},       {"teleport", Section::Teleport}, {"message", Section::Message},
};

// The course's volumes, each section with its kind.
constexpr std::pair<Section, VolumeKind> kVolumeSections[] = {
    {Section::Checkpoint, VolumeKind::Checkpoint}, {Section::Pickup, VolumeKind::Pickup}, {Section::Goal, VolumeKind::Goal},
    {Section::JumpPad, VolumeKind::JumpPad},       {Section::Teleport, VolumeKind::Teleport},
    {Section::Message, VolumeKind::Message},
};

// One bit per section lets a set of sections be a single unsigned. Static, Platform and Dynamic
// have the values 2, 3 and 4, so kSolids is 4 + 8 + 16 = 28.
constexpr unsigned Bit(Section section) { return 1u << static_cast<unsigned>(section); }
constexpr unsigned kSolids = Bit(Section::Static) | Bit(Section::Platform) | Bit(Section::Dynamic);
constexpr unsigned kVolumes = Bit(Section::Checkpoint) | Bit(Section::Pickup) | Bit(Section::Goal) |
                              Bit(Section::JumpPad) | Bit(Section::Teleport) | Bit(Section::Message);

// These values are also bit positions, in PendingObject::keysSeen, which limits their number in
// the same way.
enum class Key : uint8_t {
    Position, Height, Shape, Rotation, Size, Colour, Mass, Motion, Axis, Centre, Amplitude, Period, Phase, Asleep, Fall,
    Needs, Velocity, Destination, Heading, Text
};

// One spelling and where it may appear. Two spellings of one key, such as colour and color, share
// a Key and so count as the same key when ReadKey looks for repeats.
struct KeySpec {
    std::string_view name;
    Key key;
    unsigned sections; // the sections that take it
};

constexpr KeySpec kKeys[] = {
    {"position", Key::Position, kSolids | Bit(Section::Player) | kVolumes},
    {"height", Key::Height, Bit(Section::Ground)},
    {"shape", Key::Shape, kSolids},
    {"rotation", Key::Rotation, kSolids},
    {"size", Key::Size, kSolids | kVolumes},
    {"colour", Key::Colour, kSolids | kVolumes},
    {"color", Key::Colour, kSolids | kVolumes},
    {"mass", Key::Mass, Bit(Section::Dynamic)},
    {"motion", Key::Motion, Bit(Section::Platform)},
    {"axis", Key::Axis, Bit(Section::Platform)},
    {"centre", Key::Centre, Bit(Section::Platform)},
    {"center", Key::Centre, Bit(Section::Platform)},
    {"amplitude", Key::Amplitude, Bit(Section::Platform)},
    {"period", Key::Period, Bit(Section::Platform)},
    {"phase", Key::Phase, Bit(Section::Platform)},
    {"asleep", Key::Asleep, Bit(Section::Dynamic)},
    {"fall", Key::Fall, Bit(Section::World)},
    {"needs", Key::Needs, Bit(Section::Goal)},
    {"velocity", Key::Velocity, Bit(Section::JumpPad)},
    {"destination", Key::Destination, Bit(Section::Teleport)},
    {"heading", Key::Heading, Bit(Section::Teleport)},
    {"text", Key::Text, Bit(Section::Message)},
};

constexpr float kDefaultMass = 10.0f;
constexpr float kPickupHalfExtent = 0.3f;
constexpr size_t kQuotedBytes = 40;

using Numbers = std::array<float, 4>;

// Up to four blank-separated finite numbers; the count, or nothing for
// anything else (a word, more numbers, infinities).
std::optional<size_t> ReadNumbers(std::string_view text, Numbers& numbers)
{
    // Blank text gives a count of 0, not nothing, so callers must check the count as well. On
    // failure the numbers read so far stay in the array.
    size_t count = 0;
    size_t at = 0;
    while (true) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at == text.size())
            return count;
        // Tested before parsing, so a fifth number is refused without writing past the array.
        if (count == numbers.size())
            return std::nullopt;
        float value = 0;
        const auto [end, status] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        // from_chars accepts the words inf and nan, hence the finiteness test; a number too large
        // for a float comes back as an error status.
        if (status != std::errc() || !std::isfinite(value))
            return std::nullopt;
        const size_t next = static_cast<size_t>(end - text.data());
        // A number must end at a blank or at the end of the text: "1 2" gives two numbers, but
        // "1,2" stops at the comma and is refused, as is "3m".
        if (next < text.size() && text[next] != ' ' && text[next] != '\t')
            return std::nullopt;
        numbers[count++] = value;
        at = next;
    }
}

// The value without a trailing comment.
std::string_view WithoutComment(std::string_view value)
{
    // The cut is made at the first ; or # wherever it stands, so a message text cannot contain
    // either: "wait; then jump" becomes "wait". Without a comment, find_first_of gives npos and
    // substr keeps the whole value.
    const size_t comment = value.find_first_of(";#");
    value = value.substr(0, comment);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

// Bounds what an error or warning repeats from the map: a 50-byte value shows its first 40 bytes
// followed by dots.
std::string Quoted(std::string_view text)
{
    return "'" + std::string(text.substr(0, kQuotedBytes)) + (text.size() > kQuotedBytes ? "...'" : "'");
}

// What one section has said so far.
struct PendingObject {
    // The initial values are what a section gets when it leaves a key out. The optional members
    // are those where Finish, FinishVolume, Motion or the map itself must tell "not given" from a
    // value.
    Section section = Section::Player;
    size_t line = 0;
    btVector3 position{0, 0, 0};
    btVector3 degrees{0, 0, 0}; // rotation about X, Y, Z
    float height = 0.0f;
    ShapeType shape = ShapeType::Box;
    Numbers size{};
    size_t sizeCount = 0;
    // The line of the size key, kept because a size can be judged only when the section ends;
    // errors about it then point here and not at the last line read.
    size_t sizeLine = 0;
    std::optional<Rgba> colour;
    std::optional<float> mass;
    std::optional<std::string> motion;
    std::optional<btVector3> axis;
    std::optional<btVector3> centre;
    float amplitude = 1.0f;
    double period = 4.0;
    float phaseDegrees = 0.0f;
    bool asleep = false;
    std::optional<float> fall;
    // The -1 marks a goal without a needs key. It cannot be typed, since TakeValue accepts 0 and
    // up, and it passes the pickup check in Complete because it exceeds no count.
    float needs = -1.0f;
    btVector3 velocity{0, 0, 0};
    std::optional<btVector3> destination;
    std::optional<float> heading;
    std::string text;
    unsigned keysSeen = 0;
};

// Reads one map, once: the objects, volumes and counters build up in the members. Each section
// collects its keys in `pending`, and Finish turns that into an object or volume when the next
// header or the end of the text arrives. The first failure sets `error` and stops the reading;
// warnings let it go on.
class MapReader {
public:
    MapReader(const std::string& fileName, std::vector<std::string>& warningsOut) : file(fileName), warnings(warningsOut) {}

    bool Read(std::string_view text, WorldMap& map)
    {
        // Checked before any line is read, so the message carries no line number.
        if (text.size() > kMaxMapFileBytes)
            return FailFile("larger than a map file can be (" + std::to_string(kMaxMapFileBytes >> 20) + " MiB)");
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first line and
        // hide its section header.
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        for (size_t start = 0; start < text.size();) {
            // A last line without a newline ends at the text's size, because min turns npos into
            // it; start then becomes size + 1 and the loop ends. In "a\nb" the lines are bytes 0
            // to 1 and 2 to 3.
            const size_t end = std::min(text.find('\n', start), text.size());
            std::string_view raw = text.substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            // Lines ending in CR LF are split at the LF, so the CR is removed here, before it can
            // end up in a value.
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            if (!ReadLine(raw))
                return false;
        }
        // No header follows the last section, so it is finished here; without this call the map
        // would lose it.
        if (pending && !Finish())
            return false;
        return Complete(map);
    }

    const std::string& Error() const { return error; }

    // One line for the warnings past the first kMaxMapWarnings, which were
    // counted but not written.
    void SayWarningsLeftOut()
    {
        // ParseMap calls this once, after Read has ended, when the count is final.
        if (warningsLeftOut > 0)
            warnings.push_back(file + ": " + std::to_string(warningsLeftOut) + " more warnings not shown");
    }

private:
    bool Fail(const std::string& message)
    {
        // Uses lineNumber as it stands, so a caller reporting an earlier line sets lineNumber
        // first. It returns false so that callers can write return Fail(...).
        error = file + " line " + std::to_string(lineNumber) + ": " + message;
        return false;
    }
    bool FailFile(const std::string& message)
    {
        error = file + ": " + message;
        return false;
    }
    void Warn(const std::string& message)
    {
        // warningsGiven rises on every call, written or not, so with a limit of N the warning N +
        // 1 and those after it go to warningsLeftOut.
        if (warningsGiven++ < kMaxMapWarnings)
            warnings.push_back(file + " line " + std::to_string(lineNumber) + ": " + message);
        else
            ++warningsLeftOut;
    }

    bool ReadLine(std::string_view raw)
    {
        size_t first = 0;
        while (first < raw.size() && (raw[first] == ' ' || raw[first] == '\t'))
            ++first;
        // Blank and comment lines are passed over before ReadIniLine, since anything it reports as
        // Other is an error below.
        if (first == raw.size() || raw[first] == ';' || raw[first] == '#')
            return true;
        const IniLine line = ReadIniLine(raw);
        switch (line.kind) {
        case IniLine::Section: return StartSection(line.name);
        case IniLine::Key: return ReadKey(line.name, WithoutComment(line.value));
        case IniLine::BrokenSection: return Fail("a section header without its ']'");
        case IniLine::Other: break;
        }
        return Fail("expected [section] or key = value, found " + Quoted(raw.substr(first)));
    }

    bool StartSection(std::string_view name)
    {
        // The previous section is finished first, so an error in it is reported ahead of one in
        // this header, and the count below includes it.
        if (pending && !Finish())
            return false;
        for (const SectionSpec& spec : kSections) {
            if (SameIniName(name, spec.name)) {
                // Equality is enough, because a section adds at most one object or volume and this
                // test runs before each known section.
                if (objects.size() + volumes.size() == kMaxMapObjects)
                    return Fail("more than " + std::to_string(kMaxMapObjects) + " objects");
                if (spec.section == Section::World && worldSeen)
                    return Fail("a second [world]; a map has one");
                // Noted at the header, not in Finish, and it stays set for the rest of the map. A
                // second [world] is refused even when the first one gave no fall.
                worldSeen = worldSeen || spec.section == Section::World;
                // Starts from a fresh PendingObject, so no key carries over from one section to
                // the next.
                pending = PendingObject{};
                pending->section = spec.section;
                pending->line = lineNumber;
                return true;
            }
        }
        return Fail("unknown section [" + std::string(name.substr(0, kQuotedBytes)) +
                    "] (player, ground, static, platform, dynamic, checkpoint, pickup, goal, jumppad, teleport, message, "
                    "world)");
    }

    bool ReadKey(std::string_view name, std::string_view value)
    {
        if (!pending)
            return Fail("key " + Quoted(name) + " before the first section");
        const KeySpec* spec = nullptr;
        for (const KeySpec& candidate : kKeys) {
            // Name and section must both match, so a known key in the wrong section, such as mass
            // under [static], counts as unknown: it draws a warning and its value is not looked
            // at.
            if (SameIniName(name, candidate.name) && (candidate.sections & Bit(pending->section)) != 0)
                spec = &candidate;
        }
        if (spec == nullptr) {
            Warn("unknown key " + Quoted(name) + " ignored");
            return true;
        }
        // The bit belongs to the Key, not the spelling, so center after centre also warns as a
        // repeat. The later value overwrites the earlier one, but both must be valid, since each
        // is read in full.
        const unsigned bit = 1u << static_cast<unsigned>(spec->key);
        if ((pending->keysSeen & bit) != 0)
            Warn("key " + Quoted(name) + " given again; the last one counts");
        pending->keysSeen |= bit;
        return TakeValue(spec->key, name, value);
    }

    // `count` numbers each within `range`; the message names the key.
    bool Numbers(std::string_view name, std::string_view value, size_t minCount, size_t maxCount, ValueRange range,
                 ::Numbers& numbers, size_t& count)
    {
        // `numbers` may be partly filled when this fails, while `count` is written only on
        // success. That does no harm, because a failure ends the whole read. One range applies to
        // every number.
        const std::optional<size_t> read = ReadNumbers(value, numbers);
        const std::string wanted = minCount == maxCount ? std::to_string(minCount)
                                                        : std::to_string(minCount) + " to " + std::to_string(maxCount);
        if (!read || *read < minCount || *read > maxCount)
            return Fail(std::string(name) + " takes " + wanted + " number" + (maxCount > 1 ? "s" : "") + ", not " +
                        Quoted(value));
        for (size_t i = 0; i < *read; ++i) {
            if (!range.Holds(numbers[i]))
                return Fail(std::string(name) + " " + Quoted(value) + " is out of range (" + FormatBound(range.low) +
                            " to " + FormatBound(range.high) + ")");
        }
        count = *read;
        return true;
    }

    static std::string FormatBound(float bound)
    {
        char text[32];
        // Fixed notation writes a million as 1000000 and not 1e+06. The text is not
        // null-terminated, hence the string built from two pointers, and a bound must fit in 32
        // characters.
        const auto end = std::to_chars(text, text + sizeof text, bound, std::chars_format::fixed).ptr;
        return std::string(text, end);
    }

    bool Vector(std::string_view name, std::string_view value, ValueRange range, btVector3& vector)
    {
        ::Numbers numbers{};
        size_t count = 0;
        if (!Numbers(name, value, 3, 3, range, numbers, count))
            return false;
        // The order is X, Y, Z. The target is untouched unless all three numbers were read and lie
        // in range.
        vector = btVector3(numbers[0], numbers[1], numbers[2]);
        return true;
    }

    bool Number(std::string_view name, std::string_view value, ValueRange range, float& number)
    {
        ::Numbers numbers{};
        size_t count = 0;
        if (!Numbers(name, value, 1, 1, range, numbers, count))
            return false;
        number = numbers[0];
        return true;
    }

    bool TakeValue(Key key, std::string_view name, std::string_view value)
    {
        // Valid only while a section is open, which ReadKey has checked. Values that depend on
        // other keys are just stored here, since keys may come in any order; Dimensions, Motion
        // and FinishVolume check them together.
        PendingObject& object = *pending;
        float number = 0.0f;
        btVector3 vector(0, 0, 0);
        ::Numbers numbers{};
        size_t count = 0;
        switch (key) {
        case Key::Position: return Vector(name, value, kCoordinateRange, object.position);
        case Key::Height: return Number(name, value, kCoordinateRange, object.height);
        case Key::Rotation: return Vector(name, value, kDegreesRange, object.degrees);
        case Key::Shape: return ReadShape(value);
        case Key::Size:
            // Takes 1 to 3 numbers now and leaves the fit with the shape to the end of the
            // section, because shape may follow size.
            object.sizeLine = lineNumber;
            return Numbers(name, value, 1, 3, kHalfExtentRange, object.size, object.sizeCount);
        case Key::Colour:
            if (!Numbers(name, value, 3, 4, kColourRange, numbers, count))
                return false;
            // Alpha is optional: "1 0 0" becomes an opaque red with alpha 1, while "1 0 0 0.5"
            // keeps its 0.5. All four share one range.
            object.colour = Rgba{numbers[0], numbers[1], numbers[2], count == 4 ? numbers[3] : 1.0f};
            return true;
        case Key::Mass:
            if (!Number(name, value, kMassRange, number))
                return false;
            object.mass = number;
            return true;
        case Key::Motion:
            if (!SameIniName(value, "turn") && !SameIniName(value, "slide") && !SameIniName(value, "rise"))
                return Fail("motion is turn, slide or rise, not " + Quoted(value));
            // Stored in IniNameKey's form because Motion compares it exactly with "turn" and
            // "slide".
            object.motion = IniNameKey(value);
            return true;
        case Key::Axis:
            if (!Vector(name, value, kCoordinateRange, vector))
                return false;
            // Guards the division in normalized(). The limit is on the squared length, so vectors
            // shorter than about 0.000001 are refused too. An axis of 0 2 0 is stored as 0 1 0, so
            // its length has no effect on the motion.
            if (vector.length2() < 1e-12f)
                return Fail("axis must not be 0 0 0");
            object.axis = vector.normalized();
            return true;
        case Key::Centre:
            if (!Vector(name, value, kCoordinateRange, vector))
                return false;
            object.centre = vector;
            return true;
        case Key::Amplitude: return Number(name, value, kAmplitudeRange, object.amplitude);
        case Key::Period:
            if (!Number(name, value, kPeriodRange, number))
                return false;
            object.period = number;
            return true;
        case Key::Phase:
            if (!Number(name, value, kDegreesRange, number))
                return false;
            object.phaseDegrees = number;
            return true;
        case Key::Asleep: return YesOrNo(name, value, object.asleep);
        case Key::Fall:
            if (!Number(name, value, kCoordinateRange, number))
                return false;
            object.fall = number;
            return true;
        case Key::Needs:
            if (!Number(name, value, ValueRange{0.0f, static_cast<float>(kMaxMapObjects)}, number))
                return false;
            // Keeps FinishVolume's cast to an integer exact: 3 passes, 2.5 is refused.
            if (number != std::floor(number))
                return Fail("needs takes a whole number of pickups, not " + Quoted(value));
            object.needs = number;
            return true;
        case Key::Velocity: return Vector(name, value, kThrowRange, object.velocity);
        case Key::Destination:
            if (!Vector(name, value, kCoordinateRange, vector))
                return false;
            object.destination = vector;
            return true;
        case Key::Heading:
            if (!Number(name, value, kDegreesRange, number))
                return false;
            object.heading = number;
            return true;
        case Key::Text:
            // Measured in bytes after the comment has been cut off, so letters outside ASCII in
            // UTF-8 count more than once. An empty text is accepted.
            if (value.size() > kMaxMessageBytes)
                return Fail("text is at most " + std::to_string(kMaxMessageBytes) + " bytes, not " +
                            std::to_string(value.size()));
            object.text = std::string(value);
            return true;
        }
        return true;
    }

    // yes, true or 1; no, false or 0.
    bool YesOrNo(std::string_view name, std::string_view value, bool& answer)
    {
        // Anything that is neither yes nor no is an error rather than a no, and `answer` then
        // keeps its value.
        const bool yes = SameIniName(value, "yes") || SameIniName(value, "true") || value == "1";
        const bool no = SameIniName(value, "no") || SameIniName(value, "false") || value == "0";
        if (!yes && !no)
            return Fail(std::string(name) + " is yes or no, not " + Quoted(value));
        answer = yes;
        return true;
    }

    bool ReadShape(std::string_view value)
    {
        constexpr std::pair<std::string_view, ShapeType> kShapes[] = {
            {"box", ShapeType::Box}, {"sphere", ShapeType::Sphere},
            {"cylinder", ShapeType::Cylinder}, {"capsule", ShapeType::Capsule}};
        for (const auto& [name, shape] : kShapes) {
            if (SameIniName(value, name)) {
                pending->shape = shape;
                return true;
            }
        }
        return Fail("shape is box, sphere, cylinder or capsule, not " + Quoted(value));
    }

    // The collision shape's dimensions from `size`: box and cylinder half
    // extents (one number for all three), a sphere's radius, a capsule's
    // radius and height between its caps' centres.
    bool Dimensions(const PendingObject& object, btVector3& dimensions)
    {
        // Called when the section ends, with shape and size both final. If no size was given,
        // `dimensions` keeps what MapObject starts with.
        const auto& s = object.size;
        const size_t n = object.sizeCount;
        if (n == 0)
            return true; // the default: a cube's half extents
        // So "0.5" fits a sphere, box or cylinder, "0.5 1" fits a capsule alone, and "1 2 3" a box
        // or cylinder.
        const bool fits = object.shape == ShapeType::Sphere    ? n == 1
                          : object.shape == ShapeType::Capsule ? n == 2
                                                               : n == 1 || n == 3;
        if (!fits) {
            // Moves the reported line back to the size key. It is not restored on this path, as
            // the reading stops here.
            lineNumber = object.sizeLine;
            return Fail(object.shape == ShapeType::Sphere    ? "a sphere's size is its radius (1 number)"
                        : object.shape == ShapeType::Capsule ? "a capsule's size is its radius and height (2 numbers)"
                                                             : "a box's or cylinder's size is 1 or 3 half extents");
        }
        // The unused components are 0: a sphere of radius 2 gives (2, 0, 0), a capsule of "0.5 1"
        // gives (0.5, 1, 0), and a box of "2" gives (2, 2, 2).
        if (object.shape == ShapeType::Sphere)
            dimensions = btVector3(s[0], 0, 0);
        else if (object.shape == ShapeType::Capsule)
            dimensions = btVector3(s[0], s[1], 0);
        else
            dimensions = n == 1 ? btVector3(s[0], s[0], s[0]) : btVector3(s[0], s[1], s[2]);
        return true;
    }

    static btQuaternion Rotation(const btVector3& degrees)
    {
        const btVector3 radians = degrees * btScalar(std::numbers::pi / 180.0);
        btQuaternion rotation;
        // Bullet takes the angles in the order Z, Y, X, the reverse of the map's. The result turns
        // about X first, then Y, then Z, all about the fixed axes, so swapping arguments changes
        // any rotation about more than one axis.
        rotation.setEulerZYX(radians.z(), radians.y(), radians.x());
        return rotation;
    }

    // A volume's box (one half extent for all three sides, or three; a
    // pickup is small unless sized) and what its kind takes.
    bool FinishVolume(const PendingObject& p, VolumeKind kind)
    {
        CourseVolume volume;
        volume.kind = kind;
        volume.centre = p.position;
        // Two numbers are a capsule's form, and volumes are boxes; 0, 1 and 3 are handled below.
        // The limit of 3 was already applied when the key was read.
        if (p.sizeCount == 2) {
            lineNumber = p.sizeLine;
            return Fail("a volume's size is 1 or 3 half extents");
        }
        // Used when no size was given: a pickup is then 0.6 across and any other volume 2.
        const float half = kind == VolumeKind::Pickup ? kPickupHalfExtent : 1.0f;
        volume.halfExtents = p.sizeCount == 0   ? btVector3(half, half, half)
                             : p.sizeCount == 1 ? btVector3(p.size[0], p.size[0], p.size[0])
                                                : btVector3(p.size[0], p.size[1], p.size[2]);
        volume.colour = p.colour;
        volume.needs = static_cast<int32_t>(p.needs);
        // One field with two meanings, chosen by kind: the throw velocity of a jump pad, or the
        // destination of a teleporter, which WarnOfBuriedTeleports reads back. For other kinds it
        // is zero.
        volume.vector = kind == VolumeKind::JumpPad ? p.velocity : p.destination.value_or(btVector3(0, 0, 0));
        volume.heading = p.heading;
        volume.text = p.text;
        // Has to be an error, because the zero put in for an absent destination would look like a
        // real one. The line reported is that of the section's header.
        if (kind == VolumeKind::Teleport && !p.destination) {
            lineNumber = p.line;
            return Fail("a [teleport] needs a destination");
        }
        volumes.push_back(volume);
        return true;
    }

    bool Finish()
    {
        // p refers into `pending`, so each pending.reset() below must come after the last use of
        // p.
        const PendingObject& p = *pending;
        // FinishVolume, Dimensions and Motion may move lineNumber back for their errors; the saved
        // value is put back before reading goes on.
        const size_t endLine = lineNumber;
        // The world and the volumes leave here without adding a MapObject. For [world] no row of
        // kVolumeSections matches, so `finished` stays true and only the fall height is kept.
        if ((Bit(p.section) & (kVolumes | Bit(Section::World))) != 0) {
            bool finished = true;
            if (p.section == Section::World)
                fall = p.fall;
            for (const auto& [section, kind] : kVolumeSections)
                if (section == p.section)
                    finished = FinishVolume(p, kind);
            lineNumber = endLine;
            pending.reset();
            return finished;
        }
        MapObject object;
        switch (p.section) {
        case Section::Player: object = PlayerObject(p.position); break;
        case Section::Ground: object = GroundObject(p.height); break;
        case Section::Static:
        case Section::Platform:
        case Section::Dynamic:
            object.kind = p.section == Section::Static     ? EntityKind::Wall
                          : p.section == Section::Platform ? EntityKind::Platform
                                                           : EntityKind::Cube;
            object.shape = p.shape;
            if (!Dimensions(p, object.dimensions))
                return false;
            // Mass is a key of [dynamic] alone; platforms and static objects get 0, and a dynamic
            // object without the key gets 10.
            object.mass = p.section == Section::Dynamic ? p.mass.value_or(kDefaultMass) : 0.0f;
            object.start = btTransform(Rotation(p.degrees), p.position);
            object.colour = p.colour;
            object.startsAsleep = p.asleep;
            // Dimensions and Motion both run before the push below, so an object that fails either
            // is never added.
            if (p.section == Section::Platform && !Motion(p, object.motion))
                return false;
            break;
        default: // [world] and the volumes, finished above
            break;
        }
        lineNumber = endLine;
        objects.push_back(object);
        pending.reset();
        return true;
    }

    bool Motion(const PendingObject& p, PlatformMotion& motion)
    {
        if (!p.motion) {
            // Points at the section's header, since there is no motion line to point at.
            lineNumber = p.line;
            return Fail("a [platform] needs motion = turn, slide or rise");
        }
        const bool turn = *p.motion == "turn";
        const bool slide = *p.motion == "slide";
        // Rise is a slide whose default axis is Y instead of X, so it needs no kind of its own. An
        // axis given in the map overrides the default, so a rise with axis 1 0 0 moves along X.
        motion.kind = turn ? MotionKind::Turn : MotionKind::Slide;
        motion.axis = p.axis.value_or(slide ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
        // Without a centre, the platform's own position is used.
        motion.centre = p.centre.value_or(p.position);
        motion.amplitude = p.amplitude;
        motion.period = p.period;
        motion.phase = PhaseFromDegrees(p.phaseDegrees);
        return true;
    }

    // A teleporter whose destination puts the player inside an object: the
    // physics would push it out, or hold it stuck.
    void WarnOfBuriedTeleports()
    {
        // The two vectors grow together, so an index into `probes` also finds its teleporter. The
        // pointers into `volumes` hold because nothing is added or moved until Complete moves the
        // vector out afterwards.
        std::vector<CrowdBounds> probes;
        std::vector<const CourseVolume*> teleports;
        for (const CourseVolume& volume : volumes) {
            if (volume.kind != VolumeKind::Teleport)
                continue;
            // The probe is the player's own starting bounds placed at the destination, so the test
            // uses the same size as the player object.
            CrowdBounds probe = StartBoundsOf(PlayerObject(volume.vector));
            probe.role = CrowdRole::Probe;
            probes.push_back(probe);
            teleports.push_back(&volume);
        }
        if (probes.empty())
            return;
        for (const uint32_t buried : ProbesInsideObjects(objects, probes)) {
            const btVector3& to = teleports[buried]->vector;
            char where[96];
            std::snprintf(where, sizeof where, "%g %g %g", to.x(), to.y(), to.z());
            // Written straight to the list and not through Warn, so these neither count towards
            // kMaxMapWarnings nor carry a line number, which by now would be that of the last
            // line.
            warnings.push_back(file + ": a [teleport] to " + where + " puts the player inside an object");
        }
    }

    bool Complete(WorldMap& map)
    {
        // Checks what can be judged only on the whole map, and leaves `map` untouched until every
        // refusal has been passed.
        size_t players = 0;
        for (const MapObject& object : objects)
            players += object.kind == EntityKind::Player ? 1 : 0;
        if (players != 1)
            return FailFile(players == 0 ? "no [player]" : "more than one [player]");
        // CrowdingRefusal answers with the reason, and an empty string means the objects are
        // accepted.
        if (const std::string crowded = CrowdingRefusal(objects); !crowded.empty())
            return FailFile(crowded);
        const auto pickups = std::count_if(volumes.begin(), volumes.end(),
                                           [](const CourseVolume& v) { return v.kind == VolumeKind::Pickup; });
        // Done once all sections are read, so a goal may stand before its pickups in the file.
        // With 3 pickups, needs = 5 is refused, while 3, 0 or no needs at all pass.
        for (const CourseVolume& volume : volumes)
            if (volume.kind == VolumeKind::Goal && volume.needs > pickups)
                return FailFile("a [goal] needs " + std::to_string(volume.needs) + " pickups; the map has " +
                                std::to_string(pickups));
        // Runs after the refusals, so a map refused here gets no teleporter warnings, and before
        // the moves below, which empty both vectors.
        WarnOfBuriedTeleports();
        map.objects = std::move(objects);
        map.volumes = std::move(volumes);
        map.fall = fall;
        return true;
    }

    // References to the caller's strings: both must outlive the reader.
    const std::string& file;
    std::vector<std::string>& warnings;
    std::vector<MapObject> objects;
    std::vector<CourseVolume> volumes;
    std::optional<float> fall;
    bool worldSeen = false;
    // Empty before the first header and after each Finish that succeeds; ReadKey uses that to
    // refuse a key outside any section.
    std::optional<PendingObject> pending;
    // Counted from 1, as it rises before the line is read, and used in every message that names a
    // line.
    size_t lineNumber = 0;
    std::string error;
    size_t warningsGiven = 0;
    size_t warningsLeftOut = 0;
};

} // namespace

bool ParseMap(std::string_view text, const std::string& file, WorldMap& map, std::vector<std::string>& warnings,
              std::string& error)
{
    MapReader reader(file, warnings);
    // The map is read into a local one, so on failure the caller's `map` keeps its contents.
    // `error` is written on failure alone, while warnings are added to the list either way.
    WorldMap read;
    const bool readWhole = reader.Read(text, read);
    // Comes before the early return, so a refused map also reports how many warnings were held
    // back.
    reader.SayWarningsLeftOut();
    if (!readWhole) {
        error = reader.Error();
        return false;
    }
    map.objects = std::move(read.objects);
    map.volumes = std::move(read.volumes);
    map.fall = read.fall;
    return true;
}
