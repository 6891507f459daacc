// The table managers: Find on both kinds, the export tool's Add, Vector3_Custom, each table
// class through our writer and reader, and the assets the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/objstream/Reader.h"
#include "shell/config/TableAsset.h"
#include "tests/config/TableSamples.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RunTool.h"
#include "tools/objstream/Writer.h"
#include "tools/tables/TableJson.h"
#include "tools/tables/TableWriter.h"

namespace Tamsel {
namespace {

namespace os = tamsel::objstream;

// Takes the sample tables through each form they can have: objects in memory, the serialised
// asset, the object graph behind it, and JSON. Lookup and Add are tested on the objects, then
// every sample is written and read back and compared. For the refusals, the graph of one sample is
// changed node by node, written as a stream and given to ReadTableAsset, so that each case differs
// from a good asset in one respect. The last test repeats the round trip through tamsel-tool and
// compares it with the writer and reader called directly.
template <class M>
std::shared_ptr<M> Sample() {
    for (const auto& table : Testing::SampleTables()) {
        if (auto typed = std::dynamic_pointer_cast<M>(table)) return typed;
    }
    return nullptr;
}

TEST(Tables, FindOnBothKinds) {
    const auto pose = Sample<PoseAniConfigMgr>();
    EXPECT_EQ(pose->Find(7), (*pose->configs)[0]);
    EXPECT_EQ(pose->Find(70), (*pose->configs)[0]);
    EXPECT_EQ(pose->Find(8), nullptr);
    // Comparing addresses shows that the getter returns the member itself and not a copy.
    EXPECT_EQ(&pose->GetPoseAniConfig(), &pose->configs);
    // Find goes through the dictionary alone: the record is still in configs but is no longer
    // found.
    pose->configsDic.reset();
    EXPECT_EQ(pose->Find(7), nullptr);

    const auto body = Sample<BodyParamNameMgr>();
    EXPECT_EQ(body->Find("Arm"), "手臂");
    EXPECT_EQ(body->Find("Leg"), std::nullopt);  // held, with none as its text
    EXPECT_EQ(body->Find("Tail"), "Tail");       // not held: the name itself
    // This sample has no dictionary, and a name lookup then answers with the name, as it does for
    // a name not held.
    EXPECT_EQ(Sample<ClothBSNameMgr>()->Find("x"), "x");
}

TEST(Tables, AddWritesTheExportToolsLine) {
    // Must exist before the first Add, whose log lines are compared below.
    Testing::LogRecorder log;
    PoseAniConfigMgr pose;
    auto wave = Sample<PoseAniConfigMgr>()->Find(7);
    EXPECT_TRUE(pose.Add(70, wave));
    EXPECT_FALSE(pose.Add(70, std::make_shared<PoseAniConfig>()));  // a key held already changes nothing
    EXPECT_FALSE(pose.Add(71, nullptr));
    // Neither refused call has grown the list, so configs and the dictionary stay in step.
    EXPECT_EQ(pose.configs->size(), 1u);
    EXPECT_EQ(pose.Find(70), wave);

    SingleGiftEffectConfigMgr single;
    single.Add(5, Sample<SingleGiftEffectConfigMgr>()->Find(5));
    AudioRoomAniConfigMgr room;
    room.Add(1, Sample<AudioRoomAniConfigMgr>()->Find(1));
    GiftEffectConfigMgr gift;
    // The key need not equal the record's Id: here it is -100 for a record with Id 100, which
    // gives "key--100" in the line.
    gift.Add(-100, Sample<GiftEffectConfigMgr>()->Find(100));
    // Four lines for four accepted calls, so the two refused ones wrote nothing. A list is written
    // as its length, so the room's 2, 0 and 2 are the sizes of three lists. A name that is none
    // leaves an empty place between two tabs, and a flag is written as True.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "console log config \tkey-70\t7\twave\tAssets/UI/icon.png\tTrue\t3",
                             "console log config \tkey-5\t5\t\tAssets/Effects/spark.prefab\t2.5\t0.33333334",
                             "console log config \tkey-1\t1\t坐下\t2\t0\t2",
                             "console log config \tkey--100\t100\tgift\t3\t0\t0",
                         }));

    FaceBSNameMgr face;
    auto name = std::make_shared<FaceBSName>();
    name->Name = "smile";
    name->Value = "BlendShape.Smile";
    // The manager keeps the record's Value under the given key; the Name "smile" plays no part in
    // the lookup.
    EXPECT_TRUE(face.Add("bs_smile", name));
    EXPECT_FALSE(face.Add("bs_smile", name));
    EXPECT_EQ(face.Find("bs_smile"), "BlendShape.Smile");
}

