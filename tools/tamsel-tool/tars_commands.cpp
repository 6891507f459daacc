// tamsel-tool tars ...: the protocol records and their four forms, for developers and tests.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/Json.h"
#include "platform/tars/TarsStruct.h"
#include "platform/tars/Tup.h"
#include "protocol/Registry.h"
#include "protocol/longconn/PacketTable.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

// One command: its operands, whether it takes --wrapped, and what it reads and prints.
struct TarsCommand {
    const char* name;
    const char* operands;  // as the usage writes them
    // RunTars compares the operands with this number before it calls a handler, and the handlers'
    // use of operands[0] to operands[2] relies on that.
    size_t operandCount;
    // When false, --wrapped is refused as an unknown option.
    bool takesWrapped;
    // Affects only the help text and the message for an extra operand; the handler itself does the
    // reading.
    bool readsStdin;
    const char* summary;  // the usage line's right-hand side
};

// The usage text, the help, the lookup and the argument check all work from this table. A new row
// also needs its own branch in RunTars, because a name that no branch there matches ends up in
// TupReply.
const TarsCommand kCommands[] = {
    {"records", "", 0, false, false, "every record name, one a line"},
    {"packets", "", 0, false, false, "the long-connection packet table: number, EPktType member, record"},
    {"describe", "NAME", 1, false, false,
     "a record's fields (tag, name, type, start) or an enumeration's members (name, value) as JSON"},
    {"encode", "NAME [--wrapped]", 1, true, true, "reads the JSON form on stdin -> hex of the encoding"},
    {"decode", "NAME [--wrapped]", 1, true, true, "reads hex on stdin (\"-\" for the empty encoding) -> JSON form"},
    {"display", "NAME [--wrapped]", 1, true, true, "reads hex on stdin (\"-\" for the empty encoding) -> display form"},
    {"tup-request", "SERVANT FUNC NAME", 3, false, true,
     "reads the JSON form of NAME on stdin -> hex of a TUP v3 request (the record under \"tReq\")"},
    {"tup-reply", "NAME", 1, false, true,
     "reads hex of a TUP v3 reply on stdin -> JSON {servant, func, requestId, code, tRsp}"},
};

// This note and the next both end in a newline: the help text appends them as they are, and
// UsageText joins them and cuts off the last newline.
constexpr const char* kWrappedNote =
    "--wrapped: the record between a struct-begin (0A) and a struct-end (0B) head at tag 0, as a\n"
    "  record field or a TUP attribute holds it; without it, the record's fields alone (bare).\n";
constexpr const char* kStartNote =
    "\"start\" in describe: the value a field has in a new record and keeps when a decode does\n"
    "  not find it (null: no value, the field is absent until set).\n";

// The operands are tested for emptiness so that a command without any gets no trailing space:
// "tars records", but "tars describe NAME".
std::string Synopsis(const TarsCommand& c) {
    return std::string("tars ") + c.name + (*c.operands ? std::string(" ") + c.operands : std::string());
}

std::string UsageText() {
    std::string text;
    for (const TarsCommand& c : kCommands) {
        std::string line = Synopsis(c);
        // Summaries start in a common column, at least two spaces after the synopsis. The 12
        // characters of "tars records" are padded to 38, while a synopsis of 37 would be stretched
        // to 39.
        line.resize(std::max<size_t>(line.size() + 2, 38), ' ');
        text += (text.empty() ? "" : "  ") + line + c.summary + "\n";
    }
    // The lines after the first are shown indented under `tamsel-tool help`.
    std::string notes;
    const std::string all = std::string(kWrappedNote) + kStartNote;
    // Each newline that has more text after it gains two spaces of indent. At the final newline
    // at[1] is the terminator, so it is copied as it is.
    for (const char* at = all.c_str(); *at; ++at)
        notes += *at == '\n' && at[1] ? std::string("\n  ") : std::string(1, *at);
    // The last newline is dropped because the code that prints a usage text adds its own.
    return text + "  " + notes.substr(0, notes.size() - 1);
}

// The text is built on the first call and then kept, so the reference stays valid. This also lets
// kTars at the end of the file ask for it while static objects are still being set up.
const std::string& Usage() {
    static const std::string usage = UsageText();
    return usage;
}

