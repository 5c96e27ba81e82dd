// SpawnCommand: a spawn line's words checked and the objects made.
#include "world/SpawnCommand.h"

#include "core/CommandRegistry.h"
#include "world/Entity.h"
#include "world/SpawnRegistry.h"
#include "world/Spawning.h"
#include "world/WorldState.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <optional>

namespace {

enum class Quantity { Valid, NotANumber, OutOfRange };

// The leading decimal number of a word, as the standard string-to-int
// conversion reads it: blanks and a sign allowed before it, text after it
// ignored.
Quantity ReadQuantity(const std::wstring& word, int32_t& value)
{
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(word.c_str(), &end, 10);
    if (end == word.c_str())
        return Quantity::NotANumber;
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return Quantity::OutOfRange;
    value = static_cast<int32_t>(parsed);
    return Quantity::Valid;
}

// A coordinate that is the whole word and a finite number.
bool ReadCoordinate(const std::wstring& word, float& value)
{
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(word.c_str(), &end);
    value = static_cast<float>(parsed);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(value);
}

// The quantity word, 1 to kMaxSpawnQuantity; false after its warning.
bool TakeQuantity(const std::wstring& word, int32_t& quantity, const LineSink& warn)
{
    switch (ReadQuantity(word, quantity)) {
    case Quantity::NotANumber:
        warn(LineKind::Warning, L"'" + word + L"' is not a valid quantity\n");
        return false;
    case Quantity::OutOfRange:
        warn(LineKind::Warning, L"'" + word + L"' is out of range\n");
        return false;
    case Quantity::Valid:
        break;
    }
    if (quantity < 1) {
        warn(LineKind::Warning, L"Spawn quantity cannot be less then 1\n");
        return false;
    }
    if (quantity > kMaxSpawnQuantity) {
        warn(LineKind::Warning, L"Spawn quantity cannot be more than " + std::to_wstring(kMaxSpawnQuantity) + L"\n");
        return false;
    }
    return true;
}

// The order a spawn line gives, or nothing after its warning: the id, then
// a quantity (1) and a position (the player's) when given.
std::optional<SpawnOrder> ReadOrder(const WorldState& world, const CommandWords& words, const LineSink& reply)
{
    const size_t n = words.size();
    if (n == 1) {
        reply(LineKind::Warning, L"Missing object ID after command 'spawn'\n");
        return std::nullopt;
    }
    SpawnOrder order{words[1], 1};
    if (order.objectId == L"none" || order.objectId == L"nothing") {
        reply(LineKind::Warning, L"What are you trying to accomplish there?\n");
        return std::nullopt;
    }
    if (order.objectId == L"everything") {
        reply(LineKind::Warning, L"You'll have to be more specific\n");
        return std::nullopt;
    }
    const Matrix4x4 at = world.player.entity != nullptr ? world.player.entity->GetWorldMatrix() : Matrix4x4::Identity();
    order.x = at.m[3][0], order.y = at.m[3][1], order.z = at.m[3][2];
    if (n >= 3 && !TakeQuantity(words[2], order.quantity, reply))
        return std::nullopt;
    if (n == 4 || n == 5) {
        reply(LineKind::Warning, L"Unrecognized syntax: '" + words[3] + (n == 5 ? L" " + words[4] : L"") +
                                     L"' - format is 'X Y Z'\n");
        return std::nullopt;
    }
    if (n >= 6 && !(ReadCoordinate(words[3], order.x) && ReadCoordinate(words[4], order.y) &&
                    ReadCoordinate(words[5], order.z))) {
        reply(LineKind::Warning,
              L"Unrecognized syntax: '" + words[3] + L" " + words[4] + L" " + words[5] + L"' - format is 'X Y Z'\n");
        return std::nullopt;
    }
    return order;
}

} // namespace

void RegisterSpawnCommand(CommandRegistry& registry, WorldState& world, std::function<void(const SpawnOrder&)> spawned)
{
    ConsoleCommand spawn;
    spawn.names = {L"spawn"};
    spawn.run = [&world, spawned = std::move(spawned)](const CommandWords& words, const LineSink& reply) {
        const std::optional<SpawnOrder> order = ReadOrder(world, words, reply);
        if (!order || !SpawnObjects(world, reply, order->quantity, order->x, order->y, order->z, order->objectId))
            return;
        if (spawned)
            spawned(*order);
        reply(LineKind::Completion, L"Spawned " + std::to_wstring(order->quantity) + L" '" + order->objectId +
                                        L"' at coordinates " + FormatPosition(order->x, order->y, order->z) + L"\n");
    };
    spawn.completions = [&world] {
        std::vector<std::wstring> ids;
        for (const SpawnableType& type : world.spawnRegistry)
            ids.push_back(type.objectId);
        return ids;
    };
    spawn.summary = L"spawn objects at the player or at a position";
    spawn.details = L"spawn ID [QUANTITY [X Y Z]]: ids cube and test; 1 to 1000 at once, 20,000 over a run";
    // A thousand cubes take a frame's work: a script of spawns runs one a frame.
    spawn.endsFrameLines = true;
    registry.Add(std::move(spawn));
}

std::wstring FormatPosition(float x, float y, float z)
{
    // Sized by a first call: "%f" of the largest float alone is 46 characters.
    const auto format = [&](char* buffer, size_t size) {
        return std::snprintf(buffer, size, "%f %f %f", static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(z));
    };
    const int length = format(nullptr, 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    format(text.data(), text.size() + 1);
    return std::wstring(text.begin(), text.end());
}
