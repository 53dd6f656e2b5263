/* The workloads of bench/compare_run.sh, the same bytes on every run (a fixed generator):
     compare_generate numbers COUNT ANSWER OUTPUT  COUNT values within +-1e6, one a line, the
                                                   answer printed %.9f and the output %.6f
     compare_generate strings COUNT ANSWER OUTPUT  COUNT words of letters of the same lengths,
                                                   the same in both files
     compare_generate cased COUNT ANSWER OUTPUT    the same words, the output's in capitals
     compare_generate same COUNT ANSWER OUTPUT     the numbers, both files printed %.9f
     compare_generate digits COUNT ANSWER OUTPUT   the numbers, the answer printed %.9f and the
                                                   output with 1 to 3 digits more or fewer
     compare_generate mixed COUNT ANSWER OUTPUT    COUNT lines of an integer, a word and three
                                                   reals: within +-1e6 %.9f against %.6f, in
                                                   [0, 1) %.12f against %.8f, and from 1e-9 to
                                                   1e9 %.9e against %.6e
     compare_generate blanks MIB ANSWER OUTPUT     the answer "42", the output "42" and then MIB
                                                   MiB of one whitespace run of all six bytes
     compare_generate word BYTES ANSWER OUTPUT     one word of BYTES letters, the output's last
                                                   one another
     compare_generate number BYTES ANSWER OUTPUT   one number of BYTES digits, the output's first
                                                   digit another */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state = 0x9E3779B97F4A7C15u;

/* xorshift64*: plenty for spreading values, and the same sequence everywhere. */
static uint64_t Next(void) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1Du;
}

static double Power10(int n) {
  double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  for (int i = 0; i > n; --i) p /= 10;
  return p;
}

static FILE* Create(const char* path) {
  FILE* file = fopen(path, "wb");
  if (file == NULL) {
    perror(path);
    exit(1);
  }
  static char buffers[2][1 << 16];
  static int used = 0;
  setvbuf(file, buffers[used++ & 1], _IOFBF, sizeof(buffers[0]));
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
    fprintf(stderr,
            "usage: %s numbers|same|digits|mixed|strings|cased|blanks|word|number COUNT ANSWER "
            "OUTPUT\n",
            argv[0]);
    return 2;
  }
  const char* kind = argv[1];
  const unsigned long long count = strtoull(argv[2], NULL, 10);
  FILE* answer = Create(argv[3]);
  FILE* output = Create(argv[4]);
  const int cased = strcmp(kind, "cased") == 0;
  const int same = strcmp(kind, "same") == 0;
  const int digits = strcmp(kind, "digits") == 0;
  if (strcmp(kind, "numbers") == 0 || strcmp(kind, "strings") == 0 || cased || same || digits) {
    const int numbers = strcmp(kind, "numbers") == 0 || same || digits;
    for (unsigned long long i = 0; i < count; ++i) {
      /* A value in [-1e6, 1e6] with 53 random bits. */
      const double value = ((double)(Next() >> 11) / 9007199254740992.0) * 2e6 - 1e6;
      char long_form[64];
      char short_form[64];
      snprintf(long_form, sizeof(long_form), "%.9f", value);
      snprintf(short_form, sizeof(short_form), "%.6f", value);
      if (!numbers) {
        /* The same lengths in letters: the answer's length in both files. */
        for (char* p = long_form; *p != '\0'; ++p) *p = (char)('a' + Next() % 26);
        strcpy(short_form, long_form);
        if (cased) {
          for (char* p = short_form; *p != '\0'; ++p) *p = (char)(*p - 'a' + 'A');
        }
      } else if (same) {
        strcpy(short_form, long_form);
      } else if (digits) {
        static const int kMore[6] = {-3, -2, -1, 1, 2, 3};
        snprintf(short_form, sizeof(short_form), "%.*f", 9 + kMore[Next() % 6], value);
      }
      fputs(long_form, answer);
      fputc('\n', answer);
      fputs(short_form, output);
      fputc('\n', output);
    }
  } else if (strcmp(kind, "mixed") == 0) {
    for (unsigned long long i = 0; i < count; ++i) {
      const unsigned long long integer = Next() % 1000000000u;
      char word[16];
      const unsigned length = 3 + (unsigned)(Next() % 8);
      for (unsigned k = 0; k < length; ++k) word[k] = (char)('a' + Next() % 26);
      word[length] = '\0';
      const double wide = ((double)(Next() >> 11) / 9007199254740992.0) * 2e6 - 1e6;
      const double unit = (double)(Next() >> 11) / 9007199254740992.0;
      /* 1e-9 to 1e9: a mantissa in [1, 10) and an exponent from -9 to 8. */
      const double spread =
          (1 + 9 * ((double)(Next() >> 11) / 9007199254740992.0)) * Power10((int)(Next() % 18) - 9);
      fprintf(answer, "%llu %s %.9f %.12f %.9e\n", integer, word, wide, unit, spread);
      fprintf(output, "%llu %s %.6f %.8f %.6e\n", integer, word, wide, unit, spread);
    }
  } else if (strcmp(kind, "blanks") == 0) {
    fputs("42\n", answer);
    fputs("42", output);
    static const char kRun[] = " \t \r\n  \f\v\t \n";
    char block[1 << 16];
    for (size_t i = 0; i < sizeof(block); ++i) block[i] = kRun[i % (sizeof(kRun) - 1)];
    for (unsigned long long i = 0; i < count * 16; ++i) fwrite(block, 1, sizeof(block), output);
  } else if (strcmp(kind, "word") == 0 || strcmp(kind, "number") == 0) {
    const int digits = strcmp(kind, "number") == 0;
    for (unsigned long long i = 0; i < count; ++i) {
      const char c = digits ? (char)('1' + Next() % 9) : (char)('a' + Next() % 26);
      fputc(c, answer);
      const int changed = digits ? i == 0 : i + 1 == count;
      fputc(changed ? (char)(c == '9' || c == 'z' ? c - 1 : c + 1) : c, output);
    }
    fputc('\n', answer);
    fputc('\n', output);
  } else {
    fprintf(stderr, "%s: unknown workload %s\n", argv[0], kind);
    return 2;
  }
  Close(answer, argv[3]);
  Close(output, argv[4]);
  return 0;
}
