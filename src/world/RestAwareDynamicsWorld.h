// RestAwareDynamicsWorld: Bullet's discrete dynamics world, with per-sub-step
// work that follows the bodies that move instead of every body in the world.
//
// The library's world walks all its bodies several times a sub-step (motion
// prediction, islands, solver set-up, integration, deactivation, motion
// states), although a sleeping body takes part in none of it: with 10,000
// cubes at rest those walks were most of a frame's update. This world keeps
// the list of awake bodies instead. The list is made once per step, from the
// bodies' activation states, and again after the pre-tick callback when one
// is set, so a body woken by game code (`activate()`) between steps or in
// that callback is simulated from that sub-step on, as in the library's
// world; within a step it follows the wakes and sleeps the islands decide.
// What the library does to every body, asleep or not, is kept at a cost of
// one walk of the bodies a step: forces are cleared from all of them, and a
// sleeper's velocity is taken away in the first sub-step (only the pre-tick
// callback could give it one in the others, which then walk too).
//
// Islands follow the library's rules: bodies whose broadphase boxes overlap
// (neither static, kinematic nor without contact response) and the bodies of
// an enabled constraint form one island, numbered as there (the root of its
// members' places in the object array); an island whose members all want to
// sleep falls asleep, and one with an awake member wakes them all; a moving
// kinematic body wakes every body whose pair with it has a manifold. Only
// the manifolds and constraints of awake islands are solved (a sleeper by a
// moving platform or on a joint to the fixed body is left alone), and the
// solver takes them in the library's order: the manifolds in the
// dispatcher's order, then both sorted by island with the library's own
// sort. The pairs come from the pass that dispatches the collision pairs, so
// no extra walk over the pairs is made.
//
// Side by side with the library's world (tests/world and veltrane-bench-physics)
// every case tried gives the same bits: lone and scattered bodies, forces,
// impulses and velocities on sleepers with and without a wake, pendulums and
// a chain on the fixed body, sleepers by a moving platform, a body touching
// the ground and a wall, two falling columns, a block of 200 cubes falling
// into a heap, and a 5 x 5 x 40 column of 1000 cubes dropped until it sleeps
// (377 updates, every transform equal after each). Where it still may differ, with nothing seen:
// a body woken during a sub-step is solved with the contacts its wakers
// refreshed in that sub-step, and with all of its own from the next sub-step
// on; the library solves separate islands in batches of at least
// m_minimumSolverBatchSize rows, this world all in one group, which differs
// only if the solver stops early (a residual threshold above 0).
//
// Bullet's own choices where this world tracks nothing of its own (forced
// bounds updates of every object, motion states of every object, speculative
// restitution) are kept by handing those cases back to the library's code.
#pragma once

#include <BulletCollision/CollisionDispatch/btUnionFind.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

class RestAwareDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    RestAwareDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration);

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* collisionObject) override;
    void updateAabbs() override;
    void performDiscreteCollisionDetection() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void synchronizeMotionStates() override;
    void clearForces() override;
    void applyGravity() override;

    // The dynamic bodies the current step simulates: every one awake when the
    // step began or woken since, less those that fell asleep.
    const std::vector<btRigidBody*>& AwakeBodies() const { return awake; }
    // The time an update left over, short of a whole sub-step, that the next
    // one steps first; a save keeps it.
    btScalar CarriedTime() const { return m_localTime; }
    void SetCarriedTime(btScalar time) { m_localTime = time; }

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar timeStep) override;
    void internalSingleStepSimulation(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    struct KeyedManifold {
        int island;
        int dispatchIndex;
        btPersistentManifold* manifold;
    };
    struct Link {
        btCollisionObject* first;
        btCollisionObject* second;
    };
    class PairDispatcher;

    void CollectAwakeObjects();
    void StopAllSleepers();
    template <typename Visit>
    void ForEachIslandLink(Visit visit);
    void NumberIslandMembers();
    void SettleIslands();
    void WakeTouchedByKinematic();
    void KeepAwakeBodies();
    void DropSleepers();
    bool ReachesSolver(const btPersistentManifold& manifold) const;
    void GatherSolverConstraints();
    void GatherSolverManifolds();
    bool IsMemberOfPass(const btCollisionObject& object) const;
    int IslandKey(const btCollisionObject& object) const;

    btCollisionDispatcher* collisionDispatcher;
    bool sleepersStopped = false; // this step has taken every sleeper's velocity
    // The awake bodies the library keeps as dynamic (its non-static list),
    // and the other awake objects: collision objects that are not rigid
    // bodies, and bodies that were static when they joined the world.
    std::vector<btRigidBody*> awake;
    std::vector<btCollisionObject*> awakeOthers;
    // Filled while the pairs are dispatched: pairs that join islands, and the
    // manifolds of pairs with an awake body.
    std::vector<Link> links;
    btManifoldArray touchedManifolds;
    // The island pass's working sets, kept to reuse their storage.
    std::vector<btCollisionObject*> members;
    std::vector<char> asleepBefore;
    std::vector<char> memberOfPass; // by place in the object array
    std::vector<char> islandAwake;
    std::vector<btRigidBody*> woken;
    btUnionFind islands;
    std::vector<btCollisionObject*> solverBodies;
    btAlignedObjectArray<KeyedManifold> keyedManifolds;
    btManifoldArray solverManifolds;
    btAlignedObjectArray<btTypedConstraint*> solverConstraints;
};
