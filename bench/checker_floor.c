/* The floor of bench/checker_run.sh's integer workload: what a hand-written checker of it does
   and no more. It reads n from the input, then the answer and standard input through buffers of
   their own, converts each token's digits (an optional minus and decimal digits; nothing else is
   checked) into a 64-bit integer, and compares the two files' integers one by one. Run as the
   validator is run: checker_floor INPUT ANSWER FEEDBACK_DIR < OUTPUT. Exits with 42 when all n
   pairs are equal, 43 when one is not, 4 on a fault. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

enum { kBufferBytes = 1 << 16 };

struct Reader {
  int fd;
  size_t pos, size;
  unsigned char buffer[kBufferBytes];
};

static struct Reader input, answer, output;

static int Next(struct Reader* r) {
  if (r->pos == r->size) {
    const ssize_t count = read(r->fd, r->buffer, sizeof(r->buffer));
    if (count <= 0) return -1;
    r->pos = 0;
    r->size = (size_t)count;
  }
  return r->buffer[r->pos++];
}

/* The next token as an integer: whitespace before it skipped, its digits converted. */
static int64_t Read(struct Reader* r) {
  int c = Next(r);
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = Next(r);
  const int negative = c == '-';
  if (negative) c = Next(r);
  uint64_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + (uint64_t)(c - '0');
    c = Next(r);
  }
  return negative ? (int64_t)(0 - value) : (int64_t)value;
}

int main(int argc, char** argv) {
  if (argc < 4) return 4;
  input.fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  answer.fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  output.fd = STDIN_FILENO;
  if (input.fd < 0 || answer.fd < 0) return 4;
  const int64_t n = Read(&input);
  for (int64_t i = 0; i < n; ++i) {
    if (Read(&answer) != Read(&output)) return 43;
  }
  return 42;
}
