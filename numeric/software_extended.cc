#include "numeric/software_extended.h"

#include <cstring>
#include <limits>

namespace pavlex {
namespace {

static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<double>::is_iec559,
              "float and double are IEEE binary32 and binary64");

constexpr mpfr_prec_t kPrecision = 64;
// MPFR reads a significand as a fraction in [1/2, 1): the smallest
// subnormal, 2^-16445, has the exponent -16444 there, the largest finite
// value, (2 - 2^-63) · 2^16383, the exponent 16384.
constexpr mpfr_exp_t kSmallestExponent = -16444;
constexpr mpfr_exp_t kLargestExponent = 16384;
// 2^-16382, the smallest normal, is 1/2 · 2^-16381.
constexpr mpfr_exp_t kSmallestNormalExponent = -16381;
// The x87 exponent bias, for MPFR's exponents: a normal value with MPFR
// exponent e has the biased exponent e + 16382.
constexpr int kX87Bias = 16382;
constexpr std::uint16_t kX87SignBit = 0x8000;
constexpr std::uint16_t kX87ExponentBits = 0x7fff;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The NaN the hardware gives for an invalid operation.
constexpr SoftwareExtended::X87Bits kDefaultNaN = {0xffff, 0xc000000000000000};

// The exponent range limits every result to the extended format's, so that
// MPFR overflows to infinity and underflows where the hardware does. MPFR
// keeps the range per thread when it is built with thread-local storage
// (Debian's is), for the process otherwise: either way each thread sets
// it, to the same values, before its first result. The program itself has
// one thread.
void useExtendedRange() {
  thread_local const bool set = mpfr_set_emin(kSmallestExponent) == 0 &&
                                mpfr_set_emax(kLargestExponent) == 0;
  static_cast<void>(set);
}

}  // namespace

// An operand as MPFR sees it: its fields read in place, never written.
class SoftwareExtended::Operand {
 public:
  explicit Operand(const SoftwareExtended& value) {
    mpfr_custom_init_set(mpfr_, value.kind_, value.exponent_, kPrecision,
                         const_cast<mp_limb_t*>(value.significand_));
  }
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  mpfr_srcptr get() const { return mpfr_; }

 private:
  mpfr_t mpfr_;
};

// A result as MPFR writes it, into the fields of a new value. Each
// operation rounds to 64 bits within the exponent range; finish() then
// rounds a result in the subnormal range once more, to the bits the
// format has there, using the first rounding's direction so that the
// two roundings give what a single one would.
class SoftwareExtended::Result {
 public:
  Result() {
    useExtendedRange();
    mpfr_custom_init_set(mpfr_, MPFR_ZERO_KIND, 0, kPrecision,
                         value_.significand_);
  }
  // MPFR points into value_: a copy would write to the original's fields.
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  mpfr_ptr get() { return mpfr_; }

  SoftwareExtended finish(int ternary) {
    // mpfr_subnormalize leaves a result above the subnormal range as it
    // is, but takes as long as the operation itself to find that out.
    const bool regular = mpfr_regular_p(mpfr_);
    if (regular && mpfr_custom_get_exp(mpfr_) < kSmallestNormalExponent) {
      mpfr_subnormalize(mpfr_, ternary, MPFR_RNDN);
    }
    value_.kind_ = mpfr_custom_get_kind(mpfr_);
    value_.exponent_ =
        regular ? static_cast<std::int32_t>(mpfr_custom_get_exp(mpfr_)) : 0;
    return value_;
  }

 private:
  SoftwareExtended value_;
  mpfr_t mpfr_;
};

template <int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
SoftwareExtended SoftwareExtended::binary(SoftwareExtended a,
                                          SoftwareExtended b) {
  Result result;
  return result.finish(
      operation(result.get(), Operand(a).get(), Operand(b).get(), MPFR_RNDN));
}

SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) {
  return SoftwareExtended::binary<mpfr_add>(a, b);
}

SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) {
  return SoftwareExtended::binary<mpfr_sub>(a, b);
}

SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
  return SoftwareExtended::binary<mpfr_mul>(a, b);
}

SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b) {
  return SoftwareExtended::binary<mpfr_div>(a, b);
}

bool operator==(SoftwareExtended a, SoftwareExtended b) {
  return mpfr_equal_p(SoftwareExtended::Operand(a).get(),
                      SoftwareExtended::Operand(b).get());
}

bool operator<(SoftwareExtended a, SoftwareExtended b) {
  return mpfr_less_p(SoftwareExtended::Operand(a).get(),
                     SoftwareExtended::Operand(b).get());
}

bool operator<=(SoftwareExtended a, SoftwareExtended b) {
  return mpfr_lessequal_p(SoftwareExtended::Operand(a).get(),
                          SoftwareExtended::Operand(b).get());
}

SoftwareExtended SoftwareExtended::scaledByPowerOfTwo(int power) const {
  Result result;
  return result.finish(
      mpfr_mul_2si(result.get(), Operand(*this).get(), power, MPFR_RNDN));
}

