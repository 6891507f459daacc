#!/usr/bin/env node
// Conformance test of tamsel's Tars codec against an independent implementation, the npm
// package @tars/stream: the peer decodes what `tamsel-tool tars` encodes and encodes what it
// decodes, for every shared record (bare and wrapped) and for a TUP request and reply; and
// `tars records` lists exactly the records tabled for every domain.
//
//   node tars_peer.js --tool path/to/tamsel-tool --tables tests/protocol/records
//
// The records are built for the peer from our reference tables of the records (see schema.js),
// not from our generator, and `tars describe` is checked against the same tables.
'use strict';

const assert = require('assert');
const { setUp, makeValue, checkRecord } = require('./schema');

const ctx = setUp('tars_peer', process.argv.slice(2));
const { Tars, schema, peer, run, check } = ctx;
const { recordClass, toPeer, fromPeer } = peer;

check('tars records lists exactly the tabled records of every domain, sorted', () => {
    assert.deepStrictEqual(run(['tars', 'records']).split('\n'), Object.keys(schema).sort());
});

for (const name of Object.keys(schema).sort().filter((n) => schema[n].domain === 'shared')) checkRecord(ctx, name);

// A TUP request written by tamsel, read by the peer.
check('TUP request: tamsel writes, the peer reads servant, function, version and tReq', () => {
    const req = makeValue(schema, { word: 'CommonReq' }, 4, 'null');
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

// TUP replies written by the peer, read by tamsel: the reply's head, its code under the empty
// name, and tRsp (absent when `seed` is null).
const REPLIES = [
    { what: 'code 0 and tRsp', func: 'getUserInfoById', requestId: 12, code: 0, record: 'UserInfo', seed: 5 },
    { what: 'code 6009 without tRsp', func: 'getRoomById', requestId: 0, code: 6009, record: 'PageReq', seed: null },
    { what: 'a list of records under tRsp', func: 'listFriends', requestId: 0, code: 0, record: 'UserBaseList', seed: 2 },
];
for (const c of REPLIES) {
    check('TUP reply: the peer writes ' + c.what + ', tamsel reads it', () => {
        const type = { word: c.record };
        const rsp = c.seed === null ? null : makeValue(schema, type, c.seed, 'null');
        const tup = new Tars.Tup();
        tup.tupVersion = 3;
        tup.servantName = 'tamselui';
        tup.funcName = c.func;
        tup.requestId = c.requestId;
        tup.writeInt32('', c.code);
        if (rsp !== null) tup.writeStruct('tRsp', toPeer(type, rsp));
        const out = JSON.parse(run(['tars', 'tup-reply', c.record], tup.encode().toNodeBuffer().toString('hex')));
        assert.deepStrictEqual(out, { servant: 'tamselui', func: c.func, requestId: c.requestId, code: c.code, tRsp: rsp });
    });
}

ctx.finish();
