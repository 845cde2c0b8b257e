// Kills the save of an edited level (SIGKILL) at every system call from the first open of the
// level file to the end of the save, one run per point, and checks each time that the level is
// the old file or the new one, whole, and that the backup is either missing or the whole old file.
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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "file_contents.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::fileContents;

#if defined(__x86_64__)

struct Trial {
  bool reachedPause;  // the save was over before the kill point
  bool killed;
};

bool opensLevel(pid_t child, const user_regs_struct& regs) {
  if (regs.orig_rax != SYS_openat) return false;
  char path[512] = {};
  iovec local{path, sizeof path - 1};
  iovec remote{reinterpret_cast<void*>(regs.rsi), sizeof path - 1};
  if (process_vm_readv(child, &local, 1, &remote, 1, 0) <= 0) return false;
  const std::size_t length = std::strlen(path);
  return length >= 4 && std::strcmp(path + length - 4, ".vt1") == 0;
}

// Runs the save in dir and kills it at the given system call stop (entries and exits both count)
// from the first open of the level on.
Trial runKilledAt(const fs::path& dir, int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    char* const argv[] = {const_cast<char*>(LEVEL_SAVE_PROBE), const_cast<char*>(dir.c_str()),
                          nullptr};
    char* const envp[] = {const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
    execve(LEVEL_SAVE_PROBE, argv, envp);
    _exit(121);
  }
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
      const bool entering = static_cast<long long>(regs.rax) == -ENOSYS;
      if (entering && regs.orig_rax == SYS_clock_nanosleep) {
        trial.reachedPause = true;
        kill(child, SIGKILL);
        continue;
      }
      if (entering && !counting) counting = opensLevel(child, regs);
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

TEST(LevelSaveKills, LeaveTheOldLevelOrTheNewOneAndAWholeBackup) {
  const fs::path dir = test_support::makeTempFolder("levelmap-save-kill");
  ASSERT_FALSE(dir.empty());
  constexpr std::size_t mapBytes = 23040;
  std::string old(mapBytes, '\0');
  for (std::size_t i = 0; i < mapBytes; ++i) old[i] = static_cast<char>(i * 31 + 5);
  old += "the tail";
  std::string saved = old;
  for (std::size_t i = 0; i < mapBytes; ++i) saved[i] = static_cast<char>(~saved[i]);
  const fs::path level = dir / "worldal1.vt1";
  const fs::path backup = dir / "worldal1.vt1~";

  int trials = 0;
  int oldSeen = 0;
  int savedSeen = 0;
  for (int killAt = 1; killAt < 2000; ++killAt) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    std::ofstream(level, std::ios::binary) << old;
    const Trial trial = runKilledAt(dir, killAt);
    ++trials;
    const std::string after = fileContents(level);
    oldSeen += after == old;
    savedSeen += after == saved;
    if (after != old && after != saved)
      ADD_FAILURE() << "a kill at system call stop " << killAt << " left " << after.size()
                    << " other bytes";
    if (fs::exists(backup)) {
      EXPECT_EQ(fileContents(backup), old) << "the backup after a kill at stop " << killAt;
    }
    if (after == saved) {
      EXPECT_TRUE(fs::exists(backup)) << "the new level came before its backup";
    }
    if (trial.reachedPause) {
      EXPECT_EQ(after, saved) << "the save that ran to its end";
      break;
    }
    ASSERT_TRUE(trial.killed) << "the save ended before the pause at stop " << killAt;
  }
  test_support::removeTempFolder(dir);
  std::cout << "kill trials: " << trials << " (old " << oldSeen << ", saved " << savedSeen << ")\n";
  // The backup and the level are each a file made, written, flushed and renamed: a dozen stops
  // at the least.
  EXPECT_GT(trials, 12);
  EXPECT_GT(oldSeen, 6);
  EXPECT_GT(savedSeen, 0);
}

#else

TEST(LevelSaveKills, LeaveTheOldLevelOrTheNewOneAndAWholeBackup) {
  GTEST_SKIP() << "the system call tracing is written for x86-64 Linux";
}

#endif

}  // namespace