SoftwareExtended SoftwareExtended::squareRoot() const {
  Result result;
  return result.finish(
      mpfr_sqrt(result.get(), Operand(*this).get(), MPFR_RNDN));
}

float SoftwareExtended::toFloat() const {
  const auto bits = static_cast<std::uint32_t>(roundedBits<23, 8>());
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double SoftwareExtended::toDouble() const {
  const std::uint64_t bits = roundedBits<52, 11>();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Straight from the 64-bit significand: the bits below the format's last
// place (that of its smallest subnormal, for a value below its smallest
// normal) decide the one rounding.
template <int kFractionBits, int kExponentBits>
std::uint64_t SoftwareExtended::roundedBits() const {
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kLargestBiased = (1 << (kExponentBits - 1)) * 2 - 2;
  constexpr std::uint64_t kInfinity =
      static_cast<std::uint64_t>(kLargestBiased + 1) << kFractionBits;
  constexpr std::uint64_t kFraction =
      (std::uint64_t{1} << kFractionBits) - 1;
  const std::uint64_t sign =
      kind_ < 0 ? std::uint64_t{1} << (kFractionBits + kExponentBits) : 0;
  switch (kindOf(kind_)) {
    case MPFR_NAN_KIND:
      return kInfinity | std::uint64_t{1} << (kFractionBits - 1);
    case MPFR_INF_KIND:
      return sign | kInfinity;
    case MPFR_ZERO_KIND:
      return sign;
    default:
      break;
  }
  // The value is significand · 2^(exponent_ - 64), its leading bit 2^e; the
  // format keeps whole units of 2^unit.
  const int e = exponent_ - 1;
  const int unit = (e > 1 - kBias ? e : 1 - kBias) - kFractionBits;
  const int dropped = unit - (exponent_ - 64);
  // Below half the smallest subnormal.
  if (dropped > 64) return sign;
  const std::uint64_t significand = significand64();
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  std::uint64_t units = dropped == 64 ? 0 : significand >> dropped;
  const std::uint64_t rest =
      dropped == 64 ? significand : significand & ((half << 1) - 1);
  // To nearest, a tie to even; without branches, as the bits are random.
  units += static_cast<std::uint64_t>(rest > half) |
           (static_cast<std::uint64_t>(rest == half) & units);
  int biased = unit + kFractionBits + kBias;
  if ((units >> (kFractionBits + 1)) != 0) {  // up to the next binade
    units >>= 1;
    ++biased;
  }
  if ((units >> kFractionBits) == 0) biased = 0;  // a subnormal
  if (biased > kLargestBiased) return sign | kInfinity;
  return sign | static_cast<std::uint64_t>(biased) << kFractionBits |
         (units & kFraction);
}

bool SoftwareExtended::isBelowSmallestNormal() const {
  const int kind = kindOf(kind_);
  return kind == MPFR_ZERO_KIND ||
         (kind == MPFR_REGULAR_KIND && exponent_ < kSmallestNormalExponent);
}

std::uint64_t SoftwareExtended::significand64() const {
  std::uint64_t significand = 0;
  for (int i = 0; i < kLimbs; ++i) {
    significand |= static_cast<std::uint64_t>(significand_[i])
                   << (GMP_NUMB_BITS * i);
  }
  return significand;
}

SoftwareExtended::X87Bits SoftwareExtended::x87Bits() const {
  const std::uint16_t sign = kind_ < 0 ? kX87SignBit : 0;
  switch (kindOf(kind_)) {
    case MPFR_NAN_KIND:
      return kDefaultNaN;
    case MPFR_INF_KIND:
      return {static_cast<std::uint16_t>(sign | kX87ExponentBits), kIntegerBit};
    case MPFR_ZERO_KIND:
      return {sign, 0};
    default:
      break;
  }
  const int biased = exponent_ + kX87Bias;
  if (biased >= 1) {
    return {static_cast<std::uint16_t>(sign | biased), significand64()};
  }
  // A subnormal: the exponent field 0 stands for 2^-16382 as well, without
  // the integer bit; the bits shifted out are zero after the rounding.
  return {sign, significand64() >> (1 - biased)};
}

SoftwareExtended SoftwareExtended::fromX87Bits(X87Bits bits) {
  const bool negative = (bits.signAndExponent & kX87SignBit) != 0;
  const int biased = bits.signAndExponent & kX87ExponentBits;
  SoftwareExtended result;
  if (biased == 0) {
    if (bits.significand == 0) {
      if (negative) result.kind_ = -MPFR_ZERO_KIND;
    } else {
      result.setExact(negative, bits.significand, 1 - kX87Bias - 64);
    }
  } else if ((bits.significand & kIntegerBit) == 0) {
    result.kind_ = MPFR_NAN_KIND;
  } else if (biased == kX87ExponentBits) {
    result.kind_ = bits.significand != kIntegerBit
                       ? MPFR_NAN_KIND
                       : (negative ? -MPFR_INF_KIND : MPFR_INF_KIND);
  } else {
    result.setExact(negative, bits.significand, biased - kX87Bias - 64);
  }
  return result;
}

}  // namespace pavlex
