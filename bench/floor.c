/* The least that one run of the checker must do, as a floor for its timing: open the three files
   and read the first bytes of each, then create the result file, write its three lines in one go
   and close it. Run as: floor INPUT OUTPUT ANSWER RESULT. */
#include <fcntl.h>
#include <unistd.h>

static char buffer[4096];

static const char kResult[] =
    ".Quorvex Result Number = 0\r\n.Result name (optinal) = ok\r\n.Check Comments = \r\n";

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  for (int i = 1; i <= 3; ++i) {
    int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0 || read(fd, buffer, sizeof(buffer)) < 0) return 1;
  }
  int fd = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || write(fd, kResult, sizeof(kResult) - 1) != (ssize_t)(sizeof(kResult) - 1)) return 1;
  if (close(fd) != 0) return 1;
  _exit(0);
}
