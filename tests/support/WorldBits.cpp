/*
 * Flattens an entity into a string of raw bytes and compares worlds through those strings.
 * EntityBits appends its values in a fixed order, and SameBodies walks both entity lists in step,
 * stopping at the first pair that differs. Since bits are compared, 0.0 and -0.0 count as
 * different, while NaNs of the same pattern count as equal.
 */
#include "support/WorldBits.h"

#include "world/Entity.h"

namespace {

template <typename T>
void Append(std::string& out, const T& value)
{
    // Copies the value's memory as it lies, so T must be trivially copyable and without padding,
    // whose bytes may differ between equal values.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendTransform(std::string& out, const btTransform& transform)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Append(out, transform.getBasis()[row][column]);
    for (int i = 0; i < 3; ++i)
        Append(out, transform.getOrigin()[i]);
}

void AppendVector(std::string& out, const btVector3& vector)
{
    // Takes x, y and z only: btVector3 stores a fourth component that is no part of the position
    // or velocity.
    for (int i = 0; i < 3; ++i)
        Append(out, vector[i]);
}

} // namespace

std::string EntityBits(const Entity& entity)
{
    const btRigidBody& body = *entity.body;
    std::string bits;
    Append(bits, entity.kind);
    Append(bits, entity.shapeType);
    Append(bits, entity.mass);
    AppendVector(bits, entity.dimensions);
    AppendTransform(bits, entity.startTransform);
    AppendTransform(bits, body.getWorldTransform());
    AppendTransform(bits, body.getInterpolationWorldTransform());
    btTransform shown;
    entity.motionState->getWorldTransform(shown);
    AppendTransform(bits, shown);
    AppendVector(bits, body.getLinearVelocity());
    AppendVector(bits, body.getAngularVelocity());
    AppendVector(bits, body.getLocalInertia());
    Append(bits, body.getInvMass());
    Append(bits, body.getActivationState());
    Append(bits, body.getDeactivationTime());
    Append(bits, body.getCollisionFlags());
    Append(bits, body.getFriction());
    return bits;
}

::testing::AssertionResult SameBodies(const WorldState& a, const WorldState& b)
{
    // Checked first, so that one index is valid in both lists below.
    if (a.entityList.size() != b.entityList.size())
        return ::testing::AssertionFailure() << a.entityList.size() << " entities against " << b.entityList.size();
    for (size_t i = 0; i < a.entityList.size(); ++i) {
        if (EntityBits(*a.entityList[i]) != EntityBits(*b.entityList[i])) {
            const btVector3& x = a.entityList[i]->body->getWorldTransform().getOrigin();
            const btVector3& y = b.entityList[i]->body->getWorldTransform().getOrigin();
            return ::testing::AssertionFailure() << "entity " << i << " differs: at " << x.x() << " " << x.y() << " "
                                                 << x.z() << " / " << y.x() << " " << y.y() << " " << y.z();
        }
    }
    return ::testing::AssertionSuccess();
}
