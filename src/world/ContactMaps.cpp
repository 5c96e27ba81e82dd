// ContactMaps: the rebuild after each update's sub-steps and the scene reset.
#include "world/ContactMaps.h"

#include "world/WorldState.h"
#include "world/Entity.h"

namespace {

template <typename Map>
void EmptyLists(Map& map)
{
    for (auto& [body, list] : map)
        list.clear();
}

template <typename Map>
const typename Map::mapped_type& ListOf(const Map& map, const btCollisionObject* body)
{
    static const typename Map::mapped_type empty;
    const auto found = map.find(body);
    return found != map.end() ? found->second : empty;
}

} // namespace

const std::vector<btPersistentManifold*>& ContactMaps::ManifoldsOf(const btCollisionObject* body) const
{
    return ListOf(ManifoldsByBody, body);
}

const std::vector<btManifoldPoint*>& ContactMaps::ContactPointsOf(const btCollisionObject* body) const
{
    return ListOf(ContactPointsByBody, body);
}

void RebuildContactMaps(ContactMaps& maps, btCollisionWorld& world)
{
    // An empty list reads the same as a missing key, so emptying keeps the
    // keys and the lists' storage.
    EmptyLists(maps.ManifoldsByBody);
    EmptyLists(maps.ContactPointsByBody);
    btDispatcher& dispatcher = *world.getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        maps.ManifoldsByBody[first].push_back(manifold);
        auto& firstPoints = maps.ContactPointsByBody[first];
        auto& secondPoints = maps.ContactPointsByBody[second];
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            btManifoldPoint* point = &manifold->getContactPoint(p);
            firstPoints.push_back(point);
            secondPoints.push_back(point);
        }
    }
}

void ResetEntities(WorldState& world)
{
    for (Entity* entity : world.entityList)
        entity->ResetToStart();
}
