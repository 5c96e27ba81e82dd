// RestAwareDynamicsWorld: Bullet's discrete dynamics world, with per-sub-step
// work that follows the bodies that move instead of every body in the world.
//
// The library's world walks all its bodies several times a sub-step (motion
// prediction, islands, solver set-up, integration, deactivation, motion
// states), although a sleeping body takes part in none of it: with 10,000
// cubes at rest those walks were most of a frame's update. This world keeps
// the list of awake bodies instead. The list is made once per step, from the
// bodies' activation states, so a body woken by game code between steps
// (`activate()`) is simulated from the next step on; within a step it follows
// the wakes and sleeps that the islands decide.
//
// Islands follow the library's rules: bodies whose broadphase boxes overlap
// (neither static, kinematic nor without contact response) and the bodies of
// an enabled constraint form one island; an island whose members all want to
// sleep falls asleep, and one with an awake member wakes them all; a moving
// kinematic body wakes every body whose pair with it has a manifold. The pairs
// come from the pass that dispatches the collision pairs, so no extra walk
// over the pairs is made. Two differences, both within a sub-step or a sleep:
// a body woken during a sub-step is solved with the contacts its wakers
// refreshed in that sub-step, and with all of its own from the next sub-step
// on; and a velocity set on a sleeping body without waking it is kept until
// it wakes, where the library would zero it.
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

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar timeStep) override;
    void internalSingleStepSimulation(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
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
    std::vector<char> islandAwake;
    std::vector<btRigidBody*> woken;
    btUnionFind islands;
    std::vector<btCollisionObject*> solverBodies;
    std::vector<btPersistentManifold*> solverManifolds;
    btAlignedObjectArray<btTypedConstraint*> solverConstraints;
};
