// Peer conformance of a sample of records from every domain: each record, with every field away
// from its starting value, is written by tamsel-tool and by @tars/stream (an independent Tars
// implementation) and each side reads what the other wrote. Also checks that `tars records`
// lists every transcribed record and that `tars describe` gives the transcribed tables.
//
//   node records_conformance.js TAMSEL_TOOL NODE_MODULES_DIR TABLES_DIR
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const [tool, modulesDir, tablesDir] = process.argv.slice(2);
const Tars = require(path.resolve(modulesDir, '@tars/stream'));

const SAMPLE = [
    // longconn
    'TGiftEvent', 'TQueryConnectStatusRsp', 'TSendDanmakuReq', 'TRoomInfoUpdateEvent', 'TEnterRoomEvent',
    // commerce: GoodsSpu has two-byte heads from tag 15, GoodsSku a float, CashoutApply a double
    'GoodsSpu', 'GoodsSku', 'OrderGoodsReq', 'CashoutApply', 'BalanceRsp',
    // social: GetImSessionReq holds tId and tid
    'FriendsList', 'IMMessage', 'GetImSessionReq', 'OfficialMessage', 'UserVirtualRelationMap',
    // app
    'FeedbackReq', 'BannerRsp',
    // avatar
    'PellixAvatar', 'PellixMaterial',
    // accounts
    'UserPrivacySettings', 'LoginRsp', 'AddBanListReq',
    // rooms: RoomSeatMap holds a map in a map
    'LiveRoom', 'RoomSeatMap', 'OnSeatsUserByRoom', 'RichText',
    // tasks
    'ListRankItem4HostCollectActivity', 'UserTaskList', 'ListDailyTaskV1Rsp',
    // content: Article has 29 fields
    'Article', 'Comment', 'Topic',
];

function runTool(args, input) {
    return childProcess.execFileSync(tool, ['tars', ...args], { input: input || '', encoding: 'utf8' }).trim();
}

// --- The transcribed tables: record NAME, then TAG NAME TYPE-WORD [START] per field. ---

function readTables(file) {
    const records = new Map();
    let current = null;
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
        if (!line.trim() || line.startsWith('#')) continue;
        const words = line.trim().split(/\s+/);
        if (words[0] === 'record') {
            current = [];
            records.set(words[1], current);
        } else {
            current.push(words);
        }
    }
    return records;
}

const transcribed = new Map();
for (const file of fs.readdirSync(tablesDir)) {
    if (file.endsWith('.txt') && file !== 'enums.txt') {
        for (const [name, fields] of readTables(path.join(tablesDir, file))) transcribed.set(name, fields);
    }
}

// --- Record schemas from `tars describe`, and the peer's struct classes built from them. ---

function parseType(words) {
    const word = words.shift();
    if (word === 'list') {
        assert.strictEqual(words.shift(), 'of');
        return { word: 'list', a: parseType(words) };
    }
    if (word === 'map') {
        const a = parseType(words);
        assert.strictEqual(words.shift(), 'to');
        return { word: 'map', a, b: parseType(words) };
    }
    return { word };
}

const schemas = new Map();
function schemaOf(name) {
    if (!schemas.has(name)) {
        const fields = JSON.parse(runTool(['describe', name]));
        schemas.set(name, fields.map((f) => ({ ...f, parsed: parseType(f.type.split(' ')) })));
    }
    return schemas.get(name);
}

const SCALARS = { bool: Tars.Boolean, int32: Tars.Int32, int64: Tars.Int64, float: Tars.Float, double: Tars.Double, string: Tars.String };

const classes = new Map();
function structClass(name) {
    if (classes.has(name)) return classes.get(name);
    const fields = schemaOf(name);
    const Struct = function () {};
    classes.set(name, Struct);
    Struct._classname = name;
    Struct._write = (os, tag, value) => os.writeStruct(tag, value);
    Struct._read = (is, tag) => is.readStruct(tag, true, Struct);
    Struct.new = () => new Struct();
    Struct._readFrom = (is) => {
        const value = new Struct();
        for (const f of fields) value[f.name] = readField(is, f.tag, f.parsed);
        return value;
    };
    Struct.prototype._writeTo = function (os) {
        for (const f of fields) writeField(os, f.tag, f.parsed, this[f.name]);
    };
    return Struct;
}

function proto(type) {
    if (SCALARS[type.word]) return SCALARS[type.word];
    if (type.word === 'list') return Tars.List(proto(type.a));
    if (type.word === 'map') return Tars.Map(proto(type.a), proto(type.b));
    return structClass(type.word);
}

function writeField(os, tag, type, value) {
    switch (type.word) {
        case 'bool': return os.writeBoolean(tag, value);
        case 'int32': return os.writeInt32(tag, value);
        case 'int64': return os.writeInt64(tag, value);
        case 'float': return os.writeFloat(tag, value);
        case 'double': return os.writeDouble(tag, value);
        case 'string': return os.writeString(tag, value);
        case 'list': return os.writeList(tag, value);
        case 'map': return os.writeMap(tag, value);
        default: return os.writeStruct(tag, value);
    }
}

function readField(is, tag, type) {
    switch (type.word) {
        case 'bool': return is.readBoolean(tag, false, false);
        case 'int32': return is.readInt32(tag, false, 0);
        case 'int64': return is.readInt64(tag, false, 0);
        case 'float': return is.readFloat(tag, false, 0);
        case 'double': return is.readDouble(tag, false, 0);
        case 'string': return is.readString(tag, false, '');
        case 'list': return is.readList(tag, false, proto(type));
        case 'map': return is.readMap(tag, false, proto(type));
        default: return is.readStruct(tag, false, structClass(type.word));
    }
}