// The result points into kCommands and is null for an unknown name.
const TarsCommand* FindCommand(const std::string& name) {
    for (const TarsCommand& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// An unknown name gives an empty string. The notes are added just where they apply: the wrapped
// one for commands that take the flag, the one on "start" for describe.
std::string CommandHelpText(const std::string& name) {
    const TarsCommand* c = FindCommand(name);
    if (!c) return {};
    std::string text = "usage: tamsel-tool " + Synopsis(*c) + "\n  " + c->summary + "\n";
    text += c->readsStdin ? "  Reads standard input; prints the result on standard output.\n" : "  Reads no input.\n";
    if (c->takesWrapped) text += kWrappedNote;
    if (name == "describe") text += kStartNote;
    return text;
}

// Reads up to the end of input, so a second call in the same run would find nothing.
std::string ReadStdin() { return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()); }

// The default status 1 is for input or data that fails; callers pass 2 for a mistake on the
// command line. An empty command is left out of the prefix.
int Fail(const std::string& command, const std::string& message, int code = 1) {
    std::cerr << "tamsel-tool tars" << (command.empty() ? "" : " " + command) << ": " << message << "\n";
    return code;
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

// "no record named X", with the name that differs only in case when there is one.
int NoSuchName(const std::string& command, const std::string& name, bool enumsToo) {
    std::string message = "no record" + std::string(enumsToo ? " or enumeration" : "") + " named " + name;
    const std::string lower = Lower(name);
    std::string match;
    // The search goes on after a match, so of several records that differ only in case the last
    // one is suggested.
    for (const tars::RecordInfo* info : protocol::AllRecords()) {
        if (Lower(info->name) == lower) match = info->name;
    }
    for (const tars::EnumInfo* info : protocol::AllEnums()) {
        // An enumeration is suggested only if no record matched, and only to a command that
        // accepts enumerations.
        if (enumsToo && match.empty() && Lower(info->name) == lower) match = info->name;
    }
    if (!match.empty()) {
        message += "; did you mean " + match + "?";
    } else {
        message += " (tamsel-tool tars records lists them)";
    }
    return Fail(command, message, 2);
}

std::shared_ptr<TarsStruct> Create(const std::string& name) { return protocol::CreateRecord(name); }

// Fills `record` from the JSON form on stdin; members the record does not have are named in a
// warning each, and the record keeps ignoring them. False (the error printed) when it fails.
bool ReadJsonInput(const std::string& command, TarsStruct& record, int& code) {
    std::vector<std::string> unknown;
    try {
        // Unknown members are collected rather than treated as errors. The code argument is
        // written on failure only, so callers start it at 0 and return it when this gives false.
        tars::FromJson(ReadStdin(), record, &unknown);
    } catch (const tars::JsonError& e) {
        code = Fail(command, e.what());
        return false;
    }
    for (const std::string& path : unknown) {
        std::cerr << "tamsel-tool tars " << command << ": warning: " << path
                  << " is not a field of the record; ignored\n";
    }
    return true;
}

// The bytes of the hex on stdin; prints the error and returns nothing when the text is not
// hex or holds no digits at all: an empty stdin is a slip, not a record of starting values.
// The empty encoding (of a record whose fields are all absent) is written as a lone "-".
std::optional<std::vector<uint8_t>> ReadHexInput(const std::string& command, int& code) {
    const std::string text = ReadStdin();
    // White space around the dash is allowed: for "-\n" first is 0 and nothing but white space
    // follows, so the result is an empty list. "-0A" has more after the dash and goes on to
    // FromHex.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '-' &&
        text.find_first_not_of(" \t\r\n", first + 1) == std::string::npos) {
        return std::vector<uint8_t>();
    }
    std::string why;
    auto bytes = tars::FromHex(text, &why);
    if (!bytes) {
        code = Fail(command, "input is not hexadecimal text: " + why);
        return std::nullopt;
    }
    if (bytes->empty()) {
        code = Fail(command, "no input: give the hex of the encoding on standard input (\"-\" for the empty encoding)");
        return std::nullopt;
    }
    return bytes;
}

int Records() {
    for (const tars::RecordInfo* info : protocol::AllRecords()) std::cout << info->name << "\n";
    return 0;
}

// One line per packet: its number, its EPktType member and the record it carries.
int Packets() {
    const tars::EnumInfo* types = protocol::FindEnum("EPktType");
    for (const protocol::PacketEntry& entry : protocol::PacketTable()) {
        // If the enumeration is not registered, the number stands in for the member's name, and
        // the line still has three columns.
        std::cout << entry.packet << "\t" << (types ? types->NameOrNumber(entry.packet) : std::to_string(entry.packet))
                  << "\t" << entry.record->name << "\n";
    }
    return 0;
}

void DescribeEnum(const tars::EnumInfo& info, std::string& out) {
    bool first = true;
    for (const tars::EnumMember& member : info.Members()) {
        // The separator is written before each member instead of after it, so the last one is not
        // followed by a comma. The enclosing brackets are the caller's.
        out += first ? "\n  " : ",\n  ";
        first = false;
        // Each object gets its own writer on the same string; the line breaks and commas between
        // objects are added by hand to keep one object to a line.
        tars::JsonWriter w(out);
        w.BeginObject();
        w.Key("name");
        w.String(member.name);
        w.Key("value");
        w.Int(member.value);
        w.EndObject();
    }
}

int Describe(const std::string& name) {
    // Records are looked up first, so a name held by both a record and an enumeration would
    // describe the record.
    const tars::RecordInfo* info = protocol::FindRecord(name);
    const tars::EnumInfo* enumInfo = info ? nullptr : protocol::FindEnum(name);
    if (!info && !enumInfo) return NoSuchName("describe", name, true);
    std::string out = "[";
    if (enumInfo) {
        DescribeEnum(*enumInfo, out);
        // An empty enumeration closes at once as "[]"; otherwise the bracket goes on a line of its
        // own.
        out += enumInfo->Members().empty() ? "]\n" : "\n]\n";
        std::cout << out;
        return 0;
    }
    bool first = true;
    for (const tars::FieldInfo& field : info->Fields()) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        tars::JsonWriter w(out);
        w.BeginObject();
        w.Key("tag");
        w.Int(field.tag);
        w.Key("name");
        w.String(field.name);
        w.Key("type");
        w.String(field.type);
        w.Key("start");
        // The start value is already JSON text, so it goes in as it is; writing it as a string
        // would turn null into "null".
        w.Raw(field.start);
        w.EndObject();
    }
    // If first is still true, the record has no fields and the list closes on the same line.
    out += first ? "]\n" : "\n]\n";
    std::cout << out;
    return 0;
}

