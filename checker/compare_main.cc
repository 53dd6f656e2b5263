// The problem package format's default comparison, decided exactly, as an output validator and
// as a CMS checker.
#include "library/protocols/compare_startup.h"

int main(int argc, char** argv) { realcheck::RunCompare(argc, argv); }