// Plain JSON-shaped values to the peer's objects and back.
function toPeer(type, value) {
    if (SCALARS[type.word]) return value;
    if (type.word === 'list') {
        const list = Tars.List(proto(type.a));
        for (const e of value) list.push(toPeer(type.a, e));
        return list;
    }
    if (type.word === 'map') {
        const map = Tars.Map(proto(type.a), proto(type.b));
        for (const key of Object.keys(value)) map.insert(type.a.word === 'string' ? key : Number(key), toPeer(type.b, value[key]));
        return map;
    }
    const Struct = structClass(type.word);
    const record = new Struct();
    for (const f of schemaOf(type.word)) record[f.name] = toPeer(f.parsed, value[f.name]);
    return record;
}

function fromPeer(type, value) {
    if (type.word === 'int64') return Number(value);
    if (SCALARS[type.word]) return value;
    if (type.word === 'list') return value.value.map((e) => fromPeer(type.a, e));
    if (type.word === 'map') {
        const out = {};
        value.forEach((key, v) => { out[String(key)] = fromPeer(type.b, v); });
        return out;
    }
    const out = {};
    for (const f of schemaOf(type.word)) out[f.name] = fromPeer(f.parsed, value[f.name]);
    return out;
}

// --- Values with every field away from its starting value. ---

function makeValue(type, seed, start, ancestors) {
    switch (type.word) {
        case 'bool': return start !== true;
        case 'int32': {
            // One-, two- and four-byte integers in turn.
            const v = [-(seed % 100) - 2, 1000 + seed, 100000 + seed][seed % 3];
            return v === start ? v + 1 : v;
        }
        case 'int64': return seed % 2 === 0 ? 5000000000 + seed : -70000 - seed;
        // Never 0: the peer writes a zero float or double as a zero head, where the wire rules
        // ask for the full four or eight bytes.
        case 'float': return 1.5 + seed;
        case 'double': return 0.25 + seed;
        case 'string': return 's' + seed + '\u00b7\u00e9';
        case 'list': return [makeValue(type.a, seed + 1, null, ancestors), makeValue(type.a, seed + 2, null, ancestors)];
        case 'map': {
            // Keys in ascending order, the order in which both sides write them.
            const keys = type.a.word === 'string'
                ? ['k' + String(seed).padStart(4, '0'), 'k' + String(seed + 1).padStart(4, '0')]
                : [String(seed + 3), String(seed + 9)];
            const out = {};
            keys.forEach((key, k) => { out[key] = makeValue(type.b, seed + k + 1, null, ancestors); });
            return out;
        }
        default: {
            assert(!ancestors.includes(type.word), 'record ' + type.word + ' contains itself');
            const out = {};
            for (const f of schemaOf(type.word)) out[f.name] = makeValue(f.parsed, seed * 3 + f.tag + 1, f.start, [...ancestors, type.word]);
            return out;
        }
    }
}

function peerBytes(write) {
    const os = new Tars.TarsOutputStream();
    write(os);
    return os.getBinBuffer().toNodeBuffer().toString('hex');
}

function peerRead(name, hex) {
    const is = new Tars.TarsInputStream(new Tars.BinBuffer(Buffer.from(hex, 'hex')));
    return fromPeer({ word: name }, structClass(name)._readFrom(is));
}

let failures = 0;
function check(what, fn) {
    try {
        fn();
    } catch (e) {
        failures++;
        console.error('FAIL ' + what + ': ' + e.message);
    }
}

// --- The tool lists every record and describes each as transcribed. ---

check('tars records lists every transcribed record, sorted', () => {
    const listed = runTool(['records']).split('\n');
    assert.deepStrictEqual(listed, [...listed].sort());
    for (const name of transcribed.keys()) assert(listed.includes(name), name + ' is not listed');
});

for (const name of SAMPLE) {
    check(name + ': describe gives the transcribed table', () => {
        assert(transcribed.has(name), 'no transcribed table');
        const described = schemaOf(name).map((f) => {
            const words = [String(f.tag), f.name, ...f.type.split(' ')];
            const standard = { bool: false, int32: 0, int64: 0, float: 0, double: 0, string: '' }[f.type];
            const start = standard === undefined ? null : standard;
            if (f.start !== start) words.push(String(f.start));
            return words.join(' ');
        });
        assert.deepStrictEqual(described, transcribed.get(name).map((w) => w.join(' ')));
    });
}

// --- Both ways between the tool and the peer. ---

for (const name of SAMPLE) {
    check(name + ': both sides write the same bytes and read each other', () => {
        const type = { word: name };
        const value = makeValue(type, 1, null, []);
        const json = JSON.stringify(value);
        const record = toPeer(type, value);

        const oursBare = runTool(['encode', name], json);
        const peerBare = peerBytes((os) => record._writeTo(os));
        assert.strictEqual(oursBare, peerBare, 'bare bytes differ');
        const oursWrapped = runTool(['encode', name, '--wrapped'], json);
        assert.strictEqual(oursWrapped, peerBytes((os) => os.writeStruct(0, record)), 'wrapped bytes differ');

        assert.deepStrictEqual(peerRead(name, oursBare), value, 'the peer reads our bytes differently');
        assert.deepStrictEqual(JSON.parse(runTool(['decode', name], peerBare)), value, 'we read the peer bytes differently');
    });
}

if (failures) {
    console.error(failures + ' check(s) failed');
    process.exit(1);
}
console.log('records conformance: ' + SAMPLE.length + ' records of every domain agree with the peer');