int Encode(const std::string& name, bool wrapped) {
    auto record = Create(name);
    // The name is checked before standard input is read, so a misspelt one is reported without
    // waiting for input.
    if (!record) return NoSuchName("encode", name, false);
    int code = 0;
    // The error has been printed by now; only its status is passed on.
    if (!ReadJsonInput("encode", *record, code)) return code;
    tars::OutputStream os;
    if (wrapped) {
        tars::EncodeWrapped(*record, os);
    } else {
        tars::EncodeBare(*record, os);
    }
    std::cout << tars::ToHex(os.Bytes()) << "\n";
    return 0;
}

void DecodeAs(const std::vector<uint8_t>& bytes, TarsStruct& record, bool wrapped) {
    if (wrapped) {
        tars::DecodeWrapped(bytes, record);
    } else {
        tars::DecodeBare(bytes, record);
    }
}

// When the bytes that failed decode the other way, the flag that would have read them.
std::string WrappingHint(const std::string& name, const std::vector<uint8_t>& bytes, bool wrapped) {
    // The retry fills a new record, as the failed decode may have left the first one half filled.
    // The name has already produced a record in DecodeInput, and this one serves the test alone.
    auto other = Create(name);
    try {
        DecodeAs(bytes, *other, !wrapped);
    } catch (const tars::DecodeError&) {
        // Neither form fits, so the flag is not the trouble and the message gets no hint.
        return {};
    }
    return wrapped ? " (hint: the input decodes as the bare record: try without --wrapped)"
                   : " (hint: the input decodes as a wrapped record: try --wrapped)";
}

// Decodes hex on stdin into a new record; prints the error and returns null when it fails.
std::shared_ptr<TarsStruct> DecodeInput(const std::string& command, const std::string& name, bool wrapped, int& code) {
    // Shared by Decode and Display. Each path that returns null has printed its message and set
    // code, so those callers just return code.
    auto record = Create(name);
    if (!record) {
        code = NoSuchName(command, name, false);
        return nullptr;
    }
    const auto parsed = ReadHexInput(command, code);
    if (!parsed) return nullptr;
    try {
        DecodeAs(*parsed, *record, wrapped);
    } catch (const tars::DecodeError& e) {
        // The hint costs a second decode, made only after a failure. If bare bytes fail under
        // --wrapped but decode as bare, the message suggests leaving the flag out.
        code = Fail(command, tars::DescribeDecodeError(e) + WrappingHint(name, *parsed, wrapped));
        return nullptr;
    }
    return record;
}

int Decode(const std::string& name, bool wrapped) {
    int code = 0;
    auto record = DecodeInput("decode", name, wrapped, code);
    if (!record) return code;
    std::cout << tars::ToJson(*record) << "\n";
    return 0;
}

int Display(const std::string& name, bool wrapped) {
    int code = 0;
    auto record = DecodeInput("display", name, wrapped, code);
    if (!record) return code;
    std::cout << tars::DisplayText(*record, 1);
    return 0;
}

