// The classifying forms of realcheck-compare's reader that run here, each held against the
// portable one and that against the plain test, over the table of tests/support/classify_cases.h:
// the unit tests run on this machine only, so this is how the builds of other platforms hold
// their own forms (NEON on aarch64), run under their emulators. Prints each difference and the
// forms it ran; exits with 1 on any difference.
#include <cstdio>
#include <string>

#include "library/compare/token_reader.h"
#include "tests/support/classify_cases.h"

namespace {

using realcheck::support::Classified;

bool Same(const Classified& form, const Classified& reference) {
  return form.space == reference.space && form.newlines == reference.newlines &&
         form.every == reference.every;
}

}  // namespace

int main() {
  using realcheck::compare::ClassifyUnit;
  using realcheck::compare::ClassifyUnitRunsHere;
  namespace support = realcheck::support;
  int differences = 0;
  for (const support::ClassifyRow& row : support::kClassifyRows) {
    const std::string bytes = row.make();
    const Classified portable = support::ClassifyAll(ClassifyUnit::kPortable, bytes);
    if (!Same(portable, support::Plainly(bytes))) {
      std::printf("%s: the portable form is not the plain test\n", row.name);
      ++differences;
    }
    for (const support::ClassifyForm& form : support::kClassifyForms) {
      if (ClassifyUnitRunsHere(form.unit) &&
          !Same(support::ClassifyAll(form.unit, bytes), portable)) {
        std::printf("%s: the %s form is not the portable one\n", row.name, form.name);
        ++differences;
      }
    }
  }
  std::printf("Forms held against the portable one here:");
  for (const support::ClassifyForm& form : support::kClassifyForms) {
    if (ClassifyUnitRunsHere(form.unit)) std::printf(" %s", form.name);
  }
  std::printf("\n%d differences\n", differences);
  return differences == 0 ? 0 : 1;
}
