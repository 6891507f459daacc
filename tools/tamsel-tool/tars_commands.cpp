// tamsel-tool tars ...: the protocol records and their four forms, for developers and tests.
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
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

constexpr const char* kUsage =
    "tars records                      every record name, one a line\n"
    "  tars describe NAME                the fields of a record as a JSON array\n"
    "  tars encode NAME [--wrapped]      JSON form on stdin -> hex of the encoding\n"
    "  tars decode NAME [--wrapped]      hex on stdin (\"-\" for the empty encoding) -> JSON form\n"
    "  tars display NAME [--wrapped]     hex on stdin (\"-\" for the empty encoding) -> display form\n"
    "  tars tup-request SERVANT FUNC NAME  JSON of NAME on stdin -> hex of a TUP v3 request (under \"tReq\")\n"
    "  tars tup-reply NAME               hex of a TUP v3 reply on stdin -> JSON {servant, func, requestId, code, tRsp}";

std::string ReadStdin() { return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()); }

int Fail(const std::string& command, const std::string& message, int code = 1) {
    std::cerr << "tamsel-tool tars" << (command.empty() ? "" : " " + command) << ": " << message << "\n";
    return code;
}

std::shared_ptr<TarsStruct> Create(const std::string& name) { return protocol::CreateRecord(name); }

// Fills `record` from the JSON form on stdin; members the record does not have are named in a
// warning each, and the record keeps ignoring them. False (the error printed) when it fails.
bool ReadJsonInput(const std::string& command, TarsStruct& record, int& code) {
    std::vector<std::string> unknown;
    try {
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

int Describe(const std::string& name) {
    const tars::RecordInfo* info = protocol::FindRecord(name);
    if (!info) return Fail("describe", "no record named " + name, 2);
    std::string out = "[";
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
        w.Raw(field.start);
        w.EndObject();
    }
    out += first ? "]\n" : "\n]\n";
    std::cout << out;
    return 0;
}

int Encode(const std::string& name, bool wrapped) {
    auto record = Create(name);
    if (!record) return Fail("encode", "no record named " + name, 2);
    int code = 0;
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

// Decodes hex on stdin into a new record; prints the error and returns null when it fails.
std::shared_ptr<TarsStruct> DecodeInput(const std::string& command, const std::string& name, bool wrapped, int& code) {
    auto record = Create(name);
    if (!record) {
        code = Fail(command, "no record named " + name, 2);
        return nullptr;
    }
    const auto parsed = ReadHexInput(command, code);
    if (!parsed) return nullptr;
    const std::vector<uint8_t>& bytes = *parsed;
    try {
        if (wrapped) {
            tars::DecodeWrapped(bytes, *record);
        } else {
            tars::DecodeBare(bytes, *record);
        }
    } catch (const tars::DecodeError& e) {
        code = Fail(command, tars::DescribeDecodeError(e));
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
    if (!record) return Fail("tup-request", "no record named " + name, 2);
    int code = 0;
    if (!ReadJsonInput("tup-request", *record, code)) return code;
    tars::OutputStream os;
    tars::EncodeTupRequest(os, servant, func, "tReq", *record);
    std::cout << tars::ToHex(os.Bytes()) << "\n";
    return 0;
}

int TupReply(const std::string& name) {
    auto record = Create(name);
    if (!record) return Fail("tup-reply", "no record named " + name, 2);
    int code = 0;
    const auto bytes = ReadHexInput("tup-reply", code);
    if (!bytes) return code;
    std::string out;
    try {
        const tars::TupPacket packet = tars::TupPacket::Parse(*bytes);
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

int RunTars(const std::vector<std::string>& args) {
    if (args.empty()) return Fail("", std::string("usage:\n  ") + kUsage, 2);
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    bool wrapped = false;
    std::vector<std::string> positional;
    for (const std::string& a : rest) {
        if (a == "--wrapped") {
            wrapped = true;
        } else {
            positional.push_back(a);
        }
    }
    if (command == "records" && positional.empty()) return Records();
    if (command == "describe" && positional.size() == 1) return Describe(positional[0]);
    if (command == "encode" && positional.size() == 1) return Encode(positional[0], wrapped);
    if (command == "decode" && positional.size() == 1) return Decode(positional[0], wrapped);
    if (command == "display" && positional.size() == 1) return Display(positional[0], wrapped);
    if (command == "tup-request" && positional.size() == 3) return TupRequest(positional[0], positional[1], positional[2]);
    if (command == "tup-reply" && positional.size() == 1) return TupReply(positional[0]);
    return Fail(command, std::string("usage:\n  ") + kUsage, 2);
}

const ToolCommand kTars{"tars", kUsage, RunTars};

}  // namespace
}  // namespace tamsel::tool
