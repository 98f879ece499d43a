// Builds the Debian package once, unpacks it into a temporary folder and checks what a
// user would get from installing it: a program that runs from its installed place, a
// valid menu entry and metainfo, icons at the theme sizes, a manual page, dependencies
// that cover what the program links, and a package lintian does not reject.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Handed to each child process, so the variables the tests set with setenv reach the programs they
// start.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// When a process cannot be started or runs out of time, err holds RunProcess's own message and out
// stays empty; after an ordinary end or a death by signal both hold what the process wrote.
struct Result {
  int status = -1;  // exit status, or -1 when the process did not end by itself
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, not an error, so looking for a text in the
// result also fails when the file is missing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs argv[0] directly (no shell, so no path or argument is ever re-interpreted) with
// its output captured in files next to the package; a process that hangs is killed.
Result RunProcess(const std::vector<std::string>& argv, const fs::path& scratch, std::chrono::seconds limit = 600s) {
  // Numbers the captures so that no run overwrites an earlier one: the first call writes out.0 and
  // err.0, the next out.1 and err.1. The step comes after the second name, so both names share one
  // number.
  static int serial = 0;
  const fs::path out = scratch / ("out." + std::to_string(serial));
  const fs::path err = scratch / ("err." + std::to_string(serial++));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reads its input meets the end of file at once instead of waiting for a
  // terminal. Files rather than pipes take the output, so a talkative child cannot block on a full
  // pipe while the loop below only polls.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  // The pointers lead into argv's own strings, which must outlive the spawn call; the closing null
  // pointer marks the end of the list.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  Result result;
  pid_t pid = 0;
  // Looks along PATH when the name has no slash, as for "readelf" or "dpkg-query". Failure comes
  // back as a non-zero error number, and there is then no child to wait for.
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = "cannot start " + argv[0];
    return result;
  }
  // The steady clock keeps the limit right even if the system time is changed during a run.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wstatus = 0;
  // With WNOHANG, waitpid gives 0 as long as the child runs and its pid once it has ended, so the
  // loop can look at the deadline every 20 ms.
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait ends soon; it reaps the child, which would
      // otherwise stay as a zombie. The status keeps its initial -1.
      waitpid(pid, &wstatus, 0);
      result.err = argv[0] + " did not finish in time\n";
      return result;
    }
    std::this_thread::sleep_for(20ms);
  }
  // A process ended by a signal has no exit status; -1 keeps a crash from passing for a 0.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

std::string Describe(const std::vector<std::string>& argv, const Result& r) {
  std::string cmd;
  for (const auto& a : argv) cmd += a + " ";
  return cmd + "\nexit " + std::to_string(r.status) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

// The value of one key of the [Desktop Entry] group.
std::optional<std::string> DesktopKey(const std::string& entry, const std::string& key) {
  // The "=" is part of what is compared, so asking for "Name" passes over "Name[zh_CN]=". The
  // first matching line wins and the value is the rest of that line; a key without a line gives
  // nullopt.
  std::istringstream in(entry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

// Width and height from a PNG's IHDR chunk, which always comes first.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  // The 24 bytes are the signature (8), the chunk's length (4), its type (4), the width (4) and
  // the height (4). The size is tested first, so a missing or short file gives nullopt before any
  // byte is indexed.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  // Most significant byte first: 00 00 01 00 gives 256. The cast to unsigned char keeps a byte of
  // 0x80 or more from being sign-extended over the bytes already gathered.
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return std::pair{be32(16), be32(20)};
}

// Paths are relative to root and kept in a sorted set, so two trees in different places can be
// compared with ==. Folders are left out, so an empty one makes no difference.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
  }
  return files;
}

