// SaveFile: the save's bytes written and read field by field, every value
// checked against its range on the way in.
#include "maps/SaveFile.h"

#include "core/ByteStream.h"
#include "maps/MapFile.h"
#include "maps/MapLimits.h"
#include "world/Crowding.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// Encodes a SavedWorld as magic, version, world, course and check sum, and decodes such bytes
// back. Nothing in the stream names a field, so the reading code must take fields in the order and
// width the Put functions wrote them. Reading goes through a SaveReader, which notes a bad value
// and carries on; ReadWorld and ReadCourse turn that into an error at their end. ParseSave fills a
// local world and hands it over only when every check has passed. PutObject, PutMotion and
// PutVolume also feed MapHash, so a change to their layout changes map hashes as well as the
// format.
constexpr char kMagic[8] = {'V', 'E', 'L', 'T', 'S', 'A', 'V', 'E'};
// Must stay below 256, because the name's length is stored in one byte.
constexpr size_t kMaxNameLength = 64;
constexpr size_t kHashBytes = 8;
constexpr float kMaxSpeed = 1e6f;       // m/s or rad/s
// The fastest the world turns anything in one fixed step (Bullet's own limit
// on a step's turn): a player handed more by its ground turns NaN.
constexpr float kMaxSpin = 0.5f * SIMD_HALF_PI / kFixedSubStep;
constexpr float kBasisTolerance = 1e-3f; // a rotation's rows stay unit length and square
// The top of a platform clock's range: ReadMotion takes 0 to one full turn in radians, both ends
// included.
constexpr double kTurn = 2.0 * std::numbers::pi;

// ---- writing ----------------------------------------------------------------

void PutVector(std::string& out, const btVector3& v)
{
    for (int i = 0; i < 3; ++i)
        PutFloat(out, v[i]);
}

// Twelve floats, the basis row by row and then the origin; SaveReader::Transform rebuilds the rows
// in this order.
void PutTransform(std::string& out, const btTransform& t)
{
    for (int row = 0; row < 3; ++row)
        PutVector(out, t.getBasis()[row]);
    PutVector(out, t.getOrigin());
}

// The layout has no optional part, so a body always takes the same room: 36 floats of transforms,
// 12 of velocities, the state, the timer and 6 of bounds, 56 values in all. ReadBody mirrors it
// line for line.
void PutBody(std::string& out, const BodyState& b)
{
    for (const btTransform* t : {&b.transform, &b.interpolation, &b.shown})
        PutTransform(out, *t);
    for (const btVector3* v : {&b.linearVelocity, &b.angularVelocity, &b.interpolationLinearVelocity,
                               &b.interpolationAngularVelocity})
        PutVector(out, *v);
    PutI32(out, b.activationState);
    PutFloat(out, b.deactivationTime);
    PutVector(out, b.boundsMin);
    PutVector(out, b.boundsMax);
}

// A colour a map may leave out: its flag, then its channels (0 when none).
void PutColour(std::string& out, const std::optional<Rgba>& given)
{
    PutBool(out, given.has_value());
    const Rgba colour = given.value_or(Rgba{});
    for (float channel : {colour.r, colour.g, colour.b, colour.a})
        PutFloat(out, channel);
}

// What the object is and where it starts.
void PutObject(std::string& out, const MapObject& o)
{
    PutU8(out, static_cast<uint8_t>(o.kind));
    PutU8(out, static_cast<uint8_t>(o.shape));
    PutVector(out, o.dimensions);
    PutFloat(out, o.mass);
    PutColour(out, o.colour);
    PutBool(out, o.startsAsleep);
    PutTransform(out, o.start);
}

// The kind is written but does not shorten the record: a motion's unused fields are stored too,
// and ReadMotion checks them like the rest.
void PutMotion(std::string& out, const PlatformMotion& m)
{
    PutU8(out, static_cast<uint8_t>(m.kind));
    PutVector(out, m.axis);
    PutVector(out, m.centre);
    PutFloat(out, m.amplitude);
    PutDouble(out, m.period);
    PutDouble(out, m.phase);
}

