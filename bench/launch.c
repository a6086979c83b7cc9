/* Runs one program and reports what it cost, for bench/run.py:
 *   jxbench_launch REPORT PROGRAM [ARGS...]
 * writes "wall=<s> cpu=<s> maxrss_kb=<n>" to REPORT and exits with the program's status.
 * The runner starts programs through this small process because a child keeps the peak
 * resident size of the process it was forked from across exec: forked straight from the
 * Python runner, every program would report at least the runner's own size. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s REPORT PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) {
    perror("wait4");
    return 2;
  }
  const double wall = Now() - start;
  FILE* report = fopen(argv[1], "w");
  if (!report) {
    perror(argv[1]);
    return 2;
  }
  fprintf(report, "wall=%.9f cpu=%.9f maxrss_kb=%ld\n", wall,
          (double)usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 +
              (double)usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6,
          usage.ru_maxrss);
  fclose(report);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
