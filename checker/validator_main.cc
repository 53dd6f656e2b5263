// The real-answer checker as an output validator of the problem package format.
#include "library/real_answer.h"
#include "library/validator_startup.h"

int main(int argc, char** argv) {
  realcheck::StartUpValidator(argc, argv);
  realcheck::CheckRealAnswer();
}