TEST(Tables, VectorAndItsText) {
    const Vector3_Custom v{1, -0.5f, 2e-7f};
    EXPECT_EQ(v.ToVector3(), glm::vec3(1, -0.5f, 2e-7f));
    // Components have no spaces between them, and a small number gets a capital E and an exponent
    // of at least two digits.
    EXPECT_EQ(v.ToString(), "[1,-0.5,2E-07]");
}

TEST(Tables, EachClassSurvivesOurWriterAndReader) {
    for (const auto& table : Testing::SampleTables()) {
        SCOPED_TRACE(table->ClassName());
        const std::vector<uint8_t> asset = WriteTableAsset(*table);
        const TableAssetRead read = ReadTableAsset(asset);
        ASSERT_TRUE(read.table) << read.error;
        EXPECT_STREQ(read.table->ClassName(), table->ClassName());
        // The read table is a new object, so the comparison goes through JSON.
        EXPECT_EQ(TableToJson(*read.table), TableToJson(*table));
        // Through the JSON form and back, the same asset.
        std::string error;
        const auto fromJson = TableFromJson(TableToJson(*table), error);
        ASSERT_TRUE(fromJson) << error;
        // Comparing bytes is stricter than comparing JSON: it would also show a difference that
        // the JSON form does not carry.
        EXPECT_EQ(WriteTableAsset(*fromJson), asset);
    }
    // configsDic holds the very records of configs.
    const auto read =
        std::dynamic_pointer_cast<PoseAniConfigMgr>(ReadTableAsset(WriteTableAsset(*Sample<PoseAniConfigMgr>())).table);
    ASSERT_TRUE(read);
    // These compare pointers. A reader that built a separate record for each reference would pass
    // the JSON comparison above and fail here.
    EXPECT_EQ(read->Find(7), (*read->configs)[0]);
    EXPECT_EQ(read->Find(70), (*read->configs)[0]);
    EXPECT_EQ(read->Find(-3), (*read->configs)[1]);
    EXPECT_EQ((*read->configs)[2], nullptr);
}

// The graph of the sample PoseAniConfigMgr with each node passed through `edit`.
os::Graph EditedPose(const std::function<void(os::Node&, os::Graph&)>& edit) {
    const os::Graph graph = TableGraph(*Sample<PoseAniConfigMgr>());
    os::Graph out;
    // Set before the loop, so that an edit can point the root at another node.
    out.rootId = graph.rootId;
    // The node is taken by value; the edit changes this copy and the source graph stays whole.
    for (os::Node node : graph.nodes()) {
        edit(node, out);
        out.Add(std::move(node));
    }
    return out;
}

// A copy of the node's class with one change, so the edit touches this node alone.
void EditClass(os::Node& node, const std::function<void(os::ClassInfo&)>& change) {
    auto info = std::make_shared<os::ClassInfo>(*node.classInfo);
    // The change reaches names and types alone. The node's values are held apart from its class,
    // so an edit that alters a member's type or adds a member must adjust the values as well.
    change(*info);
    node.classInfo = std::move(info);
}

// The items array of the sample's configs.
bool IsRecordArray(const os::Node& node) {
    return node.kind == os::NodeKind::Array && node.elementType.className == "PoseAniConfig";
}

// The graph is built anew from an equal sample, so the id is valid in the edited graph as long as
// TableGraph numbers equal tables alike. 0 is returned if there is no text node.
int32_t FirstTextId() {
    const os::Graph graph = TableGraph(*Sample<PoseAniConfigMgr>());
    for (const os::Node& node : graph.nodes()) {
        if (node.kind == os::NodeKind::String) return node.id;
    }
    return 0;
}

// A prefix is matched because generic class names go on with the details of their type arguments.
// "PoseAniConfig" therefore matches PoseAniConfigMgr too, and cases that mean the record compare
// the whole name.
bool IsClass(const os::Node& node, const std::string& prefix) {
    return node.kind == os::NodeKind::Object && node.classInfo->name.rfind(prefix, 0) == 0;
}

