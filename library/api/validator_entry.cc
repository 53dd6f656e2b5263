// The output validator's form of a jury's checker: NAME-validator INPUT ANSWER FEEDBACK_DIR <
// OUTPUT. REALCHECK_SCORE_LAYOUT (2025 or 2023) says where a partial verdict's score goes.
#include "library/api/forms.h"

#if REALCHECK_SCORE_LAYOUT == 2023
constexpr auto kLayout = realcheck::checker::detail::ScoreLayout::k2023;
#else
constexpr auto kLayout = realcheck::checker::detail::ScoreLayout::k2025;
#endif

int main(int argc, char** argv) { realcheck::checker::detail::RunValidator(argc, argv, kLayout); }
