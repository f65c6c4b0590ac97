#include "audit/exact/exact_field.h"

#include <gtest/gtest.h>

#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

constexpr FieldDescriptor kF52{FieldKind::kFixed, 5, 2};
constexpr FieldDescriptor kF62{FieldKind::kFixed, 6, 2};
constexpr FieldDescriptor kF72{FieldKind::kFixed, 7, 2};
constexpr FieldDescriptor kE93{FieldKind::kExponent, 9, 3};

struct FieldCase {
  FieldDescriptor field;
  SignedRoot value;
  const char* expected;
};

void expectFields(const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    EXPECT_EQ(exactField(c.field, c.value), c.expected)
        << "square " << c.value.square().get_str() << " sign "
        << c.value.sign();
  }
}

SignedRoot root(int sign, const std::string& square) {
  return SignedRoot::root(sign, decimal(square));
}

// sqrt(a² - 10^-40) or sqrt(a² + 10^-40): just below or above a.
SignedRoot justBelow(const std::string& a) {
  const mpq_class value = decimal(a);
  return SignedRoot::root(1, value * value - powerOfTen(-40));
}
SignedRoot justAbove(const std::string& a) {
  const mpq_class value = decimal(a);
  return SignedRoot::root(1, value * value + powerOfTen(-40));
}

TEST(ExactField, FixedFieldsFollowTheDescriptorsRules) {
  expectFields({
      {kF52, exactly("0.5"), "  .50"},
      {kF52, exactly("-0.5"), " -.50"},
      {kF52, exactly("0"), "  .00"},
      {kF52, exactly("1"), " 1.00"},
      {kF52, exactly("0.987"), "  .99"},
      {kF52, exactly("12.345"), "12.35"},
      {kF52, exactly("0.006"), "  .01"},
      {kF62, exactly("-2.5"), " -2.50"},
      {kF62, exactly("999.994"), "999.99"},
      {kF72, exactly("-234.567"), "-234.57"},
  });
}

TEST(ExactField, TiesRoundAwayFromZero) {
  expectFields({
      {kF52, exactly("0.125"), "  .13"},
      {kF52, exactly("-0.125"), " -.13"},
      {kF52, exactly("0.995"), " 1.00"},
      {kF52, exactly("0.005"), "  .01"},
      {kF52, exactly("-0.005"), " -.01"},
      {kF52, exactly("0.004999999999999"), "  .00"},
      {kE93, exactly("0.1235"), " .124E+00"},
      {kE93, exactly("-0.1235"), "-.124E+00"},
      {kE93, exactly("0.12349999999"), " .123E+00"},
  });
}

// A square root is rounded by its exact place against the tie, however
// close it comes.
TEST(ExactField, RootsAreRoundedByExactComparison) {
  expectFields({
      {kF52, root(1, "0.000025"), "  .01"},  // sqrt = 0.005 exactly
      {kF52, justBelow("0.005"), "  .00"},
      {kF52, justAbove("0.005"), "  .01"},
      {kF52, justBelow("0.995"), "  .99"},
      {kF52, root(1, "0.990025"), " 1.00"},  // 0.995²
      {kF62, justBelow("999.995"), "999.99"},
      {kF62, root(1, "999990.000025"), "******"},  // 999.995²
      {kE93, root(1, "2"), " .141E+01"},
      {kE93, root(-1, "2"), "-.141E+01"},
      {kE93, root(1, "0.01"), " .100E+00"},
      {kE93, justBelow("0.1"), " .100E+00"},
      {kE93, justBelow("0.09995"), " .999E-01"},
  });
}

// A carry out of the first digit adds a digit before the point, or raises
// the exponent.
TEST(ExactField, CarriesRaiseTheExponent) {
  expectFields({
      {kE93, exactly("9.9996"), " .100E+02"},
      {kE93, exactly("9.995"), " .100E+02"},
      {kE93, exactly("9.99499"), " .999E+01"},
      {kF52, exactly("9.995"), "10.00"},
  });
}

TEST(ExactField, TooWideValuesAreAsterisks) {
  expectFields({
      {kF52, exactly("99.995"), "*****"},
      {kF52, exactly("99.994999"), "99.99"},
      {kF62, exactly("-123.456"), "******"},
      {kF62, exactly("-99.995"), "******"},
      {kF62, exactly("-99.994"), "-99.99"},
      {kF72, exactly("12345.6"), "*******"},
      {kF72, exactly("9999.995"), "*******"},
      {kF72, exactly("9999.994999"), "9999.99"},
      {kF72, exactly("1e30"), "*******"},
  });
}

// Below one unit of the third decimal a fixed field shows zero without a
// sign; from there up to the rounding to .01 a negative value keeps it.
TEST(ExactField, SmallFixedValuesAndTheirSign) {
  expectFields({
      {kF52, exactly("-0.004"), " -.00"},
      {kF52, exactly("-0.001"), " -.00"},
      {kF52, exactly("-0.000999"), "  .00"},
      {kF52, exactly("-0.0001"), "  .00"},
      {kF52, exactly("1e-300"), "  .00"},
  });
}

TEST(ExactField, ExponentFields) {
  expectFields({
      {kE93, exactly("1.234"), " .123E+01"},
      {kE93, exactly("-1.234"), "-.123E+01"},
      {kE93, exactly("0.00001"), " .100E-04"},
      {kE93, exactly("0"), " .000E+00"},
      {kE93, exactly("-0.0012345"), "-.123E-02"},
      {kE93, exactly("51402.27"), " .514E+05"},
      // Beyond two digits the exponent is written without its letter.
      {kE93, exactly("1e-99"), " .100E-98"},
      {kE93, exactly("1e99"), " .100+100"},
      {kE93, exactly("-9.9995e98"), "-.100+100"},
      {kE93, exactly("1e-101"), " .100-100"},
  });
}

// Asterisks stand for the value: two values beyond the field print alike
// only when a wide field with 7 significant digits shows the same.
TEST(ExactField, FieldsOfAsterisksCompareByValue) {
  const FieldDescriptor f72{FieldKind::kFixed, 7, 2};
  const struct {
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"4.6e11", "9.8e11", false},
      {"4.6e11", "4.6000004e11", true},    // the same 7 digits
      {"4.6e11", "4.6000051e11", false},   // 4600005 against 4600000
      {"-123456.78", "-123456.77", true},  // -123456.8
      {"-123456.74", "-123456.76", false},
      {"99999.995", "100000.0", true},  // both overflow, and round alike
      {"9999.99", "10000.0", false},    // one fits, one does not
      {"1234.561", "1234.564", true},   // fields that fit: their texts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printsAlike(f72, exactly(c.a), exactly(c.b)), c.alike)
        << c.a << " " << c.b;
  }
}

TEST(ExactField, TrimmedDropsTheBlanksAroundTheField) {
  EXPECT_EQ(trimmed("  .50"), ".50");
  EXPECT_EQ(trimmed("*****"), "*****");
  EXPECT_EQ(trimmed(" .123E+01"), ".123E+01");
}

}  // namespace
}  // namespace pavlex::audit
