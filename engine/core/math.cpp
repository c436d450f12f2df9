/*
 * Supplies the colour, scalar, vector and rotation helpers as functions that keep no state between
 * calls; the spring functions hand their velocity back through the caller's reference. Degenerate
 * input such as a zero-length axis or an empty range is caught before the division it would spoil.
 * The rotation builders rely on normalize, which returns exactly Vec3(0) for a vector too short to
 * have a direction, and clamp keeps acos and asin inside their domain.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

Color Color::lerp(const Color& x, const Color& y, float t) {
    t = math::clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::fromHex(const std::string& hex, Color& out) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    // Alpha starts at 1 because the seven-character form never reaches ch[3]: "#FF8000" gives 1,
    // 128/255 (about 0.502), 0 and alpha 1. A bad digit returns before out is written, so the
    // caller keeps its old colour.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = hexDigit(hex[1 + i * 2]), lo = hexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

std::string Color::toHex() const {
    auto byte = [](float v) { return int(std::lround(math::clamp01(v) * 255.f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

namespace math {

float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float clamp01(float v) {
    return clamp(v, 0.f, 1.f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + float(sign(target - current)) * maxDelta;
}

float repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    // floor rounds towards minus infinity, so negative input wraps upwards: -30 with length 360
    // gives 330. For a tiny negative t rounding can give length itself.
    return clamp(t - std::floor(t / length) * length, 0.f, length);
}

float pingPong(float t, float length) {
    // Folds a sawtooth of twice the length into a triangle: 5 with length 3 stays 5 in 0..6, then
    // gives 3 - |5 - 3| = 1.
    t = repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20. A half turn stays +180.
    float d = repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The goal is rebuilt as current + d to go the short way: from 350 to 10 by 5 gives 355, where
    // the plain target would pull it down to 345.
    return moveTowards(current, current + d, maxDelta);
}

namespace {
float magnitude(float v) {
    return std::fabs(v);
}
float magnitude(const Vec3& v) {
    return glm::length(v);
}
float dot(float a, float b) {
    return a * b;
}
float dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

// Critically damped spring (the usual game-programming formulation), for floats and vectors.
template <typename T>
T smoothDampT(const T& current, const T& target, T& velocity, float smoothTime, float dt,
              float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float expo = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    T change = current - target;
    // Capping the distance the spring sees is what limits the speed; current - change below then
    // acts as a nearer target for this step.
    float maxChange = maxSpeed * smoothTime;
    float len = magnitude(change);
    if (len > maxChange) change = change / len * maxChange;
    T temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * expo;
    T out = (current - change) + (change + temp) * expo;
    // The dot product is positive when out lies beyond the target as seen from current. Clearing
    // the velocity keeps the next call from carrying on past it.
    if (dot(target - current, out - target) > 0.f) { // overshot: stop on the target
        out = target;
        velocity = T(0);
    }
    return out;
}
} // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    return smoothDampT(current, target, velocity, smoothTime, dt, maxSpeed);
}

float wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 needs the added turn to become 330. A tiny negative
    // remainder can round to exactly 360 there, which the last test brings back to 0.
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

int sign(float v) {
    return v >= 0.f ? 1 : -1;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    return smoothDampT(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < Epsilon || lb < Epsilon) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(d) * t;
    Vec3 dir;
    if (d > 0.9995f) {
        dir = glm::normalize(na + (nb - na) * t);
    } else {
        // Removing the part of nb along na leaves a perpendicular direction, so cos and sin of
        // theta walk a unit circle from na towards nb.
        Vec3 rel = nb - na * d;
        float rl = glm::length(rel);
        if (rl < Epsilon) {
            // Opposite directions: rotate about any perpendicular axis.
            Vec3 axis = std::fabs(na.x) < 0.9f ? glm::cross(na, Right) : glm::cross(na, Up);
            rel = glm::normalize(axis);
        } else {
            rel /= rl;
        }
        dir = na * std::cos(theta) + rel * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

Vec3 normalize(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0);
}

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}
float sqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

bool approximately(const Vec3& a, const Vec3& b) {
    return sqrMagnitude(a - b) < 1e-10f;
}

float angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
    if (denom < 1e-15f) return 0.f;
    return std::acos(clamp(glm::dot(a, b) / denom, -1.f, 1.f)) * Rad2Deg;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets the normal have any length: (1,1,0) against (0,2,0)
    // loses (0,2,0) * 2 / 4 and leaves (1,0,0).
    return v - normal * glm::dot(v, normal) / sq;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = normalize(axis);
    if (n == Vec3(0)) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quat fromEuler(float x, float y, float z) {
    // Z first, then X, then Y.
    return angleAxis(y, Up) * angleAxis(x, Right) * angleAxis(z, Forward);
}

Quat fromEuler(const Vec3& e) {
    return fromEuler(e.x, e.y, e.z);
}

Vec3 toEuler(const Quat& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz, so R(1,2) = -sin(x).
    float r12 = m[2][1];
    float x = std::asin(clamp(-r12, -1.f, 1.f));
    float y, z;
    // Near a pitch of 90 degrees either way, the terms read here shrink with cos(x) to about zero
    // and atan2 would return noise.
    if (std::fabs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(x * Rad2Deg), wrap360(y * Rad2Deg), wrap360(z * Rad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalize(forward);
    if (f == Vec3(0)) return Identity;
    Vec3 r = glm::cross(up, f);
    if (sqrMagnitude(r) < 1e-10f) {
        // Forward parallel to up: a pure pitch keeps right on +X.
        r = Right;
    }
    r = glm::normalize(r);
    // Recomputing up from f and r makes the three columns perpendicular even when the given up
    // leans.
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = normalize(from), b = normalize(to);
    if (a == Vec3(0) || b == Vec3(0)) return Identity;
    float d = clamp(glm::dot(a, b), -1.f, 1.f);
    if (d > 0.999999f) return Identity;
    // For opposite vectors both 1 + d and the cross product vanish, so a half turn about some axis
    // perpendicular to a is used.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Right, a);
        if (sqrMagnitude(axis) < 1e-6f) axis = glm::cross(Up, a);
        return angleAxis(180.f, axis);
    }
    Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) normalises to the half-angle form of a quaternion without
    // trigonometry: at 90 degrees both parts have length 1 and become 0.707.
    return glm::normalize(Quat(1.f + d, c.x, c.y, c.z));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative avoids turning
    // the long way round.
    Quat bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0.f ? -b : b;
    Quat r{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t};
    float l = glm::length(r);
    return l > 0 ? r / l : Identity;
}

float angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    // The quaternion holds half the angle, hence the doubling. Dot products above 0.999999 count
    // as equal, so differences under about 0.16 degrees read as 0.
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float a = angle(from, to);
    // Avoids dividing by zero and lands exactly on the goal. With 90 degrees left and 30 allowed,
    // the step below is t = 1/3.
    if (a == 0.f) return to;
    return slerp(from, to, std::min(1.f, maxDegrees / a));
}

Quat inverse(const Quat& q) {
    return glm::inverse(q);
}

std::string toString(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

std::string toString(const Vec2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

} // namespace math
} // namespace eng
