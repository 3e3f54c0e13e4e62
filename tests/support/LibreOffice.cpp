#include "support/LibreOffice.h"

#include "support/TestCache.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

std::string StemOf(const std::string& Name) { return fs::path(Name).stem().string(); }

// The input a converted file belongs to: the longest stem it begins with, followed by "." or
// "-" (a sheet's file is "<stem>-<sheet>.csv"). Empty when none.
std::string OwnerOf(const std::string& Output, const std::vector<std::string>& Stems) {
  std::string best;
  for (const std::string& stem : Stems) {
    if (Output.size() > stem.size() && Output.compare(0, stem.size(), stem) == 0 &&
        (Output[stem.size()] == '.' || Output[stem.size()] == '-') && stem.size() > best.size())
      best = stem;
  }
  return best;
}

// What keeps the program's LibreOffice running between conversions: it vetoes the end that
// LibreOffice asks for once it has nothing open (after each conversion it was handed), and
// ends when its input closes.
const char* const kKeeper = R"(import sys, time, uno, unohelper
from com.sun.star.frame import XTerminateListener, TerminationVetoException
class Keep(unohelper.Base, XTerminateListener):
    def queryTermination(self, event): raise TerminationVetoException()
    def notifyTermination(self, event): pass
    def disposing(self, event): pass
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
deadline = time.time() + 120
while True:
    try:
        context = resolver.resolve("uno:pipe,name=" + sys.argv[1] + ";urp;StarOffice.ComponentContext")
        break
    except Exception:
        if time.time() > deadline: sys.exit(1)
        time.sleep(0.2)
context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context).addTerminateListener(Keep())
print("ready", flush=True)
sys.stdin.read()
)";

// Starts Argv with its output to /dev/null (or to the write end Out), its input from In (or
// /dev/null); the child ends with the thread that started it. -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& Argv, int In, int Out) {
  std::vector<char*> argv;
  for (const std::string& a : Argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only calls that are safe after a fork from here on.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(In >= 0 ? In : null, 0);
  dup2(Out >= 0 ? Out : null, 1);
  dup2(null, 2);
  setpgid(0, 0);
  execv(argv[0], argv.data());
  _exit(127);
}

// The program's LibreOffice. A run of `soffice --convert-to` costs seconds, nearly all of it
// LibreOffice starting. So the first conversion of a test program starts one LibreOffice for
// all of them, kept running by the keeper above, with a profile of its own (parallel test
// programs stay apart); each `soffice --convert-to` of the program then hands its files to that
// one and returns once they are written, as LibreOffice does when it already runs on the
// profile. Where it cannot be kept (no python3-uno), each run starts and ends LibreOffice as
// before. Both processes end with the program, or with it if it dies.
class TKeptOffice {
 public:
  TKeptOffice() : Profile(fs::temp_directory_path() / ("zorvan_libreoffice_" + std::to_string(getpid()))) {
    std::error_code ec;
    fs::remove_all(Profile, ec);
    // A new profile costs LibreOffice a second start; the first one made is kept in the test
    // cache, and the programs after it begin with a copy.
    const fs::path cache = TestCacheFolder("libreoffice-profile");
    const fs::path kept = cache.empty() ? fs::path() : cache / TestCacheKey({ProgramIdentity("soffice")});
    if (!kept.empty() && fs::is_directory(kept, ec)) {
      fs::copy(kept, Profile, fs::copy_options::recursive, ec);
      if (ec) fs::remove_all(Profile, ec);
    }
    Start();
    if (Office > 0 && !kept.empty() && !fs::is_directory(kept, ec)) {
      const fs::path partial = kept.string() + ".part" + std::to_string(getpid());
      fs::copy(Profile, partial, fs::copy_options::recursive, ec);
      if (!ec) {
        std::error_code none;
        fs::remove(partial / ".lock", none);  // the running LibreOffice's, not the copy's
        fs::rename(partial, kept, ec);
      }
      if (ec) fs::remove_all(partial, ec);
    }
  }
  ~TKeptOffice() {
    if (getpid() != Owner) return;  // a child the program forked: the office is the program's
    Stop();
    std::error_code ec;
    fs::remove_all(Profile, ec);
  }
  const fs::path Profile;