void PutEntity(std::string& out, const SavedEntity& e)
{
    PutObject(out, e.object);
    PutBody(out, e.body);
    // Only a platform carries a motion and a clock. ReadWorld decides by the same test on the
    // kind, which PutObject has already written, so both sides must change together.
    if (e.object.kind != EntityKind::Platform)
        return;
    PutMotion(out, e.object.motion);
    PutDouble(out, e.platformClock);
}

void PutVolume(std::string& out, const CourseVolume& v)
{
    PutU8(out, static_cast<uint8_t>(v.kind));
    PutVector(out, v.centre);
    PutVector(out, v.halfExtents);
    PutColour(out, v.colour);
    PutVector(out, v.vector);
    PutBool(out, v.heading.has_value());
    // Written as 0 when there is no heading, so the fields after it keep their place; the flag
    // before it tells "none" from a heading of 0 degrees.
    PutFloat(out, v.heading.value_or(0.0f));
    PutI32(out, v.needs);
    // One byte of length: the text must be no longer than kMaxMessageBytes, and empty for every
    // kind but Message, or ReadVolume refuses the save.
    PutU8(out, static_cast<uint8_t>(v.text.size()));
    out += v.text;
}

// The list must be strictly ascending, since ReadIndices refuses one that is unsorted or holds a
// duplicate.
void PutIndices(std::string& out, const std::vector<uint32_t>& indices)
{
    PutU32(out, static_cast<uint32_t>(indices.size()));
    for (const uint32_t index : indices)
        PutU32(out, index);
}

// The course and how far the run has come, as ReadCourse reads them.
void PutCourse(std::string& out, const SavedWorld& save)
{
    PutFloat(out, save.fallHeight);
    PutU32(out, static_cast<uint32_t>(save.volumes.size()));
    for (const CourseVolume& volume : save.volumes)
        PutVolume(out, volume);
    PutI32(out, save.checkpoint);
    PutIndices(out, save.taken);
    PutIndices(out, save.inside);
    PutDouble(out, save.runSeconds);
    PutBool(out, save.finished);
    PutBool(out, save.throwPending.has_value());
    PutVector(out, save.throwPending.value_or(btVector3(0, 0, 0)));
    // May be true only together with a pending throw; ReadCourse refuses the flag on its own.
    PutBool(out, save.throwGiven);
}

void PutSmoother(std::string& out, const Smoother& s)
{
    for (float value : {s.current.x, s.current.y, s.current.z, s.target.x, s.target.y, s.target.z})
        PutFloat(out, value);
    PutDouble(out, s.k);
}

// Player first, then camera, each led by its flags. The spin's x and z must be 0 here, because
// ReadRecords accepts no other value for them.
void PutRecords(std::string& out, const Player& p, const Camera& c)
{
    PutBool(out, p.controlEnabled);
    PutBool(out, p.inAir);
    for (float value : {p.walkSpeed, p.jumpSpeed, p.groundVelocity.x, p.groundVelocity.y, p.groundVelocity.z,
                        p.groundSpin.x, p.groundSpin.y, p.groundSpin.z})
        PutFloat(out, value);
    PutBool(out, c.controlEnabled);
    PutSmoother(out, c.eyeSmoother);
    PutSmoother(out, c.lookAtSmoother);
    for (float value : {c.yaw, c.zoom, c.fovFactor, c.azimuth, c.polar})
        PutFloat(out, value);
}

// ---- reading ----------------------------------------------------------------

// Reads values and remembers whether every one was in its range.
struct SaveReader {
    ByteReader in;
    bool valid = true;

