// The layering check: which includes a library's files may make, from the link graph.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/layering/LayeringCheck.h"

namespace Tamsel::Layering {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// core_secret links web privately: what it does not pass on stays out of its users' reach.
constexpr const char* kGraph =
    "engine\tplatform/engine\t\t\n"
    "ui\tplatform/ui\tengine\tengine\n"
    "web\tplatform/web\tengine\tengine\n"
    "core_log\tcore/log\tengine\tengine\n"
    "core_timer\tcore/timer\tengine core_log\tengine core_log\n"
    "core_secret\tcore/secret\tweb\t\n"
    "core\t-\t\tcore_log core_timer core_secret\n"
    "shell_i18n\tshell/i18n\tcore\tcore\n"
    "room_all\troom\tengine\tengine\n"
    "room_media\troom/media\tcore_secret\tcore_secret\n";

// Each line holds a name, a folder, the links and the exports, separated by tabs, with spaces
// inside the two lists. Empty lists keep their tabs, and "-" stands for a library without a
// folder. A parse error is recorded with EXPECT, because the ASSERT macros need a function that
// returns void.
LinkGraph Graph(const std::string& text = kGraph) {
    LinkGraph graph;
    std::istringstream in(text);
    auto error = LinkGraph::Parse(in, graph);
    EXPECT_FALSE(error) << *error;
    return graph;
}

// path is only a name that decides which library owns the text; nothing is read from disk. The
// result is one message for each violation, in the order found, and empty when everything is
// allowed.
std::vector<std::string> Check(const std::string& path, const std::string& text) {
    std::vector<Violation> violations;
    std::istringstream in(text);
    CheckFile(path, in, Graph(), violations);
    std::vector<std::string> lines;
    for (const auto& v : violations) lines.push_back(v.Text());
    return lines;
}

// Reach is decided by links plus what those links export. shell_i18n links core, core exports
// core_timer, and core_timer exports engine, so both are open to shell/i18n. core_secret exports
// nothing, so room_media, which links it, does not reach web. A file belongs to the deepest
// matching folder: room/media/Mp3.cpp is room_media's and not room_all's.
TEST(LayeringCheck, IncludesAreCheckedAgainstWhatTheLibraryLinks) {
    struct Case {
        const char* file;
        const char* include;
        const char* reason;  // empty: allowed
    };
    // Paths outside the libraries' folders, such as <vector> or tests/, pass, but core/ghost/ is
    // refused: a folder inside a library area needs an owner. For platform/ui the ban on core/ is
    // reported in place of the plain "does not link" message.
    const Case cases[] = {
        {"core/timer/Timer.cpp", "core/log/Log.h", ""},            // linked directly
        {"core/timer/Timer.cpp", "platform/engine/Engine.h", ""},  // linked directly and passed on
        {"core/timer/Timer.cpp", "core/timer/Timer.h", ""},        // its own folder
        {"shell/i18n/I18N.cpp", "core/timer/Timer.h", ""},         // through the umbrella
        {"shell/i18n/I18N.cpp", "platform/engine/Engine.h", ""},   // through the umbrella's areas
        {"room/media/Mp3.cpp", "core/secret/Secret.h", ""},        // the nested folder's own library
        {"room/Seat.cpp", "platform/engine/Engine.h", ""},         // the outer folder's library
        {"core/log/Log.cpp", "<vector>", ""},                      // none of a library's folders
        {"core/log/Log.cpp", "<glm/vec2.hpp>", ""},
        {"core/log/Log.cpp", "tests/support/FrameSteps.h", ""},
        {"core/log/Log.cpp", "core/timer/Timer.h", "tamsel::core_log does not link tamsel::core_timer"},
        {"shell/i18n/I18N.cpp", "room/media/Mp3.h", "tamsel::shell_i18n does not link tamsel::room_media"},
        {"room/media/Mp3.cpp", "platform/web/Web.h", "tamsel::room_media does not link tamsel::web"},
        {"room/Seat.cpp", "room/media/Mp3.h", "tamsel::room_all does not link tamsel::room_media"},
        {"core/log/Log.cpp", "core/ghost/Ghost.h",
         "no library owns core/ghost/ (libraries are made with tamsel_library)"},
        {"platform/ui/Button.cpp", "core/log/Log.h", "platform/ includes nothing from core/ (tamsel::core_log)"},
        {"platform/ui/Button.cpp", "platform/web/Web.h", "tamsel::ui does not link tamsel::web"},
        {"tools/tool.cpp", "core/log/Log.h", ""},  // no library owns the file
    };
    for (const auto& c : cases) {
        // An entry that already starts with '<' is used as it stands; the rest get quotes.
        const std::string written = *c.include == '<' ? c.include : "\"" + std::string(c.include) + "\"";
        const auto found = Check(c.file, "#include <string>\n#include " + written + "\n");
        if (*c.reason == 0) {
            EXPECT_THAT(found, IsEmpty()) << c.file << " including " << c.include;
        } else {
            // ElementsAre with a single element also rules out a second report for the same
            // include.
            EXPECT_THAT(found, ElementsAre(std::string(c.file) + ":2: #include \"" + c.include + "\": " + c.reason));
        }
    }
}

TEST(LayeringCheck, ReadsEveryIncludeFormAndSkipsComments) {
    const std::string text =
        "  #  include <core/timer/Timer.h>\n"
        "// #include \"core/timer/Timer.h\"\n"
        "/* #include \"core/timer/Timer.h\"\n"
        "   #include \"core/timer/Timer.h\" */\n"
        "#include \"core/timer/Timer.h\"  // the timer\n";
    EXPECT_THAT(Check("core/log/Log.cpp", text),
                ElementsAre("core/log/Log.cpp:1: #include \"core/timer/Timer.h\": tamsel::core_log does not link "
                            "tamsel::core_timer",
                            "core/log/Log.cpp:5: #include \"core/timer/Timer.h\": tamsel::core_log does not link "
                            "tamsel::core_timer"));
}

TEST(LayeringCheck, APlatformLibraryLinksOnlyPlatformLibraries) {
    std::vector<Violation> violations;
    // catalog links web, which is a platform library and draws no report, and core, which is
    // replaced by the three libraries it exports. The reports come sorted by name: core_secret
    // stands before core_timer although the graph lists them the other way round.
    CheckLinks(Graph(std::string(kGraph) + "catalog\tplatform/catalog\tweb core\tweb\n"), violations);
    std::vector<std::string> lines;
    for (const auto& v : violations) lines.push_back(v.Text());
    const std::string why = "; a platform library links only platform libraries";
    // The umbrella tamsel::core owns no folder: its areas are what the rule names.
    EXPECT_THAT(lines, ElementsAre("platform/catalog/CMakeLists.txt: tamsel::catalog links tamsel::core_log" + why,
                                   "platform/catalog/CMakeLists.txt: tamsel::catalog links tamsel::core_secret" + why,
                                   "platform/catalog/CMakeLists.txt: tamsel::catalog links tamsel::core_timer" + why));
    // Emptied first, so that the check below speaks only of the plain graph.
    violations.clear();
    CheckLinks(Graph(), violations);
    EXPECT_THAT(violations, IsEmpty());
}

TEST(LayeringCheck, AGraphLineOfTheWrongShapeIsAnError) {
    LinkGraph graph;
    // The first line is well formed in spite of its empty lists. The second has spaces where tabs
    // belong, so it is a single field, and the error counts lines from 1.
    std::istringstream in("engine\tplatform/engine\t\t\nui platform/ui engine engine\n");
    EXPECT_EQ(LinkGraph::Parse(in, graph), "line 2: expected NAME, FOLDER, LINKS and EXPORTS separated by tabs");
}

TEST(LayeringCheck, ATreeIsCheckedFileByFile) {
    // The process id keeps runs that go on at the same time apart; the removal clears what an
    // earlier process with the same id may have left.
    const auto root = std::filesystem::temp_directory_path() / ("tamsel-layering-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // The temporary ofstream is closed at the end of the statement, so the text is on disk before
    // CheckTree reads it.
    const auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("platform/engine/Engine.h", "#pragma once\n");
    // The button's own header is never written, yet only the third line is reported: includes are
    // judged by their path, not by whether the file exists.
    write("platform/ui/Button.cpp", "#include \"platform/ui/Button.h\"\n\n#include \"core/log/Log.h\"\n");
    write("core/log/Log.cpp", "#include \"platform/engine/Engine.h\"\n");
    write("core/log/notes.txt", "#include \"core/timer/Timer.h\"\n");  // not a source file
    write("shell/README.md", "");
    const auto result = CheckTree(root, Graph());
    // Removed before the assertions, because a failing ASSERT_EQ leaves the test at once and would
    // leave the folder behind.
    std::filesystem::remove_all(root);
    // Engine.h, Button.cpp and Log.cpp; the .txt and .md files are not counted.
    EXPECT_EQ(result.files, 3);
    // Must hold before violations[0] is read.
    ASSERT_EQ(result.violations.size(), 1u);
    EXPECT_EQ(result.violations[0].Text(),
              "platform/ui/Button.cpp:3: #include \"core/log/Log.h\": platform/ includes nothing from core/ "
              "(tamsel::core_log)");
}

}  // namespace
}  // namespace Tamsel::Layering