 private:
  void Start() {
    std::error_code ec;
    const fs::path script = fs::canonical(CommandPath("soffice"), ec);
    const fs::path office = script.parent_path() / "soffice.bin";
    const std::string python = "/usr/bin/python3";
    if (ec || !fs::exists(office, ec) || std::system((python + " -c 'import uno' >/dev/null 2>&1").c_str()) != 0) return;
    const std::string pipeName = "zorvan_test_" + std::to_string(getpid());
    const std::vector<std::string> officeArgv = {office.string(), "-env:UserInstallation=file://" + Profile.string(),
                                                 "--headless", "--norestore", "--nologo", "--nolockcheck",
                                                 "--accept=pipe,name=" + pipeName + ";urp;"};
    Office = Spawn(officeArgv, -1, -1);
    int toKeeper[2], fromKeeper[2];
    if (Office < 0 || pipe2(toKeeper, O_CLOEXEC) != 0) return Stop();
    if (pipe2(fromKeeper, O_CLOEXEC) != 0) {
      close(toKeeper[0]);
      close(toKeeper[1]);
      return Stop();
    }
    Keeper = Spawn({python, "-c", kKeeper, pipeName}, toKeeper[0], fromKeeper[1]);
    close(toKeeper[0]);
    close(fromKeeper[1]);
    KeeperInput = toKeeper[1];
    // Kept once the keeper holds it (it tries for two minutes); not if LibreOffice ends first.
    std::string answer;
    char buffer[64];
    int restarts = 0;
    while (Keeper > 0 && answer.find('\n') == std::string::npos) {
      pollfd wait{fromKeeper[0], POLLIN, 0};
      const int ready = poll(&wait, 1, 1000);
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0) {
        const ssize_t n = read(fromKeeper[0], buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
      } else if (int status = 0; waitpid(Office, &status, WNOHANG) != 0) {
        // A first start on a new profile ends asking to be started again (as soffice does).
        Office = WIFEXITED(status) && WEXITSTATUS(status) == kRestart && ++restarts <= 2 ? Spawn(officeArgv, -1, -1) : -1;
        if (Office < 0) break;
      }
    }
    close(fromKeeper[0]);
    if (answer != "ready\n") Stop();
  }
  void Stop() {
    if (KeeperInput >= 0) close(KeeperInput);
    KeeperInput = -1;
    for (pid_t* pid : {&Keeper, &Office}) {
      if (*pid <= 0) continue;
      kill(*pid, SIGKILL);
      waitpid(*pid, nullptr, 0);
      *pid = -1;
    }
  }
  static std::string CommandPath(const std::string& Command) {
    std::string out;
    if (FILE* pipe = popen(("command -v '" + Command + "' 2>/dev/null").c_str(), "r")) {
      char buffer[512];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  static constexpr int kRestart = 81;
  const pid_t Owner = getpid();
  pid_t Office = -1, Keeper = -1;
  int KeeperInput = -1;
};

// Converts the files Names of folder In into folder Out.
void RunLibreOffice(const fs::path& In, const fs::path& Out, const std::vector<std::string>& Names,
                    const std::string& Filter) {
  // One conversion at a time: the program has one LibreOffice.
  static std::mutex running;
  std::lock_guard<std::mutex> lock(running);
  static const TKeptOffice office;
  std::string files;
  for (const std::string& name : Names) files += " '" + name + "'";
  const std::string command = "cd '" + In.string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
                              office.Profile.string() + " --headless --convert-to '" + Filter +
                              "' --outdir '" + Out.string() + "'" + files + " >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return;
}

}  // namespace

bool HaveLibreOffice() {
  static const bool have = std::system("command -v soffice >/dev/null 2>&1") == 0;
  return have;
}

bool LibreOfficeConvert(const fs::path& Dir, const std::vector<std::string>& Names, const std::string& Filter,
                        const fs::path& OutDir) {
  if (!HaveLibreOffice()) return false;
  const fs::path cache = TestCacheFolder("libreoffice");
  std::error_code ec;

  // What each input gives, as (name after the stem, bytes): from the cache or from a run.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> outputs;
  std::vector<std::string> misses;
  std::map<std::string, std::string> keys;
  for (const std::string& name : Names) {
    const std::string key = TestCacheKey({ProgramIdentity("soffice"), Filter, ReadFileBytes(Dir / name)});
    keys[name] = key;
    if (cache.empty() || !fs::is_directory(cache / key, ec)) {
      misses.push_back(name);
      continue;
    }
    for (const auto& entry : fs::directory_iterator(cache / key, ec))
      outputs[name].emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
  }

  if (!misses.empty()) {
    const fs::path work = Dir / ("libreoffice_" + std::to_string(getpid()));
    fs::remove_all(work, ec);
    fs::create_directories(work / "in", ec);
    fs::create_directories(work / "out", ec);
    std::vector<std::string> stems;
    std::map<std::string, std::string> nameOfStem;
    for (const std::string& name : misses) {
      fs::copy_file(Dir / name, work / "in" / name, fs::copy_options::overwrite_existing, ec);
      stems.push_back(StemOf(name));
      nameOfStem[StemOf(name)] = name;
    }
    RunLibreOffice(work / "in", work / "out", misses, Filter);
    for (const auto& entry : fs::directory_iterator(work / "out", ec)) {
      if (!entry.is_regular_file()) continue;
      const std::string file = entry.path().filename().string();
      const std::string owner = OwnerOf(file, stems);
      if (owner.empty()) continue;
      outputs[nameOfStem[owner]].emplace_back(file.substr(owner.size()), ReadFileBytes(entry.path()));
    }
    fs::remove_all(work, ec);

    // Kept only where LibreOffice wrote something; a folder appears whole or not at all.
    for (const std::string& name : misses) {
      if (cache.empty() || outputs[name].empty()) continue;
      const fs::path partial = cache / (keys[name] + ".part" + std::to_string(getpid()));
      fs::create_directories(partial, ec);
      for (const auto& [suffix, bytes] : outputs[name]) {
        std::ofstream out(partial / suffix, std::ios::binary);
        out << bytes;
      }
      fs::rename(partial, cache / keys[name], ec);
      if (ec) fs::remove_all(partial, ec);
    }
  }

  const fs::path target = OutDir.empty() ? Dir : OutDir;
  fs::create_directories(target, ec);
  for (const std::string& name : Names) {
    for (const auto& [suffix, bytes] : outputs[name]) {
      std::ofstream out(target / (StemOf(name) + suffix), std::ios::binary);
      out << bytes;
    }
  }
  return true;
}

}  // namespace testsupport