    // Sticky: once false, `valid` stays false whatever is read later, so callers can read a whole
    // record and test once at the end.
    void Check(bool condition) { valid = valid && condition; }
    // Returns the value even when it is out of range, neither clamped nor replaced. Nothing read
    // this way may be used as an index or a size until `valid` or an explicit test has confirmed
    // it. NaN and infinities fail in every range.
    float Float(float low, float high)
    {
        const float value = in.Float();
        Check(std::isfinite(value) && value >= low && value <= high);
        return value;
    }
    double Double(double low, double high)
    {
        const double value = in.Double();
        Check(std::isfinite(value) && value >= low && value <= high);
        return value;
    }
    // A value a map gives, within its range there.
    float Float(ValueRange range) { return Float(range.low, range.high); }
    // x and y are read in their own statements so that the three reads happen in file order; as
    // arguments of an ordinary call their order would be unspecified.
    btVector3 Vector(ValueRange range)
    {
        const float x = Float(range), y = Float(range);
        return {x, y, Float(range)};
    }
    // Only 0 and 1 pass. Another byte reads as false and marks the save invalid, so a shifted or
    // damaged stream is not taken for a flag.
    bool Bool()
    {
        const uint8_t byte = in.U8();
        Check(byte <= 1);
        return byte == 1;
    }
    btVector3 Vector(float limit)
    {
        const float x = Float(-limit, limit), y = Float(-limit, limit);
        return {x, y, Float(-limit, limit)};
    }
    // The tolerance applies to the squared length, so lengths from about 0.9995 to 1.0005 pass.
    // The limit on each component is wider than 1 by the same tolerance, so rounding just past 1
    // along an axis is not refused.
    btVector3 UnitVector()
    {
        const btVector3 v = Vector(1.0f + kBasisTolerance);
        Check(std::abs(v.length2() - 1.0f) < kBasisTolerance);
        return v;
    }
    // A rotation and an origin within `place`.
    btTransform Transform(ValueRange place)
    {
        btMatrix3x3 basis;
        for (int row = 0; row < 3; ++row)
            basis[row] = UnitVector();
        // Compares the row pairs 0-1, 0-2 and 1-2. For unit rows the dot product is the cosine of
        // the angle between them, so 0.001 allows about 0.06 degrees away from square.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                Check(std::abs(basis[a].dot(basis[b])) < kBasisTolerance);
        return btTransform(basis, Vector(place));
    }
    Float3 Float3Value(float limit)
    {
        const float x = Float(-limit, limit), y = Float(-limit, limit);
        return {x, y, Float(-limit, limit)};
    }
};

std::optional<Rgba> ReadColour(SaveReader& r)
{
    // The channels are consumed and range-checked even when the flag is false, because PutColour
    // writes them in both cases.
    const bool coloured = r.Bool();
    Rgba colour;
    for (float* channel : {&colour.r, &colour.g, &colour.b, &colour.a})
        *channel = r.Float(kColourRange);
    return coloured ? std::optional<Rgba>(colour) : std::nullopt;
}

BodyState ReadBody(SaveReader& r)
{
    BodyState b;
    b.transform = r.Transform(kStandingRange);
    b.interpolation = r.Transform(kStandingRange);
    b.shown = r.Transform(kStandingRange);
    b.linearVelocity = r.Vector(kMaxSpeed);
    b.angularVelocity = r.Vector(kMaxSpeed);
    b.interpolationLinearVelocity = r.Vector(kMaxSpeed);
    b.interpolationAngularVelocity = r.Vector(kMaxSpeed);
    b.activationState = r.in.I32();
    // Bullet numbers its activation states from ACTIVE_TAG (1) to DISABLE_SIMULATION (5); 0 or 6
    // is refused.
    r.Check(b.activationState >= ACTIVE_TAG && b.activationState <= DISABLE_SIMULATION);
    b.deactivationTime = r.Float(0.0f, 1e9f);
    // A plane's bounds reach Bullet's "large float" (1e18) on every side.
    const float limit = std::numeric_limits<float>::max();
    b.boundsMin = r.Vector(limit);
    b.boundsMax = r.Vector(limit);
    // Bounds may be flat (minimum equal to maximum) but not inverted on any axis.
    for (int i = 0; i < 3; ++i)
        r.Check(b.boundsMin[i] <= b.boundsMax[i]);
    return b;
}

