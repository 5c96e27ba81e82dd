// RestAwareDynamicsWorld: the sub-step's walks over the awake bodies, and
// islands made from the pairs the dispatch pass saw.
#include "world/RestAwareDynamicsWorld.h"

#include <algorithm>

namespace {

// Whether the body takes part in islands at all: static and kinematic
// bodies never do.
bool IsIslandMember(const btCollisionObject& object)
{
    return !object.isStaticOrKinematicObject();
}

// Whether the body keeps its island awake; one that only wants to sleep does not.
bool KeepsIslandAwake(const btCollisionObject& object)
{
    const int state = object.getActivationState();
    return state == ACTIVE_TAG || state == DISABLE_DEACTIVATION;
}

bool IsAsleep(const btCollisionObject& object)
{
    return object.getActivationState() == ISLAND_SLEEPING;
}

// A dynamic body that is awake: what makes the library's world solve a
// manifold or a constraint (those of a sleeping island wait, whatever the
// other side is: the fixed body, a static one, a moving kinematic one).
bool IsAwakeMember(const btCollisionObject& object)
{
    return IsIslandMember(object) && object.isActive();
}

// A sleeping body keeps no motion: it wakes from rest.
void StopSleeper(btRigidBody& body)
{
    if (body.isStaticOrKinematicObject())
        return;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
}

} // namespace

// Dispatches each pair as the library's pass does (the dispatcher's near
// callback), and notes what the island pass needs from it on the way.
class RestAwareDynamicsWorld::PairDispatcher : public btOverlapCallback {
public:
    PairDispatcher(RestAwareDynamicsWorld& owner, const btDispatcherInfo& dispatchInfo)
        : world(owner), info(dispatchInfo)
    {
    }

    bool processOverlap(btBroadphasePair& pair) override
    {
        btCollisionDispatcher& dispatcher = *world.collisionDispatcher;
        (*dispatcher.getNearCallback())(pair, dispatcher, info);
        auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (first->mergesSimulationIslands() && second->mergesSimulationIslands())
            world.links.push_back({first, second});
        if (pair.m_algorithm != nullptr && (first->isActive() || second->isActive()))
            pair.m_algorithm->getAllContactManifolds(world.touchedManifolds);
        return false; // keep the pair
    }

private:
    RestAwareDynamicsWorld& world;
    const btDispatcherInfo& info;
};

RestAwareDynamicsWorld::RestAwareDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                               btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), collisionDispatcher(dispatcher)
{
}

int RestAwareDynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep)
{
    CollectAwakeObjects();
    sleepersStopped = false;
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void RestAwareDynamicsWorld::StopAllSleepers()
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (IsAsleep(body) && body.wantsSleeping())
            StopSleeper(body);
    }
}

void RestAwareDynamicsWorld::CollectAwakeObjects()
{
    awake.clear();
    awakeOthers.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!object->isActive())
            continue;
        btRigidBody* body = btRigidBody::upcast(object);
        if (body != nullptr && !body->isStaticObject())
            awake.push_back(body);
        else
            awakeOthers.push_back(object);
    }
}

// A body the pre-tick callback wakes takes part in this sub-step, as in the
// library's world, which walks every body in each: the awake objects are
// collected again after the callback. Without a callback nothing is walked.
void RestAwareDynamicsWorld::internalSingleStepSimulation(btScalar timeStep)
{
    btInternalTickCallback preTick = m_internalPreTickCallback;
    if (preTick == nullptr) {
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
        return;
    }
    preTick(this, timeStep);
    CollectAwakeObjects();
    m_internalPreTickCallback = nullptr;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    m_internalPreTickCallback = preTick;
}

void RestAwareDynamicsWorld::removeRigidBody(btRigidBody* body)
{
    std::erase(awake, body);
    std::erase(awakeOthers, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void RestAwareDynamicsWorld::removeCollisionObject(btCollisionObject* collisionObject)
{
    std::erase(awakeOthers, collisionObject);
    btDiscreteDynamicsWorld::removeCollisionObject(collisionObject);
}

void RestAwareDynamicsWorld::saveKinematicState(btScalar timeStep)
{
    const auto save = [timeStep](btCollisionObject* object) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body != nullptr && body->isKinematicObject() && !IsAsleep(*body))
            body->saveKinematicState(timeStep);
    };
    std::for_each(awake.begin(), awake.end(), save);
    std::for_each(awakeOthers.begin(), awakeOthers.end(), save);
}

