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
  int in_token;
  int ended;
  unsigned long long tokens;
  unsigned char buffer[kBufferBytes];
};

static struct Splitter answer, output;
static unsigned char is_space[256];

/* Reads and splits one buffer's worth; -1 on a read error. */
static int Step(struct Splitter* s) {
  ssize_t count;
  do {
    count = read(s->fd, s->buffer, sizeof(s->buffer));
  } while (count < 0 && errno == EINTR);
  if (count < 0) return -1;
  if (count == 0) s->ended = 1;
  int in_token = s->in_token;
  unsigned long long tokens = s->tokens;
  for (ssize_t i = 0; i < count; ++i) {
    const int space = is_space[s->buffer[i]];
    tokens += (unsigned long long)(!space & !in_token);
    in_token = !space;
  }
  s->in_token = in_token;
  s->tokens = tokens;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return 4;
  static const char kSpaces[] = " \f\n\r\t\v";
  for (const char* p = kSpaces; *p != '\0'; ++p) is_space[(unsigned char)*p] = 1;
  answer.fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  output.fd = STDIN_FILENO;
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