TEST(Tables, AssetsThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        std::function<void(os::Node&, os::Graph&)> edit;
        const char* error;  // the start of the reader's error
    };
    // Each edit is called for every node and picks its own by class or kind, so one edit may
    // change several nodes.
    const Case cases[] = {
        {"root is a record",
         [](os::Node& n, os::Graph& g) {
             if (IsClass(n, "PoseAniConfig") && n.classInfo->name == "PoseAniConfig") g.rootId = n.id;
         },
         "the root object is a PoseAniConfig, not a table manager"},
        {"member missing",
         [](os::Node& n, os::Graph&) {
             if (IsClass(n, "PoseAniConfigMgr")) EditClass(n, [](auto& c) { c.memberNames[1] = "other"; });
         },
         "PoseAniConfigMgr: the member configsDic is missing"},
        {"member of another type",
         [](os::Node& n, os::Graph&) {
             if (n.classInfo && n.classInfo->name == "PoseAniConfig") {
                 EditClass(n, [](auto& c) { c.memberTypes[0] = os::MemberType::Primitive(os::PrimitiveType::Single); });
                 // The value is changed together with the declared type, so that the stream itself
                 // stays well formed and the refusal comes from the table's own type check.
                 n.values[0] = os::Value::Single(7);
             }
         },
         "PoseAniConfig.Id: is not an Int32"},
        {"list size beyond its items",
         [](os::Node& n, os::Graph&) {
             // The second value of a list node is its _size. It now claims 9 while the array
             // behind it still has 2 items.
             if (IsClass(n, "System.Collections.Generic.List`1[[System.String")) n.values[1] = os::Value::Int32(9);
         },
         "PoseAniConfig.AniNames: _size 9 does not fit its 2 items"},
        {"list of another type",
         [](os::Node& n, os::Graph&) {
             if (IsClass(n, "System.Collections.Generic.List`1[[System.String"))
                 EditClass(n, [](auto& c) { c.name = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]"; });
         },
         "PoseAniConfig.AniNames: is a List`1[Int32] where a List`1 belongs"},
        {"key twice",
         [](os::Node& n, os::Graph&) {
             // All three pairs of the dictionary get the key 7, so the second one read is a
             // repeat.
             if (IsClass(n, "System.Collections.Generic.KeyValuePair`2")) n.values[0] = os::Value::Int32(7);
         },
         "PoseAniConfigMgr.configsDic: holds a key twice"},
        {"a record held twice in configs",
         [](os::Node& n, os::Graph&) {
             // The first two places of configs now refer to the same record. The empty error marks
             // this as accepted: repeats are refused among keys, not among list entries.
             if (IsRecordArray(n)) n.values[0] = n.values[1];
         },
         ""},
        {"text where a record belongs",
         [](os::Node& n, os::Graph&) {
             // Place 2 holds null in the sample, which is allowed; a reference to a text node in
             // the same place is not.
             if (IsRecordArray(n)) n.values[2] = os::Value::Reference(FirstTextId());
         },
         "PoseAniConfigMgr.configs[2]: is not an object"},
        {"a class outside the tables",
         [](os::Node& n, os::Graph&) {
             if (IsClass(n, "Vector3_Custom")) EditClass(n, [](auto& c) { c.name = "Sample.Gadget"; });
         },
         "class Sample.Gadget is not allowed at byte "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableAssetRead read = ReadTableAsset(os::Write(EditedPose(c.edit)));
        // An empty expected error means that the asset must be read. Without this branch the
        // prefix test would hold for whatever error came back.
        if (*c.error) {
            EXPECT_EQ(read.table, nullptr);
            EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
        } else {
            EXPECT_TRUE(read.table) << read.error;
        }
    }
    // Members the classes do not have are ignored; members inherited from a base class count.
    const TableAssetRead extended = ReadTableAsset(os::Write(EditedPose([](os::Node& n, os::Graph&) {
        if (IsClass(n, "PoseAniConfigMgr")) {
            EditClass(n, [](auto& c) {
                // The part up to the plus sign names the base class the member comes from; the
                // reader must still find "configs" in it.
                c.memberNames[0] = "TableBase`1+configs";
                c.memberNames.push_back("extra");
                c.memberTypes.push_back(os::MemberType::Primitive(os::PrimitiveType::Int32));
            });
            // The names, types and values of a node go by position, so the extra member needs an
            // entry in all three.
            n.values.push_back(os::Value::Int32(1));
        }
    })));
    ASSERT_TRUE(extended.table) << extended.error;
    EXPECT_EQ(TableToJson(*extended.table), TableToJson(*Sample<PoseAniConfigMgr>()));

    // A stream cut short names where it ends.
    std::vector<uint8_t> cut = WriteTableAsset(*Sample<PoseAniConfigMgr>());
    // Half the length cuts within the records. The exact place depends on the sample, so the check
    // asks for a byte position without naming it.
    cut.resize(cut.size() / 2);
    const TableAssetRead truncated = ReadTableAsset(cut);
    EXPECT_EQ(truncated.table, nullptr);
    EXPECT_NE(truncated.error.find(" at byte "), std::string::npos) << truncated.error;
}

}  // namespace
}  // namespace Tamsel

