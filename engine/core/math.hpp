#pragma once
// Math conventions of the engine: X right, Y up, Z forward (left-handed), angles in
// degrees, Euler angles applied Z, then X, then Y. A positive X rotation pitches down.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color lerp(const Color& x, const Color& y, float t);
    /// "#RRGGBB" or "#RRGGBBAA"; returns false on malformed input.
    static bool fromHex(const std::string& hex, Color& out);
    std::string toHex() const;
};

namespace math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.f;
constexpr float Rad2Deg = 180.f / Pi;
constexpr float Epsilon = 1e-6f;

inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
inline const Vec3 Right{1, 0, 0};
inline const Quat Identity{1, 0, 0, 0};

// Scalars.
float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t); // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target); // shortest signed difference, -180..180
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
float wrap360(float degrees); // into [0, 360)
bool approximately(float a, float b);
int sign(float v); // 1 for v >= 0, -1 otherwise

// Vectors.
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);
/// Spherical interpolation about the origin: direction and length interpolate, t clamped.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
Vec3 normalize(const Vec3& v); // a zero vector stays zero
float distance(const Vec3& a, const Vec3& b);
float sqrMagnitude(const Vec3& v);
/// The vector equality of scene logic: a squared distance below 1e-10.
bool approximately(const Vec3& a, const Vec3& b);
float angle(const Vec3& a, const Vec3& b); // unsigned, degrees
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);

// Rotations.
Quat fromEuler(float x, float y, float z);
Quat fromEuler(const Vec3& euler);
Vec3 toEuler(const Quat& q); // each component in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives identity; a forward parallel to up gives a pure pitch.
Quat lookRotation(const Vec3& forward, const Vec3& up = Up);
Quat fromToRotation(const Vec3& from, const Vec3& to);
Quat slerp(const Quat& a, const Quat& b, float t); // shortest path, t clamped
Quat nlerp(const Quat& a, const Quat& b, float t); // normalised lerp, shortest path, t clamped
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angle(const Quat& a, const Quat& b); // degrees
Quat inverse(const Quat& q);

/// "(x.xx, y.yy, z.zz)" as the log prints vectors.
std::string toString(const Vec3& v);
std::string toString(const Vec2& v);

} // namespace math
} // namespace eng
