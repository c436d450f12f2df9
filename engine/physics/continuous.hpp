#pragma once
// Continuous collision for rigid bodies (internal). Bodies are compounds, which Bullet's own
// motion clamping skips, so the world does it here: a body marked continuous whose step would
// carry it further than half its thinnest part sweeps each of its convex parts from the pose
// it has to the pose it would reach, and stops at the first surface it would enter, losing
// the part of its velocity that goes into that surface (as a contact would take it).
//
// Limits: a surface the body moves along, entering it by less than half its thinnest part
// in a step, does not stop it (its contacts take that); a body that starts a step already
// inside a surface is left to the contact solver; non-convex parts are not swept.
#include "engine/physics/bullet_util.hpp"

namespace eng::continuous {

/// Half the smallest extent of the shape's parts along their own axes: how far the body may
/// move in one step without risk of passing through a thin surface.
float thinnestHalfExtent(const btCollisionShape& shape);

struct Hit {
    float fraction = 1;        // of the motion, before the body enters the surface
    btVector3 normal{0, 0, 0}; // of the surface, towards the body
};

/// The first collider the body would enter on its way from its pose to `to`, among those it
/// collides with; a fraction of 1 when none is in the way.
Hit firstHit(btCollisionWorld& world, const btRigidBody& body, const btTransform& to);

} // namespace eng::continuous
