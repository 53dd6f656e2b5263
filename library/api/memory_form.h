// The jury's checker judged on bytes held in memory, for the browser page and the suites: the
// same reads and decision as every form, with no file, command line or process end.
#ifndef REALCHECK_LIBRARY_API_MEMORY_FORM_H_
#define REALCHECK_LIBRARY_API_MEMORY_FORM_H_

#include <string_view>

#include "library/api/outcome.h"

namespace realcheck::checker::detail {

// The program's checker (REALCHECK_CHECKER) on the three files' bytes, which outlive the call.
Outcome JudgeBytes(std::string_view input, std::string_view output, std::string_view answer);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_MEMORY_FORM_H_
