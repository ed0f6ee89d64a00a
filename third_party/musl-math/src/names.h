/* Included before each source of this folder (CMakeLists.txt): the C library's <math.h> first, then every
 * function defined here renamed, so none of them replaces or meets the C library's own (sqrt, fabs, floor
 * and scalbn, exact on every system, still come from there). */
#include <math.h>

#define sin vantrel_musl_sin
#define cos vantrel_musl_cos
#define tan vantrel_musl_tan
#define asin vantrel_musl_asin
#define atan vantrel_musl_atan
#define atan2 vantrel_musl_atan2
#define hypot vantrel_musl_hypot
#define __sin vantrel_musl_ksin
#define __cos vantrel_musl_kcos
#define __tan vantrel_musl_ktan
#define __rem_pio2 vantrel_musl_rem_pio2
#define __rem_pio2_large vantrel_musl_rem_pio2_large

/* Declared under their new names, as <math.h> declared them under the old (atan2 calls atan). */
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double atan(double);
double atan2(double, double);
double hypot(double, double);
