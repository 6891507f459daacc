#!/usr/bin/env node
// Conformance of a gateway call against an independent Tars implementation, the npm package
// @tars/stream: an HTTPS gateway in Node decodes the request that `tamsel-tool gateway call`
// posts (path, header, length prefix, version 3, servant, function, tReq) and builds the reply
// with the peer; the tool must read back the peer's return code and response record. Also the
// tool's own outcomes: a non-zero code still exits 0, a transport failure exits 1.
//
//   node gateway_conformance.js --tool path/to/tamsel-tool --tables tests/protocol/records
'use strict';

const assert = require('assert');
const { execFile, execFileSync } = require('child_process');
const fs = require('fs');
const https = require('https');
const os = require('os');
const path = require('path');
const { setUp, makeValue } = require('./schema');

const ctx = setUp('gateway conformance', process.argv.slice(2));
const { Tars, schema, peer } = ctx;
const tool = process.argv[process.argv.indexOf('--tool') + 1];

// A throw-away self-signed certificate for 127.0.0.1 that is also the CA file.
function makeCertificate() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamsel-gateway-peer-'));
    const key = path.join(dir, 'key.pem');
    const cert = path.join(dir, 'cert.pem');
    execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes',
        '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
        '-addext', 'subjectAltName=IP:127.0.0.1', '-addext', 'basicConstraints=critical,CA:TRUE'], { stdio: 'ignore' });
    return { dir, key, cert };
}

// What the gateway answers per function: { code, record, value } (value null: no tRsp).
const answers = {};
const seen = [];

function gatewayHandler(req, res) {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
        const body = Buffer.concat(chunks);
        const refuse = (why) => { seen.push({ refused: why }); res.writeHead(400); res.end(why); };
        if (req.method !== 'POST' || req.url !== '/tup') return refuse('method or path: ' + req.method + ' ' + req.url);
        if (req.headers['content-type'] !== 'multipart/form-data') return refuse('content-type: ' + req.headers['content-type']);
        if (body.length < 4 || body.readUInt32BE(0) !== body.length) return refuse('length prefix');
        const tup = new Tars.Tup();
        tup.decode(new Tars.BinBuffer(body));
        if (tup.tupVersion !== 3 || tup.servantName !== 'tamselui') return refuse('version or servant');
        const answer = answers[tup.funcName];
        if (!answer) return refuse('function ' + tup.funcName);
        seen.push({ func: tup.funcName, requestId: tup.requestId,
            tReq: peer.fromPeer({ word: answer.request }, tup.readStruct('tReq', peer.recordClass(answer.request))) });
        const reply = new Tars.Tup();
        reply.tupVersion = 3;
        reply.servantName = tup.servantName;
        reply.funcName = tup.funcName;
        reply.requestId = tup.requestId;
        reply.writeInt32('', answer.code);
        if (answer.value !== null) reply.writeStruct('tRsp', peer.toPeer({ word: answer.record }, answer.value));
        res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
        res.end(reply.encode().toNodeBuffer());
    });
}

// Runs the tool without blocking the gateway in this process: { code, out }.
function call(args, input) {
    return new Promise((resolve) => {
        const child = execFile(tool, ['gateway', 'call', ...args], { encoding: 'utf8' }, (error, stdout) => {
            resolve({ code: error ? error.code : 0, out: stdout.trim() });
        });
        child.stdin.end(input);
    });
}

const results = [];
function check(what, fn) {
    results.push(fn().then(() => ({ what }), (e) => ({ what, error: e })));
}

async function main() {
    const tls = makeCertificate();
    const server = https.createServer({ key: fs.readFileSync(tls.key), cert: fs.readFileSync(tls.cert) }, gatewayHandler);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = 'https://127.0.0.1:' + server.address().port + '/tup';
    const base = ['--url', url, '--ca', tls.cert];

    const request = makeValue(schema, { word: 'GetUserInfoByIdReq' }, 3, 'null');
    const userInfo = makeValue(schema, { word: 'UserInfo' }, 8, 'null');
    answers.getUserInfoById = { request: 'GetUserInfoByIdReq', code: 0, record: 'UserInfo', value: userInfo };
    answers.getRoomById = { request: 'GetRoomById', code: 6009, record: 'LiveRoom', value: null };

    check('the peer reads our request and we read its UserInfo reply', async () => {
        const r = await call([...base, 'getUserInfoById', 'GetUserInfoByIdReq', 'UserInfo'], JSON.stringify(request));
        assert.strictEqual(r.code, 0, r.out);
        assert.deepStrictEqual(JSON.parse(r.out), { func: 'getUserInfoById', errorCode: 0, rsp: userInfo });
        const got = seen.find((s) => s.func === 'getUserInfoById');
        assert(got, JSON.stringify(seen));
        assert.strictEqual(got.requestId, 0);
        assert.deepStrictEqual(got.tReq, request);
    });
    check('a non-zero code from the peer: exit 0, the code, no record', async () => {
        const room = makeValue(schema, { word: 'GetRoomById' }, 4, 'null');
        const r = await call([...base, '99901000', 'GetRoomById', 'LiveRoom'], JSON.stringify(room));
        assert.strictEqual(r.code, 0, r.out);
        assert.deepStrictEqual(JSON.parse(r.out), { func: 'getRoomById', errorCode: 6009, rsp: null });
    });
    check('a function the gateway does not know: HTTP 400, a transport failure, exit 1', async () => {
        const r = await call([...base, 'offSeat', 'OffSeatReq', 'HttpEmptyTars'], '{}');
        assert.strictEqual(r.code, 1, r.out);
        assert.deepStrictEqual(JSON.parse(r.out), { error: 'HTTP/1.1 400 error', code: 0 });
    });
    check('bad input: an unknown function or record, or JSON that does not fit, exit with an error line', async () => {
        assert.strictEqual((await call([...base, 'noSuchFunction', 'OffSeatReq', 'HttpEmptyTars'], '{}')).code, 2);
        assert.strictEqual((await call([...base, 'offSeat', 'NoSuchRecord', 'HttpEmptyTars'], '{}')).code, 2);
        const r = await call([...base, 'offSeat', 'OffSeatReq', 'HttpEmptyTars'], '{"roomId":"x"}');
        assert.strictEqual(r.code, 1);
        assert.strictEqual(r.out, '');
    });

    let failed = 0;
    for (const r of await Promise.all(results)) {
        if (r.error) {
            failed += 1;
            console.log('FAIL ' + r.what + '\n  ' + String(r.error.message).split('\n').join('\n  '));
        }
    }
    const refused = seen.filter((s) => s.refused && !s.refused.startsWith('function '));
    if (refused.length) {
        failed += 1;
        console.log('FAIL the gateway refused requests: ' + JSON.stringify(refused));
    }
    server.close();
    fs.rmSync(tls.dir, { recursive: true, force: true });
    console.log(`gateway conformance: ${results.length + 1 - failed} passed, ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
