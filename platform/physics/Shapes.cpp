/*
 * Works out when and where a ray or a moving box first touches a box or sphere, and offers cheap
 * world-box checks to run beforehand. Most tests intersect intervals: each axis gives the stretch
 * of travel during which the two overlap on it, and contact begins at the latest start if that
 * comes before the earliest end. A box cast against a sphere becomes a ray against a rounded box.
 * The casts report an overlap at the start as distance 0. Directions must have unit length for
 * distances to be in world units; box casts also accept a zero direction.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace Tamsel::Physics {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Row i of a matrix (glm stores columns): the gradient of the i-th coordinate it computes.
glm::vec3 Row(const glm::mat3& m, int i) { return {m[0][i], m[1][i], m[2][i]}; }

// The fallback avoids dividing by a length near zero.
glm::vec3 SafeNormalise(const glm::vec3& v, const glm::vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-20f ? v / length : fallback;
}

// Where a ray starting outside the box [-extents, extents] enters it, with the face normal.
bool RayEntersAabb(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& extents, float& t,
                   glm::vec3& normal) {
    float enter = -kInfinity, exit = kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces is between them for its whole length or never, and
        // dividing by its direction would blow up.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (std::fabs(origin[i]) > extents[i]) return false;
            continue;
        }
        // From -5 moving at +1 toward a half extent of 1, t1 is 4 and t2 is 6, entering by the
        // negative face.
        float t1 = (-extents[i] - origin[i]) / direction[i];
        float t2 = (extents[i] - origin[i]) / direction[i];
        float faceSign = -1;
        // Moving in the negative direction meets the positive face first, so the times swap and
        // the normal's sign flips.
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = faceSign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // A negative entry means the ray starts inside the box or has it behind, neither of which is
    // an entry from outside.
    if (axis < 0 || enter < 0) return false;
    t = enter;
    normal = glm::vec3(0.0f);
    normal[axis] = sign;
    return true;
}

// The first point where a ray starting outside a sphere meets it.
bool RayEntersSphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float radius,
                     float& t) {
    // Solves t^2 + 2bt + c = 0, which has no factor on t^2 because the direction has unit length.
    // From -5 toward a sphere of radius 1 at the origin, b is -5, c is 24 and disc is 1, so the
    // hit is at 4.
    const glm::vec3 oc = origin - centre;
    const float b = glm::dot(oc, direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    // The smaller root is negative when the sphere is behind or the origin is inside it.
    if (hit < 0) return false;
    t = hit;
    return true;
}

// A ray from outside against the box [-h, h] grown by r in every direction (the points within
// r of the box): the union of three boxes grown along one axis each, twelve edge cylinders
// and eight corner spheres; the first hit of any of them. The normal points out of the shape.
bool RayEntersRoundedBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float r, float& best,
                         glm::vec3& normal) {
    best = kInfinity;
    for (int i = 0; i < 3; ++i) {
        // With h of (1, 1, 1) and r of 0.5, the first box has half extents (1.5, 1, 1).
        glm::vec3 grown = h;
        grown[i] += r;
        float t;
        glm::vec3 n;
        if (RayEntersAabb(o, d, grown, t, n) && t < best) {
            best = t;
            normal = n;
        }
    }
    if (r > 0) {
        for (int i = 0; i < 3; ++i) {
            // The cylinder runs along axis i; j and k are the two axes across it.
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            const float a = d[j] * d[j] + d[k] * d[k];
            // A ray running along the edge never crosses the cylinder's side; the other pieces
            // cover its ends.
            if (a < 1e-12f) continue;
            // The two signs pick one of the four edges parallel to axis i.
            for (float sj : {-1.0f, 1.0f}) {
                for (float sk : {-1.0f, 1.0f}) {
                    const float oj = o[j] - sj * h[j], ok = o[k] - sk * h[k];
                    const float b = oj * d[j] + ok * d[k];
                    const float c = oj * oj + ok * ok - r * r;
                    const float disc = b * b - a * c;
                    if (disc < 0) continue;
                    const float t = (-b - std::sqrt(disc)) / a;
                    // The cylinder counts just between the ends of its edge; past them the corner
                    // spheres take over.
                    if (t < 0 || t >= best || std::fabs(o[i] + t * d[i]) > h[i]) continue;
                    best = t;
                    normal = glm::vec3(0.0f);
                    // The offset from the edge has length r at the hit, so dividing by r gives a
                    // unit normal.
                    normal[j] = (oj + t * d[j]) / r;
                    normal[k] = (ok + t * d[k]) / r;
                }
            }
        }
        for (int corner = 0; corner < 8; ++corner) {
            // Three bits choose the signs: corner 5 is binary 101, giving (+x, -y, +z).
            const glm::vec3 c((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
            float t;
            if (RayEntersSphere(o, d, c, r, t) && t < best) {
                best = t;
                normal = (o + d * t - c) / r;
            }
        }
    }
    return best < kInfinity;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

BoxShape BoxShape::FromMatrix(const glm::mat4& m) {
    BoxShape box;
    box.centre = glm::vec3(m[3]);
    const glm::mat3 linear(m);
    // Each column is half an edge of the box as a world vector, so the corner (1, 1, 1) lies at
    // the centre plus all three.
    for (int i = 0; i < 3; ++i) box.axes[i] = linear[i];
    const float det = glm::determinant(linear);
    // A box flattened on some axis, such as size (1, 0, 1), has determinant 0 and no inverse. It
    // stays invalid and the casts pass it by, which is why they check valid before using toUnit.
    box.valid = std::isfinite(det) && std::fabs(det) > 1e-30f && Finite(box.centre);
    if (box.valid) box.toUnit = glm::inverse(linear);
    return box;
}

Engine::Bounds BoxShape::bounds() const {
    glm::vec3 extents(0.0f);
    // Adding magnitudes gives the farthest reach on each world axis: half edges of length 1 turned
    // 45 degrees about y reach about 1.414 in x.
    for (const auto& axis : axes) extents += glm::abs(axis);
    return {centre, extents};
}

bool RayCast(const Engine::Ray& ray, float maxDistance, const BoxShape& box, ShapeHit& hit) {
    if (!box.valid) return false;
    // In the box's own coordinates the box is the cube [-1, 1]^3; ray distances stay those of
    // the world, since the ray's parameter is unchanged by the (affine) map.
    const glm::vec3 u0 = box.toUnit * (ray.origin - box.centre);
    const glm::vec3 ud = box.toUnit * ray.direction;
    float enter = -kInfinity, exit = kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ud[i]) < 1e-12f) {
            if (std::fabs(u0[i]) > 1.0f) return false;
            continue;
        }
        float t1 = (-1.0f - u0[i]) / ud[i];
        float t2 = (1.0f - u0[i]) / ud[i];
        float faceSign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = faceSign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // A negative exit puts the whole box behind the start.
    if (exit < 0 || enter > maxDistance) return false;
    // Starting inside or on a face counts as an overlap; axis stays -1 when the ray moves along
    // none of the axes.
    if (axis < 0 || enter <= 0) {
        hit = {0.0f, ray.origin, -ray.direction};
        return true;
    }
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    // The row of the inverse is perpendicular to the face even when the box is sheared, which its
    // edge vector is not.
    hit.normal = SafeNormalise(sign * Row(box.toUnit, axis), -ray.direction);
    return true;
}

bool RayCast(const Engine::Ray& ray, float maxDistance, const SphereShape& sphere, ShapeHit& hit) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(sphere.radius > 0) || !Finite(sphere.centre)) return false;
    const glm::vec3 oc = ray.origin - sphere.centre;
    // This must come first, as RayEntersSphere reports a miss for a start inside.
    if (glm::dot(oc, oc) <= sphere.radius * sphere.radius) {
        hit = {0.0f, ray.origin, -ray.direction};
        return true;
    }
    float t;
    if (!RayEntersSphere(ray.origin, ray.direction, sphere.centre, sphere.radius, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - sphere.centre) / sphere.radius;
    return true;
}

bool BoxCast(const SweptBox& swept, const glm::vec3& direction, float maxDistance, const BoxShape& box, ShapeHit& hit) {
    if (!box.valid) return false;
    // Separating axes of two convex boxes moving apart or together along a line: the face
    // normals of each and the cross products of their edges. On each axis the projections
    // overlap during one interval of the distance travelled; the shapes touch from the latest
    // start to the earliest end.
    glm::vec3 sweptAxes[3], edges[3];
    for (int i = 0; i < 3; ++i) {
        glm::vec3 e(0.0f);
        e[i] = 1.0f;
        sweptAxes[i] = swept.orientation * e;
        // Unit edges make the length check on the cross products below depend on angle and not on
        // box size. A zero edge yields zero candidates, which are skipped.
        edges[i] = SafeNormalise(box.axes[i], glm::vec3(0.0f));
    }
    glm::vec3 candidates[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) candidates[count++] = sweptAxes[i];
    // Crossing the other two edges gives the true face normal even for a sheared box.
    for (int i = 0; i < 3; ++i) candidates[count++] = glm::cross(edges[(i + 1) % 3], edges[(i + 2) % 3]);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) candidates[count++] = glm::cross(sweptAxes[i], edges[j]);
    }
    const glm::vec3 between = box.centre - swept.centre;
    float enter = -kInfinity, exit = kInfinity;
    glm::vec3 enterNormal = -direction;
    for (int a = 0; a < count; ++a) {
        const float length = glm::length(candidates[a]);
        if (length < 1e-6f) continue;  // parallel edges: their axis is one of the face normals
        const glm::vec3 n = candidates[a] / length;
        float radius = 0;
        for (int i = 0; i < 3; ++i) {
            // Adds up both boxes' half widths along n; box.axes already carry their half lengths,
            // while the swept axes are unit vectors.
            radius += swept.halfExtents[i] * std::fabs(glm::dot(sweptAxes[i], n));
            radius += std::fabs(glm::dot(box.axes[i], n));
        }
        const float s = glm::dot(between, n);
        const float v = glm::dot(direction, n);
        // The motion does not change the gap on this axis, so a gap here lasts for the whole cast.
        if (std::fabs(v) < 1e-9f) {
            if (std::fabs(s) > radius) return false;
            continue;
        }
        // With centres 5 apart, half widths of 1 each and v of 1, the overlap runs from 3 to 7.
        float t1 = (s - radius) / v, t2 = (s + radius) / v;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            // The normal is turned to face against the motion.
            enterNormal = v > 0 ? -n : n;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (exit < 0 || enter > maxDistance) return false;
    if (enter <= 0) {
        hit = {0.0f, swept.centre, -direction};
        return true;
    }
    const glm::vec3 moved = swept.centre + direction * enter;
    // Picks the target's point nearest, in its unit coordinates, to the moved centre. In the
    // example above the centre is at 3, which is -2 in those coordinates and clamps to -1, so the
    // point is at 4.
    const glm::vec3 u = glm::clamp(box.toUnit * (moved - box.centre), glm::vec3(-1.0f), glm::vec3(1.0f));
    hit.distance = enter;
    hit.point = box.centre + box.axes[0] * u.x + box.axes[1] * u.y + box.axes[2] * u.z;
    hit.normal = enterNormal;
    return true;
}

bool BoxCast(const SweptBox& swept, const glm::vec3& direction, float maxDistance, const SphereShape& sphere,
             ShapeHit& hit) {
    if (!(sphere.radius > 0) || !Finite(sphere.centre)) return false;
    // In the swept box's frame the sphere's centre moves toward the box, against the cast.
    const glm::quat toLocal = glm::conjugate(swept.orientation);
    const glm::vec3 o = toLocal * (sphere.centre - swept.centre);
    const glm::vec3 d = toLocal * -direction;
    const glm::vec3 h = glm::abs(swept.halfExtents);
    // The box's closest point to the sphere's centre decides whether they overlap at the start.
    // That case must be settled here, since the rounded box test assumes an outside start.
    const glm::vec3 nearest = glm::clamp(o, -h, h);
    if (glm::dot(o - nearest, o - nearest) <= sphere.radius * sphere.radius) {
        hit = {0.0f, swept.centre, -direction};
        return true;
    }
    float t;
    glm::vec3 outward;
    // With h of 1, a radius of 0.5 and the sphere 5 ahead, the centre meets the face grown to 1.5
    // after 3.5.
    if (!RayEntersRoundedBox(o, d, h, sphere.radius, t, outward) || t > maxDistance) return false;
    hit.distance = t;
    // Outward points from the swept box to the sphere; flipped and turned back to world space, it
    // is the sphere's normal at the contact. In the example the point is 5 - 0.5 = 4.5, just where
    // the box's front face has arrived.
    hit.normal = swept.orientation * -outward;
    hit.point = sphere.centre + hit.normal * sphere.radius;
    return true;
}

Engine::Bounds SweptBounds(const SweptBox& swept, const glm::vec3& direction, float distance) {
    const glm::mat3 rotation = glm::mat3_cast(swept.orientation);
    glm::vec3 extents(0.0f);
    // Projects the rotated half extents onto the world axes, as BoxShape::bounds does.
    for (int i = 0; i < 3; ++i) extents += glm::abs(rotation[i]) * std::fabs(swept.halfExtents[i]);
    // The distance must be finite, or a zero direction component gives NaN.
    const glm::vec3 end = swept.centre + direction * distance;
    return Engine::Bounds::FromMinMax(glm::min(swept.centre, end) - extents, glm::max(swept.centre, end) + extents);
}

bool RayMeetsBounds(const Engine::Ray& ray, float maxDistance, const Engine::Bounds& bounds) {
    // Starting from the cast's own range makes a start inside pass and a box beyond maxDistance
    // fail.
    float enter = 0, exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float lo = bounds.center[i] - bounds.extents[i], hi = bounds.center[i] + bounds.extents[i];
        if (std::fabs(ray.direction[i]) < 1e-12f) {
            if (ray.origin[i] < lo || ray.origin[i] > hi) return false;
            continue;
        }
        float t1 = (lo - ray.origin[i]) / ray.direction[i], t2 = (hi - ray.origin[i]) / ray.direction[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

bool BoundsOverlap(const Engine::Bounds& a, const Engine::Bounds& b) {
    for (int i = 0; i < 3; ++i) {
        // Touching counts as overlap: centres 3 apart with extents 1 and 2 pass.
        if (std::fabs(a.center[i] - b.center[i]) > a.extents[i] + b.extents[i]) return false;
    }
    return true;
}

}  // namespace Tamsel::Physics