// Compares with each kind by name instead of testing against a highest value, so it does not
// depend on how the enum is numbered. A new EntityKind has to be added here before saves holding
// it can load.
bool KnownKind(uint8_t kind)
{
    for (EntityKind known : {EntityKind::Ground, EntityKind::Wall, EntityKind::Platform, EntityKind::Cube,
                             EntityKind::Player})
        if (kind == static_cast<uint8_t>(known))
            return true;
    return false;
}

// What the entity is: a plane only as the ground, a mass for what moves and
// none for what does not.
void ReadObject(SaveReader& r, MapObject& o)
{
    const uint8_t kind = r.in.U8();
    const uint8_t shape = r.in.U8();
    // Capsule is the upper bound for shapes, so a shape numbered after it is refused until this
    // test changes. The casts below run even for a refused byte; the entity is then dropped with
    // the whole save.
    r.Check(KnownKind(kind) && shape <= static_cast<uint8_t>(ShapeType::Capsule));
    o.kind = static_cast<EntityKind>(kind);
    o.shape = static_cast<ShapeType>(shape);
    // Holds both ways: a plane that is not the ground and a ground that is not a plane are both
    // refused.
    r.Check((o.shape == ShapeType::Plane) == (o.kind == EntityKind::Ground));
    if (o.shape == ShapeType::Plane) {
        // A plane's dimensions are a direction of unit length, not half extents, so the size range
        // does not apply.
        o.dimensions = r.UnitVector();
    } else {
        // A sphere's and a capsule's unused dimensions are 0.
        o.dimensions = r.Vector(ValueRange{0.0f, kHalfExtentRange.high});
        // Only x has to reach the smallest half extent, as y and z may be unused; a box with a y
        // of 0 therefore passes here.
        r.Check(o.dimensions.x() >= kHalfExtentRange.low);
    }
    o.mass = r.Float(0.0f, kMassRange.high);
    const bool moves = o.kind == EntityKind::Cube || o.kind == EntityKind::Player;
    // The read above lets 0 through for still objects, so the lower limit is applied here. A cube
    // of 0.0005 kg passes the first test and fails this one; a wall of 5 kg fails as well.
    r.Check(moves ? kMassRange.Holds(o.mass) : o.mass == 0.0f);
    o.colour = ReadColour(r);
    o.startsAsleep = r.Bool();
    r.Check(!o.startsAsleep || o.kind == EntityKind::Cube);
    o.start = r.Transform(kStandingRange);
}

// A still body of the map (the ground, a wall) stands where it started and
// does not move.
bool StandsStill(const SavedEntity& e)
{
    const BodyState& b = e.body;
    const btVector3 zero(0, 0, 0);
    // The comparison is exact, without tolerance: a wall moved by the smallest float step, or
    // given any velocity, makes the save invalid. The shown transform and the bounds are not
    // compared.
    return b.transform == e.object.start && b.interpolation == e.object.start && b.linearVelocity == zero &&
           b.angularVelocity == zero && b.interpolationLinearVelocity == zero && b.interpolationAngularVelocity == zero;
}

void ReadMotion(SaveReader& r, SavedEntity& e)
{
    PlatformMotion& m = e.object.motion;
    const uint8_t kind = r.in.U8();
    r.Check(kind <= static_cast<uint8_t>(MotionKind::Slide));
    m.kind = static_cast<MotionKind>(kind);
    m.axis = r.UnitVector();
    m.centre = r.Vector(kCoordinateRange);
    m.amplitude = r.Float(kAmplitudeRange);
    m.period = r.Double(kPeriodRange.low, kPeriodRange.high);
    // 360000 degrees either way is 1000 turns, about 6283.19 radians.
    m.phase = r.Double(-kMaxPhase, kMaxPhase);
    e.platformClock = r.Double(0.0, kTurn);
}

