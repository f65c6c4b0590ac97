/*
 * Writes an audit as JSON by appending text piece by piece, with no JSON library. auditJson lays
 * out the object and calls quantity for each figure; absent optionals become a bare null through
 * orNull, and strings go through jsonString so that their content cannot break the syntax.
 */
#include "audit/json_output.h"

#include <cstdio>

#include "audit/big_float.h"

namespace pavlex::audit {

namespace {

constexpr const char* kNull = "null";

template <typename T, typename Format>
std::string orNull(const std::optional<T>& value, Format format) {
  // The formatter runs only on a present value, so it never has to deal with an empty optional.
  return value ? format(*value) : kNull;
}

std::string quantity(const FigureAudit& figure) {
  std::string text = "{\"name\": " + jsonString(figure.figure.name);
  text += ", \"printed\": " + orNull(figure.printed, jsonString);
  text += ", \"legacy\": " + orNull(figure.legacy, singleDigits);
  text += ", \"exact\": " + orNull(figure.exact, [](const SignedRoot& value) {
            return BigFloat(value).significant(17);
          });
  text += ", \"exactPrinted\": " + orNull(figure.exactPrinted, jsonString);
  text += ", \"digits\": " +
          orNull(figure.digits, [](int digits) { return std::to_string(digits); });
  return text + "}";
}

}  // namespace

std::string singleDigits(float value) {
  char text[32];
  // Nine significant digits are enough to read the same float back.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes of 0x80 and above would be negative and pass for control
    // characters; as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string auditJson(const Audit& audit) {
  std::string text = "{\"file\": " + jsonString(audit.file);
  text += ", \"k\": " + std::to_string(audit.k);
  text += ", \"n\": " + std::to_string(audit.n);
  text += ",\n \"stop\": " +
          (audit.legacy.stopped() ? jsonString(audit.legacy.stopCode) : kNull);
  text += ", \"rank\": " + std::to_string(audit.exact.rank);
  text += ", \"condition\": " +
          orNull(audit.exact.condition,
                 [](const BigFloat& value) { return value.significant(6); });
  text += ",\n \"quantities\": [";
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    // The separator precedes each element but the first, so no comma trails and no figures give
    // [].
    text += f == 0 ? "\n   " : ",\n   ";
    text += quantity(audit.figures[f]);
  }
  return text + "]}\n";
}

}  // namespace pavlex::audit
