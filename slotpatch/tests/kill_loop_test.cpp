// Kills the real program (SIGKILL) at every system call from the first open of the save file to the
// pause, one run per point, and checks each time that the file holds its old bytes or the patched
// ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "file_contents.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)

void writeFile(const fs::path& path, const std::vector<unsigned char>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

struct Trial {
  bool reachedPause;  // the write-back was over before the kill point
  bool killed;
};

bool opensSaveFile(pid_t child, const user_regs_struct& regs) {
  if (regs.orig_rax != SYS_openat) return false;
  char path[512] = {};
  iovec local{path, sizeof path - 1};
  iovec remote{reinterpret_cast<void*>(regs.rsi), sizeof path - 1};
  if (process_vm_readv(child, &local, 1, &remote, 1, 0) <= 0) return false;
  std::size_t length = std::strlen(path);
  return length >= 4 && std::strcmp(path + length - 4, ".ck1") == 0;
}

// Runs slotpatch in dir without a terminal, typing "1" and Enter, and kills it at the given
// system call stop (entries and exits both count) from the first open of the save file on.
Trial runKilledAt(const fs::path& dir, int killAt) {
  int input[2];
  if (pipe(input) != 0) return Trial{false, false};
  pid_t child = fork();
  if (child == 0) {
    setsid();  // no controlling terminal: the console is standard input and output
    if (chdir(dir.c_str()) != 0) _exit(120);
    dup2(input[0], STDIN_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    char* const argv[] = {const_cast<char*>(SLOTPATCH_BINARY), nullptr};
    char* const envp[] = {const_cast<char*>("LC_ALL=C.UTF-8"),
                          const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
    execve(SLOTPATCH_BINARY, argv, envp);
    _exit(121);
  }
  close(input[0]);
  if (write(input[1], "1\n", 2) != 2) return Trial{false, false};
  close(input[1]);

  int status = 0;
  waitpid(child, &status, 0);
  ptrace(PTRACE_SETOPTIONS, child, nullptr,
         reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC));
  ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
  Trial trial{false, false};
  bool counting = false;
  int stops = 0;
  for (;;) {
    if (waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
    int deliver = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      bool entering = static_cast<long long>(regs.rax) == -ENOSYS;
      if (entering && regs.orig_rax == SYS_clock_nanosleep) {
        trial.reachedPause = true;
        kill(child, SIGKILL);
        continue;
      }
      if (entering && !counting) counting = opensSaveFile(child, regs);
      if (counting && ++stops == killAt) {
        trial.killed = true;
        kill(child, SIGKILL);
        continue;
      }
    } else if (WSTOPSIG(status) != SIGTRAP) {
      deliver = WSTOPSIG(status);
    }
    ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
  }
  return trial;
}

TEST(KillLoop, SaveFileIsOldOrPatchedAfterAKillAtAnyPoint) {
  fs::path dir = test_support::makeTempFolder("slotpatch-kill");
  ASSERT_FALSE(dir.empty());
  std::vector<unsigned char> old(500);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 31 + 5);
  std::vector<unsigned char> patched = old;
  patched[50] = 255;
  patched[52] = 255;

  int trials = 0;
  int oldSeen = 0;
  int patchedSeen = 0;
  for (int killAt = 1; killAt < 5000; ++killAt) {
    writeFile(dir / "saved1.ck1", old);
    Trial trial = runKilledAt(dir, killAt);
    ++trials;
    std::vector<unsigned char> after =
        test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1");
    if (after == old)
      ++oldSeen;
    else if (after == patched)
      ++patchedSeen;
    else
      ADD_FAILURE() << "kill at system call stop " << killAt << " left " << after.size()
                    << " other bytes";
    if (trial.reachedPause) break;
    ASSERT_TRUE(trial.killed) << "the run ended before the pause at stop " << killAt;
  }
  test_support::removeTempFolder(dir);

  std::cout << "kill trials: " << trials << " (old " << oldSeen << ", patched " << patchedSeen
            << ")\n";
  RecordProperty("trials", trials);
  // The 92 one-byte reads alone give two stops each, so the loop must pass well beyond them.
  EXPECT_GT(trials, 2 * 92);
  EXPECT_GT(oldSeen, 2 * 92);
  EXPECT_GT(patchedSeen, 0);
}

#else

TEST(KillLoop, SaveFileIsOldOrPatchedAfterAKillAtAnyPoint) {
  GTEST_SKIP() << "the system call tracing is written for x86-64 Linux";
}

#endif

}  // namespace