int TupRequest(const std::string& servant, const std::string& func, const std::string& name) {
    auto record = Create(name);
    if (!record) return NoSuchName("tup-request", name, false);
    int code = 0;
    if (!ReadJsonInput("tup-request", *record, code)) return code;
    tars::OutputStream os;
    // The record goes under "tReq", the same key by which TupReply recognises a request given to
    // it by mistake.
    tars::EncodeTupRequest(os, servant, func, "tReq", *record);
    std::cout << tars::ToHex(os.Bytes()) << "\n";
    return 0;
}

int TupReply(const std::string& name) {
    auto record = Create(name);
    if (!record) return NoSuchName("tup-reply", name, false);
    int code = 0;
    const auto bytes = ReadHexInput("tup-reply", code);
    if (!bytes) return code;
    // The JSON is collected here and printed after the whole packet has decoded, so a failure
    // halfway leaves nothing on standard output.
    std::string out;
    try {
        const tars::TupPacket packet = tars::TupPacket::Parse(*bytes);
        // A reply carries its return code under ""; a request carries none, only its record.
        if (!packet.Has("") && packet.Has("tReq")) {
            return Fail("tup-reply", "the packet is a request (" + packet.servantName + "." + packet.funcName +
                                         ", its record under \"tReq\"), not a reply: it holds no return code");
        }
        const int32_t returnCode = packet.GetInt32("");
        tars::JsonWriter w(out);
        w.BeginObject();
        w.Key("servant");
        w.String(packet.servantName);
        w.Key("func");
        w.String(packet.funcName);
        w.Key("requestId");
        w.Int(packet.requestId);
        w.Key("code");
        w.Int(returnCode);
        w.Key("tRsp");
        // A reply without a record under "tRsp" is still shown, with its code and "tRsp": null;
        // the named record is then not used.
        if (packet.Has("tRsp")) {
            packet.GetStruct("tRsp", *record);
            record->WriteJson(w);
        } else {
            w.Null();
        }
        w.EndObject();
    } catch (const tars::DecodeError& e) {
        return Fail("tup-reply", tars::DescribeDecodeError(e));
    }
    std::cout << out << "\n";
    return 0;
}

// Sorts the arguments into operands and --wrapped; one line on stderr (exit 2) for an option
// the command does not take, a missing operand or one too many.
int RunTars(const std::vector<std::string>& args) {
    if (args.empty()) return Fail("", "give a command (tamsel-tool tars --help lists them)", 2);
    const std::string& name = args[0];
    const TarsCommand* command = FindCommand(name);
    if (!command) return Fail("", "unknown command " + name + " (tamsel-tool tars --help lists them)", 2);
    bool wrapped = false;
    std::vector<std::string> operands;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is answered as soon as its flag is reached, before operands are counted, so "encode
        // --help" works without NAME. An unknown option standing before it is still reported
        // first.
        if (IsHelpFlag(a)) {
            std::cout << CommandHelpText(name);
            return 0;
        }
        if (a == "--wrapped" && command->takesWrapped) {
            // The flag may stand before or after the operands, since it is taken out of the list
            // here. A lone "-" is only one character long and passes the option test below as an
            // operand.
            wrapped = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return Fail(name, "unknown option " + a + " (usage: tamsel-tool " + Synopsis(*command) + ")", 2);
        } else {
            operands.push_back(a);
        }
    }
    if (operands.size() < command->operandCount) {
        return Fail(name, "missing operand (usage: tamsel-tool " + Synopsis(*command) + ")", 2);
    }
    if (operands.size() > command->operandCount) {
        // The first operand too many is named. For "decode Foo 0A" the count is 1, so the extra is
        // "0A", and the message adds that the command reads standard input, where the hex belongs.
        const std::string& extra = operands[command->operandCount];
        return Fail(
            name,
            "unexpected argument " + extra +
                (command->readsStdin ? ": the command reads standard input" : ": the command takes no more operands") +
                " (usage: tamsel-tool " + Synopsis(*command) + ")",
            2);
    }
    // From here on the operand count is exact, so the indexing below stays within the list. The
    // last return needs no test: tup-reply is the one name in kCommands left over.
    if (name == "records") return Records();
    if (name == "packets") return Packets();
    if (name == "describe") return Describe(operands[0]);
    if (name == "encode") return Encode(operands[0], wrapped);
    if (name == "decode") return Decode(operands[0], wrapped);
    if (name == "display") return Display(operands[0], wrapped);
    if (name == "tup-request") return TupRequest(operands[0], operands[1], operands[2]);
    return TupReply(operands[0]);
}

// The help function is handed over as well, so help for one command can be had without going
// through RunTars.
const ToolCommand kTars{"tars", Usage(), RunTars, CommandHelpText};

}  // namespace
}  // namespace tamsel::tool
