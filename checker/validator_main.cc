// The real-answer checker as an output validator of the problem package format.
#include "library/protocols/validator_startup.h"
#include "library/real_answer.h"

int main(int argc, char** argv) {
  realcheck::StartUpValidator(argc, argv);
  realcheck::CheckRealAnswer();
}