void RestAwareDynamicsWorld::applyGravity()
{
    for (btRigidBody* body : awake)
        if (body->isActive())
            body->applyGravity();
}

void RestAwareDynamicsWorld::predictUnconstraintMotion(btScalar timeStep)
{
    for (btRigidBody* body : awake) {
        if (body->isStaticOrKinematicObject() || !body->isActive())
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void RestAwareDynamicsWorld::createPredictiveContacts(btScalar timeStep)
{
    releasePredictiveContacts();
    if (!awake.empty())
        createPredictiveContactsInternal(awake.data(), static_cast<int>(awake.size()), timeStep);
}

void RestAwareDynamicsWorld::updateAabbs()
{
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    const auto update = [this](btCollisionObject* object) {
        if (object->isActive())
            updateSingleAabb(object);
    };
    std::for_each(awake.begin(), awake.end(), update);
    std::for_each(awakeOthers.begin(), awakeOthers.end(), update);
}

void RestAwareDynamicsWorld::performDiscreteCollisionDetection()
{
    btDispatcherInfo& info = getDispatchInfo();
    updateAabbs();
    computeOverlappingPairs();
    links.clear();
    touchedManifolds.resize(0);
    PairDispatcher dispatchPair(*this, info);
    getPairCache()->processAllOverlappingPairs(&dispatchPair, collisionDispatcher, info);
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        touchedManifolds.push_back(m_predictiveManifolds[i]);
}

template <typename Visit>
void RestAwareDynamicsWorld::ForEachIslandLink(Visit visit)
{
    for (const Link& link : links)
        visit(link.first, link.second);
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btPersistentManifold& manifold = *m_predictiveManifolds[i];
        if (IsIslandMember(*manifold.getBody0()) && IsIslandMember(*manifold.getBody1()))
            visit(const_cast<btCollisionObject*>(manifold.getBody0()), const_cast<btCollisionObject*>(manifold.getBody1()));
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        btTypedConstraint& constraint = *m_constraints[i];
        if (constraint.isEnabled() && IsIslandMember(constraint.getRigidBodyA()) &&
            IsIslandMember(constraint.getRigidBodyB()))
            visit(&constraint.getRigidBodyA(), &constraint.getRigidBodyB());
    }
}

void RestAwareDynamicsWorld::calculateSimulationIslands()
{
    NumberIslandMembers();
    islands.reset(m_collisionObjects.size());
    ForEachIslandLink([this](btCollisionObject* first, btCollisionObject* second) {
        islands.unite(first->getWorldArrayIndex(), second->getWorldArrayIndex());
    });
    // As the library's islands leave them: each member's tag is its island.
    for (btCollisionObject* member : members)
        member->setIslandTag(islands.find(member->getWorldArrayIndex()));
    SettleIslands();
    WakeTouchedByKinematic();
    KeepAwakeBodies();
}

// The members of this pass are the awake bodies and every body linked to
// another; each gets its place in the world's object array as its island
// tag, as in the library's islands (whose numbers decide the order the
// solver takes them in), and whether it slept when the pass began. All tags
// are cleared first, so a body seen twice is numbered once.
void RestAwareDynamicsWorld::NumberIslandMembers()
{
    members.clear();
    asleepBefore.clear();
    memberOfPass.assign(static_cast<size_t>(m_collisionObjects.size()), 0);
    const auto clear = [](btCollisionObject* object) { object->setIslandTag(-1); };
    const auto number = [this](btCollisionObject* object) {
        if (object->getIslandTag() != -1)
            return;
        object->setIslandTag(object->getWorldArrayIndex());
        memberOfPass[static_cast<size_t>(object->getWorldArrayIndex())] = 1;
        members.push_back(object);
        asleepBefore.push_back(IsAsleep(*object));
    };
    const auto eachCandidate = [this](auto visit) {
        for (btRigidBody* body : awake)
            if (IsIslandMember(*body))
                visit(body);
        ForEachIslandLink([&](btCollisionObject* first, btCollisionObject* second) {
            visit(first);
            visit(second);
        });
    };
    eachCandidate(clear);
    eachCandidate(number);
}

// An island with no member that keeps it awake falls asleep; one with such a
// member wakes its sleepers, which start counting towards sleep again.
void RestAwareDynamicsWorld::SettleIslands()
{
    const auto islandOf = [this](size_t member) { return static_cast<size_t>(members[member]->getIslandTag()); };
    islandAwake.assign(static_cast<size_t>(m_collisionObjects.size()), 0);
    for (size_t i = 0; i < members.size(); ++i)
        if (KeepsIslandAwake(*members[i]))
            islandAwake[islandOf(i)] = 1;
    for (size_t i = 0; i < members.size(); ++i) {
        btCollisionObject& member = *members[i];
        if (!islandAwake[islandOf(i)]) {
            member.setActivationState(ISLAND_SLEEPING);
        } else if (IsAsleep(member)) {
            member.setActivationState(WANTS_DEACTIVATION);
            member.setDeactivationTime(0);
        }
    }
}

// A moving kinematic body wakes every body whose pair with it has a manifold.
// A body outside the islands of this pass is noted here when it wakes; the
// members are looked at once all waking is done.
void RestAwareDynamicsWorld::WakeTouchedByKinematic()
{
    woken.clear();
    const auto wakeBy = [this](const btCollisionObject& mover, const btCollisionObject& other) {
        if (!mover.isKinematicObject() || IsAsleep(mover) || !mover.hasContactResponse())
            return;
        const bool wasAsleep = IsAsleep(other);
        other.activate();
        const bool member = IsMemberOfPass(other);
        if (wasAsleep && !IsAsleep(other) && !member)
            if (auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(&other)))
                woken.push_back(body);
    };
    for (int i = 0; i < touchedManifolds.size(); ++i) {
        const btPersistentManifold& manifold = *touchedManifolds[i];
        const btCollisionObject& first = *manifold.getBody0();
        const btCollisionObject& second = *manifold.getBody1();
        if (IsAsleep(first) && IsAsleep(second))
            continue;
        wakeBy(first, second);
        wakeBy(second, first);
    }
    for (size_t i = 0; i < members.size(); ++i)
        if (asleepBefore[i] && !IsAsleep(*members[i]))
            if (auto* body = btRigidBody::upcast(members[i]))
                woken.push_back(body);
}

