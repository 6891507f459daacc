// What the peer conformance scripts share: the reader of our reference tables of the records
// (tests/protocol/records/<domain>.txt, the format tests/protocol/schema.h reads), record
// classes for the independent Tars implementation @tars/stream built from those tables (not
// from our generator), values with every field away from its starting value (as schema.h
// makes them), a runner of `tamsel-tool tars`, and the checks of one record both ways.
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

let Tars;
try {
    Tars = require('@tars/stream');
} catch (e) {
    console.error('peer: @tars/stream is not installed; run scripts/setup (npm ci in tests/peer)');
    process.exit(1);
}

// --- Command line: --tool TAMSEL_TOOL --tables TABLES_DIR ---

function options(argv) {
    const opt = (name) => {
        const i = argv.indexOf(name);
        if (i < 0 || i + 1 >= argv.length) throw new Error('missing ' + name);
        return argv[i + 1];
    };
    return { tool: opt('--tool'), tables: opt('--tables') };
}

// --- The reference tables: record NAME, then TAG NAME TYPE-WORD [START] per field ---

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

// Every table file of the folder but enums.txt; each record knows its domain (the file's stem).
function loadTables(dir) {
    const schema = {};
    for (const file of fs.readdirSync(dir).sort()) {
        if (!file.endsWith('.txt') || file === 'enums.txt') continue;
        const domain = file.slice(0, -4);
        let cur = null;
        for (const raw of fs.readFileSync(path.join(dir, file), 'utf8').split('\n')) {
            const line = raw.trim();
            if (!line || line.startsWith('#')) continue;
            const words = line.split(/\s+/);
            if (words[0] === 'record') {
                if (schema[words[1]]) throw new Error(words[1] + ' is tabled twice (' + file + ')');
                cur = schema[words[1]] = { name: words[1], domain, fields: [] };
                continue;
            }
            if (!cur) throw new Error('a field before any record in ' + file);
            const pos = { i: 2 };
            // A map value that is itself a map is in parentheses: map int32 to (map int32 to SeatUser).
            const type = parseType(words.map((w) => w.replace(/[()]/g, '')), pos);
            const typeWord = words.slice(2, pos.i).join(' ');
            const start = pos.i < words.length ? words[pos.i] : standardStart(type.word);
            cur.fields.push({ tag: Number(words[0]), name: words[1], type, typeWord, start });
        }
    }
    return schema;
}

// --- Peer record classes built from the tables with @tars/stream's primitives ---

const SCALARS = { bool: Tars.Boolean, int32: Tars.Int32, int64: Tars.Int64, float: Tars.Float, double: Tars.Double, string: Tars.String };

function peerOf(schema) {
    const classes = {};

    function proto(t) {
        if (SCALARS[t.word]) return SCALARS[t.word];
        if (t.word === 'list') return Tars.List(proto(t.a));
        if (t.word === 'map') return Tars.Map(proto(t.a), proto(t.b));
        return recordClass(t.word);
    }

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

    // An absent field reads as its starting value.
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
        R._classname = name;
        R.new = () => new R();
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

    // Plain JSON (our JSON form) to peer values. Map entries go in by key value, the order in
    // which a sorted C++ map writes them.
    function toPeer(t, j) {
        if (j === null) return null;
        if (SCALARS[t.word]) return j;
        if (t.word === 'list') {
            const l = new Tars.List(proto(t.a));
            for (const e of j) l.push(toPeer(t.a, e));
            return l;
        }
        if (t.word === 'map') {
            const m = newMap(t);
            const keys = Object.keys(j).map((k) => (t.a.word === 'string' ? k : Number(k)));
            keys.sort((x, y) => (x < y ? -1 : x > y ? 1 : 0));
            for (const k of keys) m.insert(k, toPeer(t.b, j[String(k)]));
            return m;
        }
        const r = new (recordClass(t.word))();
        for (const f of schema[t.word].fields) {
            if (f.name in j) r[f.name] = toPeer(f.type, j[f.name]);
        }
        return r;
    }

    // Peer values back to plain JSON.
    function fromPeer(t, v) {
        if (v === null || v === undefined) return null;
        if (t.word === 'int64') return Number(v);
        if (SCALARS[t.word]) return v;
        if (t.word === 'list') return v.value.map((e) => fromPeer(t.a, e));
        if (t.word === 'map') {
            const o = {};
            v.forEach((key, value) => { o[String(key)] = fromPeer(t.b, value); });
            return o;
        }
        const o = {};
        for (const f of schema[t.word].fields) o[f.name] = fromPeer(f.type, v[f.name]);
        return o;
    }

    // The bytes (hex) the peer writes for a peer value, bare or wrapped.
    function encode(value, wrapped) {
        const os = new Tars.TarsOutputStream();
        if (wrapped) {
            os.writeStruct(0, value);
        } else {
            value._writeTo(os);
        }
        return os.getBinBuffer().toNodeBuffer().toString('hex');
    }

    // The peer value read from bytes (hex), bare or wrapped.
    function decode(name, hex, wrapped) {
        const is = new Tars.TarsInputStream(new Tars.BinBuffer(Buffer.from(hex, 'hex')));
        const R = recordClass(name);
        return wrapped ? is.readStruct(0, true, R) : R._readFrom(is);
    }

    return { recordClass, toPeer, fromPeer, encode, decode };
}

// --- Values with every field away from its starting value ---

