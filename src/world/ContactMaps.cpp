// ContactMaps: the rebuild after each update's sub-steps.
#include "world/ContactMaps.h"

#include <btBulletDynamicsCommon.h>


#include <algorithm>
#include <optional>

namespace {

// The slot the body's lists were filed in: its place in the world, unless a
// removal since the rebuild moved it (then found by search, until the next
// rebuild); none for a body outside the world, whose manifolds went with it.
std::optional<size_t> FiledSlot(const ContactMaps& maps, const btCollisionObject* body)
{
    if (body->getWorldArrayIndex() < 0)
        return std::nullopt;
    const auto index = static_cast<size_t>(body->getWorldArrayIndex());
    if (index < maps.slotBodies.size() && maps.slotBodies[index] == body)
        return index;
    const auto found = std::find(maps.slotBodies.begin(), maps.slotBodies.end(), body);
    if (found == maps.slotBodies.end())
        return std::nullopt;
    return static_cast<size_t>(found - maps.slotBodies.begin());
}

template <typename T>
std::span<const T> ListOf(const ContactMaps& maps, const ListsBySlot<T>& lists, const btCollisionObject* body)
{
    const std::optional<size_t> slot = FiledSlot(maps, body);
    return slot ? lists.Of(*slot) : std::span<const T>();
}

// Turns per-slot counts (in starts[s + 1]) into starts, and sizes entries.
template <typename T>
void PlaceLists(ListsBySlot<T>& lists)
{
    for (size_t s = 1; s < lists.starts.size(); ++s)
        lists.starts[s] += lists.starts[s - 1];
    lists.entries.resize(lists.starts.back());
}

} // namespace

std::span<btPersistentManifold* const> ContactMaps::ManifoldsOf(const btCollisionObject* body) const
{
    return ListOf(*this, ManifoldsByBody, body);
}

std::span<btManifoldPoint* const> ContactMaps::ContactPointsOf(const btCollisionObject* body) const
{
    return ListOf(*this, ContactPointsByBody, body);
}

void FileManifolds(ContactMaps& maps, btCollisionWorld& world, std::span<btPersistentManifold* const> manifolds)
{
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const auto slots = static_cast<size_t>(objects.size());
    maps.slotBodies.assign(objects.size() > 0 ? &objects[0] : nullptr, objects.size() > 0 ? &objects[0] + slots : nullptr);
    maps.ManifoldsByBody.starts.assign(slots + 1, 0);
    maps.ContactPointsByBody.starts.assign(slots + 1, 0);
    // First pass: each manifold's slots, and how many entries each slot gets.
    maps.filings.clear();
    for (btPersistentManifold* manifold : manifolds) {
        const int first = manifold->getBody0()->getWorldArrayIndex();
        const int second = manifold->getBody1()->getWorldArrayIndex();
        if (first < 0 || second < 0 || static_cast<size_t>(first) >= slots || static_cast<size_t>(second) >= slots)
            continue; // a body outside the world has no slot
        const ContactMaps::Filing filing{manifold, static_cast<uint32_t>(first), static_cast<uint32_t>(second),
                                         static_cast<uint32_t>(manifold->getNumContacts())};
        maps.filings.push_back(filing);
        ++maps.ManifoldsByBody.starts[filing.first + 1];
        maps.ContactPointsByBody.starts[filing.first + 1] += filing.points;
        maps.ContactPointsByBody.starts[filing.second + 1] += filing.points;
    }
    PlaceLists(maps.ManifoldsByBody);
    PlaceLists(maps.ContactPointsByBody);
    // Second pass: entries in manifold order, each slot's cursor counting up
    // from its start (kept in the starts of the slot after it, which end
    // where the next list starts).
    std::vector<uint32_t>& manifoldEnd = maps.ManifoldsByBody.starts;
    std::vector<uint32_t>& pointEnd = maps.ContactPointsByBody.starts;
    for (const ContactMaps::Filing& filing : maps.filings) {
        maps.ManifoldsByBody.entries[manifoldEnd[filing.first]++] = filing.manifold;
        for (uint32_t p = 0; p < filing.points; ++p) {
            btManifoldPoint* point = &filing.manifold->getContactPoint(static_cast<int>(p));
            maps.ContactPointsByBody.entries[pointEnd[filing.first]++] = point;
            maps.ContactPointsByBody.entries[pointEnd[filing.second]++] = point;
        }
    }
    // The cursors moved each start to its list's end; shifting back by one
    // slot restores the starts.
    for (std::vector<uint32_t>* starts : {&manifoldEnd, &pointEnd}) {
        std::copy_backward(starts->begin(), starts->end() - 1, starts->end());
        starts->front() = 0;
    }
}

void RebuildContactMaps(ContactMaps& maps, btCollisionWorld& world)
{
    btDispatcher& dispatcher = *world.getDispatcher();
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold** manifolds = count > 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    FileManifolds(maps, world, {manifolds, static_cast<size_t>(count)});
}