// GoogleTest calls SetUpTestSuite once before the first test, and the static members carry its
// results to all of them. It records what went wrong in setup_error_, and SetUp turns that into a
// failure of each test, so no test body runs on a half-made tree.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Gives untranslated messages and UTF-8 output, which the comparisons of texts below count on.
    // It is set before the first child starts, since children take the environment as it is at
    // their start.
    setenv("LC_ALL", "C.UTF-8", 1);
    // The command line must answer without a display; should it try to open the
    // window instead, the offscreen platform makes that a hang the time limit catches.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // A writable array, because mkdtemp replaces the X's in place with the name it has made.
    char pattern[] = "/tmp/calvox-package-XXXXXX";
    if (!mkdtemp(pattern)) {
      setup_error_ = "cannot create a temporary folder";
      return;
    }
    // Set only once the folder exists: the clean-up takes an empty path to mean that there is
    // nothing to remove.
    scratch_ = pattern;
    root_ = scratch_ / "root";

    // The -B folder keeps the package and cpack's working files inside the scratch folder, out of
    // the build tree.
    const std::vector<std::string> cpack = {CALVOX_CPACK,
                                            "--config",
                                            CALVOX_BUILD_DIR "/CPackConfig.cmake",
                                            "-G",
                                            "DEB",
                                            "-B",
                                            (scratch_ / "out").string()};
    const Result built = RunProcess(cpack, scratch_);
    if (built.status != 0) {
      setup_error_ = "cpack failed: " + Describe(cpack, built);
      return;
    }
    std::vector<fs::path> debs;
    for (const auto& e : fs::directory_iterator(scratch_ / "out")) {
      if (e.path().extension() == ".deb") debs.push_back(e.path());
    }
    // With none there is nothing to test, and with several the tests could not tell which one they
    // speak of.
    if (debs.size() != 1) {
      setup_error_ = "expected exactly one .deb, found " + std::to_string(debs.size());
      return;
    }
    deb_ = debs.front();
    // Extracts the files only: no maintainer script runs, nothing is registered with dpkg, and no
    // root rights are needed.
    const std::vector<std::string> unpack = {CALVOX_DPKG_DEB, "-x", deb_.string(), root_.string()};
    const Result unpacked = RunProcess(unpack, scratch_);
    if (unpacked.status != 0) setup_error_ = "unpacking failed: " + Describe(unpack, unpacked);
  }

  static void TearDownTestSuite() {
    // Setting CALVOX_KEEP_PACKAGE to any value, even an empty one, leaves the folder for a look
    // after the run. The error_code form of remove_all reports a failure without throwing.
    if (!scratch_.empty() && !std::getenv("CALVOX_KEEP_PACKAGE")) {
      std::error_code ignored;
      fs::remove_all(scratch_, ignored);
    }
  }

  void SetUp() override {
    if (setup_error_.empty()) return;
    // The full cause, which may hold cpack's whole output, is printed by the first test only.
    // exchange gives the old value and sets true, so later tests in the same process fail with the
    // short line.
    static bool told = false;
    if (std::exchange(told, true)) GTEST_FAIL() << "the package could not be built and unpacked";
    GTEST_FAIL() << setup_error_;
  }

  static Result RunHere(const std::vector<std::string>& argv, std::chrono::seconds limit = 600s) {
    return RunProcess(argv, scratch_, limit);
  }

  // Asked for a single field, dpkg-deb prints its bare value and a line end; the line end is
  // stripped here. A field the package lacks comes out empty.
  static std::string Field(const std::string& name) {
    const Result r = RunHere({CALVOX_DPKG_DEB, "-f", deb_.string(), name});
    std::string value = r.out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Empty means that the package was built and unpacked; SetUp tests nothing else.
  static inline std::string setup_error_;
  static inline fs::path scratch_;
  static inline fs::path root_;
  static inline fs::path deb_;
};

TEST_F(DebianPackage, UnpackedProgramPrintsItsVersion) {
  // The 30 s limit replaces the default of 600 s, so a program that opens its window instead of
  // answering is soon reported.
  const std::vector<std::string> argv = {(root_ / "usr/bin/calvox").string(), "--version"};
  const Result r = RunHere(argv, 30s);
  EXPECT_EQ(r.status, 0) << Describe(argv, r);
  // The whole output is compared, so an extra line fails as well as a wrong version.
  EXPECT_EQ(r.out, "Calvox " CALVOX_VERSION "\n") << Describe(argv, r);
}

