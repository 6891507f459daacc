#!/usr/bin/env node
// Conformance test of tamsel's Tars codec against an independent implementation, the npm
// package @tars/stream: the peer decodes what `tamsel-tool tars` encodes and encodes what it
// decodes, for every shared record (bare and wrapped) and for a TUP request and reply.
//
//   node tars_peer.js --tool path/to/tamsel-tool --tables tests/protocol/records
//
// The records are built for the peer from the hand-transcribed record tables (the schema),
// not from our generator, and `tars describe` is checked against the same tables.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const assert = require('assert');

let Tars;
try {
    Tars = require('@tars/stream');
} catch (e) {
    console.error('tars_peer: @tars/stream is not installed; run scripts/setup (npm ci in tests/peer)');
    process.exit(1);
}

const args = process.argv.slice(2);
const opt = (name) => {
    const i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.length) throw new Error('missing ' + name);
    return args[i + 1];
};
const tool = opt('--tool');
const tablesDir = opt('--tables');

// --- The schema (same format as tests/protocol/schema.h reads) ---

function parseType(words, pos) {
    if (words[pos.i] === 'list' && words[pos.i + 1] === 'of') {
        pos.i += 2;
        return { word: 'list', a: parseType(words, pos) };
    }
    if (words[pos.i] === 'map') {
        pos.i += 1;
        const a = parseType(words, pos);
        if (words[pos.i] !== 'to') throw new Error('bad map type');
        pos.i += 1;
        return { word: 'map', a, b: parseType(words, pos) };
    }
    return { word: words[pos.i++] };
}

function standardStart(word) {
    if (word === 'bool') return 'false';
    if (word === 'int32' || word === 'int64') return '0';
    if (word === 'float' || word === 'double') return '0.0';
    if (word === 'string') return '""';
    return 'null';
}

const schema = {};
for (const file of fs.readdirSync(tablesDir).sort()) {
    if (!file.endsWith('.txt') || file === 'enums.txt') continue;
    const domain = file.slice(0, -4);
    let cur = null;
    for (const raw of fs.readFileSync(path.join(tablesDir, file), 'utf8').split('\n')) {
        const line = raw.trim();
        if (!line || line.startsWith('#')) continue;
        const words = line.split(/\s+/);
        if (words[0] === 'record') {
            cur = schema[words[1]] = { name: words[1], domain, fields: [] };
            continue;
        }
        const pos = { i: 2 };
        const type = parseType(words, pos);
        const typeWord = words.slice(2, pos.i).join(' ');
        const start = pos.i < words.length ? words[pos.i] : standardStart(type.word);
        cur.fields.push({ tag: Number(words[0]), name: words[1], type, typeWord, start });
    }
}

// --- Peer record classes built from the schema with @tars/stream's primitives ---

const classes = {};

function proto(t) {
    switch (t.word) {
        case 'bool': return Tars.Boolean;
        case 'int32': return Tars.Int32;
        case 'int64': return Tars.Int64;
        case 'float': return Tars.Float;
        case 'double': return Tars.Double;
        case 'string': return Tars.String;
        case 'list': return Tars.List(proto(t.a));
        case 'map': return Tars.Map(proto(t.a), proto(t.b));
        default: return recordClass(t.word);
    }
}

// Tars.List(p) and Tars.Map(k, v) give type prototypes; `new` gives empty values.
function newMap(t) {
    return new Tars.Map(proto(t.a), proto(t.b));
}

function writeField(os, f, v) {
    const tag = f.tag;
    switch (f.type.word) {
        case 'bool': return os.writeBoolean(tag, v);
        case 'int32': return os.writeInt32(tag, v);
        case 'int64': return os.writeInt64(tag, v);
        case 'float': return os.writeFloat(tag, v);
        case 'double': return os.writeDouble(tag, v);
        case 'string': return os.writeString(tag, v);
        case 'list': if (v !== null) os.writeList(tag, v); return;
        case 'map': return os.writeMap(tag, v === null ? newMap(f.type) : v);
        default: if (v !== null) os.writeStruct(tag, v); return;
    }
}

function readField(is, f) {
    const tag = f.tag;
    const start = JSON.parse(f.start);
    switch (f.type.word) {
        case 'bool': return is.readBoolean(tag, false, start);
        case 'int32': return is.readInt32(tag, false, start);
        case 'int64': return is.readInt64(tag, false, start);
        case 'float': return is.readFloat(tag, false, start);
        case 'double': return is.readDouble(tag, false, start);
        case 'string': return is.readString(tag, false, start);
        case 'list': return is.readList(tag, false, proto(f.type));
        case 'map': return is.readMap(tag, false, proto(f.type));
        default: return is.readStruct(tag, false, recordClass(f.type.word));
    }
}

