// The float functions of <cmath> the same on every standard library: the double function rounded to
// float. The desktop's and the browser's C libraries compute float sine, tangent and the rest by
// different methods (and the desktop's picks another one again on processors with fused
// multiply-add) that disagree in the last bit now and then, which is enough for a tutorial hand to
// end one step apart and a browser run to leave the desktop's game. Through double, every library
// gives the correctly rounded float but in the rarest cases (a double result within a double's last
// bit of a point halfway between two floats). Linked into the engine, so every caller, glm's
// included, gets these.
#include <cmath>

#define SUDS_FLOAT_VIA_DOUBLE(name)                                   \
    float name##f(float x) {                                          \
        return static_cast<float>(std::name(static_cast<double>(x))); \
    }

extern "C" {

SUDS_FLOAT_VIA_DOUBLE(sin)
SUDS_FLOAT_VIA_DOUBLE(cos)
SUDS_FLOAT_VIA_DOUBLE(tan)
SUDS_FLOAT_VIA_DOUBLE(asin)
SUDS_FLOAT_VIA_DOUBLE(acos)
SUDS_FLOAT_VIA_DOUBLE(atan)
SUDS_FLOAT_VIA_DOUBLE(exp)
SUDS_FLOAT_VIA_DOUBLE(exp2)
SUDS_FLOAT_VIA_DOUBLE(log)
SUDS_FLOAT_VIA_DOUBLE(log2)
SUDS_FLOAT_VIA_DOUBLE(log10)

float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float powf(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

// Compilers merge a sinf and a cosf of one value into this.
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

}  // extern "C"

#undef SUDS_FLOAT_VIA_DOUBLE
