#pragma once

// The sines, tangents, arc sines, arc tangents and hypotenuses of the flight's computations. They come from
// one implementation compiled into every build (third_party/musl-math), not from the system's C library:
// glibc and Windows' libraries round some results differently in the last bit, a flight integrates them,
// and the same flight would then write different figures on Linux and on Windows.
extern "C" {
double vantrel_musl_sin(double);
double vantrel_musl_cos(double);
double vantrel_musl_tan(double);
double vantrel_musl_asin(double);
double vantrel_musl_atan2(double, double);
double vantrel_musl_hypot(double, double);
}

namespace vantrel::math {

inline double Sin(double x)
{
    return vantrel_musl_sin(x);
}
inline double Cos(double x)
{
    return vantrel_musl_cos(x);
}
inline double Tan(double x)
{
    return vantrel_musl_tan(x);
}
inline double Asin(double x)
{
    return vantrel_musl_asin(x);
}
inline double Atan2(double y, double x)
{
    return vantrel_musl_atan2(y, x);
}
inline double Hypot(double x, double y)
{
    return vantrel_musl_hypot(x, y);
}

} // namespace vantrel::math
