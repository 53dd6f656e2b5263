// The classic protocol's form of a jury's checker: NAME INPUT OUTPUT ANSWER [RESULT_FILE].
#include "library/api/forms.h"

int main(int argc, char** argv) { realcheck::checker::detail::RunClassic(argc, argv); }
