#!/usr/bin/env node
// Conformance test of tamsel's Tars codec against an independent implementation, the npm
// package @tars/stream: the peer decodes what `tamsel-tool tars` encodes and encodes what it
// decodes, for every shared record (bare and wrapped) and for a TUP request and reply; and
// `tars records` lists exactly the records tabled for every domain.
//
//   node tars_peer.js --tool path/to/tamsel-tool --tables tests/protocol/records
//
// The records are built for the peer from the hand-transcribed record tables (see schema.js),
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

// TUP replies written by the peer, read by tamsel.
check('TUP reply: the peer writes code 0 and tRsp, tamsel reads both', () => {
    const rsp = makeValue(schema, { word: 'UserInfo' }, 5, 'null');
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
    const rsp = makeValue(schema, { word: 'UserBaseList' }, 2, 'null');
    const tup = new Tars.Tup();
    tup.tupVersion = 3;
    tup.servantName = 'tamselui';
    tup.funcName = 'listFriends';
    tup.writeInt32('', 0);
    tup.writeStruct('tRsp', toPeer({ word: 'UserBaseList' }, rsp));
    const out = JSON.parse(run(['tars', 'tup-reply', 'UserBaseList'], tup.encode().toNodeBuffer().toString('hex')));
    assert.deepStrictEqual(out.tRsp, rsp);
});

ctx.finish();