namespace Tamsel {
namespace {

TEST(TablesTool, ReadAndWriteAreInverses) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tamsel-tables-tool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& table : Testing::SampleTables()) {
        SCOPED_TRACE(table->ClassName());
        const std::string json = TableToJson(*table).dump();
        const auto written = Testing::RunTool(TAMSEL_TOOL, "tables write", json);
        ASSERT_EQ(written.code, 0) << written.err;
        const auto asset = WriteTableAsset(*table);
        // The tool must give the very bytes that the writer gives when called directly.
        EXPECT_EQ(written.out, std::string(asset.begin(), asset.end()));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the tool opens it. Binary mode keeps the bytes free of newline translation. Each
        // turn overwrites the same file.
        std::ofstream(dir / "asset.txt", std::ios::binary) << written.out;
        const auto read = Testing::RunTool(TAMSEL_TOOL, "tables read '" + (dir / "asset.txt").string() + "'", "");
        ASSERT_EQ(read.code, 0) << read.err;
        EXPECT_EQ(nlohmann::ordered_json::parse(read.out), TableToJson(*table));
    }
    // A hand-written table: configsDic made from configs, fields left out at their start.
    const auto made = Testing::RunTool(TAMSEL_TOOL, "tables write",
                                       R"({"class":"GiftEffectConfigMgr","configs":[{"Id":3,"BornEffects":[1,2]}]})");
    ASSERT_EQ(made.code, 0) << made.err;
    const auto gift = std::dynamic_pointer_cast<GiftEffectConfigMgr>(
        ReadTableAsset(std::vector<uint8_t>(made.out.begin(), made.out.end())).table);
    ASSERT_TRUE(gift);
    // The input gives no configsDic, so the tool makes one with the record's Id as key: 3 finds
    // the first record. The pointers are equal because the entry refers to that record and does
    // not repeat it.
    EXPECT_EQ(gift->Find(3), (*gift->configs)[0]);
    EXPECT_EQ(gift->Find(3)->BornEffects, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(gift->Find(3)->Name, std::nullopt);

    struct Bad {
        std::string arguments;
        std::string input;
        const char* error;
    };
    std::ofstream(dir / "text.txt") << "Name=Value";
    // The messages name the path down to the faulty value, such as configs[0].Id. The key "01" is
    // refused although it could be read as 1, since just the plain form of a number is accepted.
    // The file that does not exist has no fixed text here, so for it the exit code, the empty
    // output and the single line are checked.
    const Bad bad[] = {
        {"tables write", "{", "tamsel-tool tables write: standard input is not JSON\n"},
        {"tables write", R"({"class":"NoSuchMgr"})",
         "tamsel-tool tables write: the table: no table class is named NoSuchMgr\n"},
        {"tables write", R"({"class":"FaceBSNameMgr","configs":[]})",
         "tamsel-tool tables write: FaceBSNameMgr: has no member configs\n"},
        {"tables write", R"({"class":"PoseAniConfigMgr","configs":[{"Id":1.5}]})",
         "tamsel-tool tables write: PoseAniConfigMgr.configs[0].Id: is not an integer\n"},
        {"tables write", R"({"class":"PoseAniConfigMgr","configs":[{"Idd":1}]})",
         "tamsel-tool tables write: PoseAniConfigMgr.configs[0]: PoseAniConfig has no field Idd\n"},
        {"tables write", R"({"class":"PoseAniConfigMgr","configs":[],"configsDic":{"01":null}})",
         "tamsel-tool tables write: PoseAniConfigMgr.configsDic.01: the key \"01\" is not a 32-bit integer in its "
         "plain form\n"},
        {"tables read '" + (dir / "text.txt").string() + "'", "",
         "tamsel-tool tables read: not a serialised object stream: the first record is unknown record at byte 0\n"},
        {"tables read '" + (dir / "none.txt").string() + "'", "", nullptr},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.arguments);
        const auto run = Testing::RunTool(TAMSEL_TOOL, b.arguments, b.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        if (b.error) {
            EXPECT_EQ(run.err, b.error);
        }
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
    // Leaving out the path is wrong usage and gives 2, where input that cannot be used gives 1.
    EXPECT_EQ(Testing::RunTool(TAMSEL_TOOL, "tables read", "").code, 2);
    // asset.txt still holds the table written last in the loop above, which is why the first node
    // is expected to be MiscConfigMgr.
    const auto graph = Testing::RunTool(TAMSEL_TOOL, "tables graph '" + (dir / "asset.txt").string() + "'", "");
    EXPECT_EQ(graph.code, 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(graph.out)["nodes"][0]["class"], "MiscConfigMgr");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Tamsel
