// The installed files: a real `cmake --install` of this build into a scratch folder, checked
// with Debian's validators and groff where they are installed (skipped where they are not).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace zelk::test {
namespace {

// What a shell command left behind. Both streams share one text, so a test that expects it to be
// empty also fails on a warning written to either.
struct Output {
    // The exit code, or -1 when the shell did not end by exiting, as after a signal.
    int status;
    std::string text; // standard output and standard error together
};

// Runs `command` through the shell, waits for it and collects its output by way of a file in
// `scratch`. That file lies beside the installed root, not inside it, so it is no part of the tree
// being checked.
Output RunCommand(const TempDir& scratch, const std::string& command) {
    const std::string file = scratch.Path("output.txt");
    // With /dev/null as standard input, a program that asks for input meets its end instead of
    // waiting. The redirections are appended to the text, so in a list such as "cd ... && python"
    // they belong to the last command only.
    const int raw = std::system((command + " >'" + file + "' 2>&1 </dev/null").c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS may be used only when
    // WIFEXITED holds.
    Output out{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(file)};
    std::filesystem::remove(file);
    return out;
}

// Asks the shell's own `command -v`, which succeeds when the program can be found; the path it
// prints is thrown away.
bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// The tests share one installed tree, so none of them may change it: the others would see the
// change.
class InstalledFiles : public testing::Test {
protected:
    // One install serves every test of the process.
    static void SetUpTestSuite() {
        Scratch = new TempDir;
        // The single quotes keep paths with blanks whole in the shell, and --prefix sends the
        // install into the scratch folder instead of the configured prefix.
        const Output out = RunCommand(
            *Scratch, "'" ZELK_CMAKE "' --install '" ZELK_BUILD_DIR "' --prefix '" + Root() + "'");
        ASSERT_EQ(out.status, 0) << out.text;
    }
    static void TearDownTestSuite() {
        delete Scratch;
        Scratch = nullptr;
    }
    // Usable only between SetUpTestSuite and TearDownTestSuite, since Scratch is null outside
    // them; the same holds for Installed, which calls it.
    static std::string Root() { return Scratch->Path("root"); }
    static std::string Installed(const std::string& path) { return Root() + "/" + path; }

    static TempDir* Scratch;
};
TempDir* InstalledFiles::Scratch = nullptr;

constexpr const char* DesktopEntry = "share/applications/org.zelk.Zelk.desktop";
constexpr const char* Metainfo = "share/metainfo/org.zelk.Zelk.metainfo.xml";

TEST_F(InstalledFiles, EveryFileIsInPlace) {
    struct Row {
        const char* path;
        bool needsWindows;
        bool needsManPages;
    };
    const Row rows[] = {
        {"bin/zelk-run", false, false},
        {"bin/zelk", true, false},
        {DesktopEntry, true, false},
        {Metainfo, true, false},
        {"share/icons/hicolor/32x32/apps/org.zelk.Zelk.png", true, false},
        {"share/icons/hicolor/256x256/apps/org.zelk.Zelk.png", true, false},
        {"share/icons/hicolor/scalable/apps/org.zelk.Zelk.svg", true, false},
        {"share/man/man1/zelk-run.1.gz", false, true},
        {"share/man/man1/zelk.1.gz", true, true},
        {"share/doc/zelk/copyright", false, false},
        {"share/doc/zelk/changelog.gz", false, false},
        {"share/doc/zelk/README.md", false, false},
        {"share/doc/zelk/examples/amph5264.dat", false, false},
        {"share/doc/zelk/examples/amph5264.out", false, false},
        {"share/doc/zelk/examples/several.dat", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // A file is due only if the build has each part it needs: zelk.1.gz needs both the windows
        // and the manual pages, bin/zelk-run neither.
        const bool built =
            (ZELK_WINDOWS || !row.needsWindows) && (ZELK_MAN_PAGES || !row.needsManPages);
        // Compared both ways: a missing file fails, and so does one installed by a build that
        // lacks its part.
        EXPECT_EQ(std::filesystem::exists(Installed(row.path)), built);
    }
}

TEST_F(InstalledFiles, DesktopEntryAndMetainfoPassTheValidators) {
    if (!ZELK_WINDOWS)
        GTEST_SKIP() << "built without the windows";
    if (!Have("desktop-file-validate") || !Have("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is missing";
    // Silence is the validator's pass: hints and warnings are printed, with exit status 0.
    Output out = RunCommand(*Scratch, "desktop-file-validate '" + Installed(DesktopEntry) + "'");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.text, "");
    // --no-net keeps the validator off the network, so the result does not depend on a connection.
    out = RunCommand(*Scratch, "appstreamcli validate --no-net '" + Installed(Metainfo) + "'");
    EXPECT_EQ(out.status, 0) << out.text;
    // The tree check also finds the desktop entry that the metainfo launches.
    out = RunCommand(*Scratch, "appstreamcli validate-tree --no-net '" + Root() + "'");
    EXPECT_EQ(out.status, 0) << out.text;
}

TEST_F(InstalledFiles, DesktopEntryNamesTheInstalledIcon) {
    if (!ZELK_WINDOWS)
        GTEST_SKIP() << "built without the windows";
    const std::string entry = ReadFile(Installed(DesktopEntry));
    // The leading line break ties the key to the start of a line, so an Icon= inside another key
    // or value is not taken.
    const std::string key = "\nIcon=";
    const std::size_t at = entry.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t begin = at + key.size();
    // For "\nIcon=org.zelk.Zelk\n" this cuts out org.zelk.Zelk. If no line break follows, the
    // length exceeds what is left and substr takes the rest.
    const std::string icon = entry.substr(begin, entry.find('\n', begin) - begin);
    EXPECT_TRUE(
        std::filesystem::exists(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
}

TEST_F(InstalledFiles, ManPagesRenderWithoutWarnings) {
    if (!ZELK_MAN_PAGES)
        GTEST_SKIP() << "built without scdoc";
    if (!Have("groff"))
        GTEST_SKIP() << "groff is missing";
    for (const char* page : {"zelk-run", "zelk"}) {
        SCOPED_TRACE(page);
        const std::string file = Installed("share/man/man1/" + std::string(page) + ".1.gz");
        if (!std::filesystem::exists(file))
            continue; // zelk(1) comes with the windows
        const Output out = RunCommand(*Scratch, "zcat '" + file + "' | groff -man -Tutf8 -ww -z");
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.text, "");
    }
}

// Whatever --help offers, the manual page describes under OPTIONS.
TEST_F(InstalledFiles, ZelkRunPageDescribesEveryOption) {
    if (!ZELK_MAN_PAGES)
        GTEST_SKIP() << "built without scdoc";
    const std::string page =
        RunCommand(*Scratch, "zcat '" + Installed("share/man/man1/zelk-run.1.gz") + "'").text;
    // The search for the next heading starts one character on, or it would find the OPTIONS
    // heading again. If no section follows, end is npos and substr runs to the end of the page.
    const std::size_t begin = page.find(".SH OPTIONS"), end = page.find(".SH", begin + 1);
    ASSERT_NE(begin, std::string::npos);
    const std::string options = page.substr(begin, end - begin);

    // The options are the lines of --help that begin with two blanks and "--".
    const std::string help = RunCommand(*Scratch, "'" ZELK_RUN "' --help").text;
    std::vector<std::string> offered;
    for (std::size_t line = help.find("\n  --"); line != std::string::npos;
         line = help.find("\n  --", line + 1)) {
        // Skips the line break and the two blanks, so the name starts at its first dash; a line "
        // --help  ..." gives "--help".
        const std::size_t name = line + 3;
        offered.push_back(help.substr(name, help.find_first_of(" \n", name) - name));
    }
    for (const std::string& option : offered) {
        SCOPED_TRACE(option);
        // \fB and \fR switch bold on and off in the page's source. With both in the pattern, an
        // option is not found merely as the beginning of a longer one.
        EXPECT_NE(options.find("\\fB" + option + "\\fR"), std::string::npos);
    }
    // Without this the loop above would pass on an empty list, as when --help fails or changes its
    // layout.
    EXPECT_GE(offered.size(), 3u);
}

// The module lands where Debian's python3 looks under this prefix, and runs from there on the
// installed template with nothing else on its path.
TEST_F(InstalledFiles, PythonModuleRunsFromTheSiteDirectory) {
#ifndef ZELK_PYTHON_MODULE
    GTEST_SKIP() << "built without the Python module";
#else
    const std::string site = Installed(ZELK_PYTHON_SITE);
    ASSERT_TRUE(std::filesystem::exists(site + "/" ZELK_PYTHON_MODULE));
    // The working directory is the examples folder, so amph5264.dat is found by its bare name, and
    // PYTHONPATH names the installed site directory.
    const Output out = RunCommand(
        *Scratch, "cd '" + Installed("share/doc/zelk/examples") +
                      "' && " ZELK_PYTHON_ENVIRONMENT " PYTHONPATH='" + site +
                      "' '" ZELK_PYTHON "' -c 'import zelk; r = zelk.run(\"amph5264.dat\"); "
                      "print(zelk.__file__, len(r), r.title[0])'");
    EXPECT_EQ(out.status, 0) << out.text;
    // The printed path proves that the module came from the installed tree; after it come the
    // number of results and the first title. Standard error is part of the text, so a Python
    // warning fails the test too.
    EXPECT_EQ(out.text, site + "/" ZELK_PYTHON_MODULE " 1 amph 5264\n");
#endif
}

} // namespace
} // namespace zelk::test
