// The number-text conversions: which tokens are numbers and their exact bits, the ten-decimal
// form of values, and both compared with the same steps run on the x87 unit.
//
// Expected bits come from exact rational arithmetic with one round-to-nearest-even to 64
// significant bits per operation, done apart from this code; never from host literals.
#include "library/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "library/numbers/extended.h"
#include "library/numbers/powers_of_ten.h"
#include "library/text/short_text.h"
#include "tests/support/numbers/mismatch_report.h"
#include "tests/support/numbers/tokens.h"
#include "tests/support/numbers/x87_oracle.h"
#include "tests/support/random.h"
#include "tests/support/sweep.h"

namespace realcheck {
namespace {

// Names for the accepted column of the tables, so that a row reads without a bare true or false.
constexpr bool kAccepted = true;
constexpr bool kRejected = false;

struct ParseRow {
  std::string_view token;
  // When this is false the two bit fields are zeros that nothing compares.
  bool accepted;
  // Bit 15 is the sign, the low 15 bits are the exponent with a bias of 0x3FFF. The number 3 is
  // 1.5 times 2^1 and so has 0x4000 here; -3 has 0xC000.
  uint16_t sign_exponent;
  // The leading one is stored, not implied: 1.5 is 0xC000000000000000. Denormals have exponent
  // field 0 and lack that bit, so 2e-4951, which rounds to the smallest of them, is expected as
  // plain 1.
  uint64_t significand;
  const char* reason;
};

// Rows where faults live: everyday numbers, the exponent limits and one past them, the
// 32-bit limits of the hexadecimal exponent, the ends of the range, gradual underflow, the
// accumulator around 2^64 with its ties, negative zero, and malformed tokens of every kind.
constexpr ParseRow kParseRows[] = {
    {"3", kAccepted, 0x4000, 0xC000000000000000, "plain integer"},
    {"+3", kAccepted, 0x4000, 0xC000000000000000, "plus sign"},
    {"003", kAccepted, 0x4000, 0xC000000000000000, "leading zeros"},
    {"007", kAccepted, 0x4001, 0xE000000000000000, "leading zeros"},
    {"-3", kAccepted, 0xC000, 0xC000000000000000, "minus sign"},
    {"3.", kAccepted, 0x4000, 0xC000000000000000, "point with no fraction"},
    {".5", kAccepted, 0x3FFE, 0x8000000000000000, "fraction with no integer part"},
    {".", kAccepted, 0x0000, 0x0000000000000000, "a lone point is zero"},
    {"+.", kAccepted, 0x0000, 0x0000000000000000, "a signed lone point is zero"},
    {"-.", kAccepted, 0x8000, 0x0000000000000000, "a lone point with minus is negative zero"},
    {"-.e5", kAccepted, 0x8000, 0x0000000000000000, "negative zero with an exponent"},
    {"-0", kAccepted, 0x8000, 0x0000000000000000, "negative zero"},
    {"0", kAccepted, 0x0000, 0x0000000000000000, "zero"},
    {"1e5", kAccepted, 0x400F, 0xC350000000000000, "decimal exponent"},
    {"1E+05", kAccepted, 0x400F, 0xC350000000000000, "capital E, sign and leading zero"},
    {"2.5e-3", kAccepted, 0x3FF6, 0xA3D70A3D70A3D70A, "fraction and negative exponent"},
    {"1e$A", kAccepted, 0x4020, 0x9502F90000000000, "hexadecimal exponent"},
    {"1E$a", kAccepted, 0x4020, 0x9502F90000000000, "lower-case hexadecimal digit"},
    {"1e+$A", kAccepted, 0x4020, 0x9502F90000000000, "plus before the dollar"},
    {"1e-$A", kAccepted, 0x3FDD, 0xDBE6FECEBDEDD5BF, "minus before the dollar"},
    {"1e$FFFFFFFF", kAccepted, 0x3FFB, 0xCCCCCCCCCCCCCCCD, "all 32 bits set is -1"},
    {"1e-$FFFFFFFF", kAccepted, 0x4002, 0xA000000000000000, "minus before -1 is +1"},
    {"1e$fffffffe", kAccepted, 0x3FF8, 0xA3D70A3D70A3D70A, "-2, lower case"},
    {"1e$000000000A", kAccepted, 0x4020, 0x9502F90000000000,
     "leading zero digits are not significant bits"},
    {"1e$0000000000000000FFFFFFFF", kAccepted, 0x3FFB, 0xCCCCCCCCCCCCCCCD,
     "many leading zeros before 32 bits"},
    {"1e$100000000", kRejected, 0, 0, "a set bit beyond 32 bits"},
    {"1e$7FFFFFFF", kRejected, 0, 0, "largest 32-bit value is out of range"},
    {"1D5", kRejected, 0, 0, "D is no exponent letter"},
    {"1d5", kRejected, 0, 0, "nor is d"},
    {"1e$80000000", kRejected, 0, 0, "smallest 32-bit value is out of range"},
    {"1e-$80000000", kRejected, 0, 0, "its negation is out of range too"},
    {"0e$1386", kAccepted, 0x0000, 0x0000000000000000, "4998 in hexadecimal"},
    {"0e$1387", kRejected, 0, 0, "4999 in hexadecimal"},
    {"0e$FFFFEC7A", kAccepted, 0x0000, 0x0000000000000000, "-4998 in hexadecimal"},
    {"0e$FFFFEC79", kRejected, 0, 0, "-4999 in hexadecimal"},
    {"0e-$FFFFEC7A", kAccepted, 0x0000, 0x0000000000000000, "minus before -4998"},
    {"1e$FFFFEC7A", kAccepted, 0x0000, 0x0000000000000000,
     "1e-4998 by a hexadecimal exponent underflows"},
    {"1e$1386", kRejected, 0, 0, "1e4998 by a hexadecimal exponent overflows"},
    {"1e4932", kAccepted, 0x7FFE, 0xD72CB2A95C7EF6CD, "just inside the range"},
    {"2e4932", kRejected, 0, 0, "overflow"},
    {".1e4933", kAccepted, 0x7FFE, 0xD72CB2A95C7EF6CD,
     "an exponent above 4932 brought back by the fraction"},
    {"1.18973149535723176e4932", kAccepted, 0x7FFE, 0xFFFFFFFFFFFFFFB2,
     "near the largest finite value"},
    {"1.18973149535723177e4932", kRejected, 0, 0, "near the largest finite value, above"},
    {"1.189731495357231765e4932", kAccepted, 0x7FFE, 0xFFFFFFFFFFFFFFFF,
     "about the largest finite value"},
    {"1.1897314953572317651e4932", kRejected, 0, 0, "just above the largest finite value"},
    {"1e4998", kRejected, 0, 0, "largest exponent overflows for a non-zero accumulator"},
    {"0e4998", kAccepted, 0x0000, 0x0000000000000000, "largest exponent with zero"},
    {"0e4999", kRejected, 0, 0, "one past the largest exponent"},
    {"0e-4998", kAccepted, 0x0000, 0x0000000000000000, "smallest exponent with zero"},
    {"0e-4999", kRejected, 0, 0, "one past the smallest exponent"},
    {"1e4999", kRejected, 0, 0, "one past the largest exponent"},
    {"1e-4999", kRejected, 0, 0, "one past the smallest exponent"},
    {"1e-4998", kAccepted, 0x0000, 0x0000000000000000, "underflow to zero"},
    {"-1e-4998", kAccepted, 0x8000, 0x0000000000000000, "underflow to negative zero"},
    {"1e-04998", kAccepted, 0x0000, 0x0000000000000000, "leading zero in the exponent"},
    {"1e000000000000000000000000000005", kAccepted, 0x400F, 0xC350000000000000,
     "a long exponent of leading zeros"},
    {"1e99999999999999999999999999999", kRejected, 0, 0, "a long exponent overflows no integer"},
    {"1e-99999999999999999999999999999", kRejected, 0, 0, "a long negative exponent"},
    {"1e4096", kAccepted, 0x7525, 0xC46052028A20979B, "10^4096 alone"},
    {"1e4097", kAccepted, 0x7528, 0xF57866832CA8BD82, "one past 10^4096 takes the first step"},
    {"1e-4096", kAccepted, 0x0AD8, 0xA6DD04C8D2CE9FDE, "dividing by 10^4096"},
    {"1e-4097", kAccepted, 0x0AD5, 0x857D9D6D7572197E, "one past -4096 takes the first step"},
    {".1e-4096", kAccepted, 0x0AD5, 0x857D9D6D7572197E, "the fraction pushes n past -4096"},
    {"3e-4097", kAccepted, 0x0AD6, 0xC83C6C24302B263E, "one division by 10^4096, then 10^-1"},
    {"7e-4900", kAccepted, 0x006C, 0xA43E436BE3976444, "one division by 10^4096, then 10^-804"},
    {"3e4097", kAccepted, 0x752A, 0xB81A4CE2617E8E21, "one multiplication by 10^4096, then 10^1"},
    {"7e4800", kAccepted, 0x7E4B, 0x85A3E506A8B2439D, "one multiplication by 10^4096, then 10^704"},
    {"1e-4940", kAccepted, 0x0000, 0x0000000663278E62, "gradual underflow"},
    {"1e-4951", kAccepted, 0x0000, 0x0000000000000000, "under half the smallest denormal is zero"},
    {"1.8e-4951", kAccepted, 0x0000, 0x0000000000000000, "just under half the smallest denormal"},
    {"1.83e-4951", kAccepted, 0x0000, 0x0000000000000001, "just over half the smallest denormal"},
    {"7.3e-4951", kAccepted, 0x0000, 0x0000000000000002, "two units of the smallest denormal"},
    {"-2e-4951", kAccepted, 0x8000, 0x0000000000000001, "negative smallest denormal"},
    {"3.6e-4951", kAccepted, 0x0000, 0x0000000000000001, "about the smallest denormal"},
    {"2e-4951", kAccepted, 0x0000, 0x0000000000000001, "rounds up to the smallest denormal"},
    {"18446744073709551615", kAccepted, 0x403E, 0xFFFFFFFFFFFFFFFF, "2^64 - 1 exactly"},
    {"18446744073709551616", kAccepted, 0x403F, 0x8000000000000000, "2^64 exactly"},
    {"18446744073709551617", kAccepted, 0x403F, 0x8000000000000000, "2^64 + 1 ties to even, down"},
    {"18446744073709551618", kAccepted, 0x403F, 0x8000000000000001, "2^64 + 2 exactly"},
    {"18446744073709551619", kAccepted, 0x403F, 0x8000000000000002, "2^64 + 3 ties to even, up"},
    {"1844674407370955161.5e1", kAccepted, 0x403E, 0xFFFFFFFFFFFFFFFF,
     "2^64 - 1 through a fraction"},
    {"36893488147419103231", kAccepted, 0x4040, 0x8000000000000000, "2^65 - 1 rounds"},
    {"0.0001", kAccepted, 0x3FF1, 0xD1B71758E219652C, "nearest to 10^-4, the tolerance"},
    {"1.0001", kAccepted, 0x3FFF, 0x800346DC5D638866, "just above 1 + 10^-4"},
    {"0.9999", kAccepted, 0x3FFE, 0xFFF972474538EF35, "just inside the tolerance of 1"},
    {"2.50009", kAccepted, 0x4000, 0xA001797CC39FFD61, "inside the tolerance of 2.5"},
    {"2.5", kAccepted, 0x4000, 0xA000000000000000, "exact"},
    {"1.5", kAccepted, 0x3FFF, 0xC000000000000000, "exact"},
    {"2", kAccepted, 0x4000, 0x8000000000000000, "exact"},
    {"9.99999999995", kAccepted, 0x4002, 0x9FFFFFFFFC906405, "carry in the last decimal"},
    {"0.00012345678949", kAccepted, 0x3FF2, 0x81742DF927859284, "rounding in the last decimal"},
    {"1e40", kAccepted, 0x4083, 0xEB194F8E1AE525FD, "scientific form"},
    {"1e35", kAccepted, 0x4073, 0x9A130B963A6C115C, "longest fixed form"},
    {"5e-11", kAccepted, 0x3FDC, 0xDBE6FECEBDEDD5BF, "half of the last decimal"},
    {"4e-11", kAccepted, 0x3FDC, 0xAFEBFF0BCB24AAFF, "below half of the last decimal"},
    {"  12", kAccepted, 0x4002, 0xC000000000000000, "leading spaces"},
    {"   ", kRejected, 0, 0, "spaces only"},
    {"", kRejected, 0, 0, "empty"},
    {"\t1", kRejected, 0, 0, "a tab is not skipped"},
    {"1 ", kRejected, 0, 0, "a trailing space is left over"},
    {"+ 1", kRejected, 0, 0, "a space after the sign"},
    {"+", kRejected, 0, 0, "nothing after the sign"},
    {"-", kRejected, 0, 0, "nothing after the sign"},
    {"e5", kRejected, 0, 0, "no digit and no point"},
    {"e", kRejected, 0, 0, "no digit and no point"},
    {"1,5", kRejected, 0, 0, "comma left over"},
    {"1ex", kRejected, 0, 0, "letter left over"},
    {"1e5.5", kRejected, 0, 0, "point in the exponent"},
    {"0x10", kRejected, 0, 0, "no hexadecimal numbers"},
    {"1e", kRejected, 0, 0, "no exponent digits"},
    {"1e+", kRejected, 0, 0, "no exponent digits after its sign"},
    {"1e$", kRejected, 0, 0, "no hexadecimal digits"},
    {"1e-$", kRejected, 0, 0, "no hexadecimal digits after the sign"},
    {"1e$G", kRejected, 0, 0, "not a hexadecimal digit"},
    {"1e$-1", kRejected, 0, 0, "sign after the dollar"},
    {"1e+x", kRejected, 0, 0, "no digit after the exponent's sign"},
    {"--1", kRejected, 0, 0, "two signs"},
    {"+-1", kRejected, 0, 0, "two signs"},
    {"1e--1", kRejected, 0, 0, "two exponent signs"},
    {"1.2.3", kRejected, 0, 0, "two points"},
    {"1e5e5", kRejected, 0, 0, "two exponents"},
    {"inf", kRejected, 0, 0, "no infinities"},
    {"nan", kRejected, 0, 0, "no NaNs"},
    {".e5", kAccepted, 0x0000, 0x0000000000000000, "a lone point with an exponent"},
    {"+.e+5", kAccepted, 0x0000, 0x0000000000000000, "signed lone point, signed exponent"},
    {"\xB3", kRejected, 0, 0, "a byte above 127"},
};

// The input is given as bits, so the formatter is tested apart from the parser and on values a
// unit apart, such as the neighbours of 2^289.
struct FormatRow {
  uint16_t sign_exponent;
  uint64_t significand;
  // The fixed form has ten decimals unless the limit of 45 characters cuts them; the scientific
  // form has 18 digits, and a positive number starts with a space where a negative one has its
  // minus. The fixed form shows no more than 18 significant digits either, and the places after
  // them read as zero: 18446744073709551615 is shown as 18446744073709551600.0000000000.
  std::string_view text;
  const char* reason;
};

// Everyday values, the carry in the last decimal and out of the first digit, the cut to
// 45 characters, both sides of the switch to the scientific form, the ends of the range and the
// values too small to have digits.
constexpr FormatRow kFormatRows[] = {
    {0x3FFF, 0xC000000000000000, "1.5000000000", "1.5"},
    {0xC000, 0x8000000000000000, "-2.0000000000", "-2"},
    {0x0000, 0x0000000000000000, "0.0000000000", "zero"},
    {0x8000, 0x0000000000000000, "-0.0000000000", "negative zero"},
    {0x3FDC, 0xDBE6FECEBDEDD5BF, "0.0000000001",
     "nearest 5e-11: half of the last decimal rounds up"},
    {0x3FDC, 0xAFEBFF0BCB24AAFF, "0.0000000000", "nearest 4e-11: under half of the last decimal"},
    {0x4002, 0x9FFFFFFFFC906405, "10.0000000000", "9.99999999995: carry out of the first digit"},
    {0x3FF2, 0x81742DF927859284, "0.0001234568", "0.00012345678949: rounding in the last decimal"},
    {0x4083, 0xEB194F8E1AE525FD, " 1.00000000000000000E+0040", "nearest 10^40: scientific form"},
    // 2^289 is 9.9464647281957328431e86; its neighbours differ from it in the 20th digit.
    {0x4120, 0x8000000000000000, " 9.94646472819573284E+0086", "2^289"},
    {0x4120, 0x8000000000000001, " 9.94646472819573284E+0086", "one unit above 2^289"},
    {0x411F, 0xFFFFFFFFFFFFFFFF, " 9.94646472819573284E+0086", "one unit below 2^289"},
    {0x4120, 0x8000000000000002, " 9.94646472819573285E+0086",
     "two units above 2^289: ...2845 rounds the last digit up"},
    {0x4073, 0x9A130B963A6C115C, "100000000000000000000000000000000000.00000000",
     "nearest 10^35: the longest fixed form, cut to 45"},
    {0xC073, 0x9A130B963A6C115C, "-100000000000000000000000000000000000.0000000",
     "-10^35: the sign counts towards the 45"},
    {0x3FF1, 0xD1B71758E219652C, "0.0001000000", "the tolerance"},
    {0x3FFE, 0xFFFFFFFFC906404C, "1.0000000000", "0.99999999995: carry through every kept digit"},
    {0xC002, 0x9FFFFFFFFC906405, "-10.0000000000", "-9.99999999995: carry with a minus sign"},
    {0x3FFB, 0xFCD6E9DA6F64CC39, "0.1234567900", "0.12345678995: carry through two nines"},
    {0x3FFE, 0xFFFFFFFFC9036FB9, "0.9999999999", "0.99999999994999: just under the rounding point"},
    {0x4013, 0x96B438FCD6E9DA6F, "1234567.1234567900",
     "1234567.12345678995: the 18th digit rounds"},
    {0x4016, 0xBC614E1F9ADD3739, "12345678.1234567890", "12345678.123456789: all 18 digits kept"},
    {0x4023, 0xE5F4C8D0A2C3F34D, "123456789012.3456790000",
     "123456789012.3456789: places beyond 18 digits read as zero"},
    {0x403E, 0xFFFFFFFFFFFFFFFF, "18446744073709551600.0000000000", "2^64 - 1 shows 18 digits"},
    {0x4002, 0xA000000000000000, "10.0000000000", "10: the estimate is one low and corrected"},
    {0x4041, 0xAD78EBC5AC620000, "100000000000000000000.0000000000", "10^20"},
    {0x3FFE, 0x8000000000000000, "0.5000000000", "0.5: exponent -1 has no leading zeros"},
    {0x3FF3, 0xFFFFFFFFFFFFFF80, "0.0004882812",
     "just under 2^-11: the estimate rounds down, or the 18th digit is lost and carries"},
    {0x3FDD, 0xD0E83EDE013B8B0F, "0.0000000001", "9.5e-11 rounds up into the last decimal"},
    {0x3FDA, 0xAFEBFF0BCB24AAFF, "0.0000000000", "1e-11: first digit just past the last decimal"},
    {0x3FDA, 0xAE29A2E5468D42E3, "0.0000000000", "9.9e-12: nothing kept"},
    {0xBFBC, 0xBCE5086492111AEB, "-0.0000000000", "-1e-20: negative, shown as zero"},
    {0x4076, 0xC097CE7BC90715B3, " 1.00000000000000000E+0036",
     "nearest 10^36 lies below it and is scientific"},
    {0xC076, 0xC097CE7BC90715B3, "-1.00000000000000000E+0036", "negative scientific"},
    {0x4076, 0xC097CE7BC90715AC, " 1.00000000000000000E+0036",
     "smallest value in the scientific form"},
    {0x4076, 0xC097CE7BC90715AB, "999999999999999999000000000000000000.00000000",
     "largest value in the fixed form"},
    {0x7FFE, 0xFFFFFFFFFFFFFFFF, " 1.18973149535723176E+4932", "largest finite value"},
    {0x0001, 0x8000000000000000, "0.0000000000", "smallest normal"},
    {0x0000, 0x0000000000000001, "0.0000000000", "denormal shows as zero"},
    {0x8000, 0x0000000000000001, "-0.0000000000", "negative denormal"},
    {0x0000, 0x8000000000000000, "0.0000000000", "pseudo-denormal: exponent field 0"},
};

// Everyday values whose input is a token rather than a bit pattern.
struct ParsedFormatRow {
  std::string_view token;
  std::string_view text;
};

// These rows join the two conversions. For 5e-11, kParseRows gives the bits the parser must
// produce and kFormatRows gives the text for those same bits, so when this table fails together
// with one of them, that one tells which half is wrong.
constexpr ParsedFormatRow kParsedFormatRows[] = {
    {"1.5", "1.5000000000"},
    {"-2", "-2.0000000000"},
    {"0", "0.0000000000"},
    {"-0", "-0.0000000000"},
    {"5e-11", "0.0000000001"},
    {"4e-11", "0.0000000000"},
    {"9.99999999995", "10.0000000000"},
    {"0.00012345678949", "0.0001234568"},
    {"1e40", " 1.00000000000000000E+0040"},
    {"1e35", "100000000000000000000000000000000000.00000000"},
    {"2", "2.0000000000"},
    {"0.0001", "0.0001000000"},
    {"1", "1.0000000000"},
};

// Expected and actual bits are compared in this form, so a failure shows both fields in
// hexadecimal and negative zero, 0x8000, stays distinct from zero, 0x0000.
std::string Hex(uint16_t sign_exponent, uint64_t significand) {
  // The text takes 25 characters and the ending null: 6 for the sign and exponent, a colon and 18
  // for the significand.
  char buffer[40];
  // The cast is there because a uint16_t passed through the variable arguments arrives as int,
  // while %X expects unsigned int.
  std::snprintf(buffer, sizeof buffer, "0x%04X:0x%016" PRIX64, static_cast<unsigned>(sign_exponent),
                significand);
  return buffer;
}

std::string Hex(Extended x) { return Hex(x.sign_exponent(), x.significand()); }

// Printable form of a token: bytes outside 33..126 as \xNN.
std::string Quoted(std::string_view token) {
  std::string out = "\"";
  for (char c : token) {
    // Where char is signed, the byte 0xB3 is negative and would print as FFFFFFB3; through
    // unsigned char it is 179 and prints as B3.
    const auto byte = static_cast<unsigned char>(c);
    // The quote and the backslash are escaped too, so neither the closing quote nor an escape can
    // be mistaken for bytes of the token. A space becomes \x20, which lets leading spaces be
    // counted in a trace.
    if (byte > 32 && byte < 127 && c != '"' && c != '\\') {
      out += c;
    } else {
      // A backslash, an x, two digits and the ending null need 5 bytes.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(byte));
      out += buffer;
    }
  }
  return out + "\"";
}

// Shared by the plain table test and the rounding-mode test. It must return void for ASSERT_EQ to
// compile, and a failed ASSERT leaves only this function, so the caller goes on with its next
// step.
void CheckParseRows() {
  for (const ParseRow& row : kParseRows) {
    // The trace is attached to failures in the rest of this pass of the loop, and so names the row
    // they belong to.
    SCOPED_TRACE(Quoted(row.token) + ": " + row.reason);
    const ParsedNumber parsed = ParseNumber(ShortText(row.token));
    // Checked first because the value is compared only for an accepted token. A mismatch ends the
    // loop, so the rows after it are not checked in that run.
    ASSERT_EQ(parsed.accepted, row.accepted);
    if (row.accepted) {
      EXPECT_EQ(Hex(parsed.value), Hex(row.sign_exponent, row.significand));
    }
  }
}

// Goes through both format tables. The first loop needs only the formatter; the second needs a
// correct parse as well.
void CheckFormatRows() {
  for (const FormatRow& row : kFormatRows) {
    SCOPED_TRACE(Hex(row.sign_exponent, row.significand) + ": " + row.reason);
    // FromBits takes the two fields directly, which is the only way to reach inputs such as the
    // pseudo-denormal row, whose exponent field is 0 although its leading bit is set.
    EXPECT_EQ(FormatNumber(Extended::FromBits(row.sign_exponent, row.significand)).view(),
              row.text);
  }
  for (const ParsedFormatRow& row : kParsedFormatRows) {
    SCOPED_TRACE(Quoted(row.token));
    const ParsedNumber parsed = ParseNumber(ShortText(row.token));
    // Without a value there is nothing to format, so a refused token ends the check here instead
    // of giving a misleading text mismatch.
    ASSERT_TRUE(parsed.accepted);
    EXPECT_EQ(FormatNumber(parsed.value).view(), row.text);
  }
}

// Runs in the rounding mode the process has at that point; the other three directions are covered
// by TablesHoldUnderEveryHostRoundingMode.
TEST(ParseNumberTest, Table) { CheckParseRows(); }

TEST(FormatNumberTest, Table) { CheckFormatRows(); }

// Tokens of the longest length a stream lets through.
TEST(ParseNumberTest, LongTokens) {
  const struct {
    // Owns its characters, unlike the view in ParseRow, because the tokens are put together at run
    // time and a view of such a temporary would dangle.
    std::string token;
    bool accepted;
    uint16_t sign_exponent;
    // The expected bits include the rounding of the many steps a long token takes. A 1 with 245
    // zeros and e4687 equals 10^4932 on paper, yet it ends in F6D2, while the short 1e4932 in
    // kParseRows ends in F6CD, five units lower. These values must not be tidied to the nearest
    // ones.
    uint64_t significand;
    // Left empty in the refused rows, which are never formatted.
    std::string_view text;
    const char* reason;
  } rows[] = {
      {std::string(255, '9'), kAccepted, 0x434E, 0x8865899617FB1874, " 1.00000000000000000E+0255",
       "255 nines"},
      {"." + std::string(254, '9'), kAccepted, 0x3FFF, 0x8000000000000002, "1.0000000000",
       "254 fraction nines: the roundings leave it two units above 1"},
      {std::string(255, '0'), kAccepted, 0x0000, 0x0000000000000000, "0.0000000000", "255 zeros"},
      {"0." + std::string(252, '0') + "1", kAccepted, 0x3CB6, 0xBBB01B9283253CA2, "0.0000000000",
       "10^-253 written out"},
      {"1" + std::string(254, '0'), kAccepted, 0x434A, 0xDA3C0F568CC4F3ED,
       " 1.00000000000000000E+0254", "10^254 written out"},
      {"1" + std::string(245, '0') + "e4687", kAccepted, 0x7FFE, 0xD72CB2A95C7EF6D2,
       " 1.00000000000000000E+4932", "a long integer part scaled to the top of the range"},
      {"0." + std::string(240, '0') + "1e-4708", kAccepted, 0x0000, 0x000000000000001B,
       "0.0000000000", "a long fraction scaled to a denormal"},
      {"0." + std::string(244, '0') + "1e-4998", kAccepted, 0x0000, 0x0000000000000000,
       "0.0000000000", "n far below -4096: zero by underflow"},
      {std::string(250, '9') + "e4683", kRejected, 0, 0, "", "a long integer part overflows"},
      {"." + std::string(247, '9') + "e4998", kRejected, 0, 0, "",
       "a long fraction does not bring the largest exponent into range"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    // Guards the table itself: the token has to fit whole into a ShortText, or the row would not
    // describe what is parsed. The longest rows have exactly 255 characters.
    ASSERT_LE(row.token.size(), ShortText::kMaxLength);
    const ParsedNumber parsed = ParseNumber(ShortText(row.token));
    ASSERT_EQ(parsed.accepted, row.accepted);
    // Refused rows have no bits or text to compare.
    if (!row.accepted) continue;
    EXPECT_EQ(Hex(parsed.value), Hex(row.sign_exponent, row.significand));
    // Formats the parsed value, not the expected bits. The row of 254 fraction nines shows how the
    // two conversions meet: the value is two units above 1, and ten decimals still read
    // 1.0000000000.
    EXPECT_EQ(FormatNumber(parsed.value).view(), row.text);
  }
}

// A software Extended must not notice the host's rounding direction.
TEST(NumberTextTest, TablesHoldUnderEveryHostRoundingMode) {
  // Rounding to nearest is missing from the list because the two Table tests already run in it.
  const struct {
    int mode;
    const char* name;
  } modes[] = {{FE_UPWARD, "upward"}, {FE_DOWNWARD, "downward"}, {FE_TOWARDZERO, "toward zero"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    // If the mode cannot be set, the test stops here. That leaves nothing to undo, since a failed
    // fesetround changes nothing and the pass before has restored its own mode.
    ASSERT_EQ(std::fesetround(mode.mode), 0);
    CheckParseRows();
    CheckFormatRows();
    // Reached even after a failed row, because the ASSERT macros in the two helpers return only
    // from the helpers. Without this line the directed mode would stay on for the tests that run
    // later in the same process.
    std::fesetround(FE_TONEAREST);
  }
}

// Every value has a text, the non-numbers and the encodings the x87 refuses included.
TEST(FormatNumberTest, AnyBitsGiveAtMost45PrintableCharacters) {
  // Combined with the 65536 values of the sign and exponent field these eight patterns make 524288
  // inputs. The same pattern means different things by exponent: 0x8000000000000000 is a
  // pseudo-denormal at field 0, a power of two in between and infinity at 0x7FFF.
  const uint64_t significands[] = {0,
                                   1,
                                   0x4000000000000000,  // unnormal or pseudo-NaN
                                   0x7FFFFFFFFFFFFFFF,
                                   0x8000000000000000,  // infinity at the top exponent
                                   0x8000000000000001,
                                   0xC000000000000000,  // the default NaN at the top exponent
                                   0xFFFFFFFFFFFFFFFF};
  // The counter is wider than the field on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (uint32_t sign_exponent = 0; sign_exponent <= 0xFFFF; ++sign_exponent) {
    for (uint64_t significand : significands) {
      const ShortText text =
          FormatNumber(Extended::FromBits(static_cast<uint16_t>(sign_exponent), significand));
      ASSERT_GE(text.size(), 1u) << Hex(static_cast<uint16_t>(sign_exponent), significand);
      // The limit is reached by the fixed form of 10^35: 36 digits, the point and 8 decimals make
      // 45.
      ASSERT_LE(text.size(), 45u) << Hex(static_cast<uint16_t>(sign_exponent), significand);
      for (char c : text.view()) {
        // These are the characters of the fixed and scientific forms and no others, so infinities
        // and NaNs must come out as digits too; a word such as INF or NAN would fail here.
        ASSERT_TRUE(c == ' ' || c == '-' || c == '+' || c == '.' || c == 'E' ||
                    (c >= '0' && c <= '9'))
            << Hex(static_cast<uint16_t>(sign_exponent), significand) << " " << text.view();
      }
    }
  }
}

// Skips unless the x87 unit can serve as the oracle, saying why not.
#define REALCHECK_REQUIRE_X87()                                                                    \
  do {                                                                                             \
    if (const std::string reason = x87::X87Unavailable(); !reason.empty()) GTEST_SKIP() << reason; \
  } while (false)

using x87::BitsOf;

// Gives the oracle the library's own large powers of ten. In the sweeps both sides then start from
// the same constants and can differ only in the steps taken; the powers themselves are covered by
// rows of kParseRows such as 1e4096 and 1e-4096, whose bits were worked out separately.
x87::LargePowers LibraryLargePowers() { return x87::LargePowersOf(kLargePowersOfTen); }

// Puts the oracle's bits into the form used for the library's, so that the two can be compared as
// text and read side by side.
std::string Hex(x87::Bits bits) { return Hex(bits.sign_exponent, bits.significand); }

// The oracle itself reproduces the tables, so a disagreement in the sweeps below is the
// library's.
TEST(X87OracleTest, OracleReproducesTheTables) {
  // This is a macro because GTEST_SKIP returns from the function it is written in; inside a helper
  // it would leave only the helper. It has to come before the first call that runs on the x87
  // unit.
  REALCHECK_REQUIRE_X87();
  // The powers come from LiteralLargePowers and not from the library's table, and neither loop
  // calls ParseNumber or FormatNumber, so this test can pass while the library is wrong, and the
  // other way round.
  const x87::LargePowers powers = x87::LiteralLargePowers();
  for (const ParseRow& row : kParseRows) {
    SCOPED_TRACE(Quoted(row.token) + ": " + row.reason);
    const x87::OracleParse parsed = x87::Parse(row.token, powers);
    ASSERT_EQ(parsed.accepted, row.accepted);
    if (row.accepted) {
      EXPECT_EQ(Hex(parsed.value), Hex(row.sign_exponent, row.significand));
    }
  }
  for (const FormatRow& row : kFormatRows) {
    SCOPED_TRACE(Hex(row.sign_exponent, row.significand) + ": " + row.reason);
    // The braces build the oracle's Bits from the row, so no Extended takes part.
    EXPECT_EQ(x87::Format({row.sign_exponent, row.significand}, powers), row.text);
  }
}

TEST(X87DifferentialTest, GeneratedTokensParseAndFormatAsOnTheHardware) {
  REALCHECK_REQUIRE_X87();
  const uint64_t seed = support::SeedFromEnvironment(0x5EED0F1E1DULL);
  // Printed in passing runs as well, because the seed can come from the environment and the source
  // alone does not tell which one was used.
  std::printf("REALCHECK_SEED=%" PRIu64 "\n", seed);
  const x87::LargePowers powers = LibraryLargePowers();
  support::TokenGenerator generator(seed);
  // The scale multiplies the number of cases, so a longer sweep needs no change here.
  const uint64_t cases = 300000 * support::SweepScale();
  // Mismatches are collected instead of asserted, so the loop goes on after one and several bad
  // tokens can show what they have in common.
  support::MismatchReport report("generated tokens", seed);
  for (uint64_t i = 0; i < cases; ++i) {
    const std::string token = generator.Next();
    const ParsedNumber parsed = ParseNumber(ShortText(token));
    const x87::OracleParse expected = x87::Parse(token, powers);
    std::string problem;
    // The three comparisons go from cause to effect, and a token gets at most one message. Bits
    // are compared only when both sides accept, and texts only when the bits agree, so a text
    // mismatch points to the formatter and not to a value that was already wrong.
    if (parsed.accepted != expected.accepted) {
      problem =
          parsed.accepted ? "accepted, the hardware rejects" : "rejected, the hardware accepts";
    } else if (parsed.accepted && !(BitsOf(parsed.value) == expected.value)) {
      problem = "value " + Hex(parsed.value) + ", the hardware gives " + Hex(expected.value);
    } else if (parsed.accepted) {
      const ShortText text = FormatNumber(parsed.value);
      const std::string expected_text = x87::Format(expected.value, powers);
      if (text.view() != expected_text) {
        problem = "text \"" + std::string(text.view()) + "\", the hardware gives \"" +
                  expected_text + "\"";
      }
    }
    // Quoted keeps the token readable on one line even when it holds control bytes or bytes above
    // 127.
    if (!problem.empty()) report.Add("token " + Quoted(token) + ": " + problem);
  }
}

TEST(X87DifferentialTest, BitPatternsFormatAsOnTheHardware) {
  REALCHECK_REQUIRE_X87();
  const uint64_t seed = support::SeedFromEnvironment(0x5EED0F1E1DULL);
  std::printf("REALCHECK_SEED=%" PRIu64 "\n", seed);
  const x87::LargePowers powers = LibraryLargePowers();
  // The mask gives this sweep another starting value than the token sweep, which hands the seed
  // itself to its generator.
  support::Random random(seed ^ 0xF0F0F0F0F0F0F0F0ULL);
  const uint64_t cases = 200000 * support::SweepScale();
  support::MismatchReport report("bit patterns", seed);
  for (uint64_t i = 0; i < cases; ++i) {
    uint16_t sign_exponent = 0;
    // Two of the five outcomes, 3 and 4, fall to the default below. The draws in this loop happen
    // in a fixed order, so adding or removing one changes the later cases that a given seed leads
    // to.
    switch (random.Below(5)) {
      case 0:
        // Takes 16 random bits, so the sign may already be set here, unlike in the other cases.
        sign_exponent = static_cast<uint16_t>(random.Next());
        break;
      case 1:  // the fixed form and the switch to the scientific one
        // Binary exponents from -60 to 129. The switch to the scientific form lies near 10^36,
        // whose exponent is 119 (field 0x4076), so both forms are met, and at the low end the
        // values are too small to show a digit.
        sign_exponent = static_cast<uint16_t>(0x3FFF - 60 + random.Below(190));
        break;
      case 2: {  // the ends of the range
        static constexpr uint16_t kEnds[] = {0x0000, 0x0001, 0x0002, 0x7FFD, 0x7FFE, 0x7FFF};
        // Field 0 holds zeros and denormals, 0x7FFE the largest finite values, 0x7FFF infinities
        // and NaNs; the others are their neighbours.
        sign_exponent = kEnds[random.Below(std::size(kEnds))];
        break;
      }
      default:
        // Binary exponents from -40 to 39, about 10^-12 to 10^12. Rounding in the tenth decimal
        // matters here, and the edge near 5e-11 (exponent -35) between a last digit of 1 and plain
        // zero is inside the span.
        sign_exponent = static_cast<uint16_t>(0x3FFF - 40 + random.Below(80));
        break;
    }
    // Sets the sign half of the time and never clears it. The fields chosen from a range or from
    // kEnds are below 0x8000 until this point.
    if (random.Below(2) != 0) sign_exponent = static_cast<uint16_t>(sign_exponent | 0x8000);
    uint64_t significand = random.Next();
    switch (random.Below(8)) {
      case 0:
        // Clears bit 63, the stored leading one, which a normal number must have.
        significand &= 0x7FFFFFFFFFFFFFFF;  // unnormal, pseudo-infinity, pseudo-NaN
        break;
      case 1:  // a run of ones or zeros below the leading bit: carries and ties
        // Both forms keep bit 63 set. The first fills ones from the top down to a random bit: a
        // shift of 0 gives all ones, a shift of 63 only the leading bit. The second adds one lone
        // bit from 0 to 62; Below(63) keeps it off the leading bit, and Below(64) keeps the first
        // shift under the width of the type.
        significand = random.Below(2) != 0 ? ~uint64_t{0} << random.Below(64)
                                           : uint64_t{1} << 63 | (uint64_t{1} << random.Below(63));
        break;
      default:
        // Six of the eight outcomes come here and get a leading one. With the exponent field
        // between 1 and 0x7FFE that is a normal number; at 0 it is a pseudo-denormal.
        significand |= uint64_t{1} << 63;
        break;
    }
    const Extended x = Extended::FromBits(sign_exponent, significand);
    const ShortText text = FormatNumber(x);
    // The oracle gets the bits read back from x, the same object the library formatted, so both
    // sides work on one input.
    const std::string expected = x87::Format(BitsOf(x), powers);
    if (text.view() != expected) {
      // The bits are reported as the input, since a decimal form of the value would depend on the
      // formatter being tested.
      report.Add("bits " + Hex(x) + ": text \"" + std::string(text.view()) +
                 "\", the hardware gives \"" + expected + "\"");
    }
  }
}

}  // namespace
}  // namespace realcheck
