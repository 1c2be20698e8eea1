/*
 * Builds, applies and undoes rotations held as quaternions, with angles in degrees outside and
 * radians inside. euler() multiplies three single-axis rotations and eulerAngles() inverts exactly
 * that order, so a change to one needs the same change in the other.
 */
#include "engine/core/Math.h"

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
Quat axisAngle(float ax, float ay, float az, float deg) {
  float h = deg * kDeg * 0.5f, s = std::sin(h);
  return {ax * s, ay * s, az * s, std::cos(h)};
}
// Brings an angle into 0..359.9995: -90 becomes 270, and 359.9999 becomes 0, so rounding noise
// just below a full turn reads as no turn.
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > 359.9995f) a = 0;
  return a;
}
}  // namespace

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat Quat::euler(float ex, float ey, float ez) {
  return axisAngle(0, 1, 0, ey) * axisAngle(1, 0, 0, ex) * axisAngle(0, 0, 1, ez);
}

Vec3 Quat::rotate(Vec3 v) const {
  Quat p{v.x, v.y, v.z, 0};
  // The conjugate is the inverse only for a unit quaternion; any other length would also scale the
  // vector.
  Quat inv{-x, -y, -z, w};
  Quat r = (*this) * p * inv;
  return {r.x, r.y, r.z};
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
  float ex = std::asin(sinx);
  float ey, ez;
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole turn
    // and z is set to 0.
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {wrap360(ex / kDeg), wrap360(ey / kDeg), wrap360(ez / kDeg)};
}

}  // namespace engine