// The two points only have to be finite, as the limit is the largest float; `k` must lie from 0 to
// 1.
Smoother ReadSmoother(SaveReader& r)
{
    Smoother s;
    const float limit = std::numeric_limits<float>::max();
    s.current = r.Float3Value(limit);
    s.target = r.Float3Value(limit);
    s.k = r.Double(0.0, 1.0);
    return s;
}

void ReadRecords(SaveReader& r, Player& p, Camera& c)
{
    p.controlEnabled = r.Bool();
    p.inAir = r.Bool();
    p.walkSpeed = r.Float(0.0f, 1000.0f);
    p.jumpSpeed = r.Float(0.0f, 1000.0f);
    // The spin after this is read inside braces, whose elements are evaluated from left to right,
    // so x, y and z come in file order. Its x and z use the range 0 to 0, which accepts nothing
    // but zero.
    p.groundVelocity = r.Float3Value(kMaxSpeed);
    // The ground turns about the vertical only.
    p.groundSpin = {r.Float(0.0f, 0.0f), r.Float(-kMaxSpin, kMaxSpin), r.Float(0.0f, 0.0f)};
    c.controlEnabled = r.Bool();
    c.eyeSmoother = ReadSmoother(r);
    c.lookAtSmoother = ReadSmoother(r);
    // Pi is taken as a float, the type the angles are stored in, so a polar angle of exactly that
    // float still passes.
    const float pi = std::numbers::pi_v<float>;
    c.yaw = r.Float(-1e6f, 1e6f);
    c.zoom = r.Float(0.0f, 1e6f);
    c.fovFactor = r.Float(0.0f, 4.0f);
    c.azimuth = r.Float(-2 * pi, 2 * pi);
    c.polar = r.Float(0.0f, pi);
}

