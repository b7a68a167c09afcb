// quorin_peak_probe REPORT PROGRAM [ARGS...]: runs the program as its own child and writes the
// child's peak resident memory in KiB to REPORT; exits with the child's exit code (128 + the
// signal when one ended it). A small process in between keeps the size of the caller (a test
// holding large inputs) out of the figure: a forked child's peak starts at its parent's size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  pid_t child = fork();
  if (child < 0) return 125;
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 125;
  }
  FILE* report = fopen(argv[1], "w");
  if (report == nullptr) return 125;
  fprintf(report, "%ld\n", usage.ru_maxrss);
  if (fclose(report) != 0) return 125;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
