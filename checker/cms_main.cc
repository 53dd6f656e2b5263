// The real-answer checker as the checker of a CMS task ("Batch", "Output only" or both in one).
#include "library/protocols/cms_startup.h"
#include "library/real_answer.h"

int main(int argc, char** argv) {
  realcheck::StartUpCms(argc, argv);
  realcheck::CheckRealAnswer();
}