function recordClass(name) {
    if (classes[name]) return classes[name];
    const table = schema[name];
    if (!table) throw new Error('no table for ' + name);
    const R = function () {
        for (const f of table.fields) this[f.name] = JSON.parse(f.start);
    };
    classes[name] = R;
    R._write = (os, tag, value) => os.writeStruct(tag, value);
    R._read = (is, tag, def) => is.readStruct(tag, true, def);
    R._readFrom = (is) => {
        const r = new R();
        for (const f of table.fields) r[f.name] = readField(is, f);
        return r;
    };
    R.create = (is) => R._readFrom(is);
    R.prototype._writeTo = function (os) {
        for (const f of table.fields) writeField(os, f, this[f.name]);
    };
    R.prototype._equal = function (other) { return this === other; };
    R.prototype._genKey = function () { return name + Math.random(); };
    return R;
}

// Plain JSON (our JSON form) to peer values and back.
function toPeer(t, j) {
    if (j === null) return null;
    switch (t.word) {
        case 'bool': case 'int32': case 'int64': case 'float': case 'double': case 'string': return j;
        case 'list': {
            const l = new Tars.List(proto(t.a));
            for (const e of j) l.push(toPeer(t.a, e));
            return l;
        }
        case 'map': {
            const m = newMap(t);
            for (const k of Object.keys(j)) m.insert(t.a.word === 'string' ? k : Number(k), toPeer(t.b, j[k]));
            return m;
        }
        default: {
            const R = recordClass(t.word);
            const r = new R();
            for (const f of schema[t.word].fields) {
                if (f.name in j) r[f.name] = toPeer(f.type, j[f.name]);
            }
            return r;
        }
    }
}

function fromPeer(t, v) {
    if (v === null || v === undefined) return null;
    switch (t.word) {
        case 'bool': case 'int32': case 'int64': case 'float': case 'double': case 'string': return v;
        case 'list': return v.value.map((e) => fromPeer(t.a, e));
        case 'map': {
            const o = {};
            for (const k of Object.keys(v.value)) o[k] = fromPeer(t.b, v.value[k]);
            return o;
        }
        default: {
            const o = {};
            for (const f of schema[t.word].fields) o[f.name] = fromPeer(f.type, v[f.name]);
            return o;
        }
    }
}

// A value with every field away from its starting value (as tests/protocol/schema.h makes).
function makeValue(t, seed, start, depth) {
    switch (t.word) {
        case 'bool': return start !== 'true';
        case 'int32': {
            let v = [-(seed % 100) - 2, 1000 + seed, 100000 + seed][seed % 3];
            if (String(v) === start) v += 1;
            return v;
        }
        case 'int64': {
            let v = seed % 2 === 0 ? 5000000000 + seed : -70000 - seed;
            if (String(v) === start) v += 1;
            return v;
        }
        case 'float': return 1.5 + seed;
        case 'double': return 0.25 + seed;
        case 'string': return 's' + seed + '\u00b7\u00e9\u4e2d';
        case 'list': return [0, 1].map((k) => makeValue(t.a, seed + k + 1, standardStart(t.a.word), depth + 1));
        case 'map': {
            const o = {};
            for (const k of [0, 1]) {
                const key = t.a.word === 'string' ? 'k' + (seed + k) : String(k === 0 ? seed + 3 : -(seed + 9));
                o[key] = makeValue(t.b, seed + k + 1, standardStart(t.b.word), depth + 1);
            }
            return o;
        }
        default: {
            const o = {};
            if (depth > 6) return o;
            for (const f of schema[t.word].fields) o[f.name] = makeValue(f.type, seed * 3 + f.tag + 1, f.start, depth + 1);
            return o;
        }
    }
}

// --- Running the tool and the peer ---

function run(argv, input) {
    return execFileSync(tool, argv, { input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] }).trim();
}

function peerEncode(name, value, wrapped) {
    const os = new Tars.TarsOutputStream();
    if (wrapped) {
        os.writeStruct(0, value);
    } else {
        value._writeTo(os);
    }
    return os.getBinBuffer().toNodeBuffer().toString('hex');
}

function peerDecode(name, hex, wrapped) {
    const is = new Tars.TarsInputStream(new Tars.BinBuffer(Buffer.from(hex, 'hex')));
    const R = recordClass(name);
    return wrapped ? is.readStruct(0, true, R) : R._readFrom(is);
}

let passed = 0;
let failed = 0;
function check(what, fn) {
    try {
        fn();
        passed += 1;
    } catch (e) {
        failed += 1;
        console.log('FAIL ' + what + '\n  ' + String(e.message).split('\n').join('\n  '));
    }
}

// Field tables of `tars describe` against the hand tables.
const listed = run(['tars', 'records'], '').split('\n');
check('tars records lists exactly the tabled records', () => {
    assert.deepStrictEqual([...listed].sort(), Object.keys(schema).sort());
});