bool ReadName(SaveReader& r, std::string& name)
{
    const uint8_t length = r.in.U8();
    const uint8_t* text = nullptr;
    // An empty or overlong name fails without a read past the end, leaving `in.ok` true; ReadWorld
    // uses that to tell a bad name from a truncated file.
    if (length == 0 || length > kMaxNameLength || !r.in.Take(length, text))
        return false;
    name.assign(reinterpret_cast<const char*>(text), length);
    // Without slashes, dots or colons, a name put through MapFilePath gives a file directly under
    // Maps/.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Reads the part of the save that every version has. A wrong name or count stops at once, since
// the sizes of what follows depend on them; other bad values are collected in the reader and
// reported at the end.
bool ReadWorld(SaveReader& r, SavedWorld& save, std::string& error)
{
    if (!ReadName(r, save.mapName)) {
        error = r.in.ok ? "a map name that names no map" : "the file ends early (truncated)";
        return false;
    }
    save.mapEntities = r.in.U32();
    const uint32_t count = r.in.U32();
    if (!r.in.ok) {
        error = "the file ends early (truncated)";
        return false;
    }
    // Tested before the resize, so a damaged count of 4,000,000,000 is refused instead of
    // allocated. It also guarantees that mapEntities never exceeds the number of entities, which
    // the player count below and DefaultFallHeight rely on.
    if (count > kMaxMapObjects || save.mapEntities > count) {
        error = "an entity count out of range (at most " + std::to_string(kMaxMapObjects) + ")";
        return false;
    }
    save.entities.resize(count);
    for (SavedEntity& entity : save.entities) {
        ReadObject(r, entity.object);
        entity.body = ReadBody(r);
        if (entity.object.kind == EntityKind::Platform)
            ReadMotion(r, entity);
        if (entity.object.kind == EntityKind::Ground || entity.object.kind == EntityKind::Wall)
            r.Check(StandsStill(entity));
        // Stops at the first short read; otherwise a small file claiming many entities would run
        // through all of them with nothing left to read.
        if (!r.in.ok)
            break;
    }
    save.cameraSphere = ReadBody(r);
    ReadRecords(r, save.player, save.camera);
    save.cameraTarget = r.in.I32();
    // The sign is tested first, because a negative target cast to size_t would become a huge
    // index. A save without entities always fails here.
    r.Check(save.cameraTarget >= 0 && static_cast<size_t>(save.cameraTarget) < save.entities.size()); // one of them
    save.spawnedEntities = r.in.U32();
    r.Check(save.spawnedEntities <= kSpawnBudget);
    save.carriedTime = r.Float(0.0f, kFixedSubStep);
    const auto players = std::count_if(save.entities.begin(), save.entities.begin() + static_cast<long>(save.mapEntities),
                                       [](const SavedEntity& e) { return e.object.kind == EntityKind::Player; });
    const auto allPlayers = std::count_if(save.entities.begin(), save.entities.end(),
                                          [](const SavedEntity& e) { return e.object.kind == EntityKind::Player; });
    // Both counts must be 1: there is exactly one player, and it is among the map's own entities,
    // which come first, not among those after them.
    r.Check(players == 1 && allPlayers == 1);
    // Truncation is reported ahead of a bad value, since a short read can itself cause range
    // failures.
    if (!r.in.ok)
        error = "the file ends early (truncated)";
    else if (!r.valid)
        error = "a value out of its range";
    return r.in.ok && r.valid;
}

// A version 1 save's fall height: its map's default.
float DefaultFallHeight(const SavedWorld& save)
{
    WorldMap map;
    map.objects.reserve(save.mapEntities);
    // Takes only the map's own entities, so whatever joined the world later does not shift the
    // default.
    for (size_t i = 0; i < save.mapEntities; ++i)
        map.objects.push_back(save.entities[i].object);
    return FallHeightOf(map);
}

// Indices into the volumes, ascending, each passing `fits`.
std::vector<uint32_t> ReadIndices(SaveReader& r, size_t volumes, const std::function<bool(uint32_t)>& fits)
{
    const uint32_t count = r.in.U32();
    r.Check(count <= volumes);
    std::vector<uint32_t> indices;
    // Stops at the first failure of any kind. With 3 volumes, a count of 4 already makes the save
    // invalid and the loop never starts, so a huge count costs nothing.
    for (uint32_t i = 0; r.in.ok && r.valid && i < count; ++i) {
        const uint32_t index = r.in.U32();
        // The order of the tests matters: `fits` may index the volumes, so it runs only when the
        // index is below their number. Strictly ascending order also rules out duplicates.
        r.Check(index < volumes && (indices.empty() || index > indices.back()) && fits(index));
        indices.push_back(index);
    }
    return indices;
}

void ReadVolume(SaveReader& r, CourseVolume& volume)
{
    const uint8_t kind = r.in.U8();
    r.Check(kind <= kLastVolumeKind);
    volume.kind = static_cast<VolumeKind>(kind);
    volume.centre = r.Vector(kCoordinateRange);
    volume.halfExtents = r.Vector(kHalfExtentRange);
    volume.colour = ReadColour(r);
    // The same three floats are a throw or a place depending on the kind, so the kind has to be
    // read first: 5000 passes as a coordinate but not as a jump pad's throw.
    volume.vector = r.Vector(volume.kind == VolumeKind::JumpPad ? kThrowRange : kCoordinateRange);
    const bool headed = r.Bool();
    const float heading = r.Float(kDegreesRange);
    if (headed)
        volume.heading = heading;
    volume.needs = r.in.I32();
    const uint8_t length = r.in.U8();
    const uint8_t* text = nullptr;
    // Only a Message volume may carry text. The bytes are taken just when everything so far was
    // valid; otherwise the text stays empty and the save is refused anyway.
    r.Check(length <= kMaxMessageBytes && (length == 0 || volume.kind == VolumeKind::Message));
    if (r.valid && r.in.Take(length, text))
        volume.text.assign(reinterpret_cast<const char*>(text), length);
}

// The course after the world: its fall height, volumes (with the map's
// objects, no more than a map holds) and how far the run has come.
bool ReadCourse(SaveReader& r, SavedWorld& save, std::string& error)
{
    save.fallHeight = r.Float(kStandingRange);
    const uint32_t count = r.in.U32();
    // Entities and volumes share one limit. If it were 100, a world of 30 entities could hold 70
    // volumes and no more. The std::min keeps the unsigned subtraction from wrapping below zero.
    if (r.in.ok && count > kMaxMapObjects - std::min(kMaxMapObjects, save.entities.size())) {
        error = "a volume count out of range";
        return false;
    }
    save.volumes.resize(r.in.ok ? count : 0);
    for (CourseVolume& volume : save.volumes) {
        ReadVolume(r, volume);
        if (!r.in.ok)
            break;
    }
    const auto counted = [&](VolumeKind kind) {
        return std::count_if(save.volumes.begin(), save.volumes.end(), [kind](const CourseVolume& v) { return v.kind == kind; });
    };
    const auto pickups = counted(VolumeKind::Pickup);
    // Waits until all volumes are read, because `needs` is limited by the number of pickups, which
    // may come later in the list. With 3 pickups, -1 to 3 pass.
    for (const CourseVolume& volume : save.volumes)
        r.Check(volume.needs >= -1 && volume.needs <= pickups);
    save.checkpoint = r.in.I32();
    // Counts up to the number of checkpoint volumes, so 0 is valid even on a course that has none.
    r.Check(save.checkpoint >= 0 && save.checkpoint <= counted(VolumeKind::Checkpoint));
    save.taken = ReadIndices(r, save.volumes.size(), [&](uint32_t i) { return save.volumes[i].kind == VolumeKind::Pickup; });
    save.inside = ReadIndices(r, save.volumes.size(), [](uint32_t) { return true; });
    save.runSeconds = r.Double(0.0, 1e9);
    save.finished = r.Bool();
    const bool thrown = r.Bool();
    // Read whether or not a throw is pending, as PutCourse writes zeros in its place.
    const btVector3 throwVelocity = r.Vector(kThrowRange);
    if (thrown)
        save.throwPending = throwVelocity;
    save.throwGiven = r.Bool();
    r.Check(thrown || !save.throwGiven);
    if (!r.in.ok)
        error = "the file ends early (truncated)";
    else if (!r.valid)
        error = "a value out of its range";
    return r.in.ok && r.valid;
}

// What the world costs to build where its objects start and then to hold
// where they stand: each within the broadphase's caps.
std::string CrowdingOf(const SavedWorld& save)
{
    std::vector<MapObject> starts;
    std::vector<CrowdBounds> standing;
    starts.reserve(save.entities.size());
    standing.reserve(save.entities.size());
    for (const SavedEntity& e : save.entities) {
        starts.push_back(e.object);
        standing.push_back({e.body.boundsMin, e.body.boundsMax, CrowdRoleOf(e.object.kind)});
    }
    std::string refusal = CrowdingRefusal(starts);
    if (refusal.empty())
        refusal = CrowdingRefusal(std::move(standing));
    return refusal;
}

} // namespace

