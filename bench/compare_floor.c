/* The least that one run of realcheck-compare must do, as a floor for its timing: read the answer
   file and standard input through buffers of their own, taking turns, split each into tokens at
   the six whitespace bytes, and write a judge message with the two counts. Run as the validator
   is run: compare_floor INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT. Exits with 42 when the
   counts agree, 43 when they do not, 4 on a fault. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kBufferBytes = 1 << 16 };

struct Splitter {
  int fd;
  int after_space; /* whether the last byte read was whitespace; so before the first */
  int ended;
  unsigned long long tokens;
  unsigned char buffer[kBufferBytes];
};

static struct Splitter answer, output;

static inline int IsSpace(unsigned char c) {
  return (c == ' ') | ((unsigned char)(c - '\t') < 5); /* \t \n \v \f \r */
}

/* Reads and splits one buffer's worth; -1 on a read error. A token starts at each byte that is
   not whitespace after one that is: written so that the compiler vectorises the count. */
static int Step(struct Splitter* s) {
  ssize_t count;
  do {
    count = read(s->fd, s->buffer, sizeof(s->buffer));
  } while (count < 0 && errno == EINTR);
  if (count < 0) return -1;
  if (count == 0) {
    s->ended = 1;
    return 0;
  }
  const unsigned char* b = s->buffer;
  unsigned starts = (unsigned)(s->after_space & !IsSpace(b[0])); /* at most kBufferBytes */
  for (ssize_t i = 1; i < count; ++i) starts += (unsigned)(IsSpace(b[i - 1]) & !IsSpace(b[i]));
  s->tokens += starts;
  s->after_space = IsSpace(b[count - 1]);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return 4;
  answer.fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  output.fd = STDIN_FILENO;
  answer.after_space = output.after_space = 1;
  if (answer.fd < 0) return 4;
  while (!answer.ended || !output.ended) {
    if (!answer.ended && Step(&answer) != 0) return 4;
    if (!output.ended && Step(&output) != 0) return 4;
  }
  char path[4096];
  char message[128];
  snprintf(path, sizeof(path), "%s/judgemessage.txt", argv[3]);
  const int length = snprintf(message, sizeof(message), "%llu tokens in the answer, %llu in the output\n",
                              answer.tokens, output.tokens);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || write(fd, message, (size_t)length) != length || close(fd) != 0) return 4;
  _exit(answer.tokens == output.tokens ? 42 : 43);
}