// `start` is the starting value's text as the reference tables give it. A record that contained itself
// could not be filled this way, so it is refused.
function makeValue(schema, t, seed, start, ancestors = []) {
    switch (t.word) {
        case 'bool': return start !== 'true';
        case 'int32': {
            // One-, two- and four-byte integers in turn.
            let v = [-(seed % 100) - 2, 1000 + seed, 100000 + seed][seed % 3];
            if (String(v) === start) v += 1;
            return v;
        }
        case 'int64': {
            // Beyond the int32 range every other time, so an int32 slip cannot hold it.
            let v = seed % 2 === 0 ? 5000000000 + seed : -70000 - seed;
            if (String(v) === start) v += 1;
            return v;
        }
        // Never 0: the peer writes a zero float or double as a zero head, where the wire rules
        // ask for the full four or eight bytes.
        case 'float': return 1.5 + seed;
        case 'double': return 0.25 + seed;
        case 'string': return 's' + seed + '\u00b7\u00e9\u4e2d';
        case 'list': return [0, 1].map((k) => makeValue(schema, t.a, seed + k + 1, standardStart(t.a.word), ancestors));
        case 'map': {
            // Integer keys stay at zero or above: the peer writes a negative key after the others
            // whatever their order, where tamsel (and the wire rules) go by key value. Negative
            // keys are covered by the C++ round trip against the independent encoder.
            const o = {};
            for (const k of [0, 1]) {
                const key = t.a.word === 'string' ? 'k' + (seed + k) : String(k === 0 ? seed + 3 : seed + 9);
                o[key] = makeValue(schema, t.b, seed + k + 1, standardStart(t.b.word), ancestors);
            }
            return o;
        }
        default: {
            assert(!ancestors.includes(t.word), 'record ' + t.word + ' contains itself');
            const o = {};
            for (const f of schema[t.word].fields) {
                o[f.name] = makeValue(schema, f.type, seed * 3 + f.tag + 1, f.start, [...ancestors, t.word]);
            }
            return o;
        }
    }
}

// --- Running the tool, counting checks, and the checks of one record ---

function toolRunner(tool) {
    return (argv, input) => execFileSync(tool, argv, { input: input || '', encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] }).trim();
}

function checker(label) {
    let passed = 0;
    let failed = 0;
    return {
        check(what, fn) {
            try {
                fn();
                passed += 1;
            } catch (e) {
                failed += 1;
                console.log('FAIL ' + what + '\n  ' + String(e.message).split('\n').join('\n  '));
            }
        },
        finish() {
            console.log(`${label}: ${passed} passed, ${failed} failed`);
            process.exit(failed === 0 ? 0 : 1);
        },
    };
}

// For one record: `tars describe` gives its table; with every field away from its start, the
// peer and tamsel write the same bytes (bare and wrapped) and each reads the other's; a new
// record writes alike, and each side reads it back as the starting values.
function checkRecord(ctx, name) {
    const { schema, peer, run, check } = ctx;
    const table = schema[name];
    const type = { word: name };
    check(name + ': describe matches the table', () => {
        const described = JSON.parse(run(['tars', 'describe', name]));
        assert.deepStrictEqual(described, table.fields.map((f) => ({ tag: f.tag, name: f.name, type: f.typeWord, start: JSON.parse(f.start) })));
    });

    const value = makeValue(schema, type, 1, 'null');
    for (const wrapped of [false, true]) {
        const form = wrapped ? ' (wrapped)' : ' (bare)';
        const flag = wrapped ? ['--wrapped'] : [];
        let peerHex = null;
        check(name + form + ': peer encodes, tamsel decodes', () => {
            peerHex = peer.encode(peer.toPeer(type, value), wrapped);
            const ours = JSON.parse(run(['tars', 'decode', name, ...flag], peerHex));
            assert.deepStrictEqual(ours, value);
        });
        check(name + form + ': tamsel encodes, peer decodes, same bytes', () => {
            const ourHex = run(['tars', 'encode', name, ...flag], JSON.stringify(value));
            assert.deepStrictEqual(peer.fromPeer(type, peer.decode(name, ourHex, wrapped)), value);
            assert.strictEqual(ourHex, peerHex);
        });
    }
    check(name + ': a new record encodes alike, and each side reads the other\'s as starting values', () => {
        const ourHex = run(['tars', 'encode', name], '{}');
        const R = peer.recordClass(name);
        const peerHex = peer.encode(new R(), false);
        // The peer writes a zero float or double as a zero head, tamsel the full four or eight
        // bytes that the wire rules ask for (a hex example holds that form): there the bytes differ.
        const zeroFloat = table.fields.some((f) => (f.type.word === 'float' || f.type.word === 'double') && JSON.parse(f.start) === 0);
        if (!zeroFloat) assert.strictEqual(ourHex, peerHex);
        const back = peer.fromPeer(type, peer.decode(name, ourHex, false));
        // A record whose fields are all absent when new encodes to nothing: "-" is the tool's
        // word for the empty encoding.
        const ours = JSON.parse(run(['tars', 'decode', name], peerHex || '-'));
        for (const f of table.fields) {
            if (f.type.word === 'list' || schema[f.type.word]) continue;  // the peer reads an absent record or list as empty
            const start = f.type.word === 'map' ? {} : JSON.parse(f.start);  // an absent map reads as empty
            assert.deepStrictEqual(back[f.name], start, f.name);
            assert.deepStrictEqual(ours[f.name], start, f.name);
        }
    });
}

// The context both scripts work in, from their command line.
function setUp(label, argv) {
    const opts = options(argv);
    const schema = loadTables(opts.tables);
    const { check, finish } = checker(label);
    return { Tars, schema, peer: peerOf(schema), run: toolRunner(opts.tool), check, finish };
}

module.exports = { Tars, loadTables, parseType, standardStart, peerOf, makeValue, checkRecord, setUp };