std::string EncodeSave(const SavedWorld& save)
{
    // An entity takes at most kEntityBytes: one allocation for the whole file.
    constexpr size_t kEntityBytes = 512;
    std::string out;
    out.reserve((save.entities.size() + 1) * kEntityBytes);
    out.append(kMagic, sizeof kMagic);
    PutU32(out, kSaveVersion);
    PutU8(out, static_cast<uint8_t>(save.mapName.size()));
    out += save.mapName;
    PutU32(out, static_cast<uint32_t>(save.mapEntities));
    PutU32(out, static_cast<uint32_t>(save.entities.size()));
    for (const SavedEntity& entity : save.entities)
        PutEntity(out, entity);
    PutBody(out, save.cameraSphere);
    PutRecords(out, save.player, save.camera);
    PutI32(out, save.cameraTarget);
    PutU32(out, save.spawnedEntities);
    PutFloat(out, save.carriedTime);
    PutCourse(out, save);
    // The sum covers everything written so far, magic and version included. It is computed before
    // PutU64 appends to `out`, so the span is no longer in use if the string reallocates.
    PutU64(out, SaveCheckSum({reinterpret_cast<const uint8_t*>(out.data()), out.size()}));
    return out;
}

bool ParseSave(std::span<const uint8_t> bytes, SavedWorld& save, std::string& error)
{
    if (bytes.size() > kMaxSaveFileBytes) {
        error = "the file is larger than a save can be";
        return false;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a save file";
        return false;
    }
    // At least 16 bytes are needed, 8 of magic and 8 of check sum; with fewer, the length passed
    // to subspan below would wrap around.
    if (bytes.size() < sizeof kMagic + kHashBytes) {
        error = "the file ends early (truncated)";
        return false;
    }
    // The fields between the magic and the check sum.
    SaveReader r{ByteReader{bytes.subspan(sizeof kMagic, bytes.size() - sizeof kMagic - kHashBytes)}};
    const uint32_t version = r.in.U32();
    // A short read is not judged as a version here; ReadWorld reports it as truncation.
    if (r.in.ok && (version < kFirstSaveVersion || version > kSaveVersion)) {
        error = "save version " + std::to_string(version) + ", this build reads versions " +
                std::to_string(kFirstSaveVersion) + " to " + std::to_string(kSaveVersion);
        return false;
    }
    SavedWorld read;
    // The first version ends after the world, so its course is not read and the volumes stay
    // empty.
    if (!ReadWorld(r, read, error) || (version > kFirstSaveVersion && !ReadCourse(r, read, error)))
        return false;
    if (version == kFirstSaveVersion)
        read.fallHeight = DefaultFallHeight(read);
    // Leftover bytes mean that the counts and the file's length disagree, even if every value read
    // was in range.
    if (!r.in.AtEnd()) {
        error = "bytes past the end of the save";
        return false;
    }
    ByteReader hash{bytes.last(kHashBytes)};
    // Comes after the fields, so a file of another version or with a bad value gets that more
    // precise message. This catches damage that leaves every value within its range.
    if (hash.U64() != SaveCheckSum(bytes.first(bytes.size() - kHashBytes))) {
        error = "the file is damaged (its check sum does not match)";
        return false;
    }
    // Also clears `error` on success, since a world that fits gives an empty refusal.
    error = CrowdingOf(read);
    if (!error.empty())
        return false;
    save = std::move(read);
    return true;
}

// Hashes what defines the map: objects, platform motions, volumes and fall height, in order, so
// swapping two objects changes the result. The map's name is left out, so a renamed copy hashes
// the same.
uint64_t MapHash(const WorldMap& map)
{
    std::string bytes;
    for (const MapObject& object : map.objects) {
        PutObject(bytes, object);
        if (object.kind == EntityKind::Platform)
            PutMotion(bytes, object.motion);
    }
    for (const CourseVolume& volume : map.volumes)
        PutVolume(bytes, volume);
    // Uses the resolved height, so a map that states the default value hashes like one that leaves
    // it out.
    PutFloat(bytes, FallHeightOf(map));
    return SaveCheckSum({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// This is 64-bit FNV-1a: each byte is mixed in by xor before the multiplication, which wraps
// modulo 2^64 by the rules of unsigned arithmetic. Empty input returns the starting constant.
// Changing either constant would make existing saves fail their check.
uint64_t SaveCheckSum(std::span<const uint8_t> bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}