for (const name of Object.keys(schema).sort().filter((n) => schema[n].domain === 'shared')) {
    const table = schema[name];
    const type = { word: name };
    check(name + ': describe matches the table', () => {
        const described = JSON.parse(run(['tars', 'describe', name], ''));
        assert.deepStrictEqual(described, table.fields.map((f) => ({ tag: f.tag, name: f.name, type: f.typeWord, start: JSON.parse(f.start) })));
    });

    const value = makeValue(type, 1, 'null', 0);
    for (const wrapped of [false, true]) {
        const form = wrapped ? ' (wrapped)' : ' (bare)';
        const flag = wrapped ? ['--wrapped'] : [];
        let peerHex = null;
        check(name + form + ': peer encodes, tamsel decodes', () => {
            peerHex = peerEncode(name, toPeer(type, value), wrapped);
            const ours = JSON.parse(run(['tars', 'decode', name, ...flag], peerHex));
            assert.deepStrictEqual(ours, value);
        });
        check(name + form + ': tamsel encodes, peer decodes, same bytes', () => {
            const ourHex = run(['tars', 'encode', name, ...flag], JSON.stringify(value));
            assert.deepStrictEqual(fromPeer(type, peerDecode(name, ourHex, wrapped)), value);
            assert.strictEqual(ourHex, peerHex);
        });
    }
    check(name + ': a new record encodes alike, and each side reads the other\'s as starting values', () => {
        const ourHex = run(['tars', 'encode', name], '{}');
        const R = recordClass(name);
        assert.strictEqual(ourHex, peerEncode(name, new R(), false));
        const back = fromPeer(type, peerDecode(name, ourHex, false));
        const ours = JSON.parse(run(['tars', 'decode', name], ourHex));
        for (const f of table.fields) {
            if (f.type.word === 'list' || schema[f.type.word]) continue;  // the peer reads an absent record or list as empty
            assert.deepStrictEqual(back[f.name], JSON.parse(f.start), f.name);
            assert.deepStrictEqual(ours[f.name], JSON.parse(f.start), f.name);
        }
    });
}

// A TUP request written by tamsel, read by the peer.
check('TUP request: tamsel writes, the peer reads servant, function, version and tReq', () => {
    const req = makeValue({ word: 'CommonReq' }, 4, 'null', 0);
    const hex = run(['tars', 'tup-request', 'tamselui', 'getUserInfoById', 'CommonReq'], JSON.stringify(req));
    const tup = new Tars.Tup();
    tup.decode(new Tars.BinBuffer(Buffer.from(hex, 'hex')));
    assert.strictEqual(tup.tupVersion, 3);
    assert.strictEqual(tup.servantName, 'tamselui');
    assert.strictEqual(tup.funcName, 'getUserInfoById');
    assert.strictEqual(tup.requestId, 0);
    assert.deepStrictEqual(fromPeer({ word: 'CommonReq' }, tup.readStruct('tReq', recordClass('CommonReq'))), req);
    // The peer writes the same request byte for byte.
    const mine = new Tars.Tup();
    mine.tupVersion = 3;
    mine.servantName = 'tamselui';
    mine.funcName = 'getUserInfoById';
    mine.writeStruct('tReq', toPeer({ word: 'CommonReq' }, req));
    assert.strictEqual(mine.encode().toNodeBuffer().toString('hex'), hex);
});

// TUP replies written by the peer, read by tamsel.
check('TUP reply: the peer writes code 0 and tRsp, tamsel reads both', () => {
    const rsp = makeValue({ word: 'UserInfo' }, 5, 'null', 0);
    const tup = new Tars.Tup();
    tup.tupVersion = 3;
    tup.servantName = 'tamselui';
    tup.funcName = 'getUserInfoById';
    tup.requestId = 12;
    tup.writeInt32('', 0);
    tup.writeStruct('tRsp', toPeer({ word: 'UserInfo' }, rsp));
    const out = JSON.parse(run(['tars', 'tup-reply', 'UserInfo'], tup.encode().toNodeBuffer().toString('hex')));
    assert.deepStrictEqual(out, { servant: 'tamselui', func: 'getUserInfoById', requestId: 12, code: 0, tRsp: rsp });
});

check('TUP reply: the peer writes code 6009 without tRsp', () => {
    const tup = new Tars.Tup();
    tup.tupVersion = 3;
    tup.servantName = 'tamselui';
    tup.funcName = 'getRoomById';
    tup.writeInt32('', 6009);
    const out = JSON.parse(run(['tars', 'tup-reply', 'PageReq'], tup.encode().toNodeBuffer().toString('hex')));
    assert.strictEqual(out.code, 6009);
    assert.strictEqual(out.tRsp, null);
});

check('TUP reply: a list of records under tRsp', () => {
    const rsp = makeValue({ word: 'UserBaseList' }, 2, 'null', 0);
    const tup = new Tars.Tup();
    tup.tupVersion = 3;
    tup.servantName = 'tamselui';
    tup.funcName = 'listFriends';
    tup.writeInt32('', 0);
    tup.writeStruct('tRsp', toPeer({ word: 'UserBaseList' }, rsp));
    const out = JSON.parse(run(['tars', 'tup-reply', 'UserBaseList'], tup.encode().toNodeBuffer().toString('hex')));
    assert.deepStrictEqual(out.tRsp, rsp);
});

console.log(`tars_peer: ${passed} passed, ${failed} failed`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
