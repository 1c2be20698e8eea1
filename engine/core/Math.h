/*
 * Arithmetic works component by component on plain float structs that are copied by value.
 * Equality compares the floats exactly, so values that differ only by rounding are unequal. Angles
 * go in and come out in degrees.
 */
#pragma once
// Small value types: vectors, quaternions, colours, rectangles.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Scales per component, not a dot product: (2, 3) * (4, 5) is (8, 15).
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 can stand where a Vec3 is wanted, with z 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Quat {
  // The default is the identity: no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  // Angles in degrees, applied z, then x, then y.
  static Quat euler(float ex, float ey, float ez);
  Vec3 eulerAngles() const;  // degrees, 0..360
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const;
  bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Edges count as inside: with x 0 and width 10, both 0 and 10 are in, so two touching rectangles
  // share their border. A negative size contains nothing.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const Rect&) const = default;
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The angle in degrees that turns from onto to, counter-clockwise positive, in (-180, 180];
// 0 when either is zero.
inline float signedAngle(Vec2 from, Vec2 to) {
  if (from.length() == 0 || to.length() == 0) return 0;
  // Turning from (-1, 0) to (1, 0) gives -0 before the addition, and atan2 would then answer -180.
  float cross = from.x * to.y - from.y * to.x + 0.0f;  // + 0: no -0, so a half turn is +180
  return std::atan2(cross, from.x * to.x + from.y * to.y) * 57.29577951308232f;
}

}  // namespace engine