TEST_F(DebianPackage, UnpackedProgramDescribesADay) {
  // The Double Ninth Festival of 2006: every part of the panel has a known text.
  const std::vector<std::string> argv = {(root_ / "usr/bin/calvox").string(), "day", "2006-10-30"};
  const Result r = RunHere(argv, 30s);
  ASSERT_EQ(r.status, 0) << Describe(argv, r);
  for (const char* text : {"2006", "九月初九", "丙戌", "狗", "戊戌月", "壬辰日", "重阳节"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << "missing " << text << "\n" << Describe(argv, r);
  }
}

TEST_F(DebianPackage, UnpackedProgramReadsItsInstalledHolidayData) {
  // Every year file of the sources is installed, and the program finds them next to itself.
  std::vector<std::string> years;
  // Walks the sources, not the installed folder, so a year file left out of the package is
  // noticed: its installed copy reads as empty and differs from the source.
  for (const auto& e : fs::directory_iterator(CALVOX_SOURCE_DIR "/data/holidays")) {
    const std::string name = e.path().filename().string();
    // Eight characters with ".txt" at the end leave four for the year, as in 2026.txt; README.txt
    // has ten and is passed over.
    if (name.size() != 8 || !name.ends_with(".txt")) continue;
    years.push_back(name.substr(0, 4));
    EXPECT_EQ(ReadFile(root_ / "usr/share/calvox/holidays" / name), ReadFile(e.path())) << name;
  }
  if (years.empty()) GTEST_SKIP() << "the sources hold no holiday data";
  // A directory is listed in no fixed order. Names of four digits sort as text just as they do as
  // numbers, so back() is the newest year.
  std::sort(years.begin(), years.end());
  // Names a folder that the fixture does not create, so that holiday files of the user who runs
  // the tests cannot take the place of the installed ones. The setting stays for the rest of the
  // process.
  setenv("XDG_DATA_HOME", (scratch_ / "no-user-data").c_str(), 1);
  const std::vector<std::string> argv = {(root_ / "usr/bin/calvox").string(), "holidays", years.back()};
  const Result r = RunHere(argv, 30s);
  EXPECT_EQ(r.status, 0) << Describe(argv, r);
  EXPECT_EQ(r.err, "") << Describe(argv, r);
  // rfind with position 0 looks only at the very start, so the title must open the output; finding
  // it further down does not count.
  EXPECT_EQ(r.out.rfind("国务院办公厅关于" + years.back() + "年", 0), 0u) << Describe(argv, r);
}

TEST_F(DebianPackage, TheManualPageBuiltFromTheReadmeIsInstalled) {
  // The program's offline home page: prefix/share/calvox/manual.html, with the section its
  // "程序主页" button opens.
  const std::string page = ReadFile(root_ / "usr/share/calvox/manual.html");
  EXPECT_NE(page.find("<h1 id=\"calvox\">"), std::string::npos) << page.substr(0, 400);
  EXPECT_NE(page.find("calvox ics"), std::string::npos) << "the README's text is in the page";
}

TEST_F(DebianPackage, UnpackedProgramFindsItsParts) {
  // The iCalendar writer is a module beside the command, found from wherever the tree lies.
  const std::vector<std::string> ics = {(root_ / "usr/bin/calvox").string(), "ics", "2026"};
  const Result r = RunHere(ics, 30s);
  ASSERT_EQ(r.status, 0) << Describe(ics, r);
  EXPECT_NE(r.out.find("SUMMARY:春节"), std::string::npos) << Describe(ics, r);
  // The window is its own program, and only it links Qt.
  const fs::path window = root_ / "usr/libexec/calvox/calvox";
  ASSERT_TRUE(fs::exists(window));
  // readelf lists the libraries a file asks for without running it, so the window program is
  // examined here without being started.
  const Result front = RunHere({"readelf", "-d", (root_ / "usr/bin/calvox").string()});
  const Result qt = RunHere({"readelf", "-d", window.string()});
  EXPECT_EQ(front.out.find("libQt6"), std::string::npos) << front.out;
  EXPECT_NE(qt.out.find("libQt6Widgets"), std::string::npos) << qt.out;
}

TEST_F(DebianPackage, TheLicenceIsMitEverywhere) {
  const std::string copyright = ReadFile(root_ / "usr/share/doc/calvox/copyright");
  EXPECT_NE(copyright.find("Files: *\nCopyright: 2026 The Calvox developers\nLicense: Expat\n"), std::string::npos)
      << copyright;
  // The licence's own text, as LICENSE has it, line by line.
  std::istringstream licence(ReadFile(CALVOX_SOURCE_DIR "/LICENSE"));
  std::string line;
  for (int skip = 0; skip < 4 && std::getline(licence, line); ++skip) {
  }
  while (std::getline(licence, line)) {
    if (!line.empty()) {
      EXPECT_NE(copyright.find(" " + line + "\n"), std::string::npos) << line;
    }
  }
  for (const fs::path& file :
       {root_ / "usr/share/doc/calvox/copyright", root_ / "usr/share/metainfo/org.example.calvox.metainfo.xml"})
    EXPECT_EQ(ReadFile(file).find("LicenseRef-proprietary"), std::string::npos) << file;
  EXPECT_NE(ReadFile(root_ / "usr/share/metainfo/org.example.calvox.metainfo.xml")
                .find("<project_license>MIT</project_license>"),
            std::string::npos);
}

TEST_F(DebianPackage, ShellCompletionsLieWhereTheShellsLook) {
  for (const char* file : {"usr/share/bash-completion/completions/calvox", "usr/share/zsh/vendor-completions/_calvox",
                           "usr/share/fish/vendor_completions.d/calvox.fish"}) {
    // A missing file reads as empty, so this checks that the file is there as well as what it
    // holds.
    EXPECT_NE(ReadFile(root_ / file).find("calvox"), std::string::npos) << file;
  }
}

TEST_F(DebianPackage, VersionAndArchitectureMatchTheChangelogAndTheMachine) {
  const std::string version = Field("Version");
  // The package version is the program's version with the Debian revision after the hyphen: 1.2
  // would become 1.2-1.
  EXPECT_EQ(version, CALVOX_VERSION "-1");
  const Result changelog = RunHere({"zcat", (root_ / "usr/share/doc/calvox/changelog.Debian.gz").string()});
  ASSERT_EQ(changelog.status, 0) << changelog.err;
  // Only the first line counts, as a Debian changelog has its newest entry on top. The closing ")
  // " makes the version match in full.
  EXPECT_EQ(changelog.out.substr(0, changelog.out.find('\n')).rfind("calvox (" + version + ") ", 0), 0u)
      << "the newest changelog entry is not for " << version << ":\n"
      << changelog.out;
  const Result arch = RunHere({"dpkg", "--print-architecture"});
  // Field strips the line end that dpkg still prints, so it is put back for the comparison.
  EXPECT_EQ(Field("Architecture") + "\n", arch.out);
}

TEST_F(DebianPackage, DependsCoversEveryLinkedLibraryAndTheFonts) {
  const std::string depends = Field("Depends");
  // Finds a package only as a whole name between separators, so "fonts-noto" is not found in
  // "fonts-noto-cjk"; the "(" allowed after the name opens a version condition. The inner
  // replacement puts a backslash before + and ., turning libstdc++6 into libstdc\+\+6, since a
  // bare + would mean repetition.
  auto declared = [&](const std::string& package) {
    return std::regex_search(
        depends, std::regex("(^|[ ,|])" + std::regex_replace(package, std::regex(R"([+.])"), R"(\$&)") + "($|[ ,(|])"));
  };
  // Looked up by name at run time, so invisible to the linker: the fonts and the Wayland
  // platform plugin.
  for (const char* named : {"fonts-arphic-uming", "fonts-noto-cjk", "fonts-dejavu-core", "qt6-wayland"}) {
    EXPECT_TRUE(declared(named)) << named << " missing from Depends: " << depends;
  }

  // The command, the window program and the modules: every ELF file of the package.
  std::set<std::string> sonames;
  int binaries = 0;
  for (const auto& file : FilesUnder(root_)) {
    // Files are told by the ELF magic number, not by name or mode. The literal is in two pieces
    // because a hex escape takes all the hex digits that follow, and the E of "ELF" would be read
    // as one.
    if (ReadFile(root_ / file)
            .rfind("\x7f"
                   "ELF",
                   0) != 0)
      continue;
    ++binaries;
    const Result dynamic = RunHere({"readelf", "-d", (root_ / file).string()});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    // Captures the name in the brackets: a line "(NEEDED) Shared library: [libm.so.6]" gives
    // libm.so.6. The set keeps a library once, however many of the binaries ask for it.
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (std::sregex_iterator it(dynamic.out.begin(), dynamic.out.end(), needed), end; it != end; ++it)
      sonames.insert((*it)[1]);
  }
  // Without this count, a package whose binaries were not found would pass with nothing checked.
  EXPECT_GE(binaries, 3) << "the command, the window program and the iCalendar module";
  int libraries = 0;
  for (const std::string& soname : sonames) {
    ++libraries;
    // Asks the machine running the test which installed package owns a file of that name in any
    // folder, so the libraries must be installed there as packages.
    const Result owner = RunHere({"dpkg-query", "-S", "*/" + soname});
    ASSERT_EQ(owner.status, 0) << "no installed package provides " << soname;
    bool covered = false;
    std::istringstream lines(owner.out);
    for (std::string line; std::getline(lines, line);) {
      // A line such as "libc6:amd64: /usr/lib/..." is cut at the first colon or comma, leaving
      // libc6. The search may list several owners, and one of them in Depends is enough.
      const std::string package = line.substr(0, line.find_first_of(":,"));
      covered = covered || declared(package);
    }
    EXPECT_TRUE(covered) << soname << " (from " << owner.out << ") is not covered by Depends: " << depends;
  }
  // Guards the loop above: had the pattern matched none of readelf's lines, there would have been
  // no library to fail on.
  EXPECT_GT(libraries, 0);

  // Opened by their sonames at run time, so invisible to the linker too.
  for (const char* soname : {CALVOX_ERFA_SONAME, CALVOX_SQLITE_SONAME}) {
    const Result owner = RunHere({"dpkg-query", "-S", std::string("*/") + soname});
    ASSERT_EQ(owner.status, 0) << "no installed package provides " << soname;
    // Takes the package from the first line of the answer only, where the loop above accepts any
    // of the owners listed.
    EXPECT_TRUE(declared(owner.out.substr(0, owner.out.find_first_of(":,"))))
        << owner.out << " missing from Depends: " << depends;
  }
}

TEST_F(DebianPackage, DesktopEntryValidatesAndPointsAtInstalledFiles) {
  const fs::path entry = root_ / "usr/share/applications/org.example.calvox.desktop";
  ASSERT_TRUE(fs::exists(entry));
  const Result r = RunHere({CALVOX_DESKTOP_FILE_VALIDATE, entry.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Warnings and hints leave the validator's exit status at 0, so its output has to be empty as
  // well.
  EXPECT_EQ(r.out + r.err, "") << "desktop-file-validate has remarks";

  const std::string text = ReadFile(entry);
  EXPECT_EQ(DesktopKey(text, "Name"), "Calvox 万年历");
  EXPECT_TRUE(DesktopKey(text, "Name[zh_CN]"));
  EXPECT_TRUE(DesktopKey(text, "GenericName") && DesktopKey(text, "GenericName[zh_CN]"));
  EXPECT_TRUE(DesktopKey(text, "Comment") && DesktopKey(text, "Comment[zh_CN]"));
  const std::string categories = DesktopKey(text, "Categories").value_or("");
  // The ";" put in front lets the first category match like the others: "Office;Calendar;" becomes
  // ";Office;Calendar;". With a separator on both sides, only a whole category name counts.
  EXPECT_NE((";" + categories).find(";Office;"), std::string::npos) << categories;
  EXPECT_NE((";" + categories).find(";Calendar;"), std::string::npos) << categories;
  // The whole value of Exec is taken as a file name, so it must be the bare command without
  // arguments. A missing key becomes "?", which names no installed file and fails the check.
  EXPECT_TRUE(fs::exists(root_ / "usr/bin" / DesktopKey(text, "Exec").value_or("?")));
  const std::string icon = DesktopKey(text, "Icon").value_or("?");
  EXPECT_TRUE(fs::exists(root_ / "usr/share/icons/hicolor/scalable/apps" / (icon + ".svg"))) << icon;
}

TEST_F(DebianPackage, IconIsInstalledAtTheThemeSizesAndAsSvg) {
  // Compares the size stored in the picture with the one its folder promises, so a 48x48 picture
  // under 64x64 fails. A missing or broken file gives nullopt, which equals no pair.
  for (std::uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const fs::path png = root_ / "usr/share/icons/hicolor" / dir / "apps/calvox.png";
    EXPECT_EQ(PngSize(png), std::pair(size, size)) << png;
  }
  const std::string svg = ReadFile(root_ / "usr/share/icons/hicolor/scalable/apps/calvox.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos) << "the scalable icon is not an SVG";
}

TEST_F(DebianPackage, MetainfoValidatesAgainstTheInstalledTree) {
  const fs::path metainfo = root_ / "usr/share/metainfo/org.example.calvox.metainfo.xml";
  ASSERT_TRUE(fs::exists(metainfo));
  // --no-net: the screenshot's address is checked for its form only.
  const std::vector<std::string> file = {CALVOX_APPSTREAMCLI, "validate", "--no-net", "--pedantic", metainfo.string()};
  // The file is checked by itself first, so that a mistake in the metainfo is reported apart from
  // one in how the tree fits together.
  const Result alone = RunHere(file);
  EXPECT_EQ(alone.status, 0) << Describe(file, alone);
  // The tree check also finds the desktop entry the metainfo launches.
  const std::vector<std::string> tree = {CALVOX_APPSTREAMCLI, "validate-tree", "--no-net", "--pedantic",
                                         root_.string()};
  const Result whole = RunHere(tree);
  EXPECT_EQ(whole.status, 0) << Describe(tree, whole);
}

TEST_F(DebianPackage, ManualPageRendersWithoutWarnings) {
  const fs::path page = root_ / "usr/share/man/man1/calvox.1.gz";
  ASSERT_TRUE(fs::exists(page));
  // Both replace settings of the user who runs the test: the empty value asks for no
  // preprocessors, and the width no longer depends on the terminal.
  setenv("MANROFFSEQ", "", 1);
  setenv("MANWIDTH", "80", 1);
  // -l makes man read the given file instead of searching its manual path, where an installed
  // calvox page could be found.
  const std::vector<std::string> argv = {"man", "--warnings", "-E", "UTF-8", "-l", page.string()};
  const Result r = RunHere(argv, 60s);
  EXPECT_EQ(r.status, 0) << Describe(argv, r);
  // Formatting warnings go to the error output and need not change the exit status, so both are
  // checked.
  EXPECT_EQ(r.err, "") << "man reports problems with the page";
  for (const char* topic : {"calvox month", "calvox day", "calvox dump", "--version", "EXIT STATUS"}) {
    EXPECT_NE(r.out.find(topic), std::string::npos) << "the manual page does not mention " << topic;
  }
}

// cpack and "cpack --config CPackSourceConfig.cmake" read these files as CMake code: a
// pattern escaped for one reading only draws "Invalid escape sequence" at every run.
TEST_F(DebianPackage, TheCPackConfigurationsReadWithoutWarnings) {
  for (const char* config : {"/CPackConfig.cmake", "/CPackSourceConfig.cmake"}) {
    const std::vector<std::string> argv = {CALVOX_CMAKE, "-P", std::string(CALVOX_BUILD_DIR) + config};
    const Result r = RunHere(argv, 60s);
    EXPECT_EQ(r.status, 0) << Describe(argv, r);
    // A CMake warning leaves the exit status at 0 and shows only on the error output.
    EXPECT_EQ(r.err, "") << Describe(argv, r);
  }
}

TEST_F(DebianPackage, LintianReportsNoErrors) {
  // Warnings and lesser remarks do not fail the test; they are printed below for the reader, with
  // no cut in the list of a repeated tag.
  const std::vector<std::string> argv = {CALVOX_LINTIAN, "--fail-on", "error", "--no-tag-display-limit", deb_.string()};
  const Result r = RunHere(argv);
  EXPECT_EQ(r.status, 0) << Describe(argv, r);
  if (!r.out.empty()) std::cout << "lintian (no errors):\n" << r.out;
}

TEST_F(DebianPackage, CMakeInstallPutsTheSameFilesInPlace) {
  const fs::path prefix = scratch_ / "prefix";
  const std::vector<std::string> argv = {CALVOX_CMAKE, "--install", CALVOX_BUILD_DIR, "--prefix", prefix.string()};
  const Result r = RunHere(argv);
  ASSERT_EQ(r.status, 0) << Describe(argv, r);
  // The prefix stands for the package's usr folder, so both sides hold names such as bin/calvox.
  // Only the names are compared, in both directions: a file that just one of the two ways installs
  // fails the test.
  EXPECT_EQ(FilesUnder(prefix), FilesUnder(root_ / "usr"));
}

}  // namespace
