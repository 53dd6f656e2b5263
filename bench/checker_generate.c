/* The integer workload of bench/checker_run.sh, the same bytes on every run (a fixed generator):
     checker_generate COUNT INPUT ANSWER OUTPUT
   writes COUNT to INPUT, and COUNT integers spread evenly over the 64-bit range (nearly all of 18
   or 19 digits), one a line, to both ANSWER and OUTPUT. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static uint64_t state = 0x9E3779B97F4A7C15u;

/* xorshift64*: plenty for spreading values, and the same sequence everywhere. */
static uint64_t Next(void) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1Du;
}

static FILE* Create(const char* path) {
  FILE* file = fopen(path, "wb");
  if (file == NULL) {
    perror(path);
    exit(1);
  }
  return file;
}

static void Close(FILE* file, const char* path) {
  if (ferror(file) || fclose(file) != 0) {
    perror(path);
    exit(1);
  }
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s COUNT INPUT ANSWER OUTPUT\n", argv[0]);
    return 2;
  }
  const unsigned long long count = strtoull(argv[1], NULL, 10);
  FILE* input = Create(argv[2]);
  FILE* answer = Create(argv[3]);
  FILE* output = Create(argv[4]);
  fprintf(input, "%llu\n", count);
  for (unsigned long long i = 0; i < count; ++i) {
    const int64_t value = (int64_t)Next(); /* two's complement: the whole range, either sign */
    fprintf(answer, "%" PRId64 "\n", value);
    fprintf(output, "%" PRId64 "\n", value);
  }
  Close(input, argv[2]);
  Close(answer, argv[3]);
  Close(output, argv[4]);
  return 0;
}
