// Kills the real program (SIGKILL) at every system call from the first open of the save file to the
// pause or the end, one run per point, and checks each time that the file holds its old bytes or
// the patched ones, and that a backup asked for is either not there yet or whole.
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

#include "case_name.h"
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
  bool finished;  // the write-back was over before the kill point: the pause, or the end
  bool killed;
};

// How slotpatch is started: its arguments and what is typed at its prompt.
struct KillCase {
  const char* what;
  std::vector<const char*> arguments;
  const char* typed;
};

const KillCase killCases[] = {
    {"AtThePrompt", {}, "1\n"},
    {"AtThePromptWithBackup", {"--backup"}, "1\n"},
    {"InAScriptWithBackup", {"--backup", "1"}, ""},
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

// Runs slotpatch in dir without a terminal, typing what the case types, and kills it at the given
// system call stop (entries and exits both count) from the first open of the save file on.
Trial runKilledAt(const fs::path& dir, const KillCase& c, int killAt) {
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
    std::vector<char*> argv = {const_cast<char*>(SLOTPATCH_BINARY)};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    char* const envp[] = {const_cast<char*>("LC_ALL=C.UTF-8"),
                          const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
    execve(SLOTPATCH_BINARY, argv.data(), envp);
    _exit(121);
  }
  close(input[0]);
  auto typedSize = static_cast<ssize_t>(std::strlen(c.typed));
  if (write(input[1], c.typed, static_cast<std::size_t>(typedSize)) != typedSize)
    return Trial{false, false};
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
    if (waitpid(child, &status, 0) < 0 || WIFSIGNALED(status)) break;
    if (WIFEXITED(status)) {
      trial.finished = WEXITSTATUS(status) == 0;
      break;
    }
    int deliver = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      bool entering = static_cast<long long>(regs.rax) == -ENOSYS;
      if (entering && regs.orig_rax == SYS_clock_nanosleep) {
        trial.finished = true;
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

// The backup's temporary files that a kill left behind (only SIGKILL can), removed.
int removeLeftovers(const fs::path& dir) {
  std::vector<fs::path> leftovers;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("saved1.ck1~", 0) == 0 && name != "saved1.ck1~") leftovers.push_back(entry);
  }
  for (const fs::path& leftover : leftovers) fs::remove(leftover);
  return static_cast<int>(leftovers.size());
}

class KillLoop : public testing::TestWithParam<KillCase> {};

TEST_P(KillLoop, SaveFileIsOldOrPatchedAndTheBackupWholeAfterAKillAtAnyPoint) {
  const KillCase& c = GetParam();
  bool backup = c.arguments.size() > 0;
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
  int backupsSeen = 0;
  int leftovers = 0;
  for (int killAt = 1; killAt < 5000; ++killAt) {
    writeFile(dir / "saved1.ck1", old);
    fs::remove(dir / "saved1.ck1~");
    Trial trial = runKilledAt(dir, c, killAt);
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
    bool backedUp = fs::exists(dir / "saved1.ck1~");
    if (backedUp) {
      ++backupsSeen;
      EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1~"), old)
          << "kill at system call stop " << killAt << " left a backup that is not whole";
    }
    if (after == patched) {
      EXPECT_EQ(backedUp, backup) << "patched at stop " << killAt;
    }
    leftovers += removeLeftovers(dir);
    if (trial.finished) break;
    ASSERT_TRUE(trial.killed) << "the run ended before the write-back was over at stop " << killAt;
  }
  test_support::removeTempFolder(dir);

  std::cout << "kill trials: " << trials << " (old " << oldSeen << ", patched " << patchedSeen
            << ", backups " << backupsSeen << ", temporary files left " << leftovers << ")\n";
  RecordProperty("trials", trials);
  // The 92 one-byte reads alone give two stops each, so the loop must pass well beyond them.
  EXPECT_GT(trials, 2 * 92);
  EXPECT_GT(oldSeen, 2 * 92);
  EXPECT_GT(patchedSeen, 0);
  if (backup) {
    EXPECT_GT(backupsSeen, patchedSeen);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, KillLoop, testing::ValuesIn(killCases),
                         test_support::caseName<KillCase>);

#else

TEST(KillLoop, SaveFileIsOldOrPatchedAndTheBackupWholeAfterAKillAtAnyPoint) {
  GTEST_SKIP() << "the system call tracing is written for x86-64 Linux";
}

#endif

}  // namespace
