// The checker for a problem whose answer is one real number: the contestant's number is accepted
// when it differs from the jury's by less than 1e-4.
#include "library/protocols/classic_startup.h"
#include "library/real_answer.h"

int main(int argc, char** argv) {
  realcheck::StartUpClassic(argc, argv);
  realcheck::CheckRealAnswer();
}