// Bodies that fell asleep leave the list (at rest), woken ones join it.
void RestAwareDynamicsWorld::KeepAwakeBodies()
{
    DropSleepers();
    awake.insert(awake.end(), woken.begin(), woken.end());
}

void RestAwareDynamicsWorld::DropSleepers()
{
    std::erase_if(awake, [](btRigidBody* body) {
        if (!IsAsleep(*body))
            return false;
        StopSleeper(*body);
        return true;
    });
}

bool RestAwareDynamicsWorld::ReachesSolver(const btPersistentManifold& manifold) const
{
    const btCollisionObject& first = *manifold.getBody0();
    const btCollisionObject& second = *manifold.getBody1();
    if (!IsAwakeMember(first) && !IsAwakeMember(second))
        return false;
    if (getDispatchInfo().m_deterministicOverlappingPairs && manifold.getNumContacts() == 0)
        return false;
    return collisionDispatcher->needsResponse(&first, &second);
}

bool RestAwareDynamicsWorld::IsMemberOfPass(const btCollisionObject& object) const
{
    const int index = object.getWorldArrayIndex();
    return index >= 0 && static_cast<size_t>(index) < memberOfPass.size() && memberOfPass[static_cast<size_t>(index)] != 0;
}

// The island number the library's world gives an object: the root of its
// island for a dynamic body (a sleeper linked to nothing is an island of
// its own), none (-1) for a static or kinematic one.
int RestAwareDynamicsWorld::IslandKey(const btCollisionObject& object) const
{
    if (!IsIslandMember(object))
        return -1;
    return IsMemberOfPass(object) ? object.getIslandTag() : object.getWorldArrayIndex();
}

// The constraints of awake islands, in the order the library's world gives
// them to its solver: sorted by island with the library's own sort, which
// also decides the order of the constraints of one island (a chain's joints
// solved in another order end elsewhere).
void RestAwareDynamicsWorld::GatherSolverConstraints()
{
    // All of them are sorted, as there: the sort's order of one island's
    // constraints depends on the whole array.
    solverConstraints = m_constraints;
    struct ByIsland {
        const RestAwareDynamicsWorld& world;
        int IslandOf(const btTypedConstraint* constraint) const
        {
            const int first = world.IslandKey(constraint->getRigidBodyA());
            return first >= 0 ? first : world.IslandKey(constraint->getRigidBodyB());
        }
        bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const { return IslandOf(a) < IslandOf(b); }
    };
    solverConstraints.quickSort(ByIsland{*this});
    int kept = 0;
    for (int i = 0; i < solverConstraints.size(); ++i)
        if (IsAwakeMember(solverConstraints[i]->getRigidBodyA()) || IsAwakeMember(solverConstraints[i]->getRigidBodyB()))
            solverConstraints[kept++] = solverConstraints[i];
    solverConstraints.resize(kept);
}

