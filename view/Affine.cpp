/*
 * Turns the current frame about its own origin, leaving e and f alone.
 */
#include "view/Affine.h"

#include <cmath>

void Affine::rotate(double degrees) {
    const double r = degrees * M_PI / 180;
    const double cs = std::cos(r), sn = std::sin(r);
    // The copy keeps the old a and b for computing c and d. From the identity, 90 degrees gives a
    // 0, b 1, c -1, d 0.
    const Affine m = *this;
    a = m.a * cs + m.c * sn;
    b = m.b * cs + m.d * sn;
    c = -m.a * sn + m.c * cs;
    d = -m.b * sn + m.d * cs;
}
