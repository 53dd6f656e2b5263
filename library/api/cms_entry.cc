// The CMS form of a jury's checker: NAME-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT
// [batch|outputonly].
#include "library/api/forms.h"

int main(int argc, char** argv) { realcheck::checker::detail::RunCms(argc, argv); }
