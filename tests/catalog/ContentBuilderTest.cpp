// The content builder against hostile and broken source folders: links, unreadable files and
// folders, failed builds; and `tamsel-tool content build`'s one-line errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentPath.h"

namespace {

namespace fs = std::filesystem;
using namespace Tamsel::Catalog;

// Every test works in its own scratch tree: sources under `src`, bundles and catalog under `out`,
// and an `outside` folder whose file must not reach a bundle. A test bends the tree with Write,
// Link or fs::permissions, then builds in-process (Build, Refusal) or through the real executable
// (RunTool), and reads packed files back with Entries.
class ContentBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders; an id can come round again, so whatever lies there is removed first.
        root_ = fs::temp_directory_path() / ("tamsel-builder-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        fs::create_directories(root_ / "outside");
        // Other users may work here: the unreadable-folder case runs the tool as one when root.
        fs::permissions(root_, fs::perms::all);
        // Two bundles with one file each are the baseline that later tests count on: two bundles,
        // two entries, and a title.txt of 5 bytes.
        Write("src/ui/Assets/title.txt", "title");
        Write("src/shared/Assets/common.txt", "common");
        Write("outside/secret.txt", "secret");
    }
    void TearDown() override {
        std::error_code ec;
        // A folder stripped of its rights can't be listed or emptied by an ordinary user. The walk
        // yields a folder before it enters it, so restoring the rights in the body lets the next
        // step go down into it.
        for (const auto& item :
             fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec)) {
            // This follows links, so a dangling or looping one reports an error; it goes into `ec`
            // and the clean-up carries on.
            fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    void Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a build reads it.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    void Link(const std::string& target, const std::string& relative) const {
        fs::create_directories((root_ / relative).parent_path());
        // The target is stored as written and need not exist. A relative one counts from the
        // link's own folder, not from root_: from src/ui/Assets, three `..` reach root_.
        fs::create_symlink(target, root_ / relative);
    }
    ContentBuildResult Build() const { return BuildContent(path("src"), path("out")); }
    // The error of a build that must fail.
    std::string Refusal() const {
        const auto result = Build();
        EXPECT_FALSE(result.ok);
        return result.error;
    }
    std::map<std::string, std::string> Entries(const std::string& bundle) const {
        bool read = false;
        std::string error;
        auto archive = BundleArchive::Read(ReadWholeFile(path("out/" + bundle + ".bundle"), read), error);
        EXPECT_TRUE(archive) << error;
        // An unreadable bundle has already failed the test above; the empty map just lets the
        // caller go on without a null archive.
        return archive ? archive->entries() : std::map<std::string, std::string>{};
    }
    // Runs the tool; `asOtherUser` drops root first, so that unreadable stays unreadable.
    int RunTool(const std::string& args, std::string& err, bool asOtherUser = false,
                const std::string& input = "/dev/null", std::string* out = nullptr) const {
        const std::string errFile = path("tool.err"), outFile = path("tool.out");
        std::string command =
            std::string(TAMSEL_TOOL) + " " + args + " < " + input + " 2> " + errFile + " > " + outFile;
        // Root passes permission checks, so it would read the "unreadable" paths. The shell opens
        // the redirections before setpriv gives root up, which lets the tool write to tool.err and
        // tool.out although root owns them.
        if (asOtherUser && ::geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
        const int status = std::system(command.c_str());
        bool read = false;
        err = ReadWholeFile(errFile, read);
        if (out) *out = ReadWholeFile(outFile, read);
        // A death by signal comes back as 128 plus the signal, as shells report it (SIGABRT, 6,
        // gives 134), so a crash can't pass for the exit code 1 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path root_;
};

TEST_F(ContentBuilderTest, LinksThatLeaveTheSourceFolderAreRefused) {
    struct Case {
        const char* name;
        // `target` is the text put in the link, absolute or relative; `link` is where it goes,
        // relative to root_.
        std::string target, link;
    };
    const Case cases[] = {
        {"file outside", path("outside/secret.txt"), "src/ui/Assets/secret.txt"},
        {"relative climb", "../../../outside/secret.txt", "src/ui/Assets/secret.txt"},
        {"folder outside as a bundle", path("outside"), "src/stolen"},
        {"folder outside in a bundle", path("outside"), "src/ui/Assets/stolen"},
        {"bundle.json outside", path("outside/secret.txt"), "src/ui/bundle.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Link(c.target, c.link);
        const std::string error = Refusal();
        EXPECT_NE(error.find("leaves the source folder"), std::string::npos) << error;
        // Not even an empty output folder may appear when the sources are refused.
        EXPECT_FALSE(fs::exists(path("out")));
        // Removes the link, not what it points to. It has to go before the next case: two cases
        // use the same path, and creating a link over an existing one throws.
        fs::remove(path(c.link));
    }
}

TEST_F(ContentBuilderTest, LinksInsideTheSourceFolderFollowOneRule) {
    // A link to a file inside is packed as that file under the link's key, every time.
    Link("../../shared/Assets/common.txt", "src/ui/Assets/copy.txt");
    // The second run builds over the output of the first, so the rule is also checked with `out`
    // already filled.
    for (int run = 0; run < 2; ++run) {
        const auto result = Build();
        ASSERT_TRUE(result.ok) << result.error;
        const auto entries = Entries("ui");
        ASSERT_EQ(entries.count("Assets/copy.txt"), 1u);
        EXPECT_EQ(entries.at("Assets/copy.txt"), "common");
    }
    // A link to a folder, a dangling link and a loop are refused.
    const std::pair<std::string, const char*> refused[] = {
        {"../../shared", "is a link to a folder"},
        {"nowhere.txt", "cannot be followed"},
        {"linked", "cannot be followed"},  // itself
    };
    // The targets count from src/ui/Assets, so `../../shared` is src/shared: a linked folder is
    // refused even when it lies inside the sources.
    for (const auto& [target, why] : refused) {
        SCOPED_TRACE(target);
        Link(target, "src/ui/Assets/linked");
        const std::string error = Refusal();
        EXPECT_NE(error.find(why), std::string::npos) << error;
        fs::remove(path("src/ui/Assets/linked"));
    }
}

TEST_F(ContentBuilderTest, FailedBuildLeavesTheOutputFolderAsItWas) {
    // A good build first, so that there is output for the failing one to spoil.
    ASSERT_TRUE(Build().ok);
    bool read = false;
    const std::string catalog = ReadWholeFile(path("out/catalog.json"), read);
    const std::string ui = ReadWholeFile(path("out/ui.bundle"), read);

    // With a new title, a freshly packed ui.bundle would differ from the saved bytes, so a bundle
    // published before the failure would show up in the comparison below.
    Write("src/ui/Assets/title.txt", "changed");
    Write("src/zz/Assets/broken.template", "{not json");  // fails after ui and shared are packed
    const auto result = Build();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("broken.template"), std::string::npos) << result.error;
    EXPECT_EQ(ReadWholeFile(path("out/catalog.json"), read), catalog);
    EXPECT_EQ(ReadWholeFile(path("out/ui.bundle"), read), ui);
    EXPECT_FALSE(fs::exists(path("out/zz.bundle")));
    // Looks beside `out`, in its parent folder, for working folders with `.build-` in their names.
    for (const auto& item : fs::directory_iterator(root_)) {
        EXPECT_EQ(item.path().filename().string().find(".build-"), std::string::npos) << item.path();  // no leftovers
    }

    // The same sources without the broken template now build, and the changed title arrives. This
    // shows that the old bytes above were kept because of the failure, not because the edit went
    // unnoticed.
    fs::remove(path("src/zz/Assets/broken.template"));
    ASSERT_TRUE(Build().ok);
    EXPECT_EQ(Entries("ui").at("Assets/title.txt"), "changed");
}

TEST_F(ContentBuilderTest, ToolReportsFileSystemFailuresInOneLineAndExitsOne) {
    struct Case {
        const char* name;
        // Called only after the tree has been rebuilt for its case; run any earlier, its changes
        // would be wiped.
        std::function<void()> arrange;
        bool asOtherUser;
    };
    // The last column is true where the failure rests on permission bits, which root would not
    // feel; a link loop fails for any user.
    const Case cases[] = {
        {"link loop", [&] { Link("b", "src/ui/Assets/a"), Link("a", "src/ui/Assets/b"); }, false},
        {"unreadable folder", [&] { fs::permissions(path("src/ui/Assets"), fs::perms::none); }, true},
        {"unreadable file", [&] { fs::permissions(path("src/ui/Assets/title.txt"), fs::perms::none); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched tree, as the links and removed rights of the one before
        // would decide the result. The test framework still calls TearDown once more after the
        // last case.
        TearDown();
        SetUp();
        c.arrange();
        std::string err;
        EXPECT_EQ(RunTool("content build " + path("src") + " " + path("out"), err, c.asOtherUser), 1) << err;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the command's name.
        EXPECT_EQ(err.rfind("tamsel-tool content build: ", 0), 0u) << err;
        // Exactly one newline: neither silence nor a second line of detail passes.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(fs::exists(path("out/ui.bundle")));
    }
}

}  // namespace

namespace {

TEST_F(ContentBuilderTest, ToolChecksCatalogsAndListsBundles) {
    ASSERT_TRUE(Build().ok);
    std::string out, err;
    // The catalog goes in on standard input; the tool gets no path to it.
    EXPECT_EQ(RunTool("content check", err, false, path("out/catalog.json"), &out), 0) << err;
    const std::string hash = path("out/catalog.hash");  // neither a catalog nor a bundle
    EXPECT_EQ(out.rfind(R"({"bundles":2,"bytes":)", 0), 0u) << out;
    EXPECT_NE(out.find(R"("dependencies":0,"entries":2,"locatorId":"")"), std::string::npos) << out;

    // Each limit lies below what the catalog holds: 2 bundles against 1, 2 entries against 1, and
    // a first bundle larger than 10 bytes. The second column is the part of the message that names
    // the limit or field.
    const std::pair<std::string, std::string> refused[] = {
        {"content check --max-bundles 1", "maxBundles"},
        {"content check --max-entries 1", "maxEntries"},
        {"content check --max-bundle-size 10", "field bundles[0].size"},
    };
    for (const auto& [args, why] : refused) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunTool(args, err, false, path("out/catalog.json")), 1);
        EXPECT_EQ(err.rfind("tamsel-tool content check: ", 0), 0u) << err;
        EXPECT_NE(err.find(why), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(RunTool("content check", err, false, hash), 1);
    EXPECT_EQ(err, "tamsel-tool content check: catalog is not a JSON object\n");

    EXPECT_EQ(RunTool("content list", err, false, path("out/ui.bundle"), &out), 0) << err;
    // The number is the file's unpacked size: "title" is 5 bytes.
    EXPECT_EQ(out, "{\"Assets/title.txt\":5}\n");
    EXPECT_EQ(RunTool("content list", err, false, hash), 1);
    EXPECT_EQ(err.rfind("tamsel-tool content list: ", 0), 0u) << err;
}

}  // namespace