// The manifolds of awake islands in the library's order: the dispatcher's
// order of those with a body not asleep, sorted by island with the
// library's sort (on their island numbers, taken once).
void RestAwareDynamicsWorld::GatherSolverManifolds()
{
    keyedManifolds.resize(0);
    for (int i = 0; i < touchedManifolds.size(); ++i) {
        btPersistentManifold* manifold = touchedManifolds[i];
        const btCollisionObject& first = *manifold->getBody0();
        const btCollisionObject& second = *manifold->getBody1();
        if ((IsAsleep(first) && IsAsleep(second)) || !collisionDispatcher->needsResponse(&first, &second))
            continue;
        const int island = IslandKey(first);
        keyedManifolds.push_back({island >= 0 ? island : IslandKey(second), manifold->m_index1a, manifold});
    }
    if (keyedManifolds.size() > 1) {
        std::sort(&keyedManifolds[0], &keyedManifolds[0] + keyedManifolds.size(),
                  [](const KeyedManifold& a, const KeyedManifold& b) { return a.dispatchIndex < b.dispatchIndex; });
        keyedManifolds.quickSort([](const KeyedManifold& a, const KeyedManifold& b) { return a.island < b.island; });
    }
    solverManifolds.resize(0);
    for (int i = 0; i < keyedManifolds.size(); ++i)
        if (ReachesSolver(*keyedManifolds[i].manifold))
            solverManifolds.push_back(keyedManifolds[i].manifold);
}

// One solver group holds every awake island: islands share no body, so the
// result is the one island by island solving gives.
void RestAwareDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    solverBodies.clear();
    for (btRigidBody* body : awake)
        if (IsIslandMember(*body))
            solverBodies.push_back(body);
    GatherSolverManifolds();
    GatherSolverConstraints();
    links.clear();
    touchedManifolds.resize(0);

    const auto bodyCount = static_cast<int>(solverBodies.size());
    const auto manifoldCount = static_cast<int>(solverManifolds.size());
    m_constraintSolver->prepareSolve(bodyCount, manifoldCount);
    if (bodyCount + manifoldCount + solverConstraints.size() > 0)
        m_constraintSolver->solveGroup(solverBodies.data(), bodyCount,
                                       manifoldCount > 0 ? &solverManifolds[0] : nullptr, manifoldCount,
                                       solverConstraints.size() > 0 ? &solverConstraints[0] : nullptr,
                                       solverConstraints.size(),
                                       solverInfo, m_debugDrawer, collisionDispatcher);
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void RestAwareDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    if (!awake.empty())
        integrateTransformsInternal(awake.data(), static_cast<int>(awake.size()), timeStep);
}

// The library's deactivation rule: a body slow for long enough wants to
// sleep (its island decides when it does); a kinematic one sleeps at once.
// A sleeping body keeps no velocity: what game code gave one without waking
// it is gone at the end of the sub-step, as the library's world does it
// every sub-step. Between the sub-steps of one step only the pre-tick
// callback can give a sleeper one, so without a callback the first sub-step
// walks the sleepers and the others have nothing to clear.
void RestAwareDynamicsWorld::updateActivationState(btScalar timeStep)
{
    if (!sleepersStopped || m_internalPreTickCallback != nullptr)
        StopAllSleepers();
    sleepersStopped = true;
    for (btRigidBody* body : awake) {
        body->updateDeactivation(timeStep);
        if (!body->wantsSleeping()) {
            if (body->getActivationState() != DISABLE_DEACTIVATION)
                body->setActivationState(ACTIVE_TAG);
        } else if (body->isStaticOrKinematicObject()) {
            body->setActivationState(ISLAND_SLEEPING);
        } else if (body->getActivationState() == ACTIVE_TAG) {
            body->setActivationState(WANTS_DEACTIVATION);
        }
    }
    DropSleepers();
}

void RestAwareDynamicsWorld::synchronizeMotionStates()
{
    if (m_synchronizeAllMotionStates) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    for (btRigidBody* body : awake)
        if (body->isActive())
            synchronizeSingleMotionState(body);
}

// Every body's forces, asleep or not, as the library's world clears them:
// a force given to a sleeper is gone after the step, not kept for its wake.
void RestAwareDynamicsWorld::clearForces()
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        m_nonStaticRigidBodies[i]->clearForces();
}
